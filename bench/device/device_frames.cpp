// Frames through the device, opened windowed by the device manager as the demo
// opens it, drawn with pre-transformed coloured vertices from one buffer.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <memory>

#include "bench/device/scene.h"
#include "graphics/D3DHandler.h"

namespace bench {
namespace {

// The field order must follow kFvf: four floats of position, then the diffuse colour, 20 bytes in
// all. Frame passes the same size as the stride.
struct Vertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class DeviceSource final : public FrameSource {
 public:
  // vertices_ is still null if Open stopped early. The body runs before the members are destroyed,
  // so the buffer goes before handler_.
  ~DeviceSource() override {
    if (vertices_) vertices_->Release();
  }
  bool Open() override {
    handler_.allowPureDevice = false;
    if (FAILED(handler_.Create(nullptr, WindowProc, kWidth, kHeight, false))) return false;
    SDL_GL_SetSwapInterval(0);  // on the device's context, current from here on
    device_ = handler_.device;
    // The states are set only once the buffer is filled; a failure in either makes Open fail.
    return FillVertices() && SetStates();
  }
  void Frame() override {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device_->BeginScene();
    device_->SetStreamSource(0, vertices_, sizeof(Vertex));
    device_->SetVertexShader(kFvf);
    for (int i = 0; i < kQuads; ++i) {
      // One call per quad, two triangles each, starting at vertex i * 6: quad 3 starts at vertex
      // 18. The OpenGL loops split their draws the same way.
      device_->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(i * kQuadVertices), 2);
    }
    device_->EndScene();
    device_->Present(nullptr, nullptr, nullptr, nullptr);
    // Waits for the queued GL work, so one frame's cost does not slip into the next one's time.
    glFinish();
  }

 private:
  bool FillVertices() {
    // 20 quads of 6 vertices of 20 bytes: 2400 bytes.
    const UINT bytes = kQuads * kQuadVertices * sizeof(Vertex);
    if (FAILED(device_->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_DEFAULT,
                                           &vertices_))) {
      return false;
    }
    BYTE* data = nullptr;
    if (FAILED(vertices_->Lock(0, bytes, &data, 0))) return false;
    // Pixel edges sit half a pixel before the centres.
    const float l = -0.5f, t = -0.5f, r = kWidth - 0.5f, b = kHeight - 0.5f;
    for (int i = 0; i < kQuads; ++i) {
      const D3DCOLOR c = QuadColour(i);
      // The vertices are already in screen space, so rhw is 1. Both triangles share the diagonal
      // from top right to bottom left.
      const Vertex quad[kQuadVertices] = {{l, t, 0, 1, c}, {r, t, 0, 1, c}, {l, b, 0, 1, c},
                                          {r, t, 0, 1, c}, {r, b, 0, 1, c}, {l, b, 0, 1, c}};
      // A quad takes 120 bytes, so quad 2 starts at byte 240.
      std::memcpy(data + i * sizeof quad, quad, sizeof quad);
    }
    return SUCCEEDED(vertices_->Unlock());
  }
  // Set once in Open, since Frame does not repeat these states. Depth testing is off because all
  // the quads lie at z 0 and each must blend over the last.
  bool SetStates() {
    const struct {
      D3DRENDERSTATETYPE state;
      DWORD value;
    } states[] = {
        {D3DRS_ZENABLE, FALSE},           {D3DRS_LIGHTING, FALSE},
        {D3DRS_CULLMODE, D3DCULL_NONE},   {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& s : states) {
      if (FAILED(device_->SetRenderState(s.state, s.value))) return false;
    }
    // Vertex colour alone, as the reference's program does: no texture stage.
    const struct {
      D3DTEXTURESTAGESTATETYPE type;
      DWORD value;
    } stage[] = {
        {D3DTSS_COLOROP, D3DTOP_SELECTARG1}, {D3DTSS_COLORARG1, D3DTA_DIFFUSE},
        {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1}, {D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
    };
    for (const auto& s : stage) {
      if (FAILED(device_->SetTextureStageState(0, s.type, s.value))) return false;
    }
    return true;
  }

  CD3DHandler handler_;
  // Borrowed from handler_, so it is not released here.
  IDirect3DDevice8* device_ = nullptr;
  IDirect3DVertexBuffer8* vertices_ = nullptr;
};

}  // namespace

// Returns the same object on each call. The benchmark remembers by address which sources it has
// opened, so a new object would be opened again.
FrameSource* DeviceFrames() {
  static auto* source = new DeviceSource;
  return source;
}

}  // namespace bench
