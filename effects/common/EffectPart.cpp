/*
 * Runs a part's life from init to deinit and leaves the picture itself to Setup, Animate, Draw and
 * ReleaseAll. init takes the device and state manager from the host block, loads the scene if the
 * part has one and passes it to Setup; update then feeds Animate, and render calls Draw. ready_
 * becomes true only when Setup succeeds, and update and render return false without it.
 */
#include "effects/common/EffectPart.h"

#include <windows.h>

#include "effects/common/HostServices.h"
#include "sdk/FileLoader.h"
#include "sdk/ResourceRegistry.h"

namespace effects {

EffectPart::EffectPart(const char* partName, bool hasScene)
    : DemoPart(partName), hasScene_(hasScene), clock_(tempo::FindPartClock(partName)) {}

// Uses the host block without a null check, so init must test it first. Only the first registered
// file is read.
bool EffectPart::LoadScene(SceneFile& scene) {
  const GlobalObject* block = HostBlock();
  const CSdkVector<CSdkString>* files =
      block->registry != nullptr ? block->registry->FindFiles(name.view(), "scene") : nullptr;
  if (files == nullptr || files->empty()) {
    ReportPartError(name.str(), "no scene file is registered");
    return false;
  }
  const std::string file = (*files)[0].str();
  sceneFile_ = file;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (block->loader == nullptr || !block->loader->LoadFile(file, data, size)) {
    ReportPartError(name.str(), "unable to load " + file);
    return false;
  }
  // The text is copied by length and the buffer freed before parsing, so a SceneError cannot leak
  // it.
  const std::string text(reinterpret_cast<const char*>(data), size);
  HeapFree(GetProcessHeap(), 0, data);
  try {
    scene = SceneFile::Parse(text);
  } catch (const SceneError& error) {
    ReportPartError(name.str(), file + ": " + error.what());
    return false;
  }
  return true;
}

bool EffectPart::init() {
  const GlobalObject* block = HostBlock();
  if (block == nullptr || block->device == nullptr || block->stateManager == nullptr) {
    ReportPartError(name.str(), "the host's device is not published");
    return false;
  }
  device_ = block->device;
  aspect_ = ScreenAspect();
  states_ = block->stateManager;
  SceneFile scene;
  if (hasScene_ && !LoadScene(scene)) return false;
  try {
    ready_ = Setup(hasScene_ ? &scene : nullptr);
  } catch (const SceneError& error) {
    ReportPartError(name.str(), sceneFile_ + ": " + error.what());
    ready_ = false;
  }
  // Setup may fail with some device objects already made, so ReleaseAll has to cope with a
  // half-built part.
  if (!ready_) ReleaseAll();
  return ready_;
}

bool EffectPart::update(std::int32_t timeMs) {
  if (!ready_) return false;
  // With startMs 60000 and timeMs 1500 the beat is looked up at 61500 ms, while Animate gets 1.5
  // s.
  beat_ = tempo::BeatInSection(clock_.section, std::int64_t{clock_.startMs} + timeMs);
  Animate(static_cast<float>(timeMs) / 1000.0f);
  return true;
}

bool EffectPart::render() {
  if (!ready_) return false;
  Draw();
  return true;
}

bool EffectPart::deinit() {
  ReleaseAll();
  ready_ = false;
  return true;
}

// Off-screen targets (the cross-fade's, the zoom blur's) have power-of-two
// sizes and are stretched over the whole screen, so the picture's shape is
// the back buffer's, whatever target the part draws into. It is read once, at
// init: the back buffer keeps its size for the show.
float EffectPart::ScreenAspect() const {
  IDirect3DSurface8* screen = nullptr;
  D3DSURFACE_DESC desc{};
  if (SUCCEEDED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &screen)) && screen != nullptr) {
    const bool known = SUCCEEDED(screen->GetDesc(&desc)) && desc.Height != 0;
    // GetBackBuffer added a reference; it is given back whether or not GetDesc succeeded.
    screen->Release();
    if (known) return static_cast<float>(desc.Width) / static_cast<float>(desc.Height);
  }
  D3DVIEWPORT8 viewport{};
  if (FAILED(device_->GetViewport(&viewport)) || viewport.Height == 0) return 4.0f / 3.0f;
  return static_cast<float>(viewport.Width) / static_cast<float>(viewport.Height);
}

}  // namespace effects
