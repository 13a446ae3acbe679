// What the device offers: its capabilities and the adapter's mode list.
#include <algorithm>
#include <utility>

#include "direct3d.h"
#include "device_state.h"

namespace zek::d3d8 {

// The struct starts zeroed, so a capability not set below reads as not offered, as with hardware
// cursors and cube or volume texture filters. Programs choose their paths by these values, so
// raise one only together with the code behind it. The largest texture size is the one limit taken
// from the backend.
D3DCAPS8 MakeCaps(UINT adapter, const BackendLimits& limits) {
  D3DCAPS8 c{};
  c.DeviceType = D3DDEVTYPE_HAL;
  c.AdapterOrdinal = adapter;
  c.Caps2 = D3DCAPS2_CANRENDERWINDOWED | D3DCAPS2_DYNAMICTEXTURES;
  // The backend takes a single vsync flag, so one interval and none are the two choices that can
  // be told apart.
  c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  c.DevCaps = D3DDEVCAPS_EXECUTEVIDEOMEMORY | D3DDEVCAPS_TLVERTEXVIDEOMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY |
              D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_CANRENDERAFTERFLIP | D3DDEVCAPS_DRAWPRIMITIVES2 |
              D3DDEVCAPS_DRAWPRIMITIVES2EX | D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                        D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_BLENDOP;
  c.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                 D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_ZBIAS | D3DPRASTERCAPS_FOGRANGE;
  c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;  // every compare function
  c.SrcBlendCaps = c.DestBlendCaps = 0x1FFF;  // every blend factor
  c.ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND |
                D3DPSHADECAPS_FOGGOURAUD;
  // Neither POW2 nor SQUAREONLY is set, so programs may ask for textures such as 640x480.
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                  D3DPTEXTURECAPS_MIPMAP;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                        D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
  c.LineCaps = D3DLINECAPS_TEXTURE | D3DLINECAPS_ZTEST | D3DLINECAPS_BLEND | D3DLINECAPS_ALPHACMP | D3DLINECAPS_FOG;
  c.MaxTextureWidth = c.MaxTextureHeight = limits.maxTextureSize;
  c.MaxTextureRepeat = 8192;
  // An aspect limit equal to the largest size rules out no shape: with 2048, a 2048x1 strip is
  // allowed.
  c.MaxTextureAspectRatio = limits.maxTextureSize;
  // 1 means no anisotropic filtering, in step with TextureFilterCaps, which names only point and
  // linear filters.
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1e10f;
  c.StencilCaps = 0xFF;  // every stencil operation
  c.FVFCaps = 8;         // texture coordinate sets
  c.TextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                    D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X | D3DTEXOPCAPS_ADD |
                    D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_ADDSIGNED2X | D3DTEXOPCAPS_SUBTRACT |
                    D3DTEXOPCAPS_ADDSMOOTH | D3DTEXOPCAPS_BLENDDIFFUSEALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA |
                    D3DTEXOPCAPS_BLENDFACTORALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHAPM |
                    D3DTEXOPCAPS_BLENDCURRENTALPHA | D3DTEXOPCAPS_MODULATEALPHA_ADDCOLOR |
                    D3DTEXOPCAPS_MODULATECOLOR_ADDALPHA | D3DTEXOPCAPS_MODULATEINVALPHA_ADDCOLOR |
                    D3DTEXOPCAPS_MODULATEINVCOLOR_ADDALPHA | D3DTEXOPCAPS_DOTPRODUCT3 | D3DTEXOPCAPS_MULTIPLYADD |
                    D3DTEXOPCAPS_LERP;
  c.MaxTextureBlendStages = kMaxTextureStages;
  c.MaxSimultaneousTextures = kMaxTextureStages;
  c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                           D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  c.MaxActiveLights = kMaxLights;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  // A value above 0xFFFF tells programs that 32-bit indices are accepted; index buffers match this
  // by counting 4 bytes for D3DFMT_INDEX32.
  c.MaxVertexIndex = 0xFFFFFF;
  c.MaxStreams = kMaxStreams;
  c.MaxStreamStride = 256;
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  // Must agree with the c[96] array of the translated shaders, or programs would set constants
  // that have no register.
  c.MaxVertexShaderConst = 96;
  // 0 means no pixel shaders, so programs shade with the texture stage operations listed above.
  c.PixelShaderVersion = 0;
  return c;
}

std::vector<D3DDISPLAYMODE> AdapterModes(int displayWidth, int displayHeight, int refreshRate) {
  static constexpr std::pair<int, int> kSizes[] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},
                                                   {1280, 720},  {1280, 960},  {1280, 1024}, {1600, 900},
                                                   {1600, 1200}, {1920, 1080}, {1920, 1200}, {2560, 1440}};
  std::vector<std::pair<int, int>> sizes;
  for (auto [w, h] : kSizes) {
    // The three sizes the show offers are always there; larger ones only if the display has room.
    if (w <= 1024 || (w <= displayWidth && h <= displayHeight)) sizes.emplace_back(w, h);
  }
  // The desktop's own size joins the list when the table lacks it, for example 1366x768. An
  // unknown size, 0 or less, is not added.
  if (std::find(sizes.begin(), sizes.end(), std::make_pair(displayWidth, displayHeight)) == sizes.end() &&
      displayWidth > 0 && displayHeight > 0) {
    sizes.emplace_back(displayWidth, displayHeight);
  }
  // Pairs compare by width, then height, so an added 1366x768 lands after 1280x720.
  std::sort(sizes.begin(), sizes.end());
  // An unknown refresh rate is reported as 60.
  const UINT refresh = refreshRate > 0 ? static_cast<UINT>(refreshRate) : 60;
  std::vector<D3DDISPLAYMODE> modes;
  // Modes are grouped by format, each group in rising size. A 1024x768 display keeps three sizes
  // and so gets six modes, the first three X8R8G8B8.
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (auto [w, h] : sizes) modes.push_back({static_cast<UINT>(w), static_cast<UINT>(h), refresh, format});
  }
  return modes;
}

}  // namespace zek::d3d8
