// Renderers and overlays for transition tests, and the compiled screen-space
// shader file that cross-fades load from the archive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <d3dx8.h>

#include "testkit/MemoryLoader.h"
#include "host/Overlay.h"
#include "host/Renderer.h"
#include "renderers/HostServices.h"

// A renderer whose drawing is a function of the test; by default it draws
// nothing. Logs its calls under its name.
class TestRenderer : public CRenderer {
 public:
  TestRenderer(std::vector<std::string>& log, std::string rendererName)
      : CRenderer(std::move(rendererName)), log_(log) {}
  bool render(IDirect3DSurface8* target, IDirect3DSurface8*, const D3DVIEWPORT8*) override {
    log_.push_back("render " + name);
    lastTarget = target;
    if (draw) draw(PublishedServices().device);
    return renderResult;
  }
  bool update(DWORD timeMs) override {
    log_.push_back("update " + name + " " + std::to_string(timeMs));
    return updateResult;
  }
  bool prepare() override {
    log_.push_back("prepare " + name);
    return PrepareOnce() && prepareResult;
  }
  std::function<void(IDirect3DDevice8*)> draw;
  IDirect3DSurface8* lastTarget = nullptr;
  bool renderResult = true, updateResult = true, prepareResult = true;

 private:
  std::vector<std::string>& log_;
};

// An overlay that logs its calls and, when given a rectangle, clears it to
// white in the current target.
class TestOverlay : public COverlay {
 public:
  TestOverlay(std::vector<std::string>& log, std::string overlayName)
      : COverlay(std::move(overlayName)), log_(log) {}
  bool render(IDirect3DSurface8*, IDirect3DSurface8*, DWORD width, DWORD height) override {
    log_.push_back("overlay " + name + " " + std::to_string(width) + "x" + std::to_string(height));
    if (white.x2 > white.x1)
      PublishedServices().device->Clear(1, &white, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    return true;
  }
  bool update(DWORD timeMs) override {
    log_.push_back("overlay update " + name + " " + std::to_string(timeMs));
    return true;
  }
  bool prepare() override {
    log_.push_back("overlay prepare " + name);
    return true;
  }
  bool preinit() override { return true; }
  D3DRECT white{0, 0, 0, 0};

 private:
  std::vector<std::string>& log_;
};

// Puts "shaders\ScreenSpaceTexture.vso" into `loader`: the clip-space
// position passed through, v7 to texture coordinate 0.
inline bool AddScreenShaderFile(MemoryLoader& loader) {
  static const char kText[] = "vs.1.0\nmov oPos, v0\nmov oT0.xy, v7\n";
  LPD3DXBUFFER code = nullptr;
  if (FAILED(D3DXAssembleShader(kText, sizeof kText - 1, 0, nullptr, &code, nullptr)) || !code)
    return false;
  const BYTE* bytes = static_cast<const BYTE*>(code->GetBufferPointer());
  loader.files["shaders\\ScreenSpaceTexture.vso"].assign(bytes, bytes + code->GetBufferSize());
  code->Release();
  return true;
}
