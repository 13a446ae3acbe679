#include "transitions/KeyFrames.h"

namespace {

// Index of the first key at or after s, when s lies strictly inside the keys'
// span; 0 when s is at or before the first key; keys.size() after the last.
template <class Key>
std::size_t Bracket(const std::vector<Key>& keys, float s) {
  if (s > keys.back().time) return keys.size();
  if (s <= keys.front().time) return 0;
  std::size_t i = 1;
  while (keys[i].time < s) ++i;
  return i;
}

template <class Key>
float Fraction(const std::vector<Key>& keys, std::size_t i, float s) {
  return 1.0f - (keys[i].time - s) / (keys[i].time - keys[i - 1].time);
}

}  // namespace

float KeyTime(DWORD elapsedMs) {
  const float milli = 0.001f;
  return static_cast<float>(elapsedMs) * milli;
}

void InterpolatePosition(const std::vector<PositionKey>& keys, float s, float& x, float& y) {
  if (keys.empty()) return;
  const std::size_t i = Bracket(keys, s);
  if (i == keys.size() || i == 0) {
    const PositionKey& key = i == 0 ? keys.front() : keys.back();
    x = key.x;
    y = key.y;
    return;
  }
  const float f = Fraction(keys, i, s);
  x = keys[i - 1].x + (keys[i].x - keys[i - 1].x) * f;
  y = keys[i - 1].y + (keys[i].y - keys[i - 1].y) * f;
}

float InterpolateOpacity(const std::vector<OpacityKey>& keys, float s) {
  if (keys.empty()) return 1.0f;
  const std::size_t i = Bracket(keys, s);
  if (i == 0) return keys.front().opacity;
  if (i == keys.size()) return keys.back().opacity;
  const float f = Fraction(keys, i, s);
  return keys[i - 1].opacity + (keys[i].opacity - keys[i - 1].opacity) * f;
}

DWORD OpacityByte(float v) {
  if (v >= 1.0f) return 255;
  if (v <= 0.0f) return 0;
  return static_cast<DWORD>(255.0f * v + 0.5f);
}
