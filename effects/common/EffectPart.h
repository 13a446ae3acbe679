// The base of every effect part: reads the part's scene file from the archive
// through the host's services, then animates and draws through the device and
// the host's render-state manager. A part fails its init, cleanly, when the
// host block, the device or its scene is missing or malformed.
#pragma once

#include <cstdint>
#include <string>

#include <d3dx8.h>

#include "effects/common/SceneFile.h"
#include "sdk/DemoPart.h"
#include "sdk/ShowTempo.h"
#include "sdk/StateManager.h"

namespace effects {

class EffectPart : public DemoPart {
 public:
  // Parts without a scene file pass hasScene false.
  EffectPart(const char* partName, bool hasScene);

  void Destroy() final { delete this; }
  bool init() final;
  bool update(std::int32_t timeMs) final;
  bool render() final;
  bool deinit() final;

 protected:
  virtual ~EffectPart() = default;

  // Builds the part's device objects from its scene (null without one).
  // Throws SceneError for a scene it cannot use; returns false when a device
  // object cannot be created.
  virtual bool Setup(const SceneFile* scene) = 0;
  // Seconds since the part's first use on the timeline.
  virtual void Animate(float seconds) = 0;
  virtual void Draw() = 0;
  virtual void ReleaseAll() = 0;

  IDirect3DDevice8* device() const { return device_; }
  CZt3_StateManager& states() const { return *states_; }
  // Width over height of the picture on the screen (the back buffer).
  float ViewportAspect() const { return aspect_; }
  // Where the current frame is on the grid of the part's section of the
  // music, counted from that section's start (not from the part's own start).
  const tempo::BeatPosition& beat() const { return beat_; }

 private:
  bool LoadScene(SceneFile& scene);
  float ScreenAspect() const;

  bool hasScene_;
  std::string sceneFile_;  // for messages
  bool ready_ = false;
  tempo::PartClock clock_;
  tempo::BeatPosition beat_;
  IDirect3DDevice8* device_ = nullptr;
  float aspect_ = 4.0f / 3.0f;
  CZt3_StateManager* states_ = nullptr;
};

}  // namespace effects
