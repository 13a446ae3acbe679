// Test doubles for the device: a surface that counts its references, and a
// device that records BeginScene and EndScene, hands out two such surfaces as
// its render target and depth-stencil surface, and fails every other call.
#pragma once

#include <d3d8.h>

#include <string>
#include <vector>

#include "testkit/StubDevice.h"

class CountedSurface final : public IDirect3DSurface8 {
 public:
  ULONG references = 1;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT GetDevice(IDirect3DDevice8** /*ppDevice*/) override { return D3DERR_INVALIDCALL; }
  HRESULT SetPrivateData(REFGUID /*refguid*/, const void* /*pData*/, DWORD /*SizeOfData*/,
                         DWORD /*Flags*/) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT GetPrivateData(REFGUID /*refguid*/, void* /*pData*/, DWORD* /*pSizeOfData*/) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT FreePrivateData(REFGUID /*refguid*/) override { return D3DERR_INVALIDCALL; }
  HRESULT GetContainer(REFIID /*riid*/, void** /*ppContainer*/) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT GetDesc(D3DSURFACE_DESC* /*pDesc*/) override { return D3DERR_INVALIDCALL; }
  HRESULT LockRect(D3DLOCKED_RECT* /*pLockedRect*/, const RECT* /*pRect*/,
                   DWORD /*Flags*/) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT UnlockRect() override { return D3DERR_INVALIDCALL; }
};

class SceneRecordingDevice final : public StubDevice {
 public:
  std::vector<std::string> calls;
  CountedSurface renderTarget;
  CountedSurface depthStencil;

  HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) override {
    return Hand(renderTarget, ppRenderTarget);
  }
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) override {
    return Hand(depthStencil, ppZStencilSurface);
  }
  HRESULT BeginScene() override {
    calls.push_back("BeginScene");
    return D3D_OK;
  }
  HRESULT EndScene() override {
    calls.push_back("EndScene");
    return D3D_OK;
  }

 private:
  static HRESULT Hand(CountedSurface& surface, IDirect3DSurface8** out) {
    surface.AddRef();
    *out = &surface;
    return D3D_OK;
  }
};
