// Named stretches of start-up that a tool can time: the host marks where each
// begins and ends on the main thread, and a hook, when one is set, hears of it.
// Phases nest (pictures are loaded inside the timeline script); a tool that
// wants exclusive times subtracts what ran inside.
#pragma once

enum class StartupPhase {
  kArchive,        // opening the archive and listing its directory
  kDialog,         // the settings dialog, until it is confirmed
  kDevice,         // the window and the device
  kMusic,          // the sound library and the music stream
  kServices,       // state manager, registry, font, screen quad, render targets
  kLoadingScreen,  // the loading picture, drawn and presented
  kParts,          // part libraries loaded, parts created and initialised
  kTimeline,       // the timeline script
  kPreinit,        // preinit pass and the part first-use table
  kPictures,       // inside the others: picture files made into textures
  kCount
};

// The phase's name as tools print it ("loading screen").
const char* StartupPhaseName(StartupPhase phase);

// Called when `phase` begins (`begins` true) and when it ends.
using StartupPhaseHook = void (*)(StartupPhase phase, bool begins);

// Installs `hook` (null: none, the default).
void SetStartupPhaseHook(StartupPhaseHook hook);

// Marks one phase for the lifetime of the object.
class ScopedStartupPhase {
 public:
  explicit ScopedStartupPhase(StartupPhase phase);
  ~ScopedStartupPhase();
  ScopedStartupPhase(const ScopedStartupPhase&) = delete;
  ScopedStartupPhase& operator=(const ScopedStartupPhase&) = delete;

 private:
  StartupPhase phase_;
};
