/*
 * Drives the state cache against a recording device and compares the exact list of device calls,
 * so both the choice of states sent and their order are pinned down. A test usually fills a
 * RenderStateSet from its initial values, applies it, and expects calls only for what differs from
 * the state applied before. The manager carries that state and the last maxStage from one Apply to
 * the next, so the order of calls inside a test matters. Enable flags and the maxStage of both
 * sets decide which states are compared at all.
 */
#include "sdk/StateManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "testkit/RecordingDevice.h"

namespace {

using Calls = std::vector<std::string>;
using R = RecordingDevice;

// Gives the float's bit pattern, not its converted value, because render states travel as DWORDs:
// 1.0f becomes 0x3F800000, not 1.
DWORD Bits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// Starting from Init's values means that only the fields a test then changes can differ from the
// constructed state.
RenderStateSet Fresh() {
  RenderStateSet set;
  set.Init();
  return set;
}

// A manager whose construction calls are already taken off the device.
struct Cache {
  RecordingDevice device;
  // Must stay declared after device: members are built in order, and the manager's constructor
  // already makes calls on the device.
  CZt3_StateManager manager{&device};
  Cache() { device.calls.clear(); }
  Calls Apply(const RenderStateSet& set) {
    // Limits the result to the calls of this one Apply. The manager's remembered state is kept, so
    // successive calls build on each other.
    device.calls.clear();
    manager.Apply(set);
    return device.calls;
  }
};

TEST(RenderStateSet, InitGivesTheInitialValuesAndOnlyTheSettersRaiseMaxStage) {
  RenderStateSet set = Fresh();
  EXPECT_EQ(set.maxStage, 1);
  EXPECT_EQ(set.colorOp[3], DWORD{D3DTOP_DISABLE});
  EXPECT_EQ(set.colorArg2[2], D3DTA_TEXTURE);
  EXPECT_EQ(set.texCoordIndex[3], 3u);
  EXPECT_EQ(set.colorWriteEnable, 0xFu);
  EXPECT_EQ(set.stencilWriteMask, 0xFFFFFFFFu);
  EXPECT_EQ(set.fogDensity, 1.0f);
  const D3DMATRIX identity = Identity();
  EXPECT_EQ(std::memcmp(&set.texTransform[2], &identity, sizeof(D3DMATRIX)), 0);
  // A direct field write does not touch maxStage, so code that fills stages this way must see to
  // maxStage itself.
  set.addressU[3] = D3DTADDRESS_CLAMP;
  EXPECT_EQ(set.maxStage, 1);
  set.SetAlphaOp(0, D3DTOP_MODULATE);
  EXPECT_EQ(set.maxStage, 1);
  // A null texture still counts as using the stage, so maxStage rises to 2.
  set.SetTexture(2, nullptr);
  EXPECT_EQ(set.maxStage, 2);
  set.SetColorOp(3, D3DTOP_ADD);
  EXPECT_EQ(set.maxStage, 3);
  // maxStage only goes up: setting stage 1 after stage 3 leaves it at 3.
  set.SetColorOp(1, D3DTOP_ADD);
  EXPECT_EQ(set.maxStage, 3);
  // Comparing the whole object's bytes catches a stray write to any field, such as a neighbouring
  // array's element, not just a changed maxStage.
  const RenderStateSet before = set;
  set.SetColorOp(4, D3DTOP_ADD);
  set.SetTexture(-1, nullptr);
  EXPECT_EQ(std::memcmp(&before, &set, sizeof set), 0) << "stages outside 0 to 3 are ignored";
}

TEST(StateManager, ConstructionSendsEveryManagedStateOnceInItsOrder) {
  RecordingDevice device;
  CZt3_StateManager manager(&device);
  EXPECT_FALSE(manager.useArg0);
  // Construction covers all four stages, so these are 3 although Init alone gives 1.
  EXPECT_EQ(manager.current.maxStage, 3);
  EXPECT_EQ(manager.previousMaxStage, 3);
  // Fog leads here, while a later Apply sends it after the alpha test and stencil states, so this
  // order cannot stand in for that one.
  Calls expected = {
      R::RS(D3DRS_FOGENABLE, FALSE),        R::RS(D3DRS_FOGCOLOR, 0),
      R::RS(D3DRS_FOGDENSITY, Bits(1.0f)),  R::RS(D3DRS_FOGEND, Bits(0.0f)),
      R::RS(D3DRS_FOGSTART, Bits(0.0f)),    R::RS(D3DRS_FOGTABLEMODE, D3DFOG_NONE),
      R::RS(D3DRS_FOGVERTEXMODE, D3DFOG_NONE), R::RS(D3DRS_RANGEFOGENABLE, FALSE),
      R::RS(D3DRS_ALPHABLENDENABLE, FALSE), R::RS(D3DRS_ZWRITEENABLE, TRUE),
      R::RS(D3DRS_ZENABLE, TRUE),           R::RS(D3DRS_SPECULARENABLE, FALSE),
      R::RS(D3DRS_STENCILENABLE, FALSE),    R::RS(D3DRS_NORMALIZENORMALS, FALSE),
      R::RS(D3DRS_COLORWRITEENABLE, 0xF),   R::RS(D3DRS_ZFUNC, D3DCMP_LESSEQUAL),
      R::RS(D3DRS_LIGHTING, TRUE),          R::RS(D3DRS_FILLMODE, D3DFILL_SOLID),
      R::RS(D3DRS_AMBIENT, 0),              R::RS(D3DRS_CULLMODE, D3DCULL_CCW),
      R::RS(D3DRS_TEXTUREFACTOR, 0),        R::RS(D3DRS_SHADEMODE, D3DSHADE_GOURAUD),
      R::RS(D3DRS_ALPHATESTENABLE, FALSE),  R::RS(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS),
      R::RS(D3DRS_ALPHAREF, 0),             R::RS(D3DRS_BLENDOP, D3DBLENDOP_ADD),
      R::RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), R::RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
      R::RS(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP), R::RS(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP),
      R::RS(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP), R::RS(D3DRS_STENCILMASK, 0xFFFFFFFF),
      R::RS(D3DRS_STENCILREF, 0),           R::RS(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF),
      R::RS(D3DRS_STENCILFUNC, D3DCMP_ALWAYS),
  };
  // All of one stage goes out before the next begins. The transform and wrap states are numbered
  // consecutively, so adding s picks the stage's own, and the coordinate index defaults to s
  // itself. No argument zero states appear because useArg0 is false.
  for (DWORD s = 0; s < 4; ++s) {
    const Calls stage = {
        R::TSS(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE),
        R::TSS(s, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE),
        R::TSS(s, D3DTSS_ALPHAARG2, D3DTA_TEXTURE),
        R::TSS(s, D3DTSS_COLOROP, D3DTOP_DISABLE),
        R::TSS(s, D3DTSS_COLORARG1, D3DTA_DIFFUSE),
        R::TSS(s, D3DTSS_COLORARG2, D3DTA_TEXTURE),
        R::TEX(s, nullptr),
        R::TSS(s, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE),
        R::TSS(s, D3DTSS_TEXCOORDINDEX, s),
        R::TSS(s, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP),
        R::TSS(s, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP),
        R::XF(D3DTS_TEXTURE0 + s, Identity()),
        R::TSS(s, D3DTSS_MINFILTER, D3DTEXF_LINEAR),
        R::TSS(s, D3DTSS_MAGFILTER, D3DTEXF_LINEAR),
        R::TSS(s, D3DTSS_MIPFILTER, D3DTEXF_LINEAR),
        R::TSS(s, D3DTSS_MAXMIPLEVEL, 0),
        R::TSS(s, D3DTSS_MIPMAPLODBIAS, Bits(0.0f)),
        R::RS(D3DRS_WRAP0 + s, 0),
    };
    expected.insert(expected.end(), stage.begin(), stage.end());
  }
  EXPECT_EQ(device.calls, expected);
}

