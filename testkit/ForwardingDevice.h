// A device for tests that passes every call on to an inner device, or
// answers as the stub device does without one; tests derive from it to watch
// or change single calls on a real device. It lives on the test's stack:
// references do not own it.
#pragma once

#include <d3d8.h>

#include "testkit/StubDevice.h"

// Wraps one IDirect3DDevice8 and handles its calls by a single pattern: each override tests inner_
// and either makes the same call with the same arguments on that device or gives the answer
// StubDevice would. AddRef and Release are left to StubDevice, so they never change the inner
// device's count. The inner pointer is set at construction and read by every override, and the
// device behind it has to outlive this object. A derived class overrides a call, does its own work
// and hands on through the ForwardingDevice version, as RecordingDevice does. Because the hop to
// inner_ is virtual, wrappers can be stacked.
class ForwardingDevice : public StubDevice {
 public:
  // Stores the pointer without AddRef, and nothing here releases it, so the test keeps ownership
  // of the real device. With no argument the object behaves as a plain StubDevice. The explicit
  // keyword stops a raw device pointer from turning silently into a temporary wrapper.
  explicit ForwardingDevice(IDirect3DDevice8* inner = nullptr) : inner_(inner) {}

  // Lets derived classes choose their own answer when there is no device to forward to:
  // RecordingDevice tests it to return D3D_OK in place of the stub's failure. The pointer comes
  // back without an added reference, so the caller must not Release it on account of this call.
  IDirect3DDevice8* inner() const { return inner_; }

