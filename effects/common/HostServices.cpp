#include "effects/common/HostServices.h"

#include <windows.h>

#include "sdk/FileLoader.h"
#include "sdk/ResourceRegistry.h"

namespace effects {
namespace {

// Opened on first use and released when the library is unloaded.
class MappedBlock {
 public:
  MappedBlock() = default;
  ~MappedBlock() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
  }
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;

  // Opens the mapping the first time it is there; the host creates it before
  // any part library is loaded, but tests may load a library first.
  const GlobalObject* view() {
    if (view_ == nullptr) Open();
    return view_;
  }

 private:
  void Open() {
    if (mapping_ == nullptr) mapping_ = OpenFileMappingA(FILE_MAP_READ, FALSE, kGlobalObjectName);
    if (mapping_ == nullptr) return;
    view_ = static_cast<const GlobalObject*>(
        MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, sizeof(GlobalObject)));
  }

  HANDLE mapping_ = nullptr;
  const GlobalObject* view_ = nullptr;
};

}  // namespace

const GlobalObject* HostBlock() {
  static MappedBlock block;
  return block.view();
}

SceneText LoadSceneText(std::string_view partName) {
  SceneText scene;
  const GlobalObject* block = HostBlock();
  const CSdkVector<CSdkString>* files = block != nullptr && block->registry != nullptr
                                            ? block->registry->FindFiles(partName, "scene")
                                            : nullptr;
  if (files == nullptr || files->empty()) {
    scene.problem = "no scene file is registered";
    return scene;
  }
  scene.file = (*files)[0].str();
  BYTE* data = nullptr;
  DWORD size = 0;
  if (block->loader == nullptr || !block->loader->LoadFile(scene.file, data, size)) {
    scene.problem = "unable to load " + scene.file;
    return scene;
  }
  scene.text.assign(reinterpret_cast<const char*>(data), size);
  HeapFree(GetProcessHeap(), 0, data);
  return scene;
}

void ReportPartError(const std::string& part, const std::string& message) {
  const std::string line = part + ": " + message + "\n";
  OutputDebugStringA(line.c_str());
}

}  // namespace effects
