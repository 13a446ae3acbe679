// The benchmark's picture: 20 full-screen quads, each a translucent colour
// blended over the ones before, at 1024x768.
#pragma once

#include <cstdint>

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 20;
constexpr int kQuadVertices = 6;  // two triangles

// ARGB colour of quad i: alpha a quarter, hue changing from quad to quad.
constexpr std::uint32_t QuadColour(int i) {
  return 0x40000000u | (static_cast<std::uint32_t>(i * 12) << 16) |
         (static_cast<std::uint32_t>(255 - i * 12) << 8) | static_cast<std::uint32_t>(i * 5);
}

// One way of drawing frames of that picture; frames are finished (glFinish)
// before Frame returns, so that the time is the time of finished frames.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual bool Open() = 0;
  virtual void Frame() = 0;
};

FrameSource* DeviceFrames();
// Straight into the window's framebuffer.
FrameSource* OpenGLFrames();
// Into a texture, then blitted upside down to the window: the way the device
// stores its back buffer and presents it, so that the device's own costs
// show as the difference between the two.
FrameSource* OpenGLThroughTextureFrames();

}  // namespace bench
