// The transition that draws exactly one renderer into the back buffer, then
// that renderer's overlays and its own.
#pragma once

#include <string>

#include "host/Transition.h"

class CSingleTransition : public CTransition {
 public:
  CSingleTransition(std::string transitionName, DWORD startTime, DWORD endTime);

  // The base steps, then renderer 0's prepare.
  bool start() override;
  // False, updating nothing, unless exactly one renderer is attached.
  bool update(DWORD timeMs) override;
  // The clear for renderer 0 always; then false, drawing nothing, unless
  // exactly one renderer is attached.
  bool render() override;
};
