// The generated programs: every texture operation, argument and vertex
// feature compiles and links, and settings that cannot matter do not make
// programs of their own.
#include <epoxy/gl.h>

#include <cstring>

#include "device_fixture.h"
#include "program_glsl.h"
#include "program_key.h"

namespace d3d8test {
namespace {

using zek::d3d8::ProgramKey;
using zek::d3d8::StageKey;

// The common starting point: one texture stage, a diffuse colour and two texture coordinates. Each
// case takes a fresh key and changes only what it is about, so a failure points to that change.
ProgramKey BaseKey() {
  ProgramKey key;
  // Zeroes the whole key first, so every feature that is not set below or by a case is off.
  std::memset(&key, 0, sizeof key);
  key.hasDiffuse = 1;
  key.texcoordSizes[0] = 2;
  key.stageCount = 1;
  key.stages[0] = StageKey{D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE,
                           D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0, 1, 0, 0, 0, 0, {}};
  return key;
}

// Compiles and links the key's program on the current context; the log on failure.
std::string BuildError(const ProgramKey& key) {
  const std::string sources[2] = {zek::d3d8::VertexProgramSource(key, nullptr),
                                  zek::d3d8::FragmentProgramSource(key)};
  // The order must match that of the sources above, since one index picks both.
  const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  const GLuint program = glCreateProgram();
  std::string error;
  for (int i = 0; i < 2; ++i) {
    const GLuint shader = glCreateShader(types[i]);
    const char* text = sources[i].c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      // The source follows the log, so a failed expectation shows the very text the compiler
      // refused. Errors of both shaders are collected before returning.
      error += log + std::string("\n") + sources[i];
    }
    glAttachShader(program, shader);
    // An attached shader is only marked for deletion here; it goes away when the program is
    // deleted below.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // A shader that did not compile makes the link fail too, so the link is reported only when there
  // is no compile error that already explains it.
  if (!linked && error.empty()) error = "link failed";
  glDeleteProgram(program);
  return error;
}

using ProgramGenerationTest = DeviceTest;  // for its current OpenGL context

// The first loop covers each operation after D3DTOP_DISABLE, for colour and alpha alike. The
// second pairs each of the six argument sources with four modifier combinations, which makes 24
// programs.
TEST_F(ProgramGenerationTest, EveryStageOperationAndArgumentBuilds) {
  for (std::uint8_t op = D3DTOP_DISABLE + 1; op <= D3DTOP_LERP; ++op) {
    ProgramKey key = BaseKey();
    key.stages[0].colorOp = op;
    key.stages[0].alphaOp = op;
    EXPECT_EQ(BuildError(key), "") << "operation " << int(op);
  }
  const std::uint8_t modifiers[] = {0, D3DTA_COMPLEMENT, D3DTA_ALPHAREPLICATE, D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE};
  for (std::uint8_t source = D3DTA_DIFFUSE; source <= D3DTA_TEMP; ++source) {
    for (std::uint8_t modifier : modifiers) {
      ProgramKey key = BaseKey();
      // The source sits in the low bits and the modifiers in bits above them, so OR joins them
      // without loss: D3DTA_TEXTURE (2) with D3DTA_COMPLEMENT (0x10) gives 0x12.
      key.stages[0].colorArg1 = key.stages[0].alphaArg2 = source | modifier;
      // Set only when the temporary register is the argument, so that this case also builds a
      // stage that writes its result there.
      key.stages[0].resultTemp = source == D3DTA_TEMP;
      EXPECT_EQ(BuildError(key), "") << "argument " << int(source | modifier);
    }
  }
}

// The lambdas capture nothing, which lets them be stored as plain function pointers in the table.
// Settings that need each other are made together, such as reflection with a normal.
TEST_F(ProgramGenerationTest, EveryVertexFeatureBuilds) {
  struct Case {
    const char* name;
    void (*apply)(ProgramKey&);
  };
  const Case cases[] = {
      {"pretransformed", [](ProgramKey& k) { k.pretransformed = 1; }},
      {"three lights", [](ProgramKey& k) {
         k.lighting = k.hasNormal = k.specular = k.localViewer = k.normalize = 1;
         // One light of each type, so the code for all three is generated in a single program.
         k.lightTypes[0] = D3DLIGHT_DIRECTIONAL, k.lightTypes[1] = D3DLIGHT_POINT, k.lightTypes[2] = D3DLIGHT_SPOT;
       }},
      {"material from colours", [](ProgramKey& k) {
         k.lighting = k.hasSpecular = 1;
         k.diffuseSource = D3DMCS_COLOR1, k.specularSource = D3DMCS_COLOR2, k.emissiveSource = D3DMCS_COLOR2;
       }},
      {"texgen normal", [](ProgramKey& k) { k.stages[0].texGen = zek::d3d8::kTexGenNormal; }},
      {"texgen position", [](ProgramKey& k) { k.stages[0].texGen = zek::d3d8::kTexGenPosition; }},
      {"texgen reflection", [](ProgramKey& k) { k.hasNormal = 1, k.stages[0].texGen = zek::d3d8::kTexGenReflection; }},
      {"projected 3", [](ProgramKey& k) { k.stages[0].transformCount = 3, k.stages[0].projected = 1; }},
      {"projected 2", [](ProgramKey& k) { k.stages[0].transformCount = 2, k.stages[0].projected = 1; }},
      {"vertex fog", [](ProgramKey& k) { k.fogMode = D3DFOG_EXP2, k.rangeFog = 1; }},
      {"table fog", [](ProgramKey& k) { k.fogMode = D3DFOG_EXP, k.fogTable = 1, k.fogFromW = 1; }},
      {"fog from specular", [](ProgramKey& k) { k.fogFromSpecular = 1; }},
      {"alpha test and flat", [](ProgramKey& k) { k.alphaFunc = D3DCMP_NOTEQUAL, k.flat = 1, k.specularAdd = 1; }},
      {"eight stages", [](ProgramKey& k) {
         // Stages 1 to 7 start out zeroed, so they must be filled before the count makes them part
         // of the program.
         for (int i = 1; i < 8; ++i) k.stages[i] = k.stages[0];
         k.stageCount = 8;
       }},
  };
  for (const Case& c : cases) {
    ProgramKey key = BaseKey();
    c.apply(key);
    EXPECT_EQ(BuildError(key), "") << c.name;
  }
}

// Compares keys without compiling anything. The cases marked false guard against needless extra
// programs; those marked true guard against a key that leaves out something the program depends
// on.
TEST_F(ProgramGenerationTest, SettingsThatCannotMatterKeepTheProgram) {
  zek::d3d8::DeviceState state;
  zek::d3d8::VertexLayout layout;
  ASSERT_TRUE(zek::d3d8::LayoutFromFvf(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, layout));
  // Direct3D starts with lighting on. It must be off in the base state, or the viewer and light
  // cases would matter and the last case would change nothing.
  state.renderStates[D3DRS_LIGHTING] = FALSE;
  const ProgramKey base = zek::d3d8::BuildProgramKey(state, {}, layout, nullptr);
  struct Case {
    const char* name;
    void (*change)(zek::d3d8::DeviceState&);
    bool matters;
  };
  // Turning on the alpha test alone leaves the comparison at its default, which always passes; the
  // later case also sets D3DCMP_LESS, and only then must the key change.
  const Case cases[] = {
      {"a disabled stage's arguments", [](zek::d3d8::DeviceState& s) { s.stageStates[1][D3DTSS_COLORARG1] = D3DTA_TFACTOR; }, false},
      {"a transform without a texture", [](zek::d3d8::DeviceState& s) { s.stageStates[0][D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_COUNT2; }, false},
      {"the viewer without lighting", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_LOCALVIEWER] = FALSE; }, false},
      {"lights without lighting", [](zek::d3d8::DeviceState& s) { s.lights[2].enabled = true; }, false},
      {"the alpha reference", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_ALPHAREF] = 7; }, false},
      {"alpha test that always passes", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE; }, false},
      {"the fog range without fog", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_FOGEND] = 0; }, false},
      {"blending", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_ALPHABLENDENABLE] = TRUE; }, false},
      {"an alpha test that can fail", [](zek::d3d8::DeviceState& s) {
         s.renderStates[D3DRS_ALPHATESTENABLE] = TRUE, s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_LESS;
       }, true},
      {"the colour operation", [](zek::d3d8::DeviceState& s) { s.stageStates[0][D3DTSS_COLOROP] = D3DTOP_ADD; }, true},
      {"lighting", [](zek::d3d8::DeviceState& s) { s.renderStates[D3DRS_LIGHTING] = TRUE; }, true},
  };
  for (const Case& c : cases) {
    // Each case changes its own copy, so no change carries over into the next.
    zek::d3d8::DeviceState changed = state;
    c.change(changed);
    EXPECT_EQ(!(zek::d3d8::BuildProgramKey(changed, {}, layout, nullptr) == base), c.matters) << c.name;
  }
}

}  // namespace
}  // namespace d3d8test
