// The part libraries as the host sees them: their exports, and every part
// created and initialised on a real device with its scene, or refusing to
// initialise when its scene is missing or malformed.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <d3d8.h>
#include <windows.h>

#include "host/TimelineScript.h"
#include "parts/PartRegistry.h"
#include "sdk/PartExports.h"
#include "sdk/ResourceRegistry.h"
#include "tools/common/PartHost.h"
#include "tools/common/DirectoryLoader.h"

namespace {

// "dll\\DemoEngine.dll" -> "DemoEngine".
std::string LibraryBaseName(const std::string& file) {
  const std::size_t slash = file.find_last_of('\\');
  const std::string name = file.substr(slash == std::string::npos ? 0 : slash + 1);
  return name.substr(0, name.rfind('.'));
}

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

  std::string InitFailureWith(const char* part, const char* fileName, const char* key, const char* value);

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

// The host's tables are the cases: every entry of the part-library table is
// made by its library under its name, and initialises with the scene that the
// timeline script registers for it. A name typed differently in the library's
// exports, the part-library table or the scene registrations fails here.
TEST_F(HostedParts, EveryLibraryPartInitialisesWithItsRegisteredSceneAndDraws) {
  CDirectoryLoader loader(ZEK_CONTENT_DATA);
  CResourceRegistry registry;
  RegisterSceneFiles(registry);
  for (const PartLibraryEntry& entry : g_partLibraries) {
    const std::string library = std::string("/") + LibraryBaseName(entry.libraryFile) + ".so";
    EXPECT_TRUE(CreateAndInit(library.c_str(), entry.partName, &loader, &registry)) << entry.partName;
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

TEST(PartNames, EveryPartButTheOpeningHasOneSceneAndEverySceneAPart) {
  CResourceRegistry registry;
  RegisterSceneFiles(registry);
  std::set<std::string> libraryParts;
  for (const PartLibraryEntry& entry : g_partLibraries) {
    libraryParts.insert(entry.partName);
    const auto* files = registry.FindFiles(entry.partName, "scene");
    EXPECT_EQ(files != nullptr ? files->size() : 0u, std::string(entry.partName) == "e_intro" ? 0u : 1u)
        << entry.partName;
  }
  for (const PartResources& part : registry.parts)
    EXPECT_EQ(libraryParts.count(part.partName.str()), 1u) << "a scene for " << part.partName.str();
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
  void Replace(std::string text) { text_ = std::move(text); }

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

std::string ReadContent(const std::string& name) {
  std::ifstream in(std::string(ZEK_CONTENT_DATA) + "/3d/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The shipped scene with the first line that starts with `key =` replaced.
std::string WithValue(std::string text, const std::string& key, const std::string& value) {
  const std::size_t at = text.find("\n" + key + " =");
  if (at == std::string::npos) return "no key " + key;
  const std::size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, key + " = " + value);
}

// What the part reports when its shipped scene has `key` set to `value`; a
// part that initialises all the same gives "(init succeeded)".
std::string HostedParts::InitFailureWith(const char* part, const char* fileName, const char* key, const char* value) {
  const std::string file = std::string("3d\\") + fileName;
  OneFileLoader loader(file, WithValue(ReadContent(fileName), key, value));
  CResourceRegistry registry;
  registry.AddResource(part, "scene", file.c_str(), false);
  const std::size_t mark = ZekDebugOutputMark();
  const bool initialised = CreateAndInit("/DemoEngine.so", part, &loader, &registry);
  FreeLibrary(module_);
  module_ = nullptr;
  return initialised ? std::string("(init succeeded)") : ZekDebugOutputSince(mark);
}

// A shipped scene with one value changed, and what the part must say about it.
struct SceneValueCase {
  const char* part;
  const char* file;
  const char* key;
  const char* value;
  const char* reason;
};

TEST_F(HostedParts, ScenesWithValuesOutOfRangeFailInitWithTheReason) {
  const SceneValueCase cases[] = {
      {"e_drev", "drev.zt3", "depth", "20", "'depth' must be from 1 to 8, not 20"},
      {"e_drev", "drev.zt3", "seed", "-1", "'seed' must be from 0 to"},
      {"e_drev", "drev.zt3", "fov", "0", "'fov' must be from 1 to 179, not 0"},
      {"e_drev", "drev.zt3", "grow_seconds", "nan", "'grow_seconds' expects finite numbers, not 'nan'"},
      {"e_creds", "creds_part.zt3", "p", "2.5", "'p' must be a whole number, not 2.5"},
      {"e_creds", "creds_part.zt3", "steps", "1e9", "'steps' must be from 16 to 1200"},
      {"e_creds", "creds_part.zt3", "tube", "inf", "'tube' expects finite numbers, not 'inf'"},
      {"e_btest", "btest.zt3", "count", "1e10", "'count' must be from 8 to 1200"},
      {"e_btest", "btest.zt3", "cube", "nan", "'cube' expects finite numbers"},
      {"e_btest", "btest.zt3", "shape_bars", "0", "'shape_bars' must be from 1 to 16, not 0"},
      {"e_btest", "btest.zt3", "direction", "nan 1 0", "'direction' expects finite numbers, not 'nan'"},
      {"e_btest", "btest.zt3", "direction", "0 0 0", "'direction' must not be a zero vector"},
      {"e_blob1", "etst2.zt3", "cells", "100", "'cells' must be from 16 to 64, not 100"},
      {"e_blob1", "etst2.zt3", "threshold", "nan", "'threshold' expects finite numbers, not 'nan'"},
      {"e_blob2", "etst3.zt3", "merge", "2", "'merge' must be from 0 to 1, not 2"},
      {"e_land1", "land1.zt3", "level", "inf", "'level' expects finite numbers, not 'inf'"},
      {"e_land1", "land1.zt3", "fresnel", "-0.5", "'fresnel' must be from 0 to 1, not -0.5"},
      {"e_land1", "land1.zt3", "ripple", "9", "'ripple' must be from 0 to 4, not 9"},
      {"e_land1", "land1.zt3", "sun_direction", "0 0 0", "'sun_direction' must not be a zero vector"},
      {"e_greets", "greets2.zt3", "bars", "0", "'bars' must be from 1 to 8, not 0"},
      {"e_greets", "greets2.zt3", "bevel", "0.5", "'bevel' must be from"},
      {"e_greets", "greets2.zt3", "block", "nan", "'block' expects finite numbers"},
      {"e_endcloth", "endcloth.zt3", "cells", "1000", "'cells' must be from 4 to 120, not 1000"},
      {"e_endcloth", "endcloth.zt3", "wind", "inf", "'wind' expects finite numbers"},
      {"e_endcloth", "endcloth.zt3", "turbulence", "2", "'turbulence' must be from 0 to 1, not 2"},
  };
  for (const auto& c : cases) {
    const std::string reported = InitFailureWith(c.part, c.file, c.key, c.value);
    EXPECT_NE(reported.find(std::string(c.part) + ": 3d\\" + c.file + ": line "), std::string::npos) << reported;
    EXPECT_NE(reported.find(c.reason), std::string::npos) << reported;
  }
}

TEST_F(HostedParts, ScenesWhoseValuesDisagreeFailInitWithTheReason) {
  const SceneValueCase cases[] = {
      {"e_blob1", "etst2.zt3", "extent", "2", "[field] extent must hold the orbit and the largest blob"},
      {"e_land1", "land1.zt3", "river_width", "40", "[water] river_width must not exceed [terrain] valley_width"},
  };
  for (const auto& c : cases) {
    const std::string reported = InitFailureWith(c.part, c.file, c.key, c.value);
    EXPECT_NE(reported.find(c.reason), std::string::npos) << reported;
  }
}

// The library prepares its parts ahead from their scenes as they are at the
// first CreatePart; a scene changed before a part's init (the preview reloads
// files) is what that init goes by, whichever way it changed.
TEST_F(HostedParts, InitGoesByTheSceneAsItIsThenNotAsItWasWhenPreparedAhead) {
  const std::string good = ReadContent("etst2.zt3"), bad = WithValue(good, "cells", "100");
  const struct {
    const std::string* ahead;
    const std::string* atInit;
  } cases[] = {{&bad, &good}, {&good, &bad}};
  for (const auto& c : cases) {
    OneFileLoader loader("3d\\etst2.zt3", *c.ahead);
    CResourceRegistry registry;
    registry.AddResource("e_blob1", "scene", "3d\\etst2.zt3", false);
    host_.Publish(&loader, &registry);
    module_ = LoadLibraryA((std::string(ZEK_PART_DIR) + "/DemoEngine.so").c_str());
    ASSERT_NE(module_, nullptr);
    PartHandle handle = nullptr;
    DemoPart* part = ZekProcAs<CreatePartFunc>(GetProcAddress(module_, "CreatePart"))("e_blob1", &handle);
    ASSERT_NE(part, nullptr);
    loader.Replace(*c.atInit);
    EXPECT_EQ(part->init(), c.atInit == &good);
    ZekProcAs<DeletePartFunc>(GetProcAddress(module_, "DeletePart"))(handle);
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

}  // namespace
