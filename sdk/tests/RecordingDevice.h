// A device for tests: records the state, draw and binding calls it receives,
// in order, as short text lines, and passes every call on to an inner device
// when it has one. Without one, the recorded calls succeed and the others
// fail with D3DERR_INVALIDCALL. Tests may override single calls.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <d3d8.h>

// A test hands this to the code under test, then compares `calls` with lines built by the static
// helpers. The lines cover render targets, transforms, render and stage states, textures, streams,
// indices, shader bindings, vertex shader deletion, vertex shader constants and the two buffer
// draws. Other calls leave no trace in `calls`, even when the inner device carries them out.
class RecordingDevice : public IDirect3DDevice8 {
 public:
  // The inner device is borrowed: no reference is taken, so it has to outlive the calls made
  // through this object.
  explicit RecordingDevice(IDirect3DDevice8* inner = nullptr) : inner_(inner) {}
  virtual ~RecordingDevice() = default;

  // A line is added before the call is passed on, so a call that the inner device rejects is still
  // listed. Nothing here empties the list; a test clears it to look at one phase alone.
  std::vector<std::string> calls;

  // The text of one recorded call, for building expected sequences.
  static std::string N(DWORD value) { return std::to_string(value); }
  // The text of %p depends on the C library, for null as well, so expected lines should come from
  // this function and not from a literal.
  static std::string P(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
  }
  // Each number is preceded by a space, so the result can be appended directly to a prefix. A
  // count of 0 gives an empty string and reads nothing.
  static std::string F(const void* floats, DWORD count) {
    std::string text;
    for (DWORD i = 0; i < count; ++i) {
      float value;
      // The source is untyped memory; copying 4 bytes at a time avoids any assumption about its
      // type or alignment.
      std::memcpy(&value, static_cast<const char*>(floats) + 4 * i, 4);
      char number[32];
      // %g keeps six significant digits: 0.5 prints as " 0.5", and two floats that differ only
      // beyond the sixth digit give the same text.
      std::snprintf(number, sizeof number, " %g", value);
      text += number;
    }
    return text;
  }
  // Row by row from _11 to _44; the identity starts " 1 0 0 0 0 1".
  static std::string M(const D3DMATRIX* m) { return F(m, 16); }
  // Both numbers are decimal: D3DRS_ZENABLE set to TRUE reads "RS 7 1". A float state shows its
  // bit pattern as an integer, so 1.0f appears as 1065353216.
  static std::string RS(DWORD state, DWORD value) { return "RS " + N(state) + " " + N(value); }
  // These helpers repeat the text that the recording overrides build for themselves. A change to
  // the format of one has to be made in the other, or comparisons fail.
  static std::string TSS(DWORD stage, DWORD type, DWORD value) {
    return "TSS " + N(stage) + " " + N(type) + " " + N(value);
  }
  // Holds the texture's address only, so two textures with equal contents still give different
  // lines.
  static std::string TEX(DWORD stage, const void* texture) { return "TEX " + N(stage) + " " + P(texture); }
  // No space after the state number, because the matrix text brings its own.
  static std::string XF(DWORD state, const D3DMATRIX& m) { return "XF " + N(state) + M(&m); }

