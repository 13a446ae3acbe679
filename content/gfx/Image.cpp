/*
 * Pictures are composed in floating point by blending, adding light, layering, blurring and
 * resampling, and become bytes only in ToRgba8 at the end. Colour stays premultiplied throughout,
 * so pixels can be weighted and summed directly, with the division by alpha left to that last
 * step. Added light may take colour above 1 while AddLight holds alpha at 1, so Scale can still
 * bring bright spots back into range before ToRgba8 clips them. Shapes are measured from pixel
 * centres, at x + 0.5 and y + 0.5.
 */
#include "content/gfx/Image.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Also serves Resample as its weighted sum; the weights there total about 1, so for source alpha
// up to 1 the cap trims only rounding error.
void AddLight(Rgba& p, const Rgba& c, float w) {
  p.r += c.r * w;
  p.g += c.g * w;
  p.b += c.b * w;
  p.a = std::min(1.0f, p.a + c.a * w);
}

// One box pass of width 2r+1 along rows (stepX) or columns, clamped at the edges.
void BoxPass(Image& image, int radius, bool alongRows) {
  const int length = alongRows ? image.width() : image.height();
  const int lines = alongRows ? image.height() : image.width();
  std::vector<Rgba> line(length);
  for (int l = 0; l < lines; ++l) {
    auto px = [&](int i) -> Rgba& { return alongRows ? image.at(i, l) : image.at(l, i); };
    // Results go back into the image in place, so the sums must read from this copy of the old
    // values.
    for (int i = 0; i < length; ++i) line[i] = px(i);
    Rgba sum{};
    auto take = [&](int i, float sign) {
      const Rgba& p = line[std::clamp(i, 0, length - 1)];
      sum.r += sign * p.r, sum.g += sign * p.g, sum.b += sign * p.b, sum.a += sign * p.a;
    };
    // Fills the window as it would stand for pixel -1, so the loop below only adds one sample and
    // drops one per pixel, whatever the radius. With radius 1 this is three times line[0]; at i =
    // 0 it becomes (2 * line[0] + line[1]) / 3.
    for (int i = -radius - 1; i < radius; ++i) take(i, 1.0f);
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < length; ++i) {
      take(i + radius, 1.0f);
      take(i - radius - 1, -1.0f);
      px(i) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
    }
  }
}

// Weights of the source cells [from, to) covering one target cell, for area resampling.
struct Span {
  int first;
  std::vector<float> weights;
};

// Shrinking 3 cells to 2 gives a scale of 1.5: target 0 takes cells 0 and 1 with weights 2/3 and
// 1/3, target 1 takes cells 1 and 2 with 1/3 and 2/3. When enlarging 2 to 4, each target lies
// inside one cell and copies it with weight 1.
std::vector<Span> Spans(int sourceLength, int targetLength) {
  std::vector<Span> spans(targetLength);
  const double scale = static_cast<double>(sourceLength) / targetLength;
  for (int t = 0; t < targetLength; ++t) {
    const double from = t * scale, to = (t + 1) * scale;
    Span& s = spans[t];
    s.first = static_cast<int>(std::floor(from));
    // The second bound keeps a rounded-up end from reaching past the last source cell.
    for (int i = s.first; i < to && i < sourceLength; ++i) {
      const double overlap = std::min<double>(to, i + 1) - std::max<double>(from, i);
      s.weights.push_back(static_cast<float>(overlap / scale));
    }
  }
  return spans;
}

}  // namespace

// The cast comes before the product, so a large picture does not overflow int.
Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Needs at least two stops, because each row blends a neighbouring pair.
void VerticalGradient(Image& image, const std::vector<Rgba>& stops) {
  const int segments = static_cast<int>(stops.size()) - 1;
  for (int y = 0; y < image.height(); ++y) {
    // With 3 stops and 4 rows, row 1 has pos 2 * 1.5 / 4 = 0.75: segment 0, t = 0.75, eased to
    // about 0.84. The easing is flat at both ends of a segment, which hides the joint at each
    // stop.
    const float pos = segments * (y + 0.5f) / image.height();
    const int i = std::min(segments - 1, static_cast<int>(pos));
    const float t = pos - i;
    const float smooth = t * t * (3.0f - 2.0f * t);
    const Rgba c = Mix(stops[i], stops[i + 1], smooth);
    for (int x = 0; x < image.width(); ++x) image.at(x, y) = c;
  }
}

void AddGlow(Image& image, float cx, float cy, float radius, Rgba colour) {
  // At three radii the weight has fallen to exp(-4.5), about 0.011, so the cut-off hardly shows.
  const int reach = static_cast<int>(radius * 3.0f);
  const int x0 = std::max(0, static_cast<int>(cx) - reach), x1 = std::min(image.width(), static_cast<int>(cx) + reach);
  const int y0 = std::max(0, static_cast<int>(cy) - reach), y1 = std::min(image.height(), static_cast<int>(cy) + reach);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      AddLight(image.at(x, y), colour, std::exp(-(dx * dx + dy * dy) / (2.0f * radius * radius)));
    }
}

