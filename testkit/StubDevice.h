// A device for tests that answers every call with a failure (or zero), to
// derive from and override just the calls a test needs.
#pragma once

#include <d3d8.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

// Gives every method of IDirect3DDevice8 a body, so the class can be created as it is and a
// derived class writes only the calls it cares about. It holds no state: a Set call changes
// nothing that a later Get could return. Methods with an HRESULT fail, the memory size and cursor
// flag are 0, void methods are empty, and the reference count is a constant. Arguments are neither
// read nor checked, and output pointers are not written, so callers see the failure in the result
// alone. ForwardingDevice falls back to these bodies when it has no inner device.
class StubDevice : public IDirect3DDevice8 {
 public:
  // The COM interface declares no virtual destructor, so this one lets a derived test device be
  // deleted through a StubDevice pointer. Deleting through an IDirect3DDevice8 pointer is not
  // covered by it.
  virtual ~StubDevice() = default;
  // E_NOINTERFACE is given whatever riid asks for, IUnknown and IDirect3DDevice8 included. It is
  // the one failure here with a code other than D3DERR_INVALIDCALL.
  HRESULT QueryInterface(REFIID riid, void** ppvObj) override { return E_NOINTERFACE; }
  // AddRef and Release both answer 1 and count nothing, so an unbalanced pair in the code under
  // test goes unnoticed here. A test about reference counts has to override both.
  ULONG AddRef() override { return 1; }
  // Never reaches 0 and never deletes, which a device on the stack needs: deleting the object on
  // the last Release would hit memory that did not come from new. Code that loops on Release until
  // it returns 0 must not be given this device.
  ULONG Release() override { return 1; }
  // Fails with a general error, not with a lost-device code such as D3DERR_DEVICELOST, so code
  // that reacts to a lost device by waiting and resetting will not take that path.
  HRESULT TestCooperativeLevel() override { return D3DERR_INVALIDCALL; }
  // Zero is a valid byte count, so the caller cannot tell it from a full card; override it where a
  // size decides what is loaded.
  UINT GetAvailableTextureMem() override { return 0; }
  HRESULT ResourceManagerDiscardBytes(DWORD Bytes) override { return D3DERR_INVALIDCALL; }
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override { return D3DERR_INVALIDCALL; }
  // The struct keeps what the caller put in it. Code that reads caps without looking at the result
  // works on its own old or uninitialised values, so tests of caps-dependent code override this
  // call.
  HRESULT GetDeviceCaps(D3DCAPS8* pCaps) override { return D3DERR_INVALIDCALL; }
  HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override { return D3DERR_INVALIDCALL; }
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override { return D3DERR_INVALIDCALL; }
  HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) override { return D3DERR_INVALIDCALL; }
  // Empty because a void method has no way to report a failure; the same goes for the two gamma
  // ramp calls.
  void SetCursorPosition(int X, int Y, DWORD Flags) override {}
  // 0 is FALSE, the report that the cursor was hidden before, and does not depend on bShow:
  // ShowCursor(TRUE) twice gives 0 both times.
  BOOL ShowCursor(BOOL bShow) override { return 0; }
  HRESULT CreateAdditionalSwapChain(D3DPRESENT_PARAMETERS* pPresentationParameters, IDirect3DSwapChain8** pSwapChain) override { return D3DERR_INVALIDCALL; }
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override { return D3DERR_INVALIDCALL; }
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) override { return D3DERR_INVALIDCALL; }
  HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) override { return D3DERR_INVALIDCALL; }
  HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) override { return D3DERR_INVALIDCALL; }
  void SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) override {}
  // The ramp is not filled and the caller is not told, so its contents afterwards are those from
  // before the call.
  void GetGammaRamp(D3DGAMMARAMP* pRamp) override {}
  // No Create call here touches its output pointer. A pointer set to null before the call is still
  // null after it; one left uninitialised stays so, and must not be released.
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateVolumeTexture(UINT Width, UINT Height, UINT Depth, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DVolumeTexture8** ppVolumeTexture) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateCubeTexture(UINT EdgeLength, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DCubeTexture8** ppCubeTexture) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool, IDirect3DVertexBuffer8** ppVertexBuffer) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DIndexBuffer8** ppIndexBuffer) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable, IDirect3DSurface8** ppSurface) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8** ppSurface) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) override { return D3DERR_INVALIDCALL; }
  HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects, IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) override { return D3DERR_INVALIDCALL; }
  HRESULT UpdateTexture(IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) override { return D3DERR_INVALIDCALL; }
  HRESULT GetFrontBuffer(IDirect3DSurface8* pDestSurface) override { return D3DERR_INVALIDCALL; }
  HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) override { return D3DERR_INVALIDCALL; }
  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override { return D3DERR_INVALIDCALL; }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override { return D3DERR_INVALIDCALL; }
  // Fails even for the first scene, so code that draws only when BeginScene succeeds draws nothing
  // until a test overrides it.
  HRESULT BeginScene() override { return D3DERR_INVALIDCALL; }
  HRESULT EndScene() override { return D3DERR_INVALIDCALL; }
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override { return D3DERR_INVALIDCALL; }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override { return D3DERR_INVALIDCALL; }
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override { return D3DERR_INVALIDCALL; }
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override { return D3DERR_INVALIDCALL; }
  HRESULT SetViewport(const D3DVIEWPORT8* pViewport) override { return D3DERR_INVALIDCALL; }
  HRESULT GetViewport(D3DVIEWPORT8* pViewport) override { return D3DERR_INVALIDCALL; }
  HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) override { return D3DERR_INVALIDCALL; }
  HRESULT GetMaterial(D3DMATERIAL8* pMaterial) override { return D3DERR_INVALIDCALL; }
  HRESULT SetLight(DWORD Index, const D3DLIGHT8* pLight) override { return D3DERR_INVALIDCALL; }
  HRESULT GetLight(DWORD Index, D3DLIGHT8* pLight) override { return D3DERR_INVALIDCALL; }
  HRESULT LightEnable(DWORD Index, BOOL Enable) override { return D3DERR_INVALIDCALL; }
  HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) override { return D3DERR_INVALIDCALL; }
  HRESULT SetClipPlane(DWORD Index, const float* pPlane) override { return D3DERR_INVALIDCALL; }
  HRESULT GetClipPlane(DWORD Index, float* pPlane) override { return D3DERR_INVALIDCALL; }
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override { return D3DERR_INVALIDCALL; }
  // Fails also after a SetRenderState with the same State, since that call stores nothing. A test
  // of code that saves and restores state needs an override of both that remembers the values.
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override { return D3DERR_INVALIDCALL; }
  HRESULT BeginStateBlock() override { return D3DERR_INVALIDCALL; }
  HRESULT EndStateBlock(DWORD* pToken) override { return D3DERR_INVALIDCALL; }
  HRESULT ApplyStateBlock(DWORD Token) override { return D3DERR_INVALIDCALL; }
  HRESULT CaptureStateBlock(DWORD Token) override { return D3DERR_INVALIDCALL; }
  HRESULT DeleteStateBlock(DWORD Token) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) override { return D3DERR_INVALIDCALL; }
  HRESULT SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) override { return D3DERR_INVALIDCALL; }
  HRESULT GetClipStatus(D3DCLIPSTATUS8* pClipStatus) override { return D3DERR_INVALIDCALL; }
  HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) override { return D3DERR_INVALIDCALL; }
  // Takes no reference on pTexture, so binding a texture to the stub does not keep it alive.
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override { return D3DERR_INVALIDCALL; }
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override { return D3DERR_INVALIDCALL; }
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override { return D3DERR_INVALIDCALL; }
  HRESULT ValidateDevice(DWORD* pNumPasses) override { return D3DERR_INVALIDCALL; }
  HRESULT GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) override { return D3DERR_INVALIDCALL; }
  HRESULT SetPaletteEntries(UINT PaletteNumber, const PALETTEENTRY* pEntries) override { return D3DERR_INVALIDCALL; }
  HRESULT GetPaletteEntries(UINT PaletteNumber, PALETTEENTRY* pEntries) override { return D3DERR_INVALIDCALL; }
  HRESULT SetCurrentTexturePalette(UINT PaletteNumber) override { return D3DERR_INVALIDCALL; }
  HRESULT GetCurrentTexturePalette(UINT* PaletteNumber) override { return D3DERR_INVALIDCALL; }
  // The draw calls fail in the same way as the rest; RecordingDevice overrides this one and
  // DrawIndexedPrimitive to report D3D_OK instead when it has no inner device.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override { return D3DERR_INVALIDCALL; }
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices, UINT StartIndex, UINT PrimitiveCount) override { return D3DERR_INVALIDCALL; }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override { return D3DERR_INVALIDCALL; }
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertexIndices, UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override { return D3DERR_INVALIDCALL; }
  HRESULT ProcessVertices(UINT SrcStartIndex, UINT DestIndex, UINT VertexCount, IDirect3DVertexBuffer8* pDestBuffer, DWORD Flags) override { return D3DERR_INVALIDCALL; }
  // The handle stays unwritten, so a test that needs a shader handle overrides this call and picks
  // a number itself.
  HRESULT CreateVertexShader(const DWORD* pDeclaration, const DWORD* pFunction, DWORD* pHandle, DWORD Usage) override { return D3DERR_INVALIDCALL; }
  HRESULT SetVertexShader(DWORD Handle) override { return D3DERR_INVALIDCALL; }
  HRESULT GetVertexShader(DWORD* pHandle) override { return D3DERR_INVALIDCALL; }
  HRESULT DeleteVertexShader(DWORD Handle) override { return D3DERR_INVALIDCALL; }
  HRESULT SetVertexShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override { return D3DERR_INVALIDCALL; }
  HRESULT GetVertexShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override { return D3DERR_INVALIDCALL; }
  HRESULT GetVertexShaderDeclaration(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return D3DERR_INVALIDCALL; }
  HRESULT GetVertexShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return D3DERR_INVALIDCALL; }
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override { return D3DERR_INVALIDCALL; }
  HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) override { return D3DERR_INVALIDCALL; }
  HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) override { return D3DERR_INVALIDCALL; }
  HRESULT GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) override { return D3DERR_INVALIDCALL; }
  HRESULT CreatePixelShader(const DWORD* pFunction, DWORD* pHandle) override { return D3DERR_INVALIDCALL; }
  HRESULT SetPixelShader(DWORD Handle) override { return D3DERR_INVALIDCALL; }
  HRESULT GetPixelShader(DWORD* pHandle) override { return D3DERR_INVALIDCALL; }
  HRESULT DeletePixelShader(DWORD Handle) override { return D3DERR_INVALIDCALL; }
  HRESULT SetPixelShaderConstant(DWORD Register, const void* pConstantData, DWORD ConstantCount) override { return D3DERR_INVALIDCALL; }
  HRESULT GetPixelShaderConstant(DWORD Register, void* pConstantData, DWORD ConstantCount) override { return D3DERR_INVALIDCALL; }
  HRESULT GetPixelShaderFunction(DWORD Handle, void* pData, DWORD* pSizeOfData) override { return D3DERR_INVALIDCALL; }
  HRESULT DrawRectPatch(UINT Handle, const float* pNumSegs, const D3DRECTPATCH_INFO* pRectPatchInfo) override { return D3DERR_INVALIDCALL; }
  HRESULT DrawTriPatch(UINT Handle, const float* pNumSegs, const D3DTRIPATCH_INFO* pTriPatchInfo) override { return D3DERR_INVALIDCALL; }
  // Fails for any Handle, as no patch is ever stored.
  HRESULT DeletePatch(UINT Handle) override { return D3DERR_INVALIDCALL; }
};

#pragma GCC diagnostic pop
