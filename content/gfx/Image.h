// Floating-point pictures with premultiplied alpha, and the few drawing operations the
// show's pictures are made of.
#pragma once

#include <cstdint>
#include <vector>

namespace gfx {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Straight colour (0..1 each) and an opacity, premultiplied.
inline Rgba Colour(float r, float g, float b, float a = 1.0f) { return {r * a, g * a, b * a, a}; }

class Image {
 public:
  Image(int width, int height, Rgba fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

// Top-to-bottom blend through the given colours, evenly spaced.
void VerticalGradient(Image& image, const std::vector<Rgba>& stops);

// Adds light: a soft round spot, gaussian in its radius (coordinates in pixels).
void AddGlow(Image& image, float cx, float cy, float radius, Rgba colour);
// Adds light along a horizontal streak, gaussian across it and fading along it.
void AddStreak(Image& image, float cy, float halfLength, float cx, float thickness, Rgba colour);
// Paints a disc with a soft edge over the picture (for out-of-focus light).
void AddDisc(Image& image, float cx, float cy, float radius, float softness, Rgba colour);

// `top` over `bottom`, with top's (0, 0) at (x, y) in bottom.
void Over(Image& bottom, const Image& top, int x, int y);
// Every pixel's colour and alpha times `factor`.
void Scale(Image& image, float factor);
// Approximately gaussian blur (three box passes) of the given radius in pixels.
void Blur(Image& image, int radius);
// Area-weighted resampling to any size: averages the source over each target pixel.
Image Resample(const Image& source, int width, int height);

// Straight (non-premultiplied) 8-bit RGBA, rows top to bottom, dithered so that gradients
// show no bands.
std::vector<std::uint8_t> ToRgba8(const Image& image, std::uint32_t ditherSeed);

}  // namespace gfx