  // An interface obtained this way comes from the inner device, so calls made through it bypass
  // the recording. Without an inner device, `ppvObj` is left unwritten.
  HRESULT QueryInterface(REFIID riid, void** ppvObj) override {
    return inner_ ? inner_->QueryInterface(riid, ppvObj) : E_NOINTERFACE;
  }
  // Lives on the test's stack: references do not own it.
  ULONG AddRef() override { return 1; }
  // The count is a constant and is not passed on, so code under test that releases its device does
  // not release the inner one.
  ULONG Release() override { return 1; }
  // The fallback is neither success nor one of the lost-device codes. Code that polls the device
  // here needs an inner device or an override.
  HRESULT TestCooperativeLevel() override {
    return inner_ ? inner_->TestCooperativeLevel() : D3DERR_INVALIDCALL;
  }
  // The result is a size, not an HRESULT, so the fallback is 0 bytes and not an error code.
  UINT GetAvailableTextureMem() override {
    return inner_ ? inner_->GetAvailableTextureMem() : 0;
  }
  HRESULT ResourceManagerDiscardBytes(DWORD Bytes) override {
    return inner_ ? inner_->ResourceManagerDiscardBytes(Bytes) : D3DERR_INVALIDCALL;
  }
  // Like the other getters, this leaves the output unwritten when there is no inner device; the
  // caller has to look at the result before using the pointer.
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override {
    return inner_ ? inner_->GetDirect3D(ppD3D8) : D3DERR_INVALIDCALL;
  }
  // Code that chooses a path by capabilities needs an inner device, or an override that fills the
  // structure.
  HRESULT GetDeviceCaps(D3DCAPS8* pCaps) override {
    return inner_ ? inner_->GetDeviceCaps(pCaps) : D3DERR_INVALIDCALL;
  }
  HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override {
    return inner_ ? inner_->GetDisplayMode(pMode) : D3DERR_INVALIDCALL;
  }
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override {
    return inner_ ? inner_->GetCreationParameters(pParameters) : D3DERR_INVALIDCALL;
  }
  HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) override {
    return inner_ ? inner_->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap) : D3DERR_INVALIDCALL;
  }
  // Returns nothing, so without an inner device the call is dropped and the caller cannot tell.
  void SetCursorPosition(int X, int Y, DWORD Flags) override {
    if (inner_) inner_->SetCursorPosition(X, Y, Flags);
  }
  // The result is the cursor's previous visibility; the fallback 0 reads as hidden.
  BOOL ShowCursor(BOOL bShow) override {
    return inner_ ? inner_->ShowCursor(bShow) : 0;
  }
  HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) override {
    return inner_ ? inner_->CreateAdditionalSwapChain(pPresentationParameters, pSwapChain) : D3DERR_INVALIDCALL;
  }
  // Leaves no line and does not clear `calls`, so the record runs on across a reset.
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override {
    return inner_ ? inner_->Reset(pPresentationParameters) : D3DERR_INVALIDCALL;
  }
  // Not recorded, so `calls` has no frame boundaries. A test that needs them clears the list
  // between frames or overrides this call.
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override {
    return inner_ ? inner_->Present(pSourceRect, pDestRect, hDestWindowOverride, pDirtyRegion) : D3DERR_INVALIDCALL;
  }
  HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) override {
    return inner_ ? inner_->GetBackBuffer(BackBuffer, Type, ppBackBuffer) : D3DERR_INVALIDCALL;
  }
  HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) override {
    return inner_ ? inner_->GetRasterStatus(pRasterStatus) : D3DERR_INVALIDCALL;
  }
  void SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) override {
    if (inner_) inner_->SetGammaRamp(Flags, pRamp);
  }
  // Without an inner device the ramp keeps whatever the caller had in it.
  void GetGammaRamp(D3DGAMMARAMP* pRamp) override {
    if (inner_) inner_->GetGammaRamp(pRamp);
  }
  // Creation leaves no line. With an inner device, the address it returns is the one that later
  // "TEX" lines show; without one, a test that needs textures overrides this.
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) override {
    return inner_ ? inner_->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8** ppVolumeTexture) override {
    return inner_ ? inner_->CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8** ppCubeTexture) override {
    return inner_ ? inner_->CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture) : D3DERR_INVALIDCALL;
  }
  // The buffer's address turns up later in the "SS" lines, and that of an index buffer in the "IB"
  // lines.
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer) override {
    return inner_ ? inner_->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8** ppIndexBuffer) override {
    return inner_ ? inner_->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable, IDirect3DSurface8** ppSurface) override {
    return inner_ ? inner_->CreateRenderTarget(Width, Height, Format, MultiSample, Lockable, ppSurface) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8** ppSurface) override {
    return inner_ ? inner_->CreateDepthStencilSurface(Width, Height, Format, MultiSample, ppSurface) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) override {
    return inner_ ? inner_->CreateImageSurface(Width, Height, Format, ppSurface) : D3DERR_INVALIDCALL;
  }
  // Copies between surfaces are not recorded, although a change of render target is.
  HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects, IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) override {
    return inner_ ? inner_->CopyRects(pSourceSurface, pSourceRectsArray, cRects, pDestinationSurface, pDestPointsArray) : D3DERR_INVALIDCALL;
  }
  HRESULT UpdateTexture(IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) override {
    return inner_ ? inner_->UpdateTexture(pSourceTexture, pDestinationTexture) : D3DERR_INVALIDCALL;
  }
  HRESULT GetFrontBuffer(IDirect3DSurface8* pDestSurface) override {
    return inner_ ? inner_->GetFrontBuffer(pDestSurface) : D3DERR_INVALIDCALL;
  }
  // There is no helper for this line; an expected one is put together as "RT " + P(target) + " " +
  // P(depth). A null argument is recorded like any other pointer.
  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override {
    calls.push_back("RT " + P(pRenderTarget) + " " + P(pNewZStencil));
    return inner_ ? inner_->SetRenderTarget(pRenderTarget, pNewZStencil) : D3D_OK;
  }
  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override {
    return inner_ ? inner_->GetRenderTarget(ppRenderTarget) : D3DERR_INVALIDCALL;
  }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override {
    return inner_ ? inner_->GetDepthStencilSurface(ppZStencilSurface) : D3DERR_INVALIDCALL;
  }
  // Fails without an inner device, so code that draws only after a successful BeginScene records
  // no draws in a standalone test unless this is overridden.
  HRESULT BeginScene() override {
    return inner_ ? inner_->BeginScene() : D3DERR_INVALIDCALL;
  }
  HRESULT EndScene() override {
    return inner_ ? inner_->EndScene() : D3DERR_INVALIDCALL;
  }
  // A clear leaves no line, so the record cannot show whether it came before or after a draw.
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override {
    return inner_ ? inner_->Clear(Count, pRects, Flags, Color, Z, Stencil) : D3DERR_INVALIDCALL;
  }
  // Gives the same text as XF. The sixteen floats are read during the call, so `pMatrix` must not
  // be null even without an inner device, and changing the matrix afterwards does not alter the
  // line.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
    calls.push_back("XF " + N(State) + M(pMatrix));
    return inner_ ? inner_->SetTransform(State, pMatrix) : D3D_OK;
  }
  // Not answered from the recorded lines: a standalone test cannot read back what it set, and the
  // same holds for the other state getters.
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override {
    return inner_ ? inner_->GetTransform(State, pMatrix) : D3DERR_INVALIDCALL;
  }
  // Unlike SetTransform this is not recorded, so once it is used the "XF" lines no longer tell the
  // whole transform.
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override {
    return inner_ ? inner_->MultiplyTransform(State, pMatrix) : D3DERR_INVALIDCALL;
  }
  HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override {
    return inner_ ? inner_->SetViewport(pViewport) : D3DERR_INVALIDCALL;
  }
  HRESULT GetViewport(D3DVIEWPORT8* pViewport) override {
    return inner_ ? inner_->GetViewport(pViewport) : D3DERR_INVALIDCALL;
  }
  // Materials, lights, clip planes and the viewport are passed on without a line; a test that
  // cares about them overrides the call.
  HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) override {
    return inner_ ? inner_->SetMaterial(pMaterial) : D3DERR_INVALIDCALL;
  }
  HRESULT GetMaterial(D3DMATERIAL8* pMaterial) override {
    return inner_ ? inner_->GetMaterial(pMaterial) : D3DERR_INVALIDCALL;
  }
  HRESULT SetLight(DWORD Index, const D3DLIGHT8* pLight) override {
    return inner_ ? inner_->SetLight(Index, pLight) : D3DERR_INVALIDCALL;
  }
  HRESULT GetLight(DWORD Index, D3DLIGHT8* pLight) override {
    return inner_ ? inner_->GetLight(Index, pLight) : D3DERR_INVALIDCALL;
  }
  HRESULT LightEnable(DWORD Index, BOOL Enable) override {
    return inner_ ? inner_->LightEnable(Index, Enable) : D3DERR_INVALIDCALL;
  }
  HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override {
    return inner_ ? inner_->GetLightEnable(Index, pEnable) : D3DERR_INVALIDCALL;
  }
  HRESULT SetClipPlane(DWORD Index, const float* pPlane) override {
    return inner_ ? inner_->SetClipPlane(Index, pPlane) : D3DERR_INVALIDCALL;
  }
  HRESULT GetClipPlane(DWORD Index, float* pPlane) override {
    return inner_ ? inner_->GetClipPlane(Index, pPlane) : D3DERR_INVALIDCALL;
  }
  // Gives the same text as RS. Every call is listed, also one that repeats the value already set,
  // which is how a test can see redundant calls.
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
    calls.push_back("RS " + N(State) + " " + N(Value));
    return inner_ ? inner_->SetRenderState(State, Value) : D3D_OK;
  }
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override {
    return inner_ ? inner_->GetRenderState(State, pValue) : D3DERR_INVALIDCALL;
  }
  // Set calls made while a block is being recorded still add their lines, although Direct3D stores
  // them in the block instead of applying them.
  HRESULT BeginStateBlock() override {
    return inner_ ? inner_->BeginStateBlock() : D3DERR_INVALIDCALL;
  }
  HRESULT EndStateBlock(DWORD* pToken) override {
    return inner_ ? inner_->EndStateBlock(pToken) : D3DERR_INVALIDCALL;
  }
  // The states that a block changes leave no lines, so after this call the record alone does not
  // describe the device.
  HRESULT ApplyStateBlock(DWORD Token) override {
    return inner_ ? inner_->ApplyStateBlock(Token) : D3DERR_INVALIDCALL;
  }
  HRESULT CaptureStateBlock(DWORD Token) override {
    return inner_ ? inner_->CaptureStateBlock(Token) : D3DERR_INVALIDCALL;
  }
  HRESULT DeleteStateBlock(DWORD Token) override {
    return inner_ ? inner_->DeleteStateBlock(Token) : D3DERR_INVALIDCALL;
  }
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) override {
    return inner_ ? inner_->CreateStateBlock(Type, pToken) : D3DERR_INVALIDCALL;
  }
  HRESULT SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) override {
    return inner_ ? inner_->SetClipStatus(pClipStatus) : D3DERR_INVALIDCALL;
  }
  HRESULT GetClipStatus(D3DCLIPSTATUS8* pClipStatus) override {
    return inner_ ? inner_->GetClipStatus(pClipStatus) : D3DERR_INVALIDCALL;
  }
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override {
    return inner_ ? inner_->GetTexture(Stage, ppTexture) : D3DERR_INVALIDCALL;
  }
  // Gives the same text as TEX. Unbinding is recorded too, with the text that P gives for null.
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override {
    calls.push_back("TEX " + N(Stage) + " " + P(pTexture));
    return inner_ ? inner_->SetTexture(Stage, pTexture) : D3D_OK;
  }
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override {
    return inner_ ? inner_->GetTextureStageState(Stage, Type, pValue) : D3DERR_INVALIDCALL;
  }
  // Gives the same text as TSS: stage, then type, then value, all in decimal.
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override {
    calls.push_back("TSS " + N(Stage) + " " + N(Type) + " " + N(Value));
    return inner_ ? inner_->SetTextureStageState(Stage, Type, Value) : D3D_OK;
  }
  HRESULT ValidateDevice(DWORD* pNumPasses) override {
    return inner_ ? inner_->ValidateDevice(pNumPasses) : D3DERR_INVALIDCALL;
  }
  HRESULT GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) override {
    return inner_ ? inner_->GetInfo(DevInfoID, pDevInfoStruct, DevInfoStructSize) : D3DERR_INVALIDCALL;
  }
  HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override {
    return inner_ ? inner_->SetPaletteEntries(PaletteNumber, pEntries) : D3DERR_INVALIDCALL;
  }
  HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override {
    return inner_ ? inner_->GetPaletteEntries(PaletteNumber, pEntries) : D3DERR_INVALIDCALL;
  }
  HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override {
    return inner_ ? inner_->SetCurrentTexturePalette(PaletteNumber) : D3DERR_INVALIDCALL;
  }
  HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override {
    return inner_ ? inner_->GetCurrentTexturePalette(PaletteNumber) : D3DERR_INVALIDCALL;
  }
  // Type, first vertex and number of primitives, not vertices: two triangles of a list from vertex
  // 0 read "DP 4 0 2".
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override {
    calls.push_back("DP " + N(PrimitiveType) + " " + N(StartVertex) + " " + N(PrimitiveCount));
    return inner_ ? inner_->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount) : D3D_OK;
  }
  // Type, lowest index, vertex count, first index and primitive count. A box of 24 vertices and 12
  // triangles, drawn as a list from the start of its buffers, reads "DIP 4 0 24 0 12".
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) override {
    calls.push_back("DIP " + N(PrimitiveType) + " " + N(MinIndex) + " " + N(NumVertices) + " " + N(StartIndex) + " " + N(PrimitiveCount));
    return inner_ ? inner_->DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount) : D3D_OK;
  }
  // Draws from user memory are not recorded and fail without an inner device, so counting the "DP"
  // and "DIP" lines leaves them out.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override {
    return inner_ ? inner_->DrawPrimitiveUP(PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride) : D3DERR_INVALIDCALL;
  }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertexIndices, UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override {
    return inner_ ? inner_->DrawIndexedPrimitiveUP(PrimitiveType, MinVertexIndex, NumVertexIndices, PrimitiveCount, pIndexData, IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride) : D3DERR_INVALIDCALL;
  }
  HRESULT ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8* pDestBuffer, DWORD Flags) override {
    return inner_ ? inner_->ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags) : D3DERR_INVALIDCALL;
  }
  // Without an inner device no handle is written, so a standalone test supplies one through an
  // override.
  HRESULT CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction, DWORD* pHandle, DWORD Usage) override {
    return inner_ ? inner_->CreateVertexShader(pDeclaration, pFunction, pHandle, Usage) : D3DERR_INVALIDCALL;
  }
  // In Direct3D 8 the handle may also be a vertex format code, and both appear as the same kind of
  // decimal number.
  HRESULT SetVertexShader(DWORD Handle) override {
    calls.push_back("VS " + N(Handle));
    return inner_ ? inner_->SetVertexShader(Handle) : D3D_OK;
  }
  HRESULT GetVertexShader(DWORD* pHandle) override {
    return inner_ ? inner_->GetVertexShader(pHandle) : D3DERR_INVALIDCALL;
  }
  // Recorded, unlike the pixel shader's deletion, so a test can check that a handle was given
  // back.
  HRESULT DeleteVertexShader(DWORD Handle) override {
    calls.push_back("DVS " + N(Handle));
    return inner_ ? inner_->DeleteVertexShader(Handle) : D3D_OK;
  }
  // A constant register holds four floats, so a count of 2 lists 8 numbers after the register and
  // the count. The data must cover the whole count, because it is read here even without an inner
  // device.
  HRESULT SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override {
    calls.push_back("VSC " + N(Register) + " " + N(ConstantCount) + F(pConstantData, ConstantCount * 4));
    return inner_ ? inner_->SetVertexShaderConstant(Register, pConstantData, ConstantCount) : D3D_OK;
  }
  HRESULT GetVertexShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override {
    return inner_ ? inner_->GetVertexShaderConstant(Register, pConstantData, ConstantCount) : D3DERR_INVALIDCALL;
  }
  HRESULT GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) override {
    return inner_ ? inner_->GetVertexShaderDeclaration(Handle, pData, pSizeOfData) : D3DERR_INVALIDCALL;
  }
  HRESULT GetVertexShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override {
    return inner_ ? inner_->GetVertexShaderFunction(Handle, pData, pSizeOfData) : D3DERR_INVALIDCALL;
  }
  // Stream number, buffer address and stride in bytes. The stride is part of the line, so
  // rebinding the same buffer with another stride shows up.
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override {
    calls.push_back("SS " + N(StreamNumber) + " " + P(pStreamData) + " " + N(Stride));
    return inner_ ? inner_->SetStreamSource(StreamNumber, pStreamData, Stride) : D3D_OK;
  }
  HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) override {
    return inner_ ? inner_->GetStreamSource(StreamNumber, ppStreamData, pStride) : D3DERR_INVALIDCALL;
  }
  // Direct3D 8 takes the base vertex here and not in the draw call, so look for it in this line
  // when a "DIP" line seems to lack it.
  HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override {
    calls.push_back("IB " + P(pIndexData) + " " + N(BaseVertexIndex));
    return inner_ ? inner_->SetIndices(pIndexData, BaseVertexIndex) : D3D_OK;
  }
  HRESULT GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) override {
    return inner_ ? inner_->GetIndices(ppIndexData, pBaseVertexIndex) : D3DERR_INVALIDCALL;
  }
  HRESULT CreatePixelShader(const DWORD* pFunction, DWORD* pHandle) override {
    return inner_ ? inner_->CreatePixelShader(pFunction, pHandle) : D3DERR_INVALIDCALL;
  }
  // A handle of 0 returns to the fixed pixel pipeline and is recorded as "PS 0".
  HRESULT SetPixelShader(DWORD Handle) override {
    calls.push_back("PS " + N(Handle));
    return inner_ ? inner_->SetPixelShader(Handle) : D3D_OK;
  }
  HRESULT GetPixelShader(DWORD* pHandle) override {
    return inner_ ? inner_->GetPixelShader(pHandle) : D3DERR_INVALIDCALL;
  }
  HRESULT DeletePixelShader(DWORD Handle) override {
    return inner_ ? inner_->DeletePixelShader(Handle) : D3DERR_INVALIDCALL;
  }
  // Not recorded, in contrast to the vertex shader constants: a test sees which pixel shader is
  // bound but not its inputs.
  HRESULT SetPixelShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override {
    return inner_ ? inner_->SetPixelShaderConstant(Register, pConstantData, ConstantCount) : D3DERR_INVALIDCALL;
  }
  HRESULT GetPixelShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override {
    return inner_ ? inner_->GetPixelShaderConstant(Register, pConstantData, ConstantCount) : D3DERR_INVALIDCALL;
  }
  HRESULT GetPixelShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override {
    return inner_ ? inner_->GetPixelShaderFunction(Handle, pData, pSizeOfData) : D3DERR_INVALIDCALL;
  }
  // Patches are a third way of drawing that leaves no line.
  HRESULT DrawRectPatch(UINT Handle, const float* pNumSegs, const D3DRECTPATCH_INFO* pRectPatchInfo) override {
    return inner_ ? inner_->DrawRectPatch(Handle, pNumSegs, pRectPatchInfo) : D3DERR_INVALIDCALL;
  }
  HRESULT DrawTriPatch(UINT Handle, const float* pNumSegs, const D3DTRIPATCH_INFO* pTriPatchInfo) override {
    return inner_ ? inner_->DrawTriPatch(Handle, pNumSegs, pTriPatchInfo) : D3DERR_INVALIDCALL;
  }
  HRESULT DeletePatch(UINT Handle) override {
    return inner_ ? inner_->DeletePatch(Handle) : D3DERR_INVALIDCALL;
  }

 private:
  // Set once by the constructor and never released here. Null selects the fallback result in each
  // forwarding method.
  IDirect3DDevice8* inner_;
};
