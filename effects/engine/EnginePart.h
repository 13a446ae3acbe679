// The parts of dll/DemoEngine.so, each made by its own source file.
#pragma once

#include "sdk/DemoPart.h"

namespace effects {

DemoPart* MakeBlob1();
DemoPart* MakeBlob2();
DemoPart* MakeLandscape();
DemoPart* MakeGreetings();
DemoPart* MakeTree();
DemoPart* MakeCredits();
DemoPart* MakeSwarm();
DemoPart* MakeCloth();

}  // namespace effects