void AddStreak(Image& image, float cy, float halfLength, float cx, float thickness, Rgba colour) {
  for (int y = 0; y < image.height(); ++y) {
    const float dy = (y + 0.5f - cy) / thickness;
    const float across = std::exp(-dy * dy * 0.5f);
    // Skips rows more than about 4.3 thicknesses from the centre.
    if (across < 1e-4f) continue;
    for (int x = 0; x < image.width(); ++x) {
      const float dx = std::fabs(x + 0.5f - cx) / halfLength;
      // Falls to exp(-2), about 0.14, at halfLength, so the streak has no hard end there.
      const float along = std::exp(-dx * dx * 2.0f);
      AddLight(image.at(x, y), colour, across * along);
    }
  }
}

void AddDisc(Image& image, float cx, float cy, float radius, float softness, Rgba colour) {
  const int reach = static_cast<int>(radius + softness * 2.0f) + 1;
  for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(image.height(), static_cast<int>(cy) + reach); ++y)
    for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(image.width(), static_cast<int>(cx) + reach); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      // The edge ramp is softness wide and centred on the radius: full at radius - softness / 2,
      // half at radius, nothing at radius + softness / 2. Softness divides here, so it must be
      // above zero.
      const float w = std::clamp((radius - d) / softness + 0.5f, 0.0f, 1.0f);
      // A slightly brighter rim, as out-of-focus highlights have.
      const float rim = 1.0f + 0.35f * std::exp(-std::pow((radius - d) / (softness * 1.5f), 2.0f));
      if (w > 0.0f) AddLight(image.at(x, y), colour, w * rim);
    }
}

void Over(Image& bottom, const Image& top, int x, int y) {
  for (int ty = 0; ty < top.height(); ++ty) {
    const int by = y + ty;
    if (by < 0 || by >= bottom.height()) continue;
    for (int tx = 0; tx < top.width(); ++tx) {
      const int bx = x + tx;
      if (bx < 0 || bx >= bottom.width()) continue;
      const Rgba& s = top.at(tx, ty);
      Rgba& d = bottom.at(bx, by);
      const float keep = 1.0f - s.a;
      // A pixel with colour but zero alpha adds pure light. Red at alpha 0.25 (r = 0.25) over
      // opaque blue gives r 0.25, b 0.75, a 1.
      d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
    }
  }
}

void Scale(Image& image, float factor) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      Rgba& p = image.at(x, y);
      p = {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
    }
}

void Blur(Image& image, int radius) {
  if (radius <= 0) return;
  // Three box passes have a standard deviation of sqrt(r * (r + 1)), so radius 4 blurs like a
  // gaussian of about 4.5 pixels.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(image, radius, true);
    BoxPass(image, radius, false);
  }
}

Image Resample(const Image& source, int width, int height) {
  const auto columns = Spans(source.width(), width);
  const auto rows = Spans(source.height(), height);
  // Widths first, then heights: each pass sums along one axis only, which costs far less than
  // summing a full rectangle per pixel.
  Image wide(width, source.height());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < width; ++x) {
      Rgba sum{};
      const Span& s = columns[x];
      for (std::size_t k = 0; k < s.weights.size(); ++k) AddLight(sum, source.at(s.first + static_cast<int>(k), y), s.weights[k]);
      wide.at(x, y) = sum;
    }
  Image out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgba sum{};
      const Span& s = rows[y];
      for (std::size_t k = 0; k < s.weights.size(); ++k) AddLight(sum, wide.at(x, s.first + static_cast<int>(k)), s.weights[k]);
      out.at(x, y) = sum;
    }
  return out;
}

std::vector<std::uint8_t> ToRgba8(const Image& image, std::uint32_t ditherSeed) {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(image.width()) * image.height() * 4);
  // A zero state would stay zero for ever in this xorshift, hence the set low bit; seeds 6 and 7
  // therefore give the same noise.
  std::uint32_t state = ditherSeed | 1u;
  auto noise = [&] {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    return static_cast<float>(state >> 8) / 16777216.0f;
  };
  auto quantise = [&](float v) {
    // The difference of two noises spreads the rounding by up to half a step either way: 0.5
    // becomes 127 or 128.
    const float dithered = v * 255.0f + (noise() - noise()) * 0.5f + 0.5f;
    return static_cast<std::uint8_t>(std::clamp(dithered, 0.0f, 255.0f));
  };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      const float a = std::clamp(p.a, 0.0f, 1.0f);
      // Nearly transparent pixels get black, avoiding a huge factor.
      const float unpremultiply = a > 1e-5f ? 1.0f / a : 0.0f;
      out.push_back(quantise(std::min(1.0f, p.r * unpremultiply)));
      out.push_back(quantise(std::min(1.0f, p.g * unpremultiply)));
      out.push_back(quantise(std::min(1.0f, p.b * unpremultiply)));
      // Fully clear and fully opaque alpha skip the dither, so solid areas stay exactly solid.
      out.push_back(a <= 0.0f ? 0 : a >= 1.0f ? 255 : quantise(a));
    }
  return out;
}

}  // namespace gfx
