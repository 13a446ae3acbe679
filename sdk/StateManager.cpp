/*
 * Keeps a copy of the managed device states and turns a wanted set into device calls for the
 * fields that differ. Construction fills the copy with initial values and sends them without
 * comparing, which brings copy and device into agreement; afterwards each change goes to both
 * together. Apply first decides from the new set and the previous one which groups and stages need
 * comparing, then walks the render-state table and the stages. A managed state changed on the
 * device by another route leaves the copy stale, and a later Apply may then skip a call that is
 * needed.
 */
#include "sdk/StateManager.h"

#include <algorithm>
#include <cstring>

namespace {

// States marked Always are compared on every Apply, the others only while their feature is on or
// has just been turned off. The stencil enable is itself in Always; the fog and alpha test enables
// sit inside their groups, which loses nothing, because a skipped group has its enable off on both
// sides.
enum class Group { Always, AlphaTest, Stencil, Fog };

// A single render state and its field, integer or float.
struct RenderStateField {
  D3DRENDERSTATETYPE state;
  // Exactly one of `dword` and `real` is non-null, and that choice tells the senders which type to
  // read.
  DWORD RenderStateSet::*dword;
  float RenderStateSet::*real;
  Group group;
};

constexpr RenderStateField Int(D3DRENDERSTATETYPE s, DWORD RenderStateSet::*f, Group g = Group::Always) {
  return {s, f, nullptr, g};
}
// Takes no group because the three float states in the table all belong to fog; a float state of
// another kind would need the parameter that Int has.
constexpr RenderStateField Real(D3DRENDERSTATETYPE s, float RenderStateSet::*f) {
  return {s, nullptr, f, Group::Fog};
}

// In the order Apply compares them; construction sends the fog group first.
constexpr RenderStateField kRenderStates[] = {
    Int(D3DRS_ALPHABLENDENABLE, &RenderStateSet::alphaBlendEnable),
    Int(D3DRS_ZWRITEENABLE, &RenderStateSet::zWriteEnable),
    Int(D3DRS_ZENABLE, &RenderStateSet::zEnable),
    Int(D3DRS_SPECULARENABLE, &RenderStateSet::specularEnable),
    Int(D3DRS_STENCILENABLE, &RenderStateSet::stencilEnable),
    Int(D3DRS_NORMALIZENORMALS, &RenderStateSet::normalizeNormals),
    Int(D3DRS_COLORWRITEENABLE, &RenderStateSet::colorWriteEnable),
    Int(D3DRS_ZFUNC, &RenderStateSet::zFunc),
    Int(D3DRS_LIGHTING, &RenderStateSet::lighting),
    Int(D3DRS_FILLMODE, &RenderStateSet::fillMode),
    Int(D3DRS_AMBIENT, &RenderStateSet::ambient),
    Int(D3DRS_CULLMODE, &RenderStateSet::cullMode),
    Int(D3DRS_TEXTUREFACTOR, &RenderStateSet::textureFactor),
    Int(D3DRS_SHADEMODE, &RenderStateSet::shadeMode),
    Int(D3DRS_ALPHATESTENABLE, &RenderStateSet::alphaTestEnable, Group::AlphaTest),
    Int(D3DRS_ALPHAFUNC, &RenderStateSet::alphaFunc, Group::AlphaTest),
    Int(D3DRS_ALPHAREF, &RenderStateSet::alphaRef, Group::AlphaTest),
    Int(D3DRS_BLENDOP, &RenderStateSet::blendOp),
    Int(D3DRS_SRCBLEND, &RenderStateSet::srcBlend),
    Int(D3DRS_DESTBLEND, &RenderStateSet::destBlend),
    Int(D3DRS_STENCILFAIL, &RenderStateSet::stencilFail, Group::Stencil),
    Int(D3DRS_STENCILPASS, &RenderStateSet::stencilPass, Group::Stencil),
    Int(D3DRS_STENCILZFAIL, &RenderStateSet::stencilZFail, Group::Stencil),
    Int(D3DRS_STENCILMASK, &RenderStateSet::stencilMask, Group::Stencil),
    Int(D3DRS_STENCILREF, &RenderStateSet::stencilRef, Group::Stencil),
    Int(D3DRS_STENCILWRITEMASK, &RenderStateSet::stencilWriteMask, Group::Stencil),
    Int(D3DRS_STENCILFUNC, &RenderStateSet::stencilFunc, Group::Stencil),
    Int(D3DRS_FOGENABLE, &RenderStateSet::fogEnable, Group::Fog),
    Int(D3DRS_FOGCOLOR, &RenderStateSet::fogColor, Group::Fog),
    Real(D3DRS_FOGDENSITY, &RenderStateSet::fogDensity),
    Real(D3DRS_FOGEND, &RenderStateSet::fogEnd),
    Real(D3DRS_FOGSTART, &RenderStateSet::fogStart),
    Int(D3DRS_FOGTABLEMODE, &RenderStateSet::fogTableMode, Group::Fog),
    Int(D3DRS_FOGVERTEXMODE, &RenderStateSet::fogVertexMode, Group::Fog),
    Int(D3DRS_RANGEFOGENABLE, &RenderStateSet::rangeFogEnable, Group::Fog),
};

// Floats reach the device as their 32-bit pattern.
DWORD Bits(float value) {
  DWORD bits;
  // Copies the pattern instead of converting the number: 1.0f becomes 0x3F800000, where a cast
  // would give 1.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Direct3D numbers the texture transforms consecutively, so stage 2 gives D3DTS_TEXTURE2.
D3DTRANSFORMSTATETYPE TextureTransform(int stage) {
  return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage);
}

// The wrap states are consecutive as well: stage 3 gives D3DRS_WRAP3. They are render states
// although the set stores them per stage, which is why they are missing from the table above.
D3DRENDERSTATETYPE Wrap(int stage) { return static_cast<D3DRENDERSTATETYPE>(D3DRS_WRAP0 + stage); }

}  // namespace

