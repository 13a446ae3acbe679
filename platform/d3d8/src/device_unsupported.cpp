// The calls the system does not make. Those the device cannot honour fail
// with D3DERR_INVALIDCALL rather than pretend; ValidateDevice reports one pass.
#include "device.h"
#include "refusal.h"

namespace zek::d3d8 {

// The bodies here have no return statement, so ZEK_REFUSE itself must leave the function with the
// failure code. Parameters are unnamed and therefore never read or written: a caller's output
// variable keeps whatever it held before the call, and must not be used after the failure.
HRESULT DeviceImpl::CopyRects(IDirect3DSurface8*, const RECT*, UINT, IDirect3DSurface8*, const POINT*) {
  ZEK_REFUSE("not offered by this device");
}
HRESULT DeviceImpl::UpdateTexture(IDirect3DBaseTexture8*, IDirect3DBaseTexture8*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetFrontBuffer(IDirect3DSurface8*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::SetClipPlane(DWORD, const float*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetClipPlane(DWORD, float*) { ZEK_REFUSE("not offered by this device"); }
// State blocks are refused as a whole: neither EndStateBlock nor CreateStateBlock hands out a
// token, so there is nothing valid to pass to the apply, capture and delete calls. A caller that
// wants to restore state must read and set the values itself.
HRESULT DeviceImpl::BeginStateBlock() { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::EndStateBlock(DWORD*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::ApplyStateBlock(DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::CaptureStateBlock(DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::DeleteStateBlock(DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::CreateStateBlock(D3DSTATEBLOCKTYPE, DWORD*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::SetClipStatus(const D3DCLIPSTATUS8*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetClipStatus(D3DCLIPSTATUS8*) { ZEK_REFUSE("not offered by this device"); }
// S_FALSE is a success code, so SUCCEEDED holds although the buffer is untouched; a caller has to
// compare with S_OK.
HRESULT DeviceImpl::GetInfo(DWORD, void*, DWORD) { return S_FALSE; }  // no device information is offered
HRESULT DeviceImpl::SetPaletteEntries(UINT, const PALETTEENTRY*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetPaletteEntries(UINT, PALETTEENTRY*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::SetCurrentTexturePalette(UINT) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::GetCurrentTexturePalette(UINT*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::ProcessVertices(UINT, UINT, UINT, IDirect3DVertexBuffer8*, DWORD) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::DrawRectPatch(UINT, const float*, const D3DRECTPATCH_INFO*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::DrawTriPatch(UINT, const float*, const D3DTRIPATCH_INFO*) { ZEK_REFUSE("not offered by this device"); }
HRESULT DeviceImpl::DeletePatch(UINT) { ZEK_REFUSE("not offered by this device"); }

// The current states are not looked at, so D3D_OK here is no evidence that a given stage set-up
// will draw. A null pointer is tolerated and still succeeds.
HRESULT DeviceImpl::ValidateDevice(DWORD* passes) {
  if (passes) *passes = 1;
  return D3D_OK;
}

}  // namespace zek::d3d8
