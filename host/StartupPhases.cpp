/*
 * Reports the begin and end of each start-up phase to one optional hook, and names the phases.
 */
#include "host/StartupPhases.h"

#include <array>

namespace {

StartupPhaseHook g_hook = nullptr;

constexpr std::array<const char*, static_cast<int>(StartupPhase::kCount)> kNames = {
    "archive",         // kArchive
    "dialog",          // kDialog
    "device",          // kDevice
    "music",           // kMusic
    "services",        // kServices
    "loading screen",  // kLoadingScreen
    "parts",           // kParts
    "timeline",        // kTimeline
    "preinit",         // kPreinit
    "pictures",        // kPictures
};
// Missing names leave null entries at the end of the array, so a phase added without one stops the
// build.
static_assert(kNames.back() != nullptr, "one name per phase");

}  // namespace

const char* StartupPhaseName(StartupPhase phase) {
  const auto index = static_cast<std::size_t>(phase);
  return index < kNames.size() ? kNames[index] : "";
}

void SetStartupPhaseHook(StartupPhaseHook hook) { g_hook = hook; }

ScopedStartupPhase::ScopedStartupPhase(StartupPhase phase) : phase_(phase) {
  if (g_hook) g_hook(phase_, true);
}

// Runs on early returns and exceptions too, so a phase that began is also ended.
ScopedStartupPhase::~ScopedStartupPhase() {
  if (g_hook) g_hook(phase_, false);
}
