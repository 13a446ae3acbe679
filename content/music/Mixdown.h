// Renders the score's tracks, mixes them with their sends and masters the result.
#pragma once

#include "content/music/Mastering.h"
#include "content/music/Score.h"

namespace brinefall {

Stereo Mixdown(const Score& score);

}  // namespace brinefall
