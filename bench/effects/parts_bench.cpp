// CPU time of each effect part's init and of its frame on the main thread (its update and
// render: animation, meshes rebuilt, calls recorded by the device), at
// 1024x768, over its span of the show. The reference, measured in the same
// frames, is the device's own empty frame (clear, begin and end of the scene,
// present). Needs a display (Xvfb will do).
//
//   parts_bench [--scenes DIR] [PART ...]   (run in the staged folder; default:
//   every part, with the scenes of this build; DIR holds 3d/*.zt3)
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <d3d8.h>
#include <windows.h>

#include "sdk/PartExports.h"
#include "sdk/ResourceRegistry.h"
#include "tools/common/PartHost.h"
#include "tools/common/DirectoryLoader.h"

namespace {

struct PartSpan {
  const char* library;
  const char* part;
  const char* scene;  // null for the tunnel
  int fromMs, toMs;   // on the part's own clock
};
constexpr PartSpan kParts[] = {
    {"dll/intro.so", "e_intro", nullptr, 0, 22500},
    {"dll/DemoEngine.so", "e_blob1", "3d\\etst2.zt3", 0, 22500},
    {"dll/DemoEngine.so", "e_land1", "3d\\land1.zt3", 0, 9000},
    {"dll/DemoEngine.so", "e_drev", "3d\\drev.zt3", 0, 21000},
    {"dll/DemoEngine.so", "e_blob2", "3d\\etst3.zt3", 0, 21000},
    {"dll/DemoEngine.so", "e_creds", "3d\\creds_part.zt3", 0, 34000},
    {"dll/DemoEngine.so", "e_btest", "3d\\btest.zt3", 0, 27000},
    {"dll/DemoEngine.so", "e_greets", "3d\\greets2.zt3", 0, 30000},
    {"dll/DemoEngine.so", "e_endcloth", "3d\\endcloth.zt3", 0, 13000},
};
constexpr int kFrames = 90;

double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool Measure(const PartSpan& span, const char* sceneDir) {
  tools::PartHost host(1024, 768);
  if (!host.ok()) return false;
  IDirect3DDevice8* device = host.device();
  CDirectoryLoader loader(sceneDir);
  CResourceRegistry registry;
  if (span.scene != nullptr) registry.AddResource(span.part, "scene", span.scene, false);
  host.Publish(&loader, &registry);
  HMODULE module = LoadLibraryA(span.library);
  if (module == nullptr) return false;
  auto create = ZekProcAs<CreatePartFunc>(GetProcAddress(module, "CreatePart"));
  auto destroy = ZekProcAs<DeletePartFunc>(GetProcAddress(module, "DeletePart"));
  PartHandle handle = nullptr;
  DemoPart* part = create != nullptr ? create(span.part, &handle) : nullptr;
  const double initStart = ThreadMs();
  if (part == nullptr || !part->init()) {
    std::printf("%-11s cannot be created or initialised\n", span.part);
    FreeLibrary(module);
    return false;
  }
  const double initMs = ThreadMs() - initStart;
  std::vector<double> partMs, emptyMs;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int ms = span.fromMs + (span.toMs - span.fromMs) * frame / (kFrames - 1);
    double start = ThreadMs();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    emptyMs.push_back(ThreadMs() - start);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    start = ThreadMs();
    part->update(ms);
    part->render();
    partMs.push_back(ThreadMs() - start);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  std::printf("%-11s init %.1f ms; %.3f ms a frame (max %.3f), empty device frame %.3f ms: ratio %.2f\n", span.part,
              initMs, Median(partMs), *std::max_element(partMs.begin(), partMs.end()), Median(emptyMs),
              Median(partMs) / Median(emptyMs));
  destroy(handle);
  FreeLibrary(module);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* sceneDir = ZEK_SCENE_DATA;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--scenes") {
    sceneDir = argv[2];
    first = 3;
  }
  int failures = 0;
  for (const PartSpan& span : kParts) {
    bool wanted = argc <= first;
    for (int i = first; i < argc; ++i) wanted = wanted || std::string(argv[i]) == span.part;
    if (wanted && !Measure(span, sceneDir)) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
