// partview LIBRARY PART SCENE_DIR OUT_PREFIX WIDTHxHEIGHT MS [MS ...]
//
// Loads the part library (a path such as dll/DemoEngine.so), creates PART
// with its scene "3d\<file>" found below SCENE_DIR the way the show registers
// it, and writes OUT_PREFIX-<ms>.png for each moment. The part sees the same
// host services as in the show: the shared host block, the device, the
// render-state manager and the resource registry.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <d3d8.h>
#include <windows.h>

#include "sdk/PartExports.h"
#include "sdk/ResourceRegistry.h"
#include "tools/common/PartHost.h"
#include "tools/common/PngFile.h"
#include "tools/common/DirectoryLoader.h"

namespace {

// Scene files by part name, as archive names with '\', which the loader turns into paths below
// SCENE_DIR. A part missing here is still created, but without a scene resource.
const std::map<std::string, std::string> kSceneFiles = {
    {"e_blob1", "3d\\etst2.zt3"}, {"e_land1", "3d\\land1.zt3"},      {"e_greets", "3d\\greets2.zt3"},
    {"e_drev", "3d\\drev.zt3"},   {"e_blob2", "3d\\etst3.zt3"},      {"e_creds", "3d\\creds_part.zt3"},
    {"e_btest", "3d\\btest.zt3"}, {"e_endcloth", "3d\\endcloth.zt3"}};

int Fail(const std::string& message) {
  std::fprintf(stderr, "partview: %s\n", message.c_str());
  return 1;
}

bool SavePicture(IDirect3DDevice8* device, const std::string& path) {
  IDirect3DSurface8* back = nullptr;
  if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return false;
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  D3DLOCKED_RECT locked{};
  bool saved = false;
  // The lock relies on the host opening its device with a lockable back buffer; the lock and the
  // reference from GetBackBuffer are given back whether or not the picture was written.
  if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    saved = tools::WritePngFromBgrx(path, static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                                    static_cast<const std::uint8_t*>(locked.pBits), locked.Pitch);
    back->UnlockRect();
  }
  back->Release();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  // Seven counts the program name, five fixed arguments and at least one moment.
  if (argc < 7) return Fail("usage: partview LIBRARY PART SCENE_DIR OUT_PREFIX WIDTHxHEIGHT MS [MS ...]");
  const std::string library = argv[1], partName = argv[2], sceneDir = argv[3], prefix = argv[4];
  unsigned width = 0, height = 0;
  if (std::sscanf(argv[5], "%ux%u", &width, &height) != 2) return Fail("bad size " + std::string(argv[5]));

  tools::PartHost host(width, height);
  if (!host.ok()) return Fail("no display or no device");
  IDirect3DDevice8* device = host.device();
  CDirectoryLoader loader(sceneDir);
  CResourceRegistry registry;
  if (const auto scene = kSceneFiles.find(partName); scene != kSceneFiles.end())
    registry.AddResource(partName, "scene", scene->second, false);
  // Published before the library is loaded, so the block is filled by the time any part code runs.
  host.Publish(&loader, &registry);

  HMODULE module = LoadLibraryA(library.c_str());
  if (module == nullptr) return Fail("unable to open: " + library);
  auto create = ZekProcAs<CreatePartFunc>(GetProcAddress(module, "CreatePart"));
  auto destroy = ZekProcAs<DeletePartFunc>(GetProcAddress(module, "DeletePart"));
  if (create == nullptr || destroy == nullptr) return Fail("not a part library: " + library);
  PartHandle handle = nullptr;
  DemoPart* part = create(partName.c_str(), &handle);
  if (part == nullptr || !part->init()) return Fail("cannot create or initialise " + partName);

  int status = 0;
  for (int i = 6; i < argc; ++i) {
    const int ms = std::atoi(argv[i]);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->BeginScene();
    // The part is updated just at the listed moments, in the order given: for 1000 5000 nothing is
    // played in between, so a part that builds on earlier frames shows what these two calls leave.
    part->update(ms);
    part->render();
    device->EndScene();
    const std::string path = prefix + "-" + std::to_string(ms) + ".png";
    // Taken before Present, which may leave the back buffer's contents undefined. A failed save
    // sets the exit code to 1, but the remaining moments are still drawn.
    if (!SavePicture(device, path)) status = Fail("cannot save " + path);
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  // The part goes first, as destroy is code inside the library that FreeLibrary unloads.
  destroy(handle);
  FreeLibrary(module);
  return status;
}
