// Keyframes of the text layers: positions and opacities at times in seconds
// from the layer's start, interpolated linearly, in 32-bit float arithmetic.
#pragma once

#include <vector>

#include <d3d8.h>

struct PositionKey {
  float time;  // seconds from startMs
  float x, y;  // top-left corner on the virtual 640 x 480 screen, y down
};

struct OpacityKey {
  float time;
  float opacity;  // 0 transparent to 1 opaque; clamped when used
};

// The key time: elapsed milliseconds (unsigned) times 0.001, held as a float.
float KeyTime(DWORD elapsedMs);

// The position at `s`; `x` and `y` are left alone when there are no keys.
// After the last key: the last key; at or before the first: the first; else
// between the first key at or after s and the one before it.
void InterpolatePosition(const std::vector<PositionKey>& keys, float s, float& x, float& y);
// The opacity at `s` by the same rules; 1 when there are no keys.
float InterpolateOpacity(const std::vector<OpacityKey>& keys, float s);

// 255 at 1 or more, 0 at 0 or less, else 255 * v rounded to nearest.
DWORD OpacityByte(float v);
