// The base of every effect part: reads the part's scene file from the archive
// through the host's services, then animates and draws through the device and
// the host's render-state manager. A part fails its init, cleanly, when the
// host block, the device or its scene is missing or malformed.
//
// Init comes in two halves: Prepare reads the scene and does the work that
// needs no device (geometry, texels), Setup makes the device objects from it.
// The library may start Prepare on a worker thread well before the host asks
// for the part (PrepareAhead); init then waits for it instead.
#pragma once

#include <cstdint>
#include <future>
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

  void Destroy() final;
  bool init() final;
  bool update(std::int32_t timeMs) final;
  bool render() final;
  bool deinit() final;

  bool HasScene() const { return hasScene_; }
  // Hands Prepare, with the scene in `sceneText` (empty without one), to
  // whoever runs the task; init waits for it when its scene is still that
  // text and prepares again otherwise. Called at most once, before init.
  std::packaged_task<void()> PrepareAhead(std::string sceneText);

 protected:
  virtual ~EffectPart() = default;

  // Reads what the part needs from its scene (null without one) and builds
  // what needs no device. It may run on a worker thread before init, so it
  // touches neither the device nor the host's services, and it sets every
  // member it makes from scratch. Throws SceneError for a scene it cannot use.
  virtual void Prepare(const SceneFile* scene) { static_cast<void>(scene); }
  // Builds the part's device objects from what Prepare made and from its
  // scene. Throws SceneError for a scene it cannot use; returns false when a
  // device object cannot be created.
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
  bool LoadScene(std::string& text, SceneFile& scene);
  // Prepare's outcome for `sceneText`, from ahead or made now; rethrows what it threw.
  void PrepareFor(const std::string& sceneText, const SceneFile* scene);
  float ScreenAspect() const;

  bool hasScene_;
  std::string sceneFile_;  // for messages
  std::string aheadText_;     // the scene that Prepare ran ahead with
  std::future<void> ahead_;   // valid while that outcome is not taken
  bool ready_ = false;
  tempo::PartClock clock_;
  tempo::BeatPosition beat_;
  IDirect3DDevice8* device_ = nullptr;
  float aspect_ = 4.0f / 3.0f;
  CZt3_StateManager* states_ = nullptr;
};

}  // namespace effects
