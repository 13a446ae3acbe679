// The parts of dll/DemoEngine.so, each made by its own source file.
#pragma once

#include "effects/common/EffectPart.h"

namespace effects {

EffectPart* MakeBlob1();
EffectPart* MakeBlob2();
EffectPart* MakeLandscape();
EffectPart* MakeGreetings();
EffectPart* MakeTree();
EffectPart* MakeCredits();
EffectPart* MakeSwarm();
EffectPart* MakeCloth();

}  // namespace effects
