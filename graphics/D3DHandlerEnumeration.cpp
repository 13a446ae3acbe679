// Enumerating adapters, device types and display modes into the handler's
// tables, and choosing the device to start with.
#include <algorithm>
#include <cstring>

#include "graphics/D3DHandler.h"

namespace {

// The lowest vertex-shader version that counts as hardware vertex processing.
constexpr DWORD kVertexShaderVersion10 = 0xFFFE0100u;

// The bit counts are what the minimums are tested against, so they must agree with the format
// beside them.
struct DepthCandidate {
  D3DFORMAT format;
  UINT depthBits;
  UINT stencilBits;
};

// Tried in this order; a candidate qualifies when it has at least the
// handler's minimum depth and stencil bits.
constexpr DepthCandidate kDepthCandidates[] = {
    {D3DFMT_D16, 16, 0},   {D3DFMT_D15S1, 15, 1},   {D3DFMT_D24X8, 24, 0},
    {D3DFMT_D24S8, 24, 8}, {D3DFMT_D24X4S4, 24, 4}, {D3DFMT_D32, 32, 0},
};

// Larger format value first (as signed numbers), then width, then height.
bool ModeComesFirst(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  const auto formatA = static_cast<std::int32_t>(a.Format);
  const auto formatB = static_cast<std::int32_t>(b.Format);
  // With equal sizes, D3DFMT_R5G6B5 (23) sorts ahead of D3DFMT_X8R8G8B8 (22), so a 16-bit mode can
  // precede the true-colour one.
  if (formatA != formatB) return formatA > formatB;
  if (a.Width != b.Width) return a.Width < b.Width;
  return a.Height < b.Height;
}

bool IsTrueColour(D3DFORMAT format) {
  return format == D3DFMT_R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// The adapter's distinct modes of at least 640 by 400 (refresh rates folded
// together), sorted, and the formats they use, the desktop format first.
struct AdapterModes {
  // Neither array is initialised; just the first numModes and numFormats elements may be read.
  D3DDISPLAYMODE modes[kMaxAdapterModes];
  UINT numModes = 0;
  D3DFORMAT formats[kMaxAdapterFormats];
  UINT numFormats = 0;

  void AddFormat(D3DFORMAT format) {
    // A format that finds the table full is dropped, and EnumerateDevice then passes over the
    // modes that use it.
    if (numFormats == kMaxAdapterFormats) return;
    if (std::find(formats, formats + numFormats, format) != formats + numFormats) return;
    formats[numFormats++] = format;
  }
  void AddMode(const D3DDISPLAYMODE& mode) {
    if (mode.Width < 640 || mode.Height < 400 || numModes == kMaxAdapterModes) return;
    for (UINT i = 0; i < numModes; ++i) {
      // The refresh rate is left out of the comparison, so 640 by 480 at 60 Hz and at 75 Hz give
      // one entry.
      if (modes[i].Width == mode.Width && modes[i].Height == mode.Height &&
          modes[i].Format == mode.Format) {
        return;
      }
    }
    modes[numModes++] = mode;
    AddFormat(mode.Format);
  }
};

}  // namespace

// Decides whether ChooseBehavior may use a set of creation flags. Mixed processing must meet the
// same conditions as hardware processing, while plain software processing passes every test here.
HRESULT CD3DHandler::AcceptDevice(D3DCAPS8* caps, DWORD behavior, D3DFORMAT) {
  if ((behavior & D3DCREATE_PUREDEVICE) && !allowPureDevice) return E_FAIL;
  if (behavior & (D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING)) {
    if (!allowHardwareVertexProcessing) return E_FAIL;
    // The high word is the same for all vertex-shader versions, so a plain comparison orders them:
    // 0xFFFE0101 (1.1) passes and 0 fails.
    if (caps->VertexShaderVersion < kVertexShaderVersion10) return E_FAIL;
  }
  return S_OK;
}

// Clears the HAL flags and the adapter count first, so a repeated run does not build on earlier
// results. direct3D must already exist.
HRESULT CD3DHandler::Enumerate() {
  halExists_ = halIsWindowedCompatible_ = halIsDesktopCompatible_ = halIsSampleCompatible_ = false;
  numAdapters = 0;
  const UINT adapterCount = direct3D->GetAdapterCount();
  // numAdapters grows only when an adapter yields a usable device, so table index and ordinal can
  // differ: if ordinal 0 has none, ordinal 1 lands in adapters[0].
  for (UINT ordinal = 0; ordinal < adapterCount && numAdapters < kMaxAdapters; ++ordinal) {
    EnumerateAdapter(ordinal);
  }
  if (numAdapters == 0) return D3DHANDLER_ERR_NOCOMPATIBLEDEVICES;
  return ChooseInitialDevice();
}

// Fills the slot after the last accepted adapter. The slot counts once numAdapters is raised at
// the end; otherwise the next adapter overwrites it.
void CD3DHandler::EnumerateAdapter(UINT ordinal) {
  AdapterEntry& adapter = adapters[numAdapters];
  std::memset(&adapter, 0, sizeof adapter);
  adapter.ordinal = ordinal;
  direct3D->GetAdapterIdentifier(ordinal, 0, &adapter.identifier);
  direct3D->GetAdapterDisplayMode(ordinal, &adapter.desktopMode);

  AdapterModes list;
  // Must come before the modes are added: EnumerateDevice takes index 0 of the format list to be
  // the desktop format.
  list.AddFormat(adapter.desktopMode.Format);
  const UINT modeCount = direct3D->GetAdapterModeCount(ordinal);
  for (UINT i = 0; i < modeCount; ++i) {
    D3DDISPLAYMODE mode{};
    if (SUCCEEDED(direct3D->EnumAdapterModes(ordinal, i, &mode))) list.AddMode(mode);
  }
  std::sort(list.modes, list.modes + list.numModes, ModeComesFirst);

  // HAL goes before REF because ChooseInitialDevice takes the first device that can run windowed,
  // which makes the reference device the fallback within an adapter.
  EnumerateDevice(adapter, D3DDEVTYPE_HAL, "HAL", list.modes, list.numModes, list.formats,
                  list.numFormats);
  EnumerateDevice(adapter, D3DDEVTYPE_REF, "REF", list.modes, list.numModes, list.formats,
                  list.numFormats);
  if (adapter.numDevices > 0) ++numAdapters;
}

// Works in two passes: first each format is tested and gets its behaviour and depth format, then
// each mode whose format passed is stored with those results. The entry is kept only if at least
// one mode was stored.
void CD3DHandler::EnumerateDevice(AdapterEntry& adapter, D3DDEVTYPE type, const char* typeName,
                                  const D3DDISPLAYMODE* modes, UINT numModes,
                                  const D3DFORMAT* formats, UINT numFormats) {
  if (adapter.numDevices == kMaxDevicesPerAdapter) return;
  DeviceEntry& entry = adapter.devices[adapter.numDevices];
  std::memset(&entry, 0, sizeof entry);
  entry.deviceType = type;
  entry.typeName = typeName;
  // A device type whose capabilities cannot be read is not there.
  if (FAILED(direct3D->GetDeviceCaps(adapter.ordinal, type, &entry.caps))) return;
  const bool rendersWindowed = (entry.caps.Caps2 & D3DCAPS2_CANRENDERWINDOWED) != 0;

  // These three arrays run parallel to formats; behaviors[i] and depthFormats[i] count only where
  // confirmed[i] is true.
  bool confirmed[kMaxAdapterFormats] = {};
  DWORD behaviors[kMaxAdapterFormats] = {};
  D3DFORMAT depthFormats[kMaxAdapterFormats] = {};
  for (UINT i = 0; i < numFormats; ++i) {
    const D3DFORMAT format = formats[i];
    // FALSE asks about full-screen use, with the back buffer in the display format. Windowed
    // ability is read from the capability bits instead.
    if (FAILED(direct3D->CheckDeviceType(adapter.ordinal, type, format, format, FALSE))) continue;
    if (type == D3DDEVTYPE_HAL) {
      // The HAL flags are set before the behaviour and depth tests, so they also record hardware
      // that this program then turns down. ChooseInitialDevice needs that difference to explain a
      // fallback.
      halExists_ = true;
      if (rendersWindowed) {
        halIsWindowedCompatible_ = true;
        if (i == 0) halIsDesktopCompatible_ = true;
      }
    }
    if (!ChooseBehavior(entry.caps, format, behaviors[i])) continue;
    // Without a depth buffer the search is skipped and the depth format stays zero, which is
    // D3DFMT_UNKNOWN.
    if (useDepthBuffer &&
        !FindDepthStencilFormat(adapter.ordinal, type, format, depthFormats[i])) {
      continue;
    }
    confirmed[i] = true;
  }

  // Modes form the outer loop so that the stored list keeps their sorted order. The formats are
  // distinct, so a mode is stored at most once.
  for (UINT m = 0; m < numModes; ++m) {
    for (UINT i = 0; i < numFormats; ++i) {
      if (!confirmed[i] || formats[i] != modes[m].Format) continue;
      if (entry.numModes == kMaxModesPerDevice) break;
      entry.modes[entry.numModes++] = ModeEntry{modes[m].Width, modes[m].Height, formats[i],
                                                behaviors[i], depthFormats[i]};
      if (type == D3DDEVTYPE_HAL) halIsSampleCompatible_ = true;
    }
  }

  // The requested size; among several, the first true-colour one, else the last.
  for (UINT m = 0; m < entry.numModes; ++m) {
    const ModeEntry& mode = entry.modes[m];
    // If 640 by 480 is stored as R5G6B5 at 0 and X8R8G8B8 at 1, currentMode becomes 0, then 1, and
    // the search stops. With no match it keeps the 0 from the memset.
    if (mode.width != creationWidth || mode.height != creationHeight) continue;
    entry.currentMode = m;
    if (IsTrueColour(mode.format)) break;
  }

  // A window shares the desktop's format, so index 0 must have passed as well as the windowed
  // capability.
  if (confirmed[0] && rendersWindowed) entry.canDoWindowed = entry.windowed = true;
  if (entry.numModes > 0) ++adapter.numDevices;
}

// Tries pure hardware, hardware, mixed and then software processing, and takes the first that
// AcceptDevice allows. With allowHardwareVertexProcessing off, a device with hardware transform
// still ends up with software processing. behavior is written only on success.
bool CD3DHandler::ChooseBehavior(D3DCAPS8& caps, D3DFORMAT format, DWORD& behavior) {
  const auto accepts = [&](DWORD candidate) {
    if (FAILED(AcceptDevice(&caps, candidate, format))) return false;
    behavior = candidate;
    return true;
  };
  if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
    if ((caps.DevCaps & D3DDEVCAPS_PUREDEVICE) &&
        accepts(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE)) {
      return true;
    }
    if (accepts(D3DCREATE_HARDWARE_VERTEXPROCESSING) || accepts(D3DCREATE_MIXED_VERTEXPROCESSING)) {
      return true;
    }
  }
  return accepts(D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

bool CD3DHandler::FindDepthStencilFormat(UINT ordinal, D3DDEVTYPE type, D3DFORMAT format,
                                         D3DFORMAT& depthFormat) {
  for (const DepthCandidate& candidate : kDepthCandidates) {
    // With minimums of 16 depth and 4 stencil bits, D16, D15S1 and D24X8 are passed over and D24S8
    // is the first one put to the device.
    if (minDepthBits > candidate.depthBits || minStencilBits > candidate.stencilBits) continue;
    if (FAILED(direct3D->CheckDeviceFormat(ordinal, type, format, D3DUSAGE_DEPTHSTENCIL,
                                           D3DRTYPE_SURFACE, candidate.format))) {
      continue;
    }
    // A format can exist as a depth surface and still not work with this render-target format, so
    // both questions are asked.
    if (FAILED(direct3D->CheckDepthStencilMatch(ordinal, type, format, format,
                                                candidate.format))) {
      continue;
    }
    depthFormat = candidate.format;
    return true;
  }
  return false;
}

// Takes the first windowed device in table order and makes its adapter current. Falling back to
// the reference device brings up a warning but still counts as success.
HRESULT CD3DHandler::ChooseInitialDevice() {
  for (UINT a = 0; a < numAdapters; ++a) {
    for (UINT d = 0; d < adapters[a].numDevices; ++d) {
      if (!adapters[a].devices[d].windowed) continue;
      currentAdapter = a;
      adapters[a].currentDevice = d;
      windowed = true;
      if (adapters[a].devices[d].deviceType == D3DDEVTYPE_REF) {
        // The tests go from the broadest cause to the narrowest, and the first that applies is
        // reported. A HAL with stored modes but no windowed rendering gives NOWINDOWEDHAL; the
        // last case remains when all four flags are set.
        const HRESULT reason = !halExists_                 ? D3DHANDLER_ERR_NOHARDWAREDEVICE
                               : !halIsSampleCompatible_   ? D3DHANDLER_ERR_HALNOTCOMPATIBLE
                               : !halIsWindowedCompatible_ ? D3DHANDLER_ERR_NOWINDOWEDHAL
                               : !halIsDesktopCompatible_  ? D3DHANDLER_ERR_NODESKTOPHAL
                                                           : D3DHANDLER_ERR_NOHALTHISMODE;
        ShowError(reason, D3DHANDLER_MSG_SWITCH_TO_REF);
      }
      return S_OK;
    }
  }
  return D3DHANDLER_ERR_NOWINDOWABLEDEVICES;
}