TEST(StateManager, AnAllDefaultSetRightAfterConstructionSendsNothing) {
  Cache cache;
  EXPECT_EQ(cache.Apply(Fresh()), Calls{});
}

TEST(StateManager, TheSameSetTwiceSendsNothingTheSecondTime) {
  Cache cache;
  RenderStateSet set = Fresh();
  // An arbitrary address used only as a recognisable value. No texture lies behind it, so nothing
  // on this path may dereference it.
  auto* texture = reinterpret_cast<IDirect3DBaseTexture8*>(0x1000);
  set.SetTexture(0, texture);
  set.SetColorOp(0, D3DTOP_MODULATE);
  // Raises maxStage to 2, which is what brings stage 2 into the comparison.
  set.SetAlphaOp(2, D3DTOP_SELECTARG1);
  set.alphaBlendEnable = TRUE;
  set.alphaTestEnable = TRUE;
  set.alphaRef = 8;
  set.stencilEnable = TRUE;
  set.stencilRef = 3;
  set.fogEnable = TRUE;
  set.fogStart = 2.5f;
  set.texTransform[1]._31 = 0.25f;
  EXPECT_EQ(cache.Apply(set),
            (Calls{R::RS(D3DRS_ALPHABLENDENABLE, TRUE), R::RS(D3DRS_STENCILENABLE, TRUE),
                   R::RS(D3DRS_ALPHATESTENABLE, TRUE), R::RS(D3DRS_ALPHAREF, 8),
                   R::RS(D3DRS_STENCILREF, 3), R::RS(D3DRS_FOGENABLE, TRUE),
                   R::RS(D3DRS_FOGSTART, Bits(2.5f)), R::TEX(0, texture),
                   R::TSS(0, D3DTSS_COLOROP, D3DTOP_MODULATE),
                   R::XF(D3DTS_TEXTURE1, set.texTransform[1]),
                   R::TSS(2, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1)}));
  EXPECT_EQ(cache.Apply(set), Calls{});
}

