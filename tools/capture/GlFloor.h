// The floor the bench compares the show with: frames of plain OpenGL that do
// the same work as a recent frame of the show (as many triangles as an
// indexed grid, as many full-screen passes, trilinear sampling of a
// mip-mapped texture, a depth buffer) and go to the screen the same way
// (into an off-screen target of the show's size, blitted letterboxed into the
// same window, swapped). They are drawn between the show's frames in the
// device's context, which gets its state back after each.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "tools/capture/Options.h"

namespace capture {

class GlFloor {
 public:
  // Needs the device's context current; draws into its window.
  explicit GlFloor(Size size);
  GlFloor(const GlFloor&) = delete;
  GlFloor& operator=(const GlFloor&) = delete;
  ~GlFloor();

  // False without a current context at construction.
  bool Usable() const { return scene_ != nullptr; }

  struct Timing {
    double seconds;     // from the start of drawing until the frame is on screen
    double cpuSeconds;  // of that, on the calling thread
  };
  // Draws and presents one floor frame, after the device's pending work is
  // finished.
  Timing Frame(double triangles, double passes);

 private:
  struct Scene;

  Size size_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;  // the device's
  std::unique_ptr<Scene> scene_;
};

}  // namespace capture
