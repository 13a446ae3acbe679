// The part libraries as the host sees them: their exports, and every part
// created and initialised on a real device with its scene, or refusing to
// initialise when its scene is missing or malformed.
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include "sdk/PartExports.h"
#include "sdk/ResourceRegistry.h"
#include "tools/common/PartHost.h"
#include "tools/partview/DirectoryLoader.h"

namespace {

std::set<std::string> DynamicSymbols(const std::string& library) {
  std::set<std::string> symbols;
  const std::string command = "nm -D --defined-only " + library;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
  char line[512];
  while (pipe && std::fgets(line, sizeof(line), pipe.get())) {
    std::string text(line);
    const auto space = text.rfind(' ');
    symbols.insert(text.substr(space + 1, text.find('\n') - space - 1));
  }
  return symbols;
}

TEST(PartLibraries, ExportOnlyCreatePartAndDeletePart) {
  for (const char* library : {"/intro.so", "/DemoEngine.so"}) {
    const std::set<std::string> symbols = DynamicSymbols(std::string(ZEK_PART_DIR) + library);
    EXPECT_EQ(symbols, (std::set<std::string>{"CreatePart", "DeletePart"})) << library;
  }
}

// A device and the host's services, as the host sets them up.
class HostedParts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.ok()) << "no display or no device"; }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // Creates `part` from `library` with the loader and registry given, runs
  // init, draws two frames when it succeeds, and hands the part back.
  bool CreateAndInit(const char* library, const char* part, CFileLoader* loader, CResourceRegistry* registry) {
    host_.Publish(loader, registry);
    module_ = LoadLibraryA((std::string(ZEK_PART_DIR) + library).c_str());
    EXPECT_NE(module_, nullptr);
    if (module_ == nullptr) return false;
    auto create = ZekProcAs<CreatePartFunc>(GetProcAddress(module_, "CreatePart"));
    auto destroy = ZekProcAs<DeletePartFunc>(GetProcAddress(module_, "DeletePart"));
    PartHandle handle = nullptr;
    DemoPart* created = create(part, &handle);
    EXPECT_NE(created, nullptr) << part;
    if (created == nullptr) return false;
    EXPECT_EQ(static_cast<void*>(created), handle);
    EXPECT_EQ(created->name.str(), part);
    EXPECT_EQ(created->useCount, 0);
    const bool ready = created->init();
    if (ready) {
      for (int ms : {0, 5000}) {
        host_.device()->BeginScene();
        EXPECT_TRUE(created->update(ms));
        EXPECT_TRUE(created->render());
        host_.device()->EndScene();
      }
    }
    destroy(handle);
    return ready;
  }

  tools::PartHost host_{320, 240};
  HMODULE module_ = nullptr;
};

struct PartCase {
  const char* library;
  const char* part;
  const char* scene;  // null for a part without one
};
const PartCase kParts[] = {
    {"/intro.so", "e_intro", nullptr},
    {"/DemoEngine.so", "e_blob1", "3d\\etst2.zt3"},
    {"/DemoEngine.so", "e_land1", "3d\\land1.zt3"},
    {"/DemoEngine.so", "e_greets", "3d\\greets2.zt3"},
    {"/DemoEngine.so", "e_creds", "3d\\creds_part.zt3"},
    {"/DemoEngine.so", "e_drev", "3d\\drev.zt3"},
    {"/DemoEngine.so", "e_blob2", "3d\\etst3.zt3"},
    {"/DemoEngine.so", "e_btest", "3d\\btest.zt3"},
    {"/DemoEngine.so", "e_endcloth", "3d\\endcloth.zt3"},
};

TEST_F(HostedParts, EveryPartInitialisesWithItsSceneAndDraws) {
  CDirectoryLoader loader(ZEK_SCENE_DIR "/..");
  for (const PartCase& c : kParts) {
    CResourceRegistry registry;
    if (c.scene != nullptr) registry.AddResource(c.part, "scene", std::string("scenes\\") + (c.scene + 3), false);
    EXPECT_TRUE(CreateAndInit(c.library, c.part, &loader, &registry)) << c.part;
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

// A loader that serves one in-memory file.
class OneFileLoader final : public CFileLoader {
 public:
  OneFileLoader(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
  bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) override {
    data = nullptr;
    size = 0;
    if (name != name_) return false;
    data = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, text_.size() + 1));
    std::copy(text_.begin(), text_.end(), data);
    size = static_cast<DWORD>(text_.size());
    return true;
  }
  bool FileExists(const std::string& name) override { return name == name_; }

 private:
  std::string name_, text_;
};

TEST_F(HostedParts, MissingOrMalformedScenesFailInitCleanly) {
  const struct {
    bool registered;
    const char* text;  // null: the archive has no such file
  } cases[] = {
      {false, "[blobs]\n"},                 // no scene registered for the part
      {true, nullptr},                      // registered but missing from the archive
      {true, "[blobs\n"},                   // not a scene file
      {true, "[blobs]\ncount = 3\n"},       // a scene without the keys the part needs
      {true, "[blobs]\ncount = many\n"},    // a value of the wrong form
  };
  for (const auto& c : cases) {
    OneFileLoader loader(c.text != nullptr ? "3d\\etst2.zt3" : "3d\\other.zt3", c.text != nullptr ? c.text : "");
    CResourceRegistry registry;
    if (c.registered) registry.AddResource("e_blob1", "scene", "3d\\etst2.zt3", false);
    EXPECT_FALSE(CreateAndInit("/DemoEngine.so", "e_blob1", &loader, &registry)) << (c.text ? c.text : "(missing)");
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

}  // namespace
