/*
 * Runs the part registry against fixture libraries that write what happens to them into a log. The
 * fixture class points the library at that log before each test; the tests then load small tables
 * of parts and compare thrown texts, registered names and log lines. Loads are counted through
 * unloading: the library logs "unloaded" only when its last reference goes, so a load that was not
 * given back shows up as a missing line.
 */
#include "parts/PartRegistry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The fixture library logs here; a global, so that it outlives the library
// whatever the order of unloading at exit.
std::vector<std::string> g_log;

constexpr char kParts[] = "dll\\fixture_parts.dll";

// Gives the exception's text, or a fixed text that matches no expected message when nothing is
// thrown. Exceptions of other types pass through to the test.
std::string ThrownText(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::string& text) {
    return text;
  }
  return "(no text exception)";
}

// Runs in the directory that holds dll/ with the fixture libraries, keeps one
// reference of its own to the fixture library to reach its log, and leaves
// the registry empty.
class PartRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The library names in the tables are relative, so the directory has to change before the
    // first load.
    std::filesystem::current_path(ZEK_PART_FIXTURE_DIR);
    g_log.clear();
    own_ = LoadLibraryA(kParts);
    ASSERT_NE(own_, nullptr);
    auto setLog = ZekProcAs<void (*)(std::vector<std::string>*)>(GetProcAddress(own_, "FixtureSetLog"));
    ASSERT_NE(setLog, nullptr);
    setLog(&g_log);
  }
  void TearDown() override {
    // Also clears up after a test that stopped at a failed assertion; on an empty registry it does
    // nothing.
    UnloadAllParts();
    if (own_) FreeLibrary(own_);
    std::filesystem::current_path(previous_);
  }
  // Drops the test's own reference; true when that unloaded the library,
  // i.e. the registry gave back every load it made.
  bool ReleaseOwnReferenceUnloads() {
    // Emptied first, so that the comparison sees only what this last FreeLibrary causes.
    g_log.clear();
    FreeLibrary(own_);
    own_ = nullptr;
    return g_log == std::vector<std::string>{"unloaded"};
  }
  // The names come in the map's order, not in loading order.
  static std::vector<std::string> RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, record] : g_partRegistry) names.push_back(name);
    return names;
  }

 private:
  std::filesystem::path previous_;
  HMODULE own_ = nullptr;
};

TEST_F(PartRegistryTest, LoadFailuresNameTheFileAndRegisterNothing) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"dll\\intro.dll", "unable to open: dll\\intro.dll"},
      {"dll\\fixture_no_exports.dll", "unable to find CreatePart in : dll\\fixture_no_exports.dll"},
      {"dll\\fixture_no_delete.dll", "unable to find DeletePart in : dll\\fixture_no_delete.dll"},
  };
  for (const auto& c : cases) {
    // The exports are looked up in the order CreatePart, DeletePart, so a library with neither is
    // reported for CreatePart.
    EXPECT_EQ(ThrownText([&] { LoadPart("e_intro", c.file); }), c.message);
    EXPECT_TRUE(g_partRegistry.empty()) << c.file;
  }
}

TEST_F(PartRegistryTest, MissingIntroLibraryEndsLoadingAtTheFirstEntry) {
  EXPECT_EQ(ThrownText([] { LoadAllParts(); }), "unable to open: dll\\intro.dll");
  EXPECT_TRUE(g_partRegistry.empty());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(PartRegistryTest, FailingInitStopsAfterTheEarlierPartsAndShutdownGivesThemBack) {
  const PartLibraryEntry table[] = {
      {"e_zeta", kParts}, {"e_Alpha", kParts}, {"e_fail", kParts}, {"e_never", kParts}};
  // e_fail stops the loop, so e_never is neither created nor registered.
  EXPECT_EQ(ThrownText([&] { LoadParts(table, std::size(table)); }), "error initialising e_fail");
  EXPECT_EQ(g_log, (std::vector<std::string>{"create e_zeta", "init e_zeta", "create e_Alpha",
                                             "init e_Alpha", "create e_fail", "init e_fail"}));
  // e_fail is listed although its init failed, because LoadPart registers the record before the
  // part is created. Upper case sorts before lower case byte-wise, hence e_Alpha first.
  ASSERT_EQ(RegisteredNames(), (std::vector<std::string>{"e_Alpha", "e_fail", "e_zeta"}));

  // DeletePart gets back exactly what CreatePart stored, in ascending order of name.
  std::vector<std::string> expected;
  // The expected lines are built before unloading, since UnloadAllParts deletes the records they
  // are read from.
  for (const auto& [name, record] : g_partRegistry) {
    ASSERT_NE(record->part, nullptr);
    // The library's object, read through the host's view of the layout.
    EXPECT_EQ(record->part->name, name);
    EXPECT_EQ(record->part->useCount, 0);
    // With two different pointers, handing the part instead of its handle to DeletePart would show
    // in the log.
    ASSERT_NE(record->partHandle, static_cast<PartHandle>(record->part)) << "the fixture's handle is its own";
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", record->partHandle);
    expected.push_back("delete " + name + " " + handle);
  }
  g_log.clear();
  UnloadAllParts();
  EXPECT_EQ(g_log, expected);
  EXPECT_TRUE(g_partRegistry.empty());
  // Four references existed, three from the table and one from SetUp; only if UnloadAllParts
  // dropped its three does this one unload the library.
  EXPECT_TRUE(ReleaseOwnReferenceUnloads()) << "each of the three loads was freed";
}

TEST_F(PartRegistryTest, CreatePartWithoutAPartEndsStartUpNamingTheLibrary) {
  const PartLibraryEntry table[] = {{"e_ok", kParts}, {"e_none", kParts}};
  EXPECT_EQ(ThrownText([&] { LoadParts(table, std::size(table)); }),
            "error creating e_none in : dll\\fixture_parts.dll");
  // e_none keeps its record, with a null part, so that its library is still freed at shutdown.
  EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"e_none", "e_ok"}));
  g_log.clear();
  UnloadAllParts();
  ASSERT_EQ(g_log.size(), 1u) << "only the created part is handed back";
  // rfind from position 0 tests for a prefix; the handle that follows differs from run to run.
  EXPECT_EQ(g_log[0].rfind("delete e_ok ", 0), 0u);
  EXPECT_TRUE(ReleaseOwnReferenceUnloads());
}

TEST_F(PartRegistryTest, ANameRegisteredTwiceIsAnErrorLoadingItsFile) {
  const PartLibraryEntry table[] = {{"e_twice", kParts}, {"e_twice", kParts}};
  // LoadPart returns null for the second entry, and LoadEntry turns that into this message.
  EXPECT_EQ(ThrownText([&] { LoadParts(table, std::size(table)); }), "error loading dll\\fixture_parts.dll");
  EXPECT_EQ(RegisteredNames(), std::vector<std::string>{"e_twice"});
  UnloadAllParts();
  EXPECT_TRUE(ReleaseOwnReferenceUnloads()) << "the second load was freed at once";
}

TEST(PartLibraries, TheShowsNinePartsInLoadingOrder) {
  const char* names[] = {"e_intro", "e_blob1", "e_land1", "e_greets", "e_creds",
                         "e_drev",  "e_blob2", "e_btest", "e_endcloth"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_STREQ(g_partLibraries[i].partName, names[i]);
    EXPECT_STREQ(g_partLibraries[i].libraryFile, i == 0 ? "dll\\intro.dll" : "dll\\DemoEngine.dll");
  }
}

}  // namespace