CZt3_StateManager::CZt3_StateManager(IDirect3DDevice8* d) : device(d) {
  current.Init();
  // Init leaves maxStage at 1. Raising it to 3 here, and copying it to previousMaxStage, makes the
  // first Apply compare all four stages whatever its set says.
  current.maxStage = kRenderStages - 1;  // every stage is in use
  previousMaxStage = current.maxStage;
  previousFogEnable = current.fogEnable;
  previousStencilEnable = current.stencilEnable;
  previousAlphaTestEnable = current.alphaTestEnable;
  // Calls the device directly instead of through Update: `current` already holds these values, so
  // Update would find no difference and send nothing.
  const auto send = [this](const RenderStateField& f) {
    device->SetRenderState(f.state, f.dword ? current.*f.dword : Bits(current.*f.real));
  };
  // Two passes over the same table put the fog states ahead of the rest; together they send each
  // entry once.
  for (const RenderStateField& f : kRenderStates)
    if (f.group == Group::Fog) send(f);
  for (const RenderStateField& f : kRenderStates)
    if (f.group != Group::Fog) send(f);
  SendAllStages();
}

CZt3_StateManager::~CZt3_StateManager() = default;

// Sends the four stages from `current` unconditionally. The order of calls differs from that of
// ApplyStage, so a test that expects exact sequences has to treat the two separately.
void CZt3_StateManager::SendAllStages() {
  const RenderStateSet& c = current;
  for (int s = 0; s < kRenderStages; ++s) {
    const auto stageState = [this, s](D3DTEXTURESTAGESTATETYPE type, DWORD value) {
      device->SetTextureStageState(static_cast<DWORD>(s), type, value);
    };
    // useArg0 still has its initial false when the constructor gets here, so construction leaves
    // these two states of the device alone.
    if (useArg0) {
      stageState(D3DTSS_ALPHAARG0, c.alphaArg0[s]);
      stageState(D3DTSS_COLORARG0, c.colorArg0[s]);
    }
    stageState(D3DTSS_ALPHAOP, c.alphaOp[s]);
    stageState(D3DTSS_ALPHAARG1, c.alphaArg1[s]);
    stageState(D3DTSS_ALPHAARG2, c.alphaArg2[s]);
    stageState(D3DTSS_COLOROP, c.colorOp[s]);
    stageState(D3DTSS_COLORARG1, c.colorArg1[s]);
    stageState(D3DTSS_COLORARG2, c.colorArg2[s]);
    device->SetTexture(static_cast<DWORD>(s), c.texture[s]);
    stageState(D3DTSS_TEXTURETRANSFORMFLAGS, c.texTransformFlags[s]);
    stageState(D3DTSS_TEXCOORDINDEX, c.texCoordIndex[s]);
    stageState(D3DTSS_ADDRESSU, c.addressU[s]);
    stageState(D3DTSS_ADDRESSV, c.addressV[s]);
    device->SetTransform(TextureTransform(s), &c.texTransform[s]);
    stageState(D3DTSS_MINFILTER, c.minFilter[s]);
    stageState(D3DTSS_MAGFILTER, c.magFilter[s]);
    stageState(D3DTSS_MIPFILTER, c.mipFilter[s]);
    stageState(D3DTSS_MAXMIPLEVEL, c.maxMipLevel[s]);
    stageState(D3DTSS_MIPMAPLODBIAS, Bits(c.mipLodBias[s]));
    device->SetRenderState(Wrap(s), c.wrap[s]);
  }
}

