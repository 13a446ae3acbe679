#include "effects/common/EffectPart.h"

#include "effects/common/HostServices.h"

namespace effects {

EffectPart::EffectPart(const char* partName, bool hasScene)
    : DemoPart(partName), hasScene_(hasScene), clock_(tempo::FindPartClock(partName)) {}

void EffectPart::Destroy() {
  if (ahead_.valid()) ahead_.wait();  // Prepare may still be writing the members
  delete this;
}

bool EffectPart::LoadScene(std::string& text, SceneFile& scene) {
  const SceneText loaded = LoadSceneText(name.view());
  sceneFile_ = loaded.file;
  if (!loaded.problem.empty()) {
    ReportPartError(name.str(), loaded.problem);
    return false;
  }
  text = loaded.text;
  try {
    scene = SceneFile::Parse(text);
  } catch (const SceneError& error) {
    ReportPartError(name.str(), sceneFile_ + ": " + error.what());
    return false;
  }
  return true;
}

std::packaged_task<void()> EffectPart::PrepareAhead(std::string sceneText) {
  aheadText_ = std::move(sceneText);
  std::packaged_task<void()> task([this] {
    SceneFile scene;
    if (hasScene_) scene = SceneFile::Parse(aheadText_);
    Prepare(hasScene_ ? &scene : nullptr);
  });
  ahead_ = task.get_future();
  return task;
}

void EffectPart::PrepareFor(const std::string& sceneText, const SceneFile* scene) {
  if (ahead_.valid()) {
    const bool same = aheadText_ == sceneText;
    std::future<void> ahead = std::move(ahead_);
    if (same) return ahead.get();
    ahead.wait();  // its outcome is for another scene; Prepare starts afresh
  }
  Prepare(scene);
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
  std::string text;
  SceneFile scene;
  if (hasScene_ && !LoadScene(text, scene)) return false;
  try {
    PrepareFor(text, hasScene_ ? &scene : nullptr);
    ready_ = Setup(hasScene_ ? &scene : nullptr);
  } catch (const SceneError& error) {
    ReportPartError(name.str(), sceneFile_ + ": " + error.what());
    ready_ = false;
  }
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
