// The transition that draws any number of renderers one over the other into
// the back buffer, each after the clear its flags ask for, then the renderers'
// overlays and its own.
#pragma once

#include <string>

#include "host/Transition.h"

class CLayeredTransition : public CTransition {
 public:
  CLayeredTransition(std::string transitionName, DWORD startTime, DWORD endTime);

  // The base steps, then every renderer's prepare; false at the first false.
  bool start() override;
  // Each renderer, then its overlays; a failing renderer stops the update.
  bool update(DWORD timeMs) override;
  // A failing renderer ends the frame's drawing at once. A renderer overlay
  // that the renderer before holds at the same position (with a list at least
  // as long) is drawn only once.
  bool render() override;
};
