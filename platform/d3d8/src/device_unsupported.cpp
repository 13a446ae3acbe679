// The calls the system does not make. Those the device cannot honour fail
// with D3DERR_INVALIDCALL rather than pretend; ValidateDevice reports one pass.
#include "device.h"

namespace zek::d3d8 {

HRESULT DeviceImpl::CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*, const POINT*) {
  return D3DERR_INVALIDCALL;
}
HRESULT DeviceImpl::UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetFrontBuffer(IDirect3DSurface8*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::SetClipPlane(DWORD, const float*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetClipPlane(DWORD, float*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::BeginStateBlock() { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::EndStateBlock(DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::ApplyStateBlock(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::CaptureStateBlock(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::DeleteStateBlock(DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::SetClipStatus(const D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetClipStatus(D3DCLIPSTATUS8*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetInfo(DWORD, void*, DWORD) { return S_FALSE; }  // no device information is offered
HRESULT DeviceImpl::SetPaletteEntries(UINT, const PALETTEENTRY*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetPaletteEntries(UINT, PALETTEENTRY*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::SetCurrentTexturePalette(UINT) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::GetCurrentTexturePalette(UINT*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) { return D3DERR_INVALIDCALL; }
HRESULT DeviceImpl::DeletePatch(UINT) { return D3DERR_INVALIDCALL; }

HRESULT DeviceImpl::ValidateDevice(DWORD* passes) {
  if (passes) *passes = 1;
  return D3D_OK;
}

}  // namespace zek::d3d8