// The larger maxStage matters when a set uses fewer stages than the one before. After a set with
// maxStage 3, one with maxStage 1 still compares 4 stages, so its values for stages 2 and 3
// replace the old ones; a further set with maxStage 1 compares only 2. A maxStage of 7 gives 8,
// cut to 4.
void CZt3_StateManager::Apply(const RenderStateSet& set) {
  // A set from a part library may carry any maxStage; only stages 0 to 3 exist.
  stagesToCompare = std::clamp(std::max(set.maxStage, previousMaxStage) + 1, 0, kRenderStages);
  // Looking at the previous enable as well lets the switch-off through: with fog on before and off
  // now, the group is compared once more and D3DRS_FOGENABLE goes out as FALSE. The next set
  // without fog skips the group.
  fogGroup = set.fogEnable || previousFogEnable;
  stencilGroup = set.stencilEnable || previousStencilEnable;
  alphaTestGroup = set.alphaTestEnable || previousAlphaTestEnable;
  ApplyRenderStates(set);
  for (int s = 0; s < stagesToCompare; ++s) ApplyStage(set, s);
  // The previous values may be replaced only now, since the stage count and the three group flags
  // above were worked out from them.
  previousMaxStage = set.maxStage;
  previousFogEnable = set.fogEnable;
  previousStencilEnable = set.stencilEnable;
  previousAlphaTestEnable = set.alphaTestEnable;
}

// Relies on the group flags that Apply has just set. A skipped field keeps its old value in
// `current`, which is still what the device has, so differences are found when the group is next
// compared.
void CZt3_StateManager::ApplyRenderStates(const RenderStateSet& set) {
  for (const RenderStateField& f : kRenderStates) {
    if ((f.group == Group::AlphaTest && !alphaTestGroup) ||
        (f.group == Group::Stencil && !stencilGroup) || (f.group == Group::Fog && !fogGroup))
      continue;
    if (f.dword)
      Update(f.state, current.*f.dword, set.*f.dword);
    else
      Update(f.state, current.*f.real, set.*f.real);
  }
}

