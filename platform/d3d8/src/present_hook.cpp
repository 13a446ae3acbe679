/*
 * Keeps one hook for the whole process and calls it with the back buffer on each CallPresentHook.
 * Pixels are read back only when the hook was installed asking for them. No lock guards this
 * state, so installing and presenting must not overlap.
 */
#include "present_hook.h"

#include <d3d8/present_hook.h>

#include <vector>

namespace zek::d3d8 {

namespace {

struct InstalledHook {
  ZekPresentHook hook = nullptr;
  void* user = nullptr;
  bool readPixels = false;
  std::vector<BYTE> pixels;  // reused from frame to frame
};

InstalledHook& Installed() {
  static InstalledHook installed;
  return installed;
}

}  // namespace

bool PresentHookInstalled() { return Installed().hook != nullptr; }
bool PresentHookReadsPixels() { return Installed().readPixels; }

void CallPresentHook(Backend& backend, const SurfaceStorage& backBuffer) {
  InstalledHook& installed = Installed();
  if (!installed.hook) return;
  // Rows are packed at four bytes a pixel, so a width of 640 gives a pitch of 2560; `pixels` stays
  // null without a read-back.
  ZekPresentedFrame frame{nullptr, backBuffer.width, backBuffer.height, backBuffer.width * 4};
  if (installed.readPixels) {
    // Reading as X8R8G8B8 lets OpenGL convert any back buffer format.
    installed.pixels.resize(std::size_t(frame.pitch) * frame.height);
    backend.ReadTextureLevel(backBuffer.texture, static_cast<UINT>(backBuffer.level), D3DFMT_X8R8G8B8,
                             installed.pixels.data());
    frame.pixels = installed.pixels.data();
  }
  // The frame is a local and the pixel buffer is reused, so a hook must copy whatever it wants to
  // keep.
  installed.hook(&frame, installed.user);
}

}  // namespace zek::d3d8

extern "C" void ZekSetPresentHook(ZekPresentHook hook, void* user, BOOL readPixels) {
  zek::d3d8::InstalledHook& installed = zek::d3d8::Installed();
  installed.hook = hook;
  installed.user = user;
  installed.readPixels = hook && readPixels;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  if (!hook) std::vector<BYTE>().swap(installed.pixels);
}
