/*
 * Loads one picture through the shared host block's loader, clears the frame, draws the picture
 * and presents it. The block must already hold the device, loader and state manager, which are
 * used unchecked.
 */
#include "host/LoadingScreen.h"

#include "graphics/ScreenQuad.h"
#include "graphics/Textures.h"
#include "parts/SharedHostBlock.h"
#include "sdk/ComPtr.h"

void ShowLoadingScreen() {
  IDirect3DDevice8* device = g_globalObject->device;
  ComPtr<IDirect3DTexture8> picture;
  if (!LoadTexture(kLoadingPicture, device, g_globalObject->loader, picture.Receive(), nullptr)) return;
  device->BeginScene();
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x00000000, 1.0f, 0);
  DrawTextureFullScreen(device, g_globalObject->stateManager, picture.get());
  device->EndScene();
  device->Present(nullptr, nullptr, nullptr, nullptr);
}
