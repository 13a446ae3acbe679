#include "tools/common/PartHost.h"

namespace tools {
namespace {

LRESULT CALLBACK PlainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

PartHost::PartHost(UINT width, UINT height) {
  mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(GlobalObject),
                                kGlobalObjectName);
  block_ = static_cast<GlobalObject*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(GlobalObject)));
  if (block_ == nullptr) return;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainWindowProcedure;
  windowClass.lpszClassName = "zek_part_host";
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, "zek_part_host", "parts", 0, 0, 0, static_cast<int>(width), static_cast<int>(height),
                            nullptr, nullptr, nullptr, nullptr);
  direct3d_ = Direct3DCreate8(D3D_SDK_VERSION);
  if (window_ == nullptr || direct3d_ == nullptr) return;
  D3DPRESENT_PARAMETERS present{};
  present.BackBufferWidth = width;
  present.BackBufferHeight = height;
  present.BackBufferFormat = D3DFMT_X8R8G8B8;
  present.BackBufferCount = 1;
  present.SwapEffect = D3DSWAPEFFECT_DISCARD;
  present.hDeviceWindow = window_;
  present.Windowed = TRUE;
  present.EnableAutoDepthStencil = TRUE;
  present.AutoDepthStencilFormat = D3DFMT_D24S8;
  present.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  if (FAILED(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &present, &device_))) {
    device_ = nullptr;
    return;
  }
  states_ = std::make_unique<CZt3_StateManager>(device_);
}

void PartHost::Publish(CFileLoader* loader, CResourceRegistry* registry) {
  if (block_ != nullptr) *block_ = {loader, device_, nullptr, states_.get(), registry};
}

PartHost::~PartHost() {
  if (block_ != nullptr) *block_ = {};
  states_.reset();
  if (device_ != nullptr) device_->Release();
  if (direct3d_ != nullptr) direct3d_->Release();
  if (window_ != nullptr) DestroyWindow(window_);
  if (block_ != nullptr) UnmapViewOfFile(block_);
  if (mapping_ != nullptr) CloseHandle(mapping_);
}

}  // namespace tools
