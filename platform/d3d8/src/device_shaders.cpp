// Vertex shaders (declarations, translated code, constants) and the pixel
// shader slot, which only takes 0: the device has no pixel shaders.
#include <d3d8/vertex_shader_glsl.h>

#include <cstdio>
#include <cstring>

#include "device.h"

namespace zek::d3d8 {

// Weak, so that the device links and reports shader code as unsupported
// until the translator is part of the library.
bool TranslateVertexShader(const DWORD* tokens, std::size_t count, std::string& glsl, std::string& error)
    __attribute__((weak));

namespace {

constexpr std::size_t kMaxShaderTokens = 1 << 16;

// The token count up to and including the end token, skipping comments; 0
// when there is no end token within the limit.
std::size_t ShaderLength(const DWORD* tokens) {
  for (std::size_t i = 1; i < kMaxShaderTokens; ++i) {
    const DWORD token = tokens[i];
    if (token == D3DVS_END()) return i + 1;
    if ((token & D3DSI_OPCODE_MASK) == D3DSIO_COMMENT) i += (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
  }
  return 0;
}

HRESULT CopyOut(const std::vector<DWORD>& tokens, void* data, DWORD* size) {
  if (!size) return D3DERR_INVALIDCALL;
  const DWORD bytes = static_cast<DWORD>(tokens.size() * sizeof(DWORD));
  if (!data) {
    *size = bytes;
    return D3D_OK;
  }
  if (*size < bytes) {
    *size = bytes;
    return D3DERR_MOREDATA;
  }
  std::memcpy(data, tokens.data(), bytes);
  *size = bytes;
  return D3D_OK;
}

}  // namespace

HRESULT DeviceImpl::CreateVertexShader(const DWORD* declaration, const DWORD* function, DWORD* handle, DWORD) {
  if (!declaration || !handle) return D3DERR_INVALIDCALL;
  auto shader = std::make_unique<VertexShaderObject>();
  std::string error;
  if (!LayoutFromDeclaration(declaration, shader->layout, shader->constants, shader->declaration, error)) {
    std::fprintf(stderr, "d3d8: CreateVertexShader: %s\n", error.c_str());
    return D3DERR_INVALIDCALL;
  }
  if (function) {
    const std::size_t length = ShaderLength(function);
    if (length == 0) {
      std::fprintf(stderr, "d3d8: CreateVertexShader: the shader code has no end token\n");
      return D3DERR_INVALIDCALL;
    }
    if (!TranslateVertexShader) {
      std::fprintf(stderr, "d3d8: CreateVertexShader: vertex shader code is not supported by this build\n");
      return D3DERR_INVALIDCALL;
    }
    if (!TranslateVertexShader(function, length, shader->glsl, error)) {
      std::fprintf(stderr, "d3d8: CreateVertexShader: %s\n", error.c_str());
      return D3DERR_INVALIDCALL;
    }
    shader->function.assign(function, function + length);
  }
  shader->id = nextShaderId_++;
  *handle = (shader->id << 1) | 1u;
  shaders_.emplace(*handle, std::move(shader));
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShader(DWORD handle) {
  if (!IsShaderHandle(handle)) {
    if (!LayoutFromFvf(handle, fvfLayout_)) return D3DERR_INVALIDCALL;
    state_.vertexShader = handle;
    return D3D_OK;
  }
  auto found = shaders_.find(handle);
  if (found == shaders_.end()) return D3DERR_INVALIDCALL;
  for (const DeclaredConstants& block : found->second->constants) {
    const std::size_t first = block.first * 4;
    if (first + block.values.size() > state_.constants.size()) continue;
    std::memcpy(&state_.constants[first], block.values.data(), block.values.size() * sizeof(float));
    ++state_.versions.constants;
  }
  state_.vertexShader = handle;
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = state_.vertexShader;
  return D3D_OK;
}

HRESULT DeviceImpl::DeleteVertexShader(DWORD handle) {
  auto found = shaders_.find(handle);
  if (!IsShaderHandle(handle) || found == shaders_.end()) return D3DERR_INVALIDCALL;
  backend_->ForgetShader(found->second->id);
  shaders_.erase(found);
  if (state_.vertexShader == handle) state_.vertexShader = 0;
  return D3D_OK;
}

HRESULT DeviceImpl::SetVertexShaderConstant(DWORD reg, const void* data, DWORD count) {
  if (!data || reg >= kVertexShaderConstantCount || count > kVertexShaderConstantCount - reg) {
    return D3DERR_INVALIDCALL;
  }
  std::memcpy(&state_.constants[reg * 4], data, count * 4 * sizeof(float));
  ++state_.versions.constants;
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderConstant(DWORD reg, void* data, DWORD count) {
  if (!data || reg >= kVertexShaderConstantCount || count > kVertexShaderConstantCount - reg) {
    return D3DERR_INVALIDCALL;
  }
  std::memcpy(data, &state_.constants[reg * 4], count * 4 * sizeof(float));
  return D3D_OK;
}

HRESULT DeviceImpl::GetVertexShaderDeclaration(DWORD handle, void* data, DWORD* size) {
  auto found = shaders_.find(handle);
  if (found == shaders_.end()) return D3DERR_INVALIDCALL;
  return CopyOut(found->second->declaration, data, size);
}

HRESULT DeviceImpl::GetVertexShaderFunction(DWORD handle, void* data, DWORD* size) {
  auto found = shaders_.find(handle);
  if (found == shaders_.end()) return D3DERR_INVALIDCALL;
  return CopyOut(found->second->function, data, size);
}

HRESULT DeviceImpl::CreatePixelShader(const DWORD*, DWORD*) { return D3DERR_INVALIDCALL; }

HRESULT DeviceImpl::SetPixelShader(DWORD handle) { return handle == 0 ? D3D_OK : D3DERR_INVALIDCALL; }

HRESULT DeviceImpl::GetPixelShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = 0;
  return D3D_OK;
}

HRESULT DeviceImpl::DeletePixelShader(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::SetPixelShaderConstant(DWORD, const void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetPixelShaderConstant(DWORD, void*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetPixelShaderFunction(DWORD, void*, DWORD*) { return D3DERR_INVALIDCALL; }

}  // namespace zek::d3d8
