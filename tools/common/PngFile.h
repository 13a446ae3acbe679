// Writes 8-bit RGB pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// `rgb` holds width * height * 3 bytes, rows top to bottom. False when the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

// The same from 32-bit pixels laid out as B, G, R, X bytes (the device's
// X8R8G8B8 in memory), `pitch` bytes per row.
bool WritePngFromBgrx(const std::string& path, int width, int height, const std::uint8_t* pixels, int pitch);

}  // namespace tools
