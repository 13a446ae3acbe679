#include "effects/common/SceneFile.h"

#include <gtest/gtest.h>

namespace effects {
namespace {

TEST(SceneFile, ReadsSectionsNumbersColoursAndWords) {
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
  const auto lights = scene.Sections("light");
  ASSERT_EQ(lights.size(), 2u);
  const D3DCOLORVALUE first = lights[0]->Color("diffuse");
  EXPECT_FLOAT_EQ(first.r, 1.0f);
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
      SceneFile::Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SceneError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(SceneFile, WrongValuesAreErrorsNotGuesses) {
  const SceneFile scene = SceneFile::Parse("[a]\nn = x\nv = 1 2\nc = #12345\n");
  const SceneSection& a = scene.Section("a");
  EXPECT_THROW(a.Number("n"), SceneError);
  EXPECT_THROW(a.Vector("v"), SceneError);
  EXPECT_THROW(a.Color("c"), SceneError);
  EXPECT_THROW(a.Number("absent"), SceneError);
  EXPECT_THROW(scene.Section("b"), SceneError);
}

}  // namespace
}  // namespace effects
