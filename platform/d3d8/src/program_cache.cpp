/*
 * Turns a draw's key into a linked OpenGL program and keeps that program's uniforms in step with
 * the device state. Get generates the GLSL, builds it on first use and shares one program between
 * keys whose texts agree; Update then uploads the groups whose version differs from what that
 * program last saw. Uniform values live in the program object, so what was seen is kept per
 * program. Uploads go to the program in use, so it must be current before Update.
 */
#include "program_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

#include "matrix.h"
#include "program_glsl.h"
#include "vertex_shader_object.h"

namespace zek::d3d8 {
namespace {

// Returns 0 on failure, which is no valid shader name, so Link can test the name alone.
GLuint Compile(GLenum type, const std::string& source) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "d3d8: generated %s shader does not compile:\n%s\n--- source ---\n%s\n",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", log, source.c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const std::string& vertex, const std::string& fragment) {
  // Both are compiled before either is tested, so one failed build reports the errors of both
  // shaders.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // An output's location takes effect only at the next link, so this has to come before
    // glLinkProgram.
    glBindFragDataLocation(program, 0, "zek_colour");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      std::fprintf(stderr, "d3d8: generated program does not link:\n%s\n", log);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader still attached is only marked for deletion here and goes with its program; after a
  // failed build this frees whichever one compiled.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

void FindUniforms(Program& p, const ProgramKey& key) {
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  // The names must stay in the order of the fields of u. A uniform the linked program does not use
  // gives -1, which the upload functions test to skip work.
  p.u = {at("zek_fixup"), at("zek_worldViewProj"), at("zek_worldView"), at("zek_normalMatrix"),
         at("zek_screen"), at("zek_texMatrix"), at("zek_pointSize"), at("zek_matDiffuse"),
         at("zek_matAmbient"), at("zek_matSpecular"), at("zek_matEmissive"), at("zek_matPower"),
         at("zek_globalAmbient"), at("zek_lightDiffuse"), at("zek_lightSpecular"), at("zek_lightAmbient"),
         at("zek_lightPosition"), at("zek_lightDirection"), at("zek_lightAttenuation"), at("zek_lightSpot"),
         at("zek_fogParams"), at("zek_tfactor"), at("zek_fogColor"), at("zek_alphaRef"), at("c")};
  // glUniform1i writes to the program in use, so building a program changes the current one and
  // leaves it changed. Sampler i reads unit i for the program's whole life, so this is done once.
  glUseProgram(p.id);
  for (unsigned i = 0; i < key.stageCount; ++i) {
    const GLint sampler = at(("zek_tex" + std::to_string(i)).c_str());
    if (sampler >= 0) glUniform1i(sampler, static_cast<GLint>(i));
  }
}

// Unpacks alpha, red, green and blue from the high byte down: 0x80FF0000 becomes (1, 0, 0, 0.502).
void Colour(GLint location, D3DCOLOR c) {
  if (location < 0) return;
  glUniform4f(location, ((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f,
              ((c >> 24) & 0xff) / 255.0f);
}

void Colour(GLint location, const D3DCOLORVALUE& c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}

// Direct3D passes float render states as their bits in a DWORD: 0x3F800000 is 1.0, where a numeric
// cast would give 1065353216.
float StateFloat(const DeviceState& state, D3DRENDERSTATETYPE which) {
  return std::bit_cast<float>(state.renderStates[which]);
}

void UploadTransforms(const Program& p, const DeviceState& state) {
  const D3DMATRIX worldView = Multiply(state.world, state.view);
  const D3DMATRIX all = Multiply(worldView, state.projection);
  if (p.u.worldViewProj >= 0) glUniformMatrix4fv(p.u.worldViewProj, 1, GL_FALSE, &all._11);
  if (p.u.worldView >= 0) glUniformMatrix4fv(p.u.worldView, 1, GL_FALSE, &worldView._11);
  if (p.u.normalMatrix >= 0) {
    float normal[9];
    NormalMatrix(worldView, normal);
    glUniformMatrix3fv(p.u.normalMatrix, 1, GL_FALSE, normal);
  }
  if (p.u.texMatrix >= 0) {
    // Uploads all stages in one call from the first matrix on, so the transforms must lie
    // contiguously, with kMaxTextureStages of them.
    glUniformMatrix4fv(p.u.texMatrix, kMaxTextureStages, GL_FALSE, &state.textureTransforms[0]._11);
  }
}

// Lights go to camera space with the current view matrix, packed in index
// order of the enabled ones, as the program key lists their types.
void UploadLighting(const Program& p, const DeviceState& state) {
  Colour(p.u.matDiffuse, state.material.Diffuse);
  Colour(p.u.matAmbient, state.material.Ambient);
  Colour(p.u.matSpecular, state.material.Specular);
  Colour(p.u.matEmissive, state.material.Emissive);
  if (p.u.matPower >= 0) glUniform1f(p.u.matPower, state.material.Power);
  Colour(p.u.globalAmbient, state.renderStates[D3DRS_AMBIENT]);
  float diffuse[kMaxLights * 4] = {}, specular[kMaxLights * 4] = {}, ambient[kMaxLights * 4] = {};
  float position[kMaxLights * 3] = {}, direction[kMaxLights * 3] = {};
  float attenuation[kMaxLights * 4] = {}, spot[kMaxLights * 3] = {};
  // Counts enabled lights, not slots: with slots 0 and 2 enabled, slot 2 is packed at index 1, its
  // diffuse colour at floats 4 to 7. No more than kMaxLights may be enabled, or the arrays
  // overflow.
  unsigned n = 0;
  for (const LightSlot& slot : state.lights) {
    if (!slot.enabled) continue;
    const D3DLIGHT8& l = slot.light;
    const D3DCOLORVALUE* colours[3] = {&l.Diffuse, &l.Specular, &l.Ambient};
    float* targets[3] = {diffuse, specular, ambient};
    for (int k = 0; k < 3; ++k) {
      targets[k][n * 4 + 0] = colours[k]->r;
      targets[k][n * 4 + 1] = colours[k]->g;
      targets[k][n * 4 + 2] = colours[k]->b;
      targets[k][n * 4 + 3] = colours[k]->a;
    }
    const D3DVECTOR p3 = TransformPoint(l.Position, state.view);
    D3DVECTOR d3 = TransformDirection(l.Direction, state.view);
    const float length = std::sqrt(d3.x * d3.x + d3.y * d3.y + d3.z * d3.z);
    // The view matrix may scale, so the length is taken after transforming; a zero direction stays
    // zero instead of dividing by zero.
    if (length > 0.0f) d3 = {d3.x / length, d3.y / length, d3.z / length};
    position[n * 3 + 0] = p3.x, position[n * 3 + 1] = p3.y, position[n * 3 + 2] = p3.z;
    direction[n * 3 + 0] = d3.x, direction[n * 3 + 1] = d3.y, direction[n * 3 + 2] = d3.z;
    attenuation[n * 4 + 0] = l.Attenuation0, attenuation[n * 4 + 1] = l.Attenuation1;
    attenuation[n * 4 + 2] = l.Attenuation2, attenuation[n * 4 + 3] = l.Range;
    // Theta and Phi are whole cone angles, so half of each is measured from the axis: a Phi of 90
    // degrees gives cos 45 = 0.707.
    spot[n * 3 + 0] = std::cos(l.Theta / 2), spot[n * 3 + 1] = std::cos(l.Phi / 2), spot[n * 3 + 2] = l.Falloff;
    ++n;
  }
  // Without enabled lights the light arrays keep their earlier values; the material and ambient
  // colours above have already been sent.
  if (n == 0) return;
  if (p.u.lightDiffuse >= 0) glUniform4fv(p.u.lightDiffuse, n, diffuse);
  if (p.u.lightSpecular >= 0) glUniform4fv(p.u.lightSpecular, n, specular);
  if (p.u.lightAmbient >= 0) glUniform4fv(p.u.lightAmbient, n, ambient);
  if (p.u.lightPosition >= 0) glUniform3fv(p.u.lightPosition, n, position);
  if (p.u.lightDirection >= 0) glUniform3fv(p.u.lightDirection, n, direction);
  if (p.u.lightAttenuation >= 0) glUniform4fv(p.u.lightAttenuation, n, attenuation);
  if (p.u.lightSpot >= 0) glUniform3fv(p.u.lightSpot, n, spot);
}

void UploadPixel(const Program& p, const DeviceState& state) {
  Colour(p.u.tfactor, state.renderStates[D3DRS_TEXTUREFACTOR]);
  Colour(p.u.fogColor, state.renderStates[D3DRS_FOGCOLOR]);
  if (p.u.fogParams >= 0) {
    glUniform4f(p.u.fogParams, StateFloat(state, D3DRS_FOGSTART), StateFloat(state, D3DRS_FOGEND),
                StateFloat(state, D3DRS_FOGDENSITY), 0.0f);
  }
  // Sent as 0 to 255, not scaled to 0 to 1; the shader's comparison has to use the same range.
  if (p.u.alphaRef >= 0) glUniform1f(p.u.alphaRef, static_cast<float>(state.renderStates[D3DRS_ALPHAREF] & 0xff));
  if (p.u.pointSize >= 0) glUniform1f(p.u.pointSize, StateFloat(state, D3DRS_POINTSIZE));
}

// Compared by value, as the viewport has no version of its own in Update. At 640x480 fixup holds
// 1/640 and 1/480, and screen 2/640 and 2/480 followed by the origin. A zero size divides by 1
// instead, while seenViewport keeps the real zero.
void UploadViewport(Program& p, const D3DVIEWPORT8& v) {
  const float now[4] = {static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Width),
                        static_cast<float>(v.Height)};
  if (std::equal(now, now + 4, p.seenViewport)) return;
  std::copy(now, now + 4, p.seenViewport);
  const float w = v.Width ? static_cast<float>(v.Width) : 1.0f, h = v.Height ? static_cast<float>(v.Height) : 1.0f;
  if (p.u.fixup >= 0) glUniform4f(p.u.fixup, 1.0f / w, 1.0f / h, 0.0f, 0.0f);
  if (p.u.screen >= 0) glUniform4f(p.u.screen, 2.0f / w, 2.0f / h, now[0], now[1]);
}

}  // namespace

ProgramCache::~ProgramCache() {
  for (auto& [key, program] : programs_) Drop(program);
}

// Lets go of the programs without any OpenGL call; the destructor then finds an empty map and
// deletes nothing.
void ProgramCache::Abandon() {
  programs_.clear();
  byText_.clear();
}

// Several keys can share a program, so only its last owner deletes the OpenGL object. The
// references in byText_ are weak and do not count.
void ProgramCache::Drop(std::shared_ptr<Program>& program) {
  if (program.use_count() == 1 && program->id) glDeleteProgram(program->id);
  program.reset();
}

// The reference stays good while the cache holds the program: ForgetShader, Abandon or the
// destructor can end it.
Program& ProgramCache::Get(const ProgramKey& key, const VertexShaderObject* shader) {
  auto found = programs_.find(key);
  if (found != programs_.end()) return *found->second;
  const std::string vertex = VertexProgramSource(key, shader), fragment = FragmentProgramSource(key);
  // The texts alone decide the program: its uniforms, and so how it is fed, follow from them.
  std::string text = (shader ? "shader\n" : "fixed\n") + vertex + '\0' + fragment;
  // An unknown text and one whose program has gone both give null here, and both lead to a new
  // build.
  std::shared_ptr<Program> program = byText_[text].lock();
  if (!program) {
    program = std::make_shared<Program>();
    program->fixedFunction = shader == nullptr;
    program->id = Link(vertex, fragment);
    // A failed build is cached too, with id 0, so the same key does not compile and print its
    // errors again on each draw.
    if (program->id) FindUniforms(*program, key);
    ZEK_GL_CHECK("program build");
    byText_[std::move(text)] = program;
  }
  return *programs_.emplace(key, std::move(program)).first->second;
}

void ProgramCache::Update(Program& p, const DeviceState& state) {
  const StateVersions& v = state.versions;
  if (p.fixedFunction && p.seen.transforms != v.transforms) UploadTransforms(p, state);
  // Lights are uploaded in camera space, so a changed view matrix makes them stale even when no
  // light changed.
  if (p.fixedFunction && (p.seen.lighting != v.lighting || p.seen.transforms != v.transforms)) {
    UploadLighting(p, state);
  }
  if (p.seen.pixel != v.pixel) UploadPixel(p, state);
  if (!p.fixedFunction && p.seen.constants != v.constants && p.u.constants >= 0) {
    glUniform4fv(p.u.constants, 96, state.constants.data());
  }
  UploadViewport(p, state.viewport);
  // Recorded last, because the lighting test above still needs the old transforms version.
  p.seen = v;
}

// The shared pointer returned keeps the Program object alive for the caller even if the cache
// drops its own.
std::shared_ptr<Program> ProgramCache::Find(GLuint id) const {
  for (const auto& [key, program] : programs_) {
    if (program->id == id) return program;
  }
  return nullptr;
}

void ProgramCache::ForgetUploads() {
  for (auto& [key, program] : programs_) {
    program->seen = StateVersions{0, 0, 0, 0};
    // Viewport fields are unsigned, so -1 matches none of them and the next Update uploads the
    // viewport again.
    std::fill(std::begin(program->seenViewport), std::end(program->seenViewport), -1.0f);
  }
}

void ProgramCache::ForgetShader(std::uint32_t shaderId) {
  for (auto it = programs_.begin(); it != programs_.end();) {
    if (it->first.shaderId == shaderId) {
      Drop(it->second);
      it = programs_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the drops, since a text expires only once the last key sharing its program is gone.
  std::erase_if(byText_, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace zek::d3d8
