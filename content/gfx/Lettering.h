// Lines of text drawn with FreeType into coverage masks, anti-aliased.
#pragma once

#include <memory>
#include <string>

#include "content/gfx/Image.h"

namespace gfx {

class Font {
 public:
  // Throws std::runtime_error naming the file when it cannot be opened as a font.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width in pixels of `text` at `pixelSize`, with `tracking` extra pixels between letters.
  float Measure(const std::string& text, float pixelSize, float tracking = 0.0f) const;
  // Distance from the top of the em box to the baseline at `pixelSize`.
  float Ascent(float pixelSize) const;
  // Draws `text` into `layer`, a picture that starts transparent and is later composited
  // with Over: coverage times `colour`, the pen starting at (x, baseline), kerned.
  void Draw(Image& layer, const std::string& text, float x, float baseline, float pixelSize,
            Rgba colour, float tracking = 0.0f) const;

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace gfx