// Needs s from 0 to 3, which the clamp in Apply ensures.
void CZt3_StateManager::ApplyStage(const RenderStateSet& set, int s) {
  RenderStateSet& c = current;
  // Compared by address, and the cache stores the pointer without taking a reference of its own.
  if (c.texture[s] != set.texture[s]) {
    device->SetTexture(static_cast<DWORD>(s), set.texture[s]);
    c.texture[s] = set.texture[s];
  }
  Update(s, D3DTSS_ALPHAOP, c.alphaOp[s], set.alphaOp[s]);
  Update(s, D3DTSS_ALPHAARG1, c.alphaArg1[s], set.alphaArg1[s]);
  Update(s, D3DTSS_ALPHAARG2, c.alphaArg2[s], set.alphaArg2[s]);
  Update(s, D3DTSS_COLOROP, c.colorOp[s], set.colorOp[s]);
  Update(s, D3DTSS_COLORARG1, c.colorArg1[s], set.colorArg1[s]);
  Update(s, D3DTSS_COLORARG2, c.colorArg2[s], set.colorArg2[s]);
  if (useArg0) {
    Update(s, D3DTSS_ALPHAARG0, c.alphaArg0[s], set.alphaArg0[s]);
    Update(s, D3DTSS_COLORARG0, c.colorArg0[s], set.colorArg0[s]);
  }
  Update(s, D3DTSS_TEXCOORDINDEX, c.texCoordIndex[s], set.texCoordIndex[s]);
  Update(s, D3DTSS_TEXTURETRANSFORMFLAGS, c.texTransformFlags[s], set.texTransformFlags[s]);
  Update(s, D3DTSS_ADDRESSU, c.addressU[s], set.addressU[s]);
  Update(s, D3DTSS_ADDRESSV, c.addressV[s], set.addressV[s]);
  // Compared byte by byte, unlike the single floats: 0.0f and -0.0f count as different here and
  // cause a call.
  if (std::memcmp(&c.texTransform[s], &set.texTransform[s], sizeof(D3DMATRIX)) != 0) {
    device->SetTransform(TextureTransform(s), &set.texTransform[s]);
    c.texTransform[s] = set.texTransform[s];
  }
  Update(s, D3DTSS_MINFILTER, c.minFilter[s], set.minFilter[s]);
  Update(s, D3DTSS_MAGFILTER, c.magFilter[s], set.magFilter[s]);
  Update(s, D3DTSS_MIPFILTER, c.mipFilter[s], set.mipFilter[s]);
  Update(s, D3DTSS_MAXMIPLEVEL, c.maxMipLevel[s], set.maxMipLevel[s]);
  Update(s, D3DTSS_MIPMAPLODBIAS, c.mipLodBias[s], set.mipLodBias[s]);
  Update(Wrap(s), c.wrap[s], set.wrap[s]);
}

// The caller passes the field of `current` by reference, so the assignment at the end updates the
// cache. Without it the same value would be sent again on every Apply.
void CZt3_StateManager::Update(D3DRENDERSTATETYPE state, DWORD& now, DWORD wanted) {
  if (now == wanted) return;
  device->SetRenderState(state, wanted);
  now = wanted;
}

// Compared as floats: a NaN never equals anything, so it is always sent.
void CZt3_StateManager::Update(D3DRENDERSTATETYPE state, float& now, float wanted) {
  if (now == wanted) return;
  device->SetRenderState(state, Bits(wanted));
  now = wanted;
}

void CZt3_StateManager::Update(int stage, D3DTEXTURESTAGESTATETYPE type, DWORD& now, DWORD wanted) {
  if (now == wanted) return;
  device->SetTextureStageState(static_cast<DWORD>(stage), type, wanted);
  now = wanted;
}

// Equality is numeric here too: 0.0f and -0.0f count as equal and nothing is sent, while a NaN is
// sent each time.
void CZt3_StateManager::Update(int stage, D3DTEXTURESTAGESTATETYPE type, float& now, float wanted) {
  if (now == wanted) return;
  device->SetTextureStageState(static_cast<DWORD>(stage), type, Bits(wanted));
  now = wanted;
}