  // The StubDevice:: prefix matters in this and the fallbacks below: it makes a non-virtual call
  // to the base body, where an unqualified call would come back to this override and recurse
  // without end. An interface obtained here is the inner device's own answer, so calls made
  // through it skip this wrapper and whatever a derived class watches.
  HRESULT QueryInterface(REFIID riid, void** ppvObj) override { return inner_ ? inner_->QueryInterface(riid, ppvObj) : StubDevice::QueryInterface(riid, ppvObj); }
  // Without an inner device this reports D3DERR_INVALIDCALL, which is neither D3D_OK nor one of
  // the lost-device codes, so a render loop under test that waits for D3D_OK needs an inner device
  // or an override. Overriding this call alone is also a way to play a lost device on top of a
  // working one.
  HRESULT TestCooperativeLevel() override { return inner_ ? inner_->TestCooperativeLevel() : StubDevice::TestCooperativeLevel(); }
  // The result is a byte count, not an HRESULT, so the fallback of 0 reads as no texture memory
  // left and FAILED() cannot be applied to it.
  UINT GetAvailableTextureMem() override { return inner_ ? inner_->GetAvailableTextureMem() : StubDevice::GetAvailableTextureMem(); }
  HRESULT ResourceManagerDiscardBytes(DWORD Bytes) override { return inner_ ? inner_->ResourceManagerDiscardBytes(Bytes) : StubDevice::ResourceManagerDiscardBytes(Bytes); }
  // The IDirect3D8 object comes from the inner device, and the caller releases it as if it had
  // asked that device directly. In the fallback nothing is written to ppD3D8.
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override { return inner_ ? inner_->GetDirect3D(ppD3D8) : StubDevice::GetDirect3D(ppD3D8); }
  // A natural call to override for one test: let the inner device fill pCaps, then change single
  // fields to act out weaker hardware. Without an inner device the struct keeps the caller's
  // contents, so the result has to be checked before a field is read.
  HRESULT GetDeviceCaps(D3DCAPS8* pCaps) override { return inner_ ? inner_->GetDeviceCaps(pCaps) : StubDevice::GetDeviceCaps(pCaps); }
  HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override { return inner_ ? inner_->GetDisplayMode(pMode) : StubDevice::GetDisplayMode(pMode); }
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override { return inner_ ? inner_->GetCreationParameters(pParameters) : StubDevice::GetCreationParameters(pParameters); }
  HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) override { return inner_ ? inner_->SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap) : StubDevice::SetCursorProperties(XHotSpot, YHotSpot, pCursorBitmap); }
  // A void call has no failure to report, so a null inner_ simply means nothing happens; that
  // equals StubDevice's empty body, which is why no fallback is named.
  void SetCursorPosition(int X, int Y, DWORD Flags) override {
    if (inner_) inner_->SetCursorPosition(X, Y, Flags);
  }
  // The BOOL is the cursor's earlier visibility, not success or failure, so the fallback of 0 says
  // the cursor was hidden before, whatever bShow asks for.
  BOOL ShowCursor(BOOL bShow) override { return inner_ ? inner_->ShowCursor(bShow) : StubDevice::ShowCursor(bShow); }
  HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) override { return inner_ ? inner_->CreateAdditionalSwapChain(pPresentationParameters, pSwapChain) : StubDevice::CreateAdditionalSwapChain(pPresentationParameters, pSwapChain); }
  // The parameters travel as the same pointer, so anything the inner device writes back into the
  // struct reaches the caller. Resources made through this wrapper live on the inner device, so
  // its rules on what must be released before a reset apply unchanged.
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override { return inner_ ? inner_->Reset(pPresentationParameters) : StubDevice::Reset(pPresentationParameters); }
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override { return inner_ ? inner_->Present(pSourceRect, pDestRect, hDestWindowOverride, pDirtyRegion) : StubDevice::Present(pSourceRect, pDestRect, hDestWindowOverride, pDirtyRegion); }
  HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) override { return inner_ ? inner_->GetBackBuffer(BackBuffer, Type, ppBackBuffer) : StubDevice::GetBackBuffer(BackBuffer, Type, ppBackBuffer); }
  HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) override { return inner_ ? inner_->GetRasterStatus(pRasterStatus) : StubDevice::GetRasterStatus(pRasterStatus); }
  void SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) override {
    if (inner_) inner_->SetGammaRamp(Flags, pRamp);
  }
  // Without an inner device pRamp is left untouched and, the call being void, the caller gets no
  // sign of it; a test that reads the ramp afterwards has to fill it first.
  void GetGammaRamp(D3DGAMMARAMP* pRamp) override {
    if (inner_) inner_->GetGammaRamp(pRamp);
  }
  // In this and the other Create calls the inner device writes the output pointer, so the resource
  // is tied to that device: its GetDevice yields the inner device, not this wrapper. Locking,
  // filling and releasing the resource later bypass the wrapper too. In the fallback
  // D3DERR_INVALIDCALL comes back and the output pointer is not written.
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) override { return inner_ ? inner_->CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture) : StubDevice::CreateTexture(Width, Height, Levels, Usage, Format, Pool, ppTexture); }
  HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8** ppVolumeTexture) override { return inner_ ? inner_->CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture) : StubDevice::CreateVolumeTexture(Width, Height, Depth, Levels, Usage, Format, Pool, ppVolumeTexture); }
  HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8** ppCubeTexture) override { return inner_ ? inner_->CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture) : StubDevice::CreateCubeTexture(EdgeLength, Levels, Usage, Format, Pool, ppCubeTexture); }
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer) override { return inner_ ? inner_->CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer) : StubDevice::CreateVertexBuffer(Length, Usage, FVF, Pool, ppVertexBuffer); }
  HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8** ppIndexBuffer) override { return inner_ ? inner_->CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer) : StubDevice::CreateIndexBuffer(Length, Usage, Format, Pool, ppIndexBuffer); }
  HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable, IDirect3DSurface8** ppSurface) override { return inner_ ? inner_->CreateRenderTarget(Width, Height, Format, MultiSample, Lockable, ppSurface) : StubDevice::CreateRenderTarget(Width, Height, Format, MultiSample, Lockable, ppSurface); }
  HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8** ppSurface) override { return inner_ ? inner_->CreateDepthStencilSurface(Width, Height, Format, MultiSample, ppSurface) : StubDevice::CreateDepthStencilSurface(Width, Height, Format, MultiSample, ppSurface); }
  HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) override { return inner_ ? inner_->CreateImageSurface(Width, Height, Format, ppSurface) : StubDevice::CreateImageSurface(Width, Height, Format, ppSurface); }
  HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects, IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) override { return inner_ ? inner_->CopyRects(pSourceSurface, pSourceRectsArray, cRects, pDestinationSurface, pDestPointsArray) : StubDevice::CopyRects(pSourceSurface, pSourceRectsArray, cRects, pDestinationSurface, pDestPointsArray); }
  HRESULT UpdateTexture(IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) override { return inner_ ? inner_->UpdateTexture(pSourceTexture, pDestinationTexture) : StubDevice::UpdateTexture(pSourceTexture, pDestinationTexture); }
  HRESULT GetFrontBuffer(IDirect3DSurface8* pDestSurface) override { return inner_ ? inner_->GetFrontBuffer(pDestSurface) : StubDevice::GetFrontBuffer(pDestSurface); }
  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override { return inner_ ? inner_->SetRenderTarget(pRenderTarget, pNewZStencil) : StubDevice::SetRenderTarget(pRenderTarget, pNewZStencil); }
  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override { return inner_ ? inner_->GetRenderTarget(ppRenderTarget) : StubDevice::GetRenderTarget(ppRenderTarget); }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override { return inner_ ? inner_->GetDepthStencilSurface(ppZStencilSurface) : StubDevice::GetDepthStencilSurface(ppZStencilSurface); }
  // BeginScene and EndScene pair up on the inner device; this class keeps no flag for an open
  // scene, so an override that swallows one of them must swallow the other as well.
  HRESULT BeginScene() override { return inner_ ? inner_->BeginScene() : StubDevice::BeginScene(); }
  HRESULT EndScene() override { return inner_ ? inner_->EndScene() : StubDevice::EndScene(); }
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override { return inner_ ? inner_->Clear(Count, pRects, Flags, Color, Z, Stencil) : StubDevice::Clear(Count, pRects, Flags, Color, Z, Stencil); }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override { return inner_ ? inner_->SetTransform(State, pMatrix) : StubDevice::SetTransform(State, pMatrix); }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override { return inner_ ? inner_->GetTransform(State, pMatrix) : StubDevice::GetTransform(State, pMatrix); }
  // The inner device does the multiplication against its own stored matrix, without calling
  // SetTransform on the wrapper. A class that overrides SetTransform only, such as
  // RecordingDevice, therefore sees no sign of the changed transform.
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override { return inner_ ? inner_->MultiplyTransform(State, pMatrix) : StubDevice::MultiplyTransform(State, pMatrix); }
  HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override { return inner_ ? inner_->SetViewport(pViewport) : StubDevice::SetViewport(pViewport); }
  HRESULT GetViewport(D3DVIEWPORT8* pViewport) override { return inner_ ? inner_->GetViewport(pViewport) : StubDevice::GetViewport(pViewport); }
  HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) override { return inner_ ? inner_->SetMaterial(pMaterial) : StubDevice::SetMaterial(pMaterial); }
  HRESULT GetMaterial(D3DMATERIAL8* pMaterial) override { return inner_ ? inner_->GetMaterial(pMaterial) : StubDevice::GetMaterial(pMaterial); }
  HRESULT SetLight(DWORD Index, const D3DLIGHT8* pLight) override { return inner_ ? inner_->SetLight(Index, pLight) : StubDevice::SetLight(Index, pLight); }
  HRESULT GetLight(DWORD Index, D3DLIGHT8* pLight) override { return inner_ ? inner_->GetLight(Index, pLight) : StubDevice::GetLight(Index, pLight); }
  HRESULT LightEnable(DWORD Index, BOOL Enable) override { return inner_ ? inner_->LightEnable(Index, Enable) : StubDevice::LightEnable(Index, Enable); }
  HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override { return inner_ ? inner_->GetLightEnable(Index, pEnable) : StubDevice::GetLightEnable(Index, pEnable); }
  HRESULT SetClipPlane(DWORD Index, const float* pPlane) override { return inner_ ? inner_->SetClipPlane(Index, pPlane) : StubDevice::SetClipPlane(Index, pPlane); }
  HRESULT GetClipPlane(DWORD Index, float* pPlane) override { return inner_ ? inner_->GetClipPlane(Index, pPlane) : StubDevice::GetClipPlane(Index, pPlane); }
  // Value is a raw DWORD; float states arrive as their bit pattern, so 1.0f comes as 0x3F800000,
  // or 1065353216. Forwarding keeps the bits, and an override that wants the number has to copy
  // them back into a float.
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override { return inner_ ? inner_->SetRenderState(State, Value) : StubDevice::SetRenderState(State, Value); }
  // Reads come from the inner device, since no state is cached here. Without one, an earlier
  // SetRenderState has left no value behind to read, and pValue is not written.
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override { return inner_ ? inner_->GetRenderState(State, pValue) : StubDevice::GetRenderState(State, pValue); }
  // Between BeginStateBlock and EndStateBlock the inner device gathers Set calls instead of
  // applying them. They still pass through this wrapper in order, so a derived class sees them at
  // gathering time.
  HRESULT BeginStateBlock() override { return inner_ ? inner_->BeginStateBlock() : StubDevice::BeginStateBlock(); }
  HRESULT EndStateBlock(DWORD* pToken) override { return inner_ ? inner_->EndStateBlock(pToken) : StubDevice::EndStateBlock(pToken); }
  // The states in the block change inside the inner device, with no Set call passing through here.
  // A RecordingDevice around it logs nothing for them.
  HRESULT ApplyStateBlock(DWORD Token) override { return inner_ ? inner_->ApplyStateBlock(Token) : StubDevice::ApplyStateBlock(Token); }
  HRESULT CaptureStateBlock(DWORD Token) override { return inner_ ? inner_->CaptureStateBlock(Token) : StubDevice::CaptureStateBlock(Token); }
  HRESULT DeleteStateBlock(DWORD Token) override { return inner_ ? inner_->DeleteStateBlock(Token) : StubDevice::DeleteStateBlock(Token); }
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) override { return inner_ ? inner_->CreateStateBlock(Type, pToken) : StubDevice::CreateStateBlock(Type, pToken); }
  HRESULT SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) override { return inner_ ? inner_->SetClipStatus(pClipStatus) : StubDevice::SetClipStatus(pClipStatus); }
  HRESULT GetClipStatus(D3DCLIPSTATUS8* pClipStatus) override { return inner_ ? inner_->GetClipStatus(pClipStatus) : StubDevice::GetClipStatus(pClipStatus); }
  // A stage with nothing bound can give success together with a null texture, so the result code
  // and the pointer have to be checked separately. A texture that does come back carries a
  // reference for the caller to release.
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override { return inner_ ? inner_->GetTexture(Stage, ppTexture) : StubDevice::GetTexture(Stage, ppTexture); }
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override { return inner_ ? inner_->SetTexture(Stage, pTexture) : StubDevice::SetTexture(Stage, pTexture); }
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override { return inner_ ? inner_->GetTextureStageState(Stage, Type, pValue) : StubDevice::GetTextureStageState(Stage, Type, pValue); }
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override { return inner_ ? inner_->SetTextureStageState(Stage, Type, Value) : StubDevice::SetTextureStageState(Stage, Type, Value); }
  HRESULT ValidateDevice(DWORD* pNumPasses) override { return inner_ ? inner_->ValidateDevice(pNumPasses) : StubDevice::ValidateDevice(pNumPasses); }
  HRESULT GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) override { return inner_ ? inner_->GetInfo(DevInfoID, pDevInfoStruct, DevInfoStructSize) : StubDevice::GetInfo(DevInfoID, pDevInfoStruct, DevInfoStructSize); }
  HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override { return inner_ ? inner_->SetPaletteEntries(PaletteNumber, pEntries) : StubDevice::SetPaletteEntries(PaletteNumber, pEntries); }
  HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override { return inner_ ? inner_->GetPaletteEntries(PaletteNumber, pEntries) : StubDevice::GetPaletteEntries(PaletteNumber, pEntries); }
  HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override { return inner_ ? inner_->SetCurrentTexturePalette(PaletteNumber) : StubDevice::SetCurrentTexturePalette(PaletteNumber); }
  HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override { return inner_ ? inner_->GetCurrentTexturePalette(PaletteNumber) : StubDevice::GetCurrentTexturePalette(PaletteNumber); }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override { return inner_ ? inner_->DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount) : StubDevice::DrawPrimitive(PrimitiveType, StartVertex, PrimitiveCount); }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) override { return inner_ ? inner_->DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount) : StubDevice::DrawIndexedPrimitive(PrimitiveType, MinIndex, NumVertices, StartIndex, PrimitiveCount); }
  // The vertices come from the caller's memory, which must hold the whole array until the call
  // returns. RecordingDevice does not override this or the indexed variant, so draws made this way
  // are forwarded without a recorded line.
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override { return inner_ ? inner_->DrawPrimitiveUP(PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride) : StubDevice::DrawPrimitiveUP(PrimitiveType, PrimitiveCount, pVertexStreamZeroData, VertexStreamZeroStride); }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertexIndices, UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override { return inner_ ? inner_->DrawIndexedPrimitiveUP(PrimitiveType, MinVertexIndex, NumVertexIndices, PrimitiveCount, pIndexData, IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride) : StubDevice::DrawIndexedPrimitiveUP(PrimitiveType, MinVertexIndex, NumVertexIndices, PrimitiveCount, pIndexData, IndexDataFormat, pVertexStreamZeroData, VertexStreamZeroStride); }
  HRESULT ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8* pDestBuffer, DWORD Flags) override { return inner_ ? inner_->ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags) : StubDevice::ProcessVertices(SrcStartIndex, DestIndex, VertexCount, pDestBuffer, Flags); }
  HRESULT CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction, DWORD* pHandle, DWORD Usage) override { return inner_ ? inner_->CreateVertexShader(pDeclaration, pFunction, pHandle, Usage) : StubDevice::CreateVertexShader(pDeclaration, pFunction, pHandle, Usage); }
  // Handle may be an FVF code as well as a shader handle, so an override must not treat it as a
  // key that CreateVertexShader has to have returned.
  HRESULT SetVertexShader(DWORD Handle) override { return inner_ ? inner_->SetVertexShader(Handle) : StubDevice::SetVertexShader(Handle); }
  HRESULT GetVertexShader(DWORD* pHandle) override { return inner_ ? inner_->GetVertexShader(pHandle) : StubDevice::GetVertexShader(pHandle); }
  HRESULT DeleteVertexShader(DWORD Handle) override { return inner_ ? inner_->DeleteVertexShader(Handle) : StubDevice::DeleteVertexShader(Handle); }
  HRESULT SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override { return inner_ ? inner_->SetVertexShaderConstant(Register, pConstantData, ConstantCount) : StubDevice::SetVertexShaderConstant(Register, pConstantData, ConstantCount); }
  HRESULT GetVertexShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override { return inner_ ? inner_->GetVertexShaderConstant(Register, pConstantData, ConstantCount) : StubDevice::GetVertexShaderConstant(Register, pConstantData, ConstantCount); }
  // The size goes in as the buffer's length and comes back as the length used or needed, so the
  // pointer itself is forwarded, not a copy of the value.
  HRESULT GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return inner_ ? inner_->GetVertexShaderDeclaration(Handle, pData, pSizeOfData) : StubDevice::GetVertexShaderDeclaration(Handle, pData, pSizeOfData); }
  HRESULT GetVertexShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return inner_ ? inner_->GetVertexShaderFunction(Handle, pData, pSizeOfData) : StubDevice::GetVertexShaderFunction(Handle, pData, pSizeOfData); }
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override { return inner_ ? inner_->SetStreamSource(StreamNumber, pStreamData, Stride) : StubDevice::SetStreamSource(StreamNumber, pStreamData, Stride); }
  HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) override { return inner_ ? inner_->GetStreamSource(StreamNumber, ppStreamData, pStride) : StubDevice::GetStreamSource(StreamNumber, ppStreamData, pStride); }
  // BaseVertexIndex belongs to this call in Direct3D 8, not to the draw, so a class that watches
  // indexed draws needs both calls to know which vertices are used.
  HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override { return inner_ ? inner_->SetIndices(pIndexData, BaseVertexIndex) : StubDevice::SetIndices(pIndexData, BaseVertexIndex); }
  HRESULT GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) override { return inner_ ? inner_->GetIndices(ppIndexData, pBaseVertexIndex) : StubDevice::GetIndices(ppIndexData, pBaseVertexIndex); }
  HRESULT CreatePixelShader(const DWORD* pFunction, DWORD* pHandle) override { return inner_ ? inner_->CreatePixelShader(pFunction, pHandle) : StubDevice::CreatePixelShader(pFunction, pHandle); }
  HRESULT SetPixelShader(DWORD Handle) override { return inner_ ? inner_->SetPixelShader(Handle) : StubDevice::SetPixelShader(Handle); }
  HRESULT GetPixelShader(DWORD* pHandle) override { return inner_ ? inner_->GetPixelShader(pHandle) : StubDevice::GetPixelShader(pHandle); }
  HRESULT DeletePixelShader(DWORD Handle) override { return inner_ ? inner_->DeletePixelShader(Handle) : StubDevice::DeletePixelShader(Handle); }
  // RecordingDevice overrides the vertex shader counterpart but not this one, so pixel shader
  // constants reach the inner device without a text line.
  HRESULT SetPixelShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override { return inner_ ? inner_->SetPixelShaderConstant(Register, pConstantData, ConstantCount) : StubDevice::SetPixelShaderConstant(Register, pConstantData, ConstantCount); }
  HRESULT GetPixelShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override { return inner_ ? inner_->GetPixelShaderConstant(Register, pConstantData, ConstantCount) : StubDevice::GetPixelShaderConstant(Register, pConstantData, ConstantCount); }
  HRESULT GetPixelShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return inner_ ? inner_->GetPixelShaderFunction(Handle, pData, pSizeOfData) : StubDevice::GetPixelShaderFunction(Handle, pData, pSizeOfData); }
  HRESULT DrawRectPatch(UINT Handle, const float* pNumSegs, const D3DRECTPATCH_INFO* pRectPatchInfo) override { return inner_ ? inner_->DrawRectPatch(Handle, pNumSegs, pRectPatchInfo) : StubDevice::DrawRectPatch(Handle, pNumSegs, pRectPatchInfo); }
  HRESULT DrawTriPatch(UINT Handle, const float* pNumSegs, const D3DTRIPATCH_INFO* pTriPatchInfo) override { return inner_ ? inner_->DrawTriPatch(Handle, pNumSegs, pTriPatchInfo) : StubDevice::DrawTriPatch(Handle, pNumSegs, pTriPatchInfo); }
  HRESULT DeletePatch(UINT Handle) override { return inner_ ? inner_->DeletePatch(Handle) : StubDevice::DeletePatch(Handle); }

 private:
  // Not owned and possibly null. It is private, so derived classes reach it through inner(), and
  // no method here changes it after construction.
  IDirect3DDevice8* inner_;
};
