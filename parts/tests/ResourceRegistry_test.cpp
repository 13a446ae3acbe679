/*
 * Checks how resource registrations are stored, looked up and read by a part library. Table cases
 * replay lists of AddResource calls on a fresh registry and compare a flattened copy with the
 * expected rows. The last test puts a registry's address into the shared host block, loads a
 * fixture part and takes from its log which scene files the part found there.
 */
#include "sdk/ResourceRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

#include "parts/PartRegistry.h"
#include "sdk/GlobalObject.h"

namespace {

// The arguments of one AddResource call as data, so that a list of calls can be replayed in order.
struct Call {
  const char* part;
  const char* kind;
  const char* file;
  bool replaceFirst;
};

// The registry as part -> kind -> files, in order, for comparing.
using Flat = std::vector<std::vector<std::string>>;
// Makes one row for each kind: part name, kind name, then its files. Part p with kind k and files
// a and b becomes {"p", "k", "a", "b"}; a part without kinds would give no row.
Flat Flatten(const CResourceRegistry& registry) {
  Flat flat;
  for (const PartResources& part : registry.parts) {
    for (const ResourceKind& kind : part.kinds) {
      std::vector<std::string> row{part.partName.str(), kind.kind.str()};
      for (const CSdkString& file : kind.files) row.push_back(file.str());
      flat.push_back(row);
    }
  }
  return flat;
}

TEST(ResourceRegistry, AddResourceEdgeCases) {
  const struct {
    const char* what;
    std::vector<Call> calls;
    Flat expected;
  } cases[] = {
      {"two files of one kind, in call order",
       {{"e_blob1", "scene", "a", false}, {"e_blob1", "scene", "b", false}},
       {{"e_blob1", "scene", "a", "b"}}},
      {"the same call twice lists the file twice",
       {{"e_blob1", "scene", "a", false}, {"e_blob1", "scene", "a", false}},
       {{"e_blob1", "scene", "a", "a"}}},
      {"replace first overwrites only the first file",
       {{"p", "k", "a", false}, {"p", "k", "b", false}, {"p", "k", "c", true}},
       {{"p", "k", "c", "b"}}},
      {"replace first with a new part or kind appends",
       {{"p", "k", "a", true}, {"p", "other", "b", true}},
       {{"p", "k", "a"}, {"p", "other", "b"}}},
      {"names differing in case are different parts",
       {{"e_blob1", "scene", "a", false}, {"E_BLOB1", "scene", "b", false},
        {"e_blob1", "Scene", "c", false}},
       {{"e_blob1", "scene", "a"}, {"e_blob1", "Scene", "c"}, {"E_BLOB1", "scene", "b"}}},
      {"no slash folding or trimming",
       {{"p", "k", "3d\\x.zt3", false}, {"p ", "k", "3d/x.zt3", false}},
       {{"p", "k", "3d\\x.zt3"}, {"p ", "k", "3d/x.zt3"}}},
  };
  for (const auto& c : cases) {
    CResourceRegistry registry;
    for (const Call& call : c.calls) {
      // AddResource returns true for new entries, repeats and replacements alike.
      EXPECT_TRUE(registry.AddResource(call.part, call.kind, call.file, call.replaceFirst));
    }
    // Rows are grouped by part, not by call: in the case-difference case the third call's "Scene"
    // row comes before the second call's E_BLOB1 row.
    EXPECT_EQ(Flatten(registry), c.expected) << c.what;
  }
}

// The start-up registrations of the show.
const Call kSceneFiles[] = {
    {"e_blob1", "scene", "3d\\etst2.zt3", false},  {"e_land1", "scene", "3d\\land1.zt3", false},
    {"e_greets", "scene", "3d\\greets2.zt3", false}, {"e_drev", "scene", "3d\\drev.zt3", false},
    {"e_blob2", "scene", "3d\\etst3.zt3", false},  {"e_creds", "scene", "3d\\creds_part.zt3", false},
    {"e_btest", "scene", "3d\\btest.zt3", false},  {"e_endcloth", "scene", "3d\\endcloth.zt3", false},
};

TEST(ResourceRegistry, StartUpRegistrationsGiveOneSceneFilePerPart) {
  CResourceRegistry registry;
  for (const Call& call : kSceneFiles) registry.AddResource(call.part, call.kind, call.file, call.replaceFirst);
  // Each of the eight calls names a different part, so none is merged with another.
  EXPECT_EQ(registry.parts.size(), 8u);
  const CSdkVector<CSdkString>* drev = registry.FindFiles("e_drev", "scene");
  ASSERT_NE(drev, nullptr);
  ASSERT_EQ(drev->size(), 1u);
  EXPECT_EQ((*drev)[0], "3d\\drev.zt3");
  // Null both for a part that was not registered and, below, for a known part without that kind.
  EXPECT_EQ(registry.FindFiles("e_intro", "scene"), nullptr);
  EXPECT_EQ(registry.FindFiles("e_drev", "texture"), nullptr);
}

// A part library finds the registry through the shared host block and reads
// it in place by the documented offsets.
TEST(ResourceRegistry, APartLibraryReadsItInPlace) {
  CResourceRegistry registry;
  for (const Call& call : kSceneFiles) registry.AddResource(call.part, call.kind, call.file, call.replaceFirst);
  // The reader comes after eight other parts and its scene files after a texture kind, so the
  // library must step over entries at both levels to find them.
  registry.AddResource("e_reader", "texture", "gfx\\t.jpg", false);
  registry.AddResource("e_reader", "scene", "3d\\first.zt3", false);
  registry.AddResource("e_reader", "scene", "3d\\second.zt3", false);

  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(GlobalObject), kGlobalObjectName);
  ASSERT_NE(mapping, nullptr);
  // A size of 0 maps everything from the offset to the end of the mapping.
  auto* block = static_cast<GlobalObject*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(block, nullptr);
  // The slot holds a plain address. It works because the library runs in this process, and the
  // registry must live until the parts are unloaded.
  block->registry = &registry;

  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(ZEK_PART_FIXTURE_DIR);
  std::vector<std::string> log;
  // This reference keeps the library loaded throughout, so the log set here is still in place when
  // LoadParts loads the same file again.
  HMODULE library = LoadLibraryA("dll\\fixture_parts.dll");
  ASSERT_NE(library, nullptr);
  ZekProcAs<void (*)(std::vector<std::string>*)>(GetProcAddress(library, "FixtureSetLog"))(&log);

  const PartLibraryEntry table[] = {{"e_reader", "dll\\fixture_parts.dll"}};
  // LoadParts creates and initialises the part, which is when it reads the registry.
  LoadParts(table, 1);
  UnloadAllParts();
  // The log is a local variable, so the library is made to drop its address before it is let go.
  ZekProcAs<void (*)(std::vector<std::string>*)>(GetProcAddress(library, "FixtureSetLog"))(nullptr);
  FreeLibrary(library);
  std::filesystem::current_path(previous);
  UnmapViewOfFile(block);
  CloseHandle(mapping);

  // Entry 0 is left unchecked; the scene lines must follow init directly, in registration order.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "init e_reader");
  EXPECT_EQ(log[2], "scene 3d\\first.zt3");
  EXPECT_EQ(log[3], "scene 3d\\second.zt3");
}

}  // namespace
