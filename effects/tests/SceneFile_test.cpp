/*
 * Feeds scene text to SceneFile::Parse and checks both the values read back and the exact wording
 * of the errors. Faults in the text's structure or size are thrown by Parse itself, whereas a
 * value of the wrong kind or range is reported only when a section's reader asks for it. The
 * messages carry line numbers, so adding or moving a line in a test's text also changes what it
 * must expect.
 */
#include "effects/common/SceneFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace effects {
namespace {

TEST(SceneFile, ReadsSectionsNumbersColoursAndWords) {
  // '#' has two roles here: it opens a comment after the value of fov, but leads a colour in
  // diffuse. Values may be separated by commas, spaces or both, and the last line needs no line
  // break.
  const SceneFile scene = SceneFile::Parse(
      "# a comment\n"
      "[camera]\n"
      "fov = 55   # trailing comment\n"
      "eye = 1, 2.5 -3\n"
      "[light]\n"
      "diffuse = #ff8000\n"
      "[light]\n"
      "diffuse = 0.5 0.25 1 0.5\n"
      "[greets]\n"
      "names = ONE, TWO_WORDS");
  const SceneSection& camera = scene.Section("camera");
  EXPECT_FLOAT_EQ(camera.Number("fov"), 55.0f);
  const D3DXVECTOR3 eye = camera.Vector("eye");
  EXPECT_EQ(eye, D3DXVECTOR3(1.0f, 2.5f, -3.0f));
  EXPECT_FLOAT_EQ(camera.Number("missing", 7.0f), 7.0f);
  // Repeated sections are not merged; they come back separately in the order of the text.
  const auto lights = scene.Sections("light");
  ASSERT_EQ(lights.size(), 2u);
  const D3DCOLORVALUE first = lights[0]->Color("diffuse");
  EXPECT_FLOAT_EQ(first.r, 1.0f);
  // The hex byte 80 is 128, so green is 128 / 255, about 0.502. With no alpha digits given, alpha
  // is 1.
  EXPECT_NEAR(first.g, 128.0f / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(first.a, 1.0f);
  EXPECT_FLOAT_EQ(lights[1]->Color("diffuse").a, 0.5f);
  EXPECT_EQ(scene.Section("greets").Words("names"), (std::vector<std::string>{"ONE", "TWO_WORDS"}));
}

TEST(SceneFile, MalformedTextNamesTheLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[camera\nfov = 1\n", "line 1: malformed section header"},
      {"[camera]\nfov 55\n", "line 2: expected 'key = value'"},
      {"fov = 55\n", "line 1: value outside of a section"},
      {"[camera]\n = 55\n", "line 2: missing key"},
  };
  for (const auto& c : cases) {
    try {
      // Reaching the line after this call means the text was accepted, which is recorded as a
      // failure without stopping the remaining cases.
      SceneFile::Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SceneError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(SceneFile, WrongValuesAreErrorsNotGuesses) {
  // Parse accepts all three values, since it cannot know which kind a part will ask for. The
  // readers then refuse a word as a number, two numbers as a vector and five hex digits as a
  // colour.
  const SceneFile scene = SceneFile::Parse("[a]\nn = x\nv = 1 2\nc = #12345\n");
  const SceneSection& a = scene.Section("a");
  EXPECT_THROW(a.Number("n"), SceneError);
  EXPECT_THROW(a.Vector("v"), SceneError);
  EXPECT_THROW(a.Color("c"), SceneError);
  EXPECT_THROW(a.Number("absent"), SceneError);
  EXPECT_THROW(scene.Section("b"), SceneError);
}

TEST(SceneFile, AByteOrderMarkIsSkipped) {
  // The text also ends its lines with \r\n, so a carriage return left on the header or the value
  // would show up here. The last hex escape ends at '[' because that is not a hex digit.
  const SceneFile scene = SceneFile::Parse("\xEF\xBB\xBF[camera]\r\nfov = 40\r\n");
  EXPECT_FLOAT_EQ(scene.Section("camera").Number("fov"), 40.0f);
}

TEST(SceneFile, NumbersAreFiniteAndWithinTheirRange) {
  const SceneFile scene = SceneFile::Parse(
      "[a]\nnan = nan\ninf = -inf\nbig = 1e39\nzero = 0\nhalf = 2.5\nten = 10\n"
      "dir = nan 0 1\nnull = 0 0 0\ncolour = 1 inf 0\n");
  const SceneSection& a = scene.Section("a");
  const struct {
    // Wrapping each read in a function lets calls to different readers share one loop.
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { a.Number("nan"); }, "line 2: 'nan' expects finite numbers, not 'nan'"},
      {[&] { a.Number("inf"); }, "line 3: 'inf' expects finite numbers, not '-inf'"},
      {[&] { a.Number("big"); }, "line 4: 'big' expects finite numbers, not '1e39'"},
      {[&] { a.Number("zero", {1, 179}); }, "line 5: 'zero' must be from 1 to 179, not 0"},
      {[&] { a.Number("zero", 3.0f, {0.5f, 2}); }, "line 5: 'zero' must be from 0.5 to 2, not 0"},
      {[&] { a.Integer("half", 1, 8); }, "line 6: 'half' must be a whole number, not 2.5"},
      {[&] { a.Integer("ten", 1, 8); }, "line 7: 'ten' must be from 1 to 8, not 10"},
      {[&] { a.Direction("dir"); }, "line 8: 'dir' expects finite numbers, not 'nan'"},
      {[&] { a.Direction("null"); }, "line 9: 'null' must not be a zero vector"},
      {[&] { a.Color("colour"); }, "line 10: 'colour' expects finite numbers, not 'inf'"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const SceneError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // The upper bound is part of the range: 10 is accepted for 1 to 10.
  EXPECT_EQ(a.Integer("ten", 1, 10), 10);
  // The fallback 4 lies outside 1 to 2 and is still returned, because the range applies to values
  // found in the scene.
  EXPECT_FLOAT_EQ(a.Number("absent", 4.0f, {1, 2}), 4.0f) << "a fallback is the part's own choice";
}

TEST(SceneFile, OversizedTextIsRefusedWithTheLimit) {
  const std::string longWord(SceneLimits::kWordChars + 1, 'A');
  std::string manyValues = "[g]\nnames =";
  // The loops here and below use <= to go exactly one past the limit, so 65 values are written
  // where 64 are allowed.
  for (std::size_t i = 0; i <= SceneLimits::kValuesPerKey; ++i) manyValues += " X";
  std::string manySections, manyKeys = "[k]\n";
  for (std::size_t i = 0; i <= SceneLimits::kSections; ++i) manySections += "[s]\n";
  for (std::size_t i = 0; i <= SceneLimits::kKeysPerSection; ++i) manyKeys += "k = 1\n";
  // The sizes come from SceneLimits but the messages spell the limits out, so changing a limit
  // means changing its message here.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {std::string(SceneLimits::kFileBytes + 1, '\n'), "the scene is 65537 bytes long, more than the 65536 a scene may have"},
      {"[g]\n" + std::string(SceneLimits::kLineChars + 1, ' '), "line 2: the line is longer than 1024 characters"},
      {"[g]\nnames = " + longWord, "line 2: 'names' has a value longer than 64 characters"},
      {"[g]\n" + longWord + " = 1", "line 2: a key longer than 64 characters"},
      {"[" + longWord + "]", "line 1: a section name longer than 64 characters"},
      {manyValues, "line 2: 'names' has more than 64 values"},
      {manySections, "line 65: more than 64 sections"},
      {manyKeys, "line 66: more than 64 keys in [k]"},
  };
  for (const auto& c : cases) {
    try {
      SceneFile::Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const SceneError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace effects
