// A 5 x 7 pixel font for lettering built from blocks.
#pragma once

#include <array>
#include <cstdint>

namespace effects {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Rows top to bottom; bit 4 is the leftmost pixel. Unknown characters are blank.
std::array<std::uint8_t, kGlyphHeight> BlockGlyph(char c);

}  // namespace effects
