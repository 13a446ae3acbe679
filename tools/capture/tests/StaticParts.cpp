// A test part library: every part of the show under its own name, each
// drawing a flat colour, the two zoom-blurred ones a fixed pattern, so that
// captured frames can be checked against exact values.
#include <windows.h>

#include <d3d8.h>

#include <cstring>
#include <iterator>

#include "sdk/GlobalObject.h"
#include "sdk/PartExports.h"

namespace {

// The lookup runs once, on the first call, and its result is kept even when it is null, so the
// mapping has to exist by then. The device pointer itself is read from the shared block again on
// each call, so a device stored there later is still found.
IDirect3DDevice8* Device() {
  static const GlobalObject* block = [] {
    const HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kGlobalObjectName);
    return mapping ? static_cast<const GlobalObject*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(GlobalObject)))
                   : nullptr;
  }();
  return block ? block->device : nullptr;
}

struct PartColour {
  const char* name;
  D3DCOLOR colour;
  bool pattern;  // four quadrants and a centre square instead of one colour
};

// Kept in step with tests/capture_show_test.cpp.
constexpr PartColour kParts[] = {
    {"e_intro", 0xFFC04020, false},  {"e_blob1", 0xFF2060A0, false}, {"e_land1", 0xFF40A040, false},
    {"e_greets", 0xFFA0A020, false}, {"e_drev", 0xFF000000, true},   {"e_blob2", 0xFF000000, true},
    {"e_creds", 0xFF8020A0, false},  {"e_btest", 0xFF20A0A0, false}, {"e_endcloth", 0xFF606060, false},
};

// init() fails while there is no device. The drawing calls use Device() unchecked, so render()
// relies on an init() that succeeded.
class StaticPart final : public DemoPart {
 public:
  explicit StaticPart(const PartColour& p) : DemoPart(p.name), colour_(p) {}
  void Destroy() override { delete this; }
  bool init() override { return Device() != nullptr; }
  bool update(std::int32_t) override { return true; }
  bool render() override { return colour_.pattern ? DrawPattern() : Fill(colour_.colour, nullptr); }
  bool deinit() override { return true; }

 private:
  // A null `rect` goes with a count of 0, which makes Clear fill the whole viewport. Depth 1.0 and
  // stencil 0 have no effect, since only the target flag is set.
  static bool Fill(D3DCOLOR colour, const D3DRECT* rect) {
    return SUCCEEDED(Device()->Clear(rect ? 1 : 0, rect, D3DCLEAR_TARGET, colour, 1.0f, 0));
  }
  static bool DrawPattern() {
    D3DVIEWPORT8 v{};
    Device()->GetViewport(&v);
    const LONG x0 = LONG(v.X), y0 = LONG(v.Y), w = LONG(v.Width), h = LONG(v.Height);
    // Right and bottom edges are exclusive, so neighbours share a coordinate without overlap or
    // gap, and an odd width or height leaves its extra pixel to the right or bottom half.
    const D3DRECT quadrants[] = {{x0, y0, x0 + w / 2, y0 + h / 2},
                                 {x0 + w / 2, y0, x0 + w, y0 + h / 2},
                                 {x0, y0 + h / 2, x0 + w / 2, y0 + h},
                                 {x0 + w / 2, y0 + h / 2, x0 + w, y0 + h}};
    const D3DCOLOR colours[] = {0xFF400000, 0xFF004000, 0xFF000040, 0xFF303030};
    for (int i = 0; i < 4; ++i) Fill(colours[i], &quadrants[i]);
    // Drawn last because it covers the inner corner of all four quadrants. In a 640 x 480 viewport
    // at the origin it spans 240,180 to 400,300.
    const D3DRECT centre{x0 + w * 3 / 8, y0 + h * 3 / 8, x0 + w * 5 / 8, y0 + h * 5 / 8};
    return Fill(0xFF606000, &centre);
  }

  PartColour colour_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) DemoPart* CreatePart(const char* partName, PartHandle* handle) {
  for (const PartColour& p : kParts) {
    if (std::strcmp(p.name, partName) != 0) continue;
    auto* part = new StaticPart(p);
    *handle = part;
    return part;
  }
  // For an unknown name `handle` is left unwritten.
  return nullptr;
}

extern "C" __attribute__((visibility("default"))) void DeletePart(PartHandle handle) { static_cast<DemoPart*>(handle)->Destroy(); }
