// A device for tests: records the state, draw and binding calls it receives,
// in order, as short text lines, and passes every call on to an inner device
// when it has one. Without one, the recorded calls succeed and the others
// fail as the stub device's do. Tests may override single calls.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <d3d8.h>

#include "testkit/ForwardingDevice.h"

// Turns each overridden call into one line appended to calls, then passes it to the inner device
// or returns D3D_OK when there is none. The line is written first, so it stays even if the inner
// device then fails. Static helpers format numbers, pointers and floats the same way for the
// overrides and for a test's expected lines, so a test can compare whole strings. Calls not
// overridden here leave no line.
class RecordingDevice : public ForwardingDevice {
 public:
  using ForwardingDevice::ForwardingDevice;

  // Grows with each recorded call and is not emptied by the class; a test clears it between
  // phases.
  std::vector<std::string> calls;

  // The text of one recorded call, for building expected sequences.
  static std::string N(DWORD value) { return std::to_string(value); }
  // The text of %p differs between C libraries, null included, so expected lines have to come from
  // this helper, not from a literal.
  static std::string P(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
  }
  // Reads count floats of 4 bytes through memcpy, so the source needs no float alignment. Each
  // number brings its own leading space: {1, 0.5} gives " 1 0.5", and a count of 0 gives no text.
  // %g keeps six significant digits, so closer values look equal.
  static std::string F(const void* floats, DWORD count) {
    std::string text;
    for (DWORD i = 0; i < count; ++i) {
      float value;
      std::memcpy(&value, static_cast<const char*>(floats) + 4 * i, 4);
      char number[32];
      std::snprintf(number, sizeof number, " %g", value);
      text += number;
    }
    return text;
  }
  // The pointer must lead to 16 readable floats; null is not handled.
  static std::string M(const D3DMATRIX* m) { return F(m, 16); }
  static std::string RS(DWORD state, DWORD value) { return "RS " + N(state) + " " + N(value); }
  static std::string TSS(DWORD stage, DWORD type, DWORD value) {
    return "TSS " + N(stage) + " " + N(type) + " " + N(value);
  }
  static std::string TEX(DWORD stage, const void* texture) { return "TEX " + N(stage) + " " + P(texture); }
  // No space is added before the matrix because F starts with one: a world transform begins "XF
  // 256 ".
  static std::string XF(DWORD state, const D3DMATRIX& m) { return "XF " + N(state) + M(&m); }

  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override {
    calls.push_back("RT " + P(pRenderTarget) + " " + P(pNewZStencil));
    // Going through ForwardingDevice without an inner device would end in the stub's
    // D3DERR_INVALIDCALL, so success is returned here directly.
    return inner() ? ForwardingDevice::SetRenderTarget(pRenderTarget, pNewZStencil) : D3D_OK;
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
    calls.push_back("XF " + N(State) + M(pMatrix));
    return inner() ? ForwardingDevice::SetTransform(State, pMatrix) : D3D_OK;
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
    calls.push_back("RS " + N(State) + " " + N(Value));
    return inner() ? ForwardingDevice::SetRenderState(State, Value) : D3D_OK;
  }
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override {
    calls.push_back("TEX " + N(Stage) + " " + P(pTexture));
    return inner() ? ForwardingDevice::SetTexture(Stage, pTexture) : D3D_OK;
  }
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override {
    calls.push_back("TSS " + N(Stage) + " " + N(Type) + " " + N(Value));
    return inner() ? ForwardingDevice::SetTextureStageState(Stage, Type, Value) : D3D_OK;
  }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override {
    calls.push_back("DP " + N(PrimitiveType) + " " + N(StartVertex) + " " + N(PrimitiveCount));
    return inner() ? ForwardingDevice::DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount) : D3D_OK;
  }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) override {
    calls.push_back("DIP " + N(PrimitiveType) + " " + N(MinIndex) + " " + N(NumVertices) + " " + N(StartIndex) + " " + N(PrimitiveCount));
    return inner() ? ForwardingDevice::DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount) : D3D_OK;
  }
  HRESULT SetVertexShader(DWORD Handle) override {
    // An FVF code shows as its decimal value: position, diffuse and one texture set, 0x142, gives
    // "VS 322".
    calls.push_back("VS " + N(Handle));
    return inner() ? ForwardingDevice::SetVertexShader(Handle) : D3D_OK;
  }
  HRESULT DeleteVertexShader(DWORD Handle) override {
    calls.push_back("DVS " + N(Handle));
    return inner() ? ForwardingDevice::DeleteVertexShader(Handle) : D3D_OK;
  }
  HRESULT SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override {
    // One constant is four floats, hence the factor: register 0, count 1, data {1, 0, 0, 1} gives
    // "VSC 0 1 1 0 0 1".
    calls.push_back("VSC " + N(Register) + " " + N(ConstantCount) + F(pConstantData, ConstantCount * 4));
    return inner() ? ForwardingDevice::SetVertexShaderConstant(Register, pConstantData, ConstantCount) : D3D_OK;
  }
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override {
    calls.push_back("SS " + N(StreamNumber) + " " + P(pStreamData) + " " + N(Stride));
    return inner() ? ForwardingDevice::SetStreamSource(StreamNumber, pStreamData, Stride) : D3D_OK;
  }
  HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override {
    calls.push_back("IB " + P(pIndexData) + " " + N(BaseVertexIndex));
    return inner() ? ForwardingDevice::SetIndices(pIndexData, BaseVertexIndex) : D3D_OK;
  }
  HRESULT SetPixelShader(DWORD Handle) override {
    // Handle 0, the fixed-function pixel pipeline, is recorded as "PS 0".
    calls.push_back("PS " + N(Handle));
    return inner() ? ForwardingDevice::SetPixelShader(Handle) : D3D_OK;
  }
};
