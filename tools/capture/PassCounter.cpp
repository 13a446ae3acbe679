#include "tools/capture/PassCounter.h"

namespace capture {

PassCounter::PassCounter(Size frame)
    : pixels_(double(frame.width) * double(frame.height)), context_(SDL_GL_GetCurrentContext()) {
  if (!context_) return;
  glGenQueries(GLsizei(queries_.size()), queries_.data());
  glBeginQuery(GL_SAMPLES_PASSED, queries_[0]);
}

PassCounter::~PassCounter() {
  // The queries go with the device's context when that has been destroyed.
  if (context_ && SDL_GL_GetCurrentContext() == context_) {
    glEndQuery(GL_SAMPLES_PASSED);
    glDeleteQueries(GLsizei(queries_.size()), queries_.data());
  }
}

std::optional<PassCounter::Count> PassCounter::Present() {
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return std::nullopt;
  glEndQuery(GL_SAMPLES_PASSED);
  ++frame_;
  // The next frame's query is the oldest one in flight: read it first.
  std::optional<Count> done;
  const GLuint next = queries_[frame_ % kInFlight];
  if (frame_ >= kInFlight) {
    GLuint64 samples = 0;
    glGetQueryObjectui64v(next, GL_QUERY_RESULT, &samples);
    done = Count{frame_ - kInFlight, double(samples) / pixels_};
  }
  glBeginQuery(GL_SAMPLES_PASSED, next);
  return done;
}

}  // namespace capture
