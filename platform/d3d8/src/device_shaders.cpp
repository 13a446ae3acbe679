// Vertex shaders (declarations, translated code, constants) and the pixel
// shader slot, which only takes 0: the device has no pixel shaders.
#include <d3d8/vertex_shader_glsl.h>

#include <cstdio>
#include <cstring>

#include "device.h"
#include "refusal.h"

namespace zek::d3d8 {

// Weak, so that the device links and reports shader code as unsupported
// until the translator is part of the library.
bool TranslateVertexShader(const DWORD* tokens, std::size_t count, std::string& glsl, std::string& error)
    __attribute__((weak));

namespace {

// Bounds the scan for the end token, so code without one is refused instead of being read without
// limit.
constexpr std::size_t kMaxShaderTokens = 1 << 16;

// The token count up to and including the end token, skipping comments; 0
// when there is no end token within the limit.
std::size_t ShaderLength(const DWORD* tokens) {
  // Starts at 1 because token 0 is the shader's version, not an instruction.
  for (std::size_t i = 1; i < kMaxShaderTokens; ++i) {
    const DWORD token = tokens[i];
    if (token == D3DVS_END()) return i + 1;
    // Comment data could look like an end token, so it is stepped over: a comment at index 1 with
    // 3 data tokens moves i to 4, and the loop goes on at 5.
    if ((token & D3DSI_OPCODE_MASK) == D3DSIO_COMMENT) i += (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
  }
  return 0;
}

// caller: the public call, for refusals.
HRESULT CopyOut(const char* caller, const std::vector<DWORD>& tokens, void* data, DWORD* size) {
  ZEK_REFUSE_IF_IN(caller, !size);
  const DWORD bytes = static_cast<DWORD>(tokens.size() * sizeof(DWORD));
  // A size query: five tokens report 20 bytes and nothing is copied.
  if (!data) {
    *size = bytes;
    return D3D_OK;
  }
  // The needed size is reported here too, so the caller can retry with a larger buffer.
  if (*size < bytes) {
    *size = bytes;
    return D3DERR_MOREDATA;
  }
  std::memcpy(data, tokens.data(), bytes);
  *size = bytes;
  return D3D_OK;
}

}  // namespace

// All checks run before an id is taken, so a refused call leaves handle, shaders_ and
// nextShaderId_ untouched, and the half-built shader is freed by its unique_ptr.
HRESULT DeviceImpl::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD) {
  ZEK_REFUSE_IF(!declaration || !handle);
  auto shader = std::make_unique<VertexShaderObject>();
  std::string error;
  ZEK_REFUSE_IF(!LayoutFromDeclaration(declaration, shader->layout, shader->constants, shader->declaration, error),
                error.c_str());
  if (function) {
    const std::size_t length = ShaderLength(function);
    ZEK_REFUSE_IF(length == 0, "the shader code has no end token");
    // A weak function that was not linked in has a null address, so it must be tested before the
    // call below.
    ZEK_REFUSE_IF(!TranslateVertexShader, "vertex shader code is not supported by this build");
    ZEK_REFUSE_IF(!TranslateVertexShader(function, length, shader->glsl, error), error.c_str());
    // A copy of the tokens, end token included, for GetVertexShaderFunction; the program may free
    // its own.
    shader->function.assign(function, function + length);
  }
  // Id 1 becomes handle 3 and id 2 becomes 5. The low bit keeps handles apart from FVF codes.
  shader->id = nextShaderId_++;
  *handle = (shader->id << 1) | 1u;
  shaders_.emplace(*handle, std::move(shader));
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShader(DWORD handle) {
  if (!IsShaderHandle(handle)) {
    // The layout is built once here and reused by later draws. A refused code leaves the current
    // vertexShader value in place.
    ZEK_REFUSE_IF(!LayoutFromFvf(handle, fvfLayout_));
    state_.vertexShader = handle;
    return D3D_OK;
  }
  auto found = shaders_.find(handle);
  ZEK_REFUSE_IF(found == shaders_.end());
  // Constants written in the declaration are loaded each time the shader is set, replacing what
  // SetVertexShaderConstant had put in those registers.
  for (const DeclaredConstants& block : found->second->constants) {
    const std::size_t first = block.first * 4;
    // A block that would end past the 384 floats is skipped whole and the others still load: first
    // 95 with 8 values would end at 388.
    if (first + block.values.size() > state_.constants.size()) continue;
    std::memcpy(&state_.constants[first], block.values.data(), block.values.size() * sizeof(float));
    ++state_.versions.constants;
  }
  state_.vertexShader = handle;
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShader(DWORD* handle) {
  ZEK_REFUSE_IF(!handle);
  *handle = state_.vertexShader;
  return D3D_OK;
}

HRESULT DeviceImpl::DeleteVertexShader(DWORD handle) {
  auto found = shaders_.find(handle);
  ZEK_REFUSE_IF(!IsShaderHandle(handle) || found == shaders_.end());
  // Must come before the erase, which destroys the object that holds the id.
  backend_->ForgetShader(found->second->id);
  shaders_.erase(found);
  // Without this the state would name a deleted shader. With 0, CurrentLayout() returns null and
  // draws are refused until another shader or FVF code is set.
  if (state_.vertexShader == handle) state_.vertexShader = 0;
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
  // Written as a subtraction because reg + count could wrap; the test on reg before it keeps the
  // subtraction from going below zero.
  ZEK_REFUSE_IF(!data || reg >= kVertexShaderConstantCount || count > kVertexShaderConstantCount - reg);
  std::memcpy(&state_.constants[reg * 4], data, count * 4 * sizeof(float));
  // Tells the backend to upload the constants again.
  ++state_.versions.constants;
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
  ZEK_REFUSE_IF(!data || reg >= kVertexShaderConstantCount || count > kVertexShaderConstantCount - reg);
  std::memcpy(data, &state_.constants[reg * 4], count * 4 * sizeof(float));
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* size) {
  // FVF codes are not in shaders_, so asking for the declaration of one is refused.
  auto found = shaders_.find(handle);
  ZEK_REFUSE_IF(found == shaders_.end());
  return CopyOut(__func__, found->second->declaration, data, size);
}

HRESULT DeviceImpl::GetVertexShaderFunction(DWORD handle, void* data, DWORD* size) {
  auto found = shaders_.find(handle);
  ZEK_REFUSE_IF(found == shaders_.end());
  // For a shader created without code the token list is empty, and a size query gives 0.
  return CopyOut(__func__, found->second->function, data, size);
}

HRESULT DeviceImpl::CreatePixelShader(const DWORD*, DWORD*) { ZEK_REFUSE("not offered by this device"); }

HRESULT DeviceImpl::SetPixelShader(DWORD handle) {
  // No pixel shader can be created here, so 0 is the one handle a program can rightly hold.
  ZEK_REFUSE_IF(handle != 0, "pixel shaders are not offered by this device");
  return D3D_OK;
}

HRESULT DeviceImpl::GetPixelShader(DWORD* handle) {
  ZEK_REFUSE_IF(!handle);
  *handle = 0;
  return D3D_OK;
}

HRESULT DeviceImpl::DeletePixelShader(DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::SetPixelShaderConstant(DWORD, const void*, DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetPixelShaderConstant(DWORD, void*, DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetPixelShaderFunction(DWORD, void*, DWORD*) { ZEK_REFUSE("not offered by this device"); }

}  // namespace zek::d3d8