TEST(StateManager, ComparesInApplyOrder) {
  Cache cache;
  // The fields are filled in nearly the reverse of the sending order, so the expected list can
  // come only from Apply's own order. The wrap state is a render state, yet it goes out last among
  // stage 0's states.
  RenderStateSet set = Fresh();
  set.destBlend = D3DBLEND_ONE;  // sent after blendOp and srcBlend
  set.srcBlend = D3DBLEND_ONE;
  set.shadeMode = D3DSHADE_FLAT;
  set.alphaBlendEnable = TRUE;
  set.wrap[0] = 1;
  set.mipLodBias[0] = -1.0f;
  set.addressV[0] = D3DTADDRESS_CLAMP;
  set.texCoordIndex[0] = 1;
  set.texTransformFlags[0] = D3DTTFF_COUNT2;
  set.colorArg2[0] = D3DTA_CURRENT;
  set.alphaArg1[0] = D3DTA_TEXTURE;
  EXPECT_EQ(cache.Apply(set),
            (Calls{R::RS(D3DRS_ALPHABLENDENABLE, TRUE), R::RS(D3DRS_SHADEMODE, D3DSHADE_FLAT),
                   R::RS(D3DRS_SRCBLEND, D3DBLEND_ONE), R::RS(D3DRS_DESTBLEND, D3DBLEND_ONE),
                   R::TSS(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
                   R::TSS(0, D3DTSS_COLORARG2, D3DTA_CURRENT),
                   R::TSS(0, D3DTSS_TEXCOORDINDEX, 1),
                   R::TSS(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2),
                   R::TSS(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP),
                   R::TSS(0, D3DTSS_MIPMAPLODBIAS, Bits(-1.0f)), R::RS(D3DRS_WRAP0, 1)}));
}

TEST(StateManager, AlphaTestStatesFollowTheirGroup) {
  Cache cache;
  RenderStateSet on = Fresh();
  on.alphaTestEnable = TRUE;
  on.alphaFunc = D3DCMP_GREATEREQUAL;
  on.alphaRef = 8;
  cache.Apply(on);
  RenderStateSet off = Fresh();
  // Off after on: testing is turned off and its other states come into line.
  EXPECT_EQ(cache.Apply(off), (Calls{R::RS(D3DRS_ALPHATESTENABLE, FALSE),
                                     R::RS(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS),
                                     R::RS(D3DRS_ALPHAREF, 0)}));
  // Off in both: the other states do not matter and are not sent.
  RenderStateSet stillOff = Fresh();
  // With testing off on both sides the group is passed over, so LESS and 200 cause no calls even
  // though the device holds ALWAYS and 0.
  stillOff.alphaFunc = D3DCMP_LESS;
  stillOff.alphaRef = 200;
  EXPECT_EQ(cache.Apply(stillOff), Calls{});
  EXPECT_EQ(cache.Apply(off), Calls{});
}

TEST(StateManager, StencilAndFogStatesAreSkippedWhileOffInBothSets) {
  Cache cache;
  RenderStateSet set = Fresh();
  set.stencilFunc = D3DCMP_EQUAL;
  set.fogColor = 0xFF0000;
  set.fogEnd = 10.0f;
  EXPECT_EQ(cache.Apply(set), Calls{});
  // Only the enable flag changes between the two calls, yet the colour and end go out as well:
  // values skipped while fog was off must not be remembered as sent. Fog start and density still
  // match the device, and stencil is still off, so none of those appear.
  set.fogEnable = TRUE;
  EXPECT_EQ(cache.Apply(set), (Calls{R::RS(D3DRS_FOGENABLE, TRUE), R::RS(D3DRS_FOGCOLOR, 0xFF0000),
                                     R::RS(D3DRS_FOGEND, Bits(10.0f))}));
}

TEST(StateManager, StageOneLeftOverFromAnEarlierSetIsReset) {
  Cache cache;
  auto* texture = reinterpret_cast<IDirect3DBaseTexture8*>(0x2000);
  RenderStateSet two = Fresh();
  two.SetTexture(1, texture);
  two.SetColorOp(1, D3DTOP_MODULATE);
  cache.Apply(two);
  RenderStateSet one = Fresh();  // maxStage 1 as well, stage 1 at its defaults
  // Stage 1 is not mentioned in this set, but a set describes the complete state rather than a
  // change, so its default null texture and DISABLE replace what the earlier set left there.
  one.SetColorOp(0, D3DTOP_SELECTARG1);
  EXPECT_EQ(cache.Apply(one), (Calls{R::TSS(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1),
                                     R::TEX(1, nullptr),
                                     R::TSS(1, D3DTSS_COLOROP, D3DTOP_DISABLE)}));
}

TEST(StateManager, StagesBeyondBothSetsMaxStageAreNotCompared) {
  Cache cache;
  // Brings the remembered maximum down from construction's 3. Without this call stage 3 would
  // still be compared below and the CLAMP would be sent.
  cache.Apply(Fresh());  // previous maxStage now 1
  RenderStateSet set = Fresh();
  set.addressU[3] = D3DTADDRESS_CLAMP;  // written without raising maxStage
  EXPECT_EQ(cache.Apply(set), Calls{});
  // Now stage 3 is compared, and the CLAMP skipped a moment ago still counts as a difference.
  set.maxStage = 3;
  EXPECT_EQ(cache.Apply(set), Calls{R::TSS(3, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP)});
  // A maxStage outside 0 to 3 compares the stages that exist and no more.
  set.maxStage = 1000;
  set.addressU[3] = D3DTADDRESS_MIRROR;
  EXPECT_EQ(cache.Apply(set), Calls{R::TSS(3, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR)});
  // Stages 0 to 3 make four, so a maxStage of 1000 is held to 4 and the arrays are not read past
  // their end.
  EXPECT_EQ(cache.manager.stagesToCompare, 4);
}

TEST(StateManager, FloatsCompareAsFloatsAndTheTextureTransformAsBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Cache cache;
  RenderStateSet set = Fresh();
  // Fog has to be on in both sets, or the fog floats would be skipped and their comparison never
  // tried.
  set.fogEnable = TRUE;
  cache.Apply(set);
  // -0 equals 0 as a float, so neither the fog start nor the LOD bias is sent;
  // the texture transform differs in its bytes, so it is.
  set.fogStart = -0.0f;
  set.mipLodBias[0] = -0.0f;
  // The identity holds 0.0f here. Negative zero differs from it in the sign bit alone, which is
  // enough to send the whole matrix.
  set.texTransform[0]._41 = -0.0f;
  EXPECT_EQ(cache.Apply(set), Calls{R::XF(D3DTS_TEXTURE0, set.texTransform[0])});
  // A NaN never equals anything: sent every time.
  set.fogDensity = nan;
  // The recorded calls are strings made from the bit pattern, so the two lists can match even
  // though the NaN does not equal itself.
  const Calls nanSent = {R::RS(D3DRS_FOGDENSITY, Bits(nan))};
  EXPECT_EQ(cache.Apply(set), nanSent);
  EXPECT_EQ(cache.Apply(set), nanSent);
  // The remembered value is still NaN, so returning to 1.0f takes one more call.
  set.fogDensity = 1.0f;
  EXPECT_EQ(cache.Apply(set), Calls{R::RS(D3DRS_FOGDENSITY, Bits(1.0f))});
}

TEST(StateManager, UseArg0AddsTheArgumentZeroStates) {
  Cache cache;
  // Argument zero states were not sent at construction, yet stage 0 sends none now: its values
  // equal the remembered initial ones, and only differences go out.
  cache.manager.useArg0 = true;
  RenderStateSet set = Fresh();
  set.colorArg0[1] = D3DTA_TFACTOR;
  set.alphaArg0[1] = D3DTA_CURRENT;
  set.alphaArg2[1] = D3DTA_DIFFUSE;
  EXPECT_EQ(cache.Apply(set), (Calls{R::TSS(1, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
                                     R::TSS(1, D3DTSS_ALPHAARG0, D3DTA_CURRENT),
                                     R::TSS(1, D3DTSS_COLORARG0, D3DTA_TFACTOR)}));
  cache.manager.useArg0 = false;
  // Differs from the TFACTOR sent before, but with the flag off argument zero is not compared.
  set.colorArg0[1] = D3DTA_TEXTURE;
  EXPECT_EQ(cache.Apply(set), Calls{});
}

}  // namespace
