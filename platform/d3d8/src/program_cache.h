// Generated programs by key, compiled on first use, with their uniform
// locations and the state versions they last received, so that each draw
// uploads only the uniform groups that changed. Keys whose programs have the
// same text (the same vertex shader created by two parts, say) share one
// program: llvmpipe keeps about 1 MB for each program it links.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "device_state.h"
#include "gl.h"
#include "program_key.h"

namespace zek::d3d8 {

struct VertexShaderObject;

struct Program {
  GLuint id = 0;  // 0: failed to build; draws with it are skipped
  bool fixedFunction = true;
  struct {
    GLint fixup, worldViewProj, worldView, normalMatrix, screen, texMatrix, pointSize;
    GLint matDiffuse, matAmbient, matSpecular, matEmissive, matPower, globalAmbient;
    GLint lightDiffuse, lightSpecular, lightAmbient, lightPosition, lightDirection, lightAttenuation, lightSpot;
    GLint fogParams, tfactor, fogColor, alphaRef, constants;
  } u{};
  StateVersions seen{0, 0, 0, 0};
  float seenViewport[4] = {-1, -1, -1, -1};
};

class ProgramCache {
 public:
  ProgramCache() = default;
  ~ProgramCache();  // deletes the programs; call only with the context current
  ProgramCache(const ProgramCache&) = delete;
  ProgramCache& operator=(const ProgramCache&) = delete;

  Program& Get(const ProgramKey& key, const VertexShaderObject* shader);
  // Uploads what changed since the program last saw this state.
  static void Update(Program& program, const DeviceState& state);
  // The program of that OpenGL name; null when there is none.
  std::shared_ptr<Program> Find(GLuint id) const;
  // Every program's uniforms are unknown: the next Update uploads them all.
  void ForgetUploads();
  void ForgetShader(std::uint32_t shaderId);
  void Abandon();  // the context is gone: forget the programs without OpenGL calls
  std::size_t size() const { return programs_.size(); }

 private:
  void Drop(std::shared_ptr<Program>& program);  // deletes the program with its last key

  std::unordered_map<ProgramKey, std::shared_ptr<Program>, ProgramKeyHash> programs_;
  std::unordered_map<std::string, std::weak_ptr<Program>> byText_;  // vertex and fragment text
};

}  // namespace zek::d3d8
