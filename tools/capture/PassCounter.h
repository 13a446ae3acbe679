// Counts what the show draws in a frame: full-screen passes, the samples
// that pass the depth and stencil tests from one present to the next (an
// occlusion query) over the frame's pixels, and the primitives submitted.
// Clears draw no samples and are not counted. Results are read a few
// presents late, so counting does not make the device wait for the frames it
// measures.
#pragma once

#include <epoxy/gl.h>

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <optional>

#include "tools/capture/Options.h"

namespace capture {

class PassCounter {
 public:
  struct Count {
    std::uint64_t frame;  // counting from 0, the frame drawn after construction
    double passes;
    double triangles;  // primitives, before clipping and culling
  };

  // Needs the device's GL context current; starts counting frame 0.
  explicit PassCounter(Size frame);
  PassCounter(const PassCounter&) = delete;
  PassCounter& operator=(const PassCounter&) = delete;
  ~PassCounter();

  // At a present: ends the frame's count, starts the next one and returns
  // the count of an earlier frame once it is known.
  std::optional<Count> Present();

 private:
  static constexpr std::size_t kInFlight = 4;

  double pixels_;
  SDL_GLContext context_;
  std::array<GLuint, kInFlight> samples_{}, primitives_{};
  std::uint64_t frame_ = 0;  // the frame being counted
};

// An occlusion query kept running from the loading screen until the counter
// starts. A running one changes the code the rasteriser builds for a draw:
// with it, what start-up builds ahead for the show is what the counted show
// draws with.
class SampleQueryWhileLoading {
 public:
  SampleQueryWhileLoading();  // needs the device's GL context current
  SampleQueryWhileLoading(const SampleQueryWhileLoading&) = delete;
  SampleQueryWhileLoading& operator=(const SampleQueryWhileLoading&) = delete;
  ~SampleQueryWhileLoading();

 private:
  SDL_GLContext context_;
  GLuint query_ = 0;
};

}  // namespace capture
