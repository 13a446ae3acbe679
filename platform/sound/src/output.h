// The one thing an output backend does: take mixed frames from the core at the
// mixing rate. A device backend pulls from its own thread; the virtual one is
// advanced by its caller.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace zek::sound {

// Fills `count` interleaved stereo float frames.
using RenderFunction = std::function<void(float* frames, std::size_t count)>;

class Output {
 public:
  virtual ~Output() = default;
  // Starts pulling. False when no output could be opened.
  virtual bool Open(int mixRate, std::size_t bufferFrames, RenderFunction render) = 0;
  // Stops pulling; no call of `render` runs after it returns.
  virtual void Close() = 0;
};

std::unique_ptr<Output> MakeSdlOutput();

}  // namespace zek::sound
