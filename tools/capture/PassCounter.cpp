/*
 * Measures drawing with a ring of OpenGL queries, one pair per frame, begun at one present and
 * ended at the next. OpenGL allows one active query per target, so a SampleQueryWhileLoading must
 * be destroyed before a PassCounter is constructed. Both classes do nothing unless the context
 * they were made in is current.
 */
#include "tools/capture/PassCounter.h"

namespace capture {

PassCounter::PassCounter(Size frame)
    : pixels_(double(frame.width) * double(frame.height)), context_(SDL_GL_GetCurrentContext()) {
  if (!context_) return;
  glGenQueries(GLsizei(samples_.size()), samples_.data());
  glGenQueries(GLsizei(primitives_.size()), primitives_.data());
  glBeginQuery(GL_SAMPLES_PASSED, samples_[0]);
  glBeginQuery(GL_PRIMITIVES_GENERATED, primitives_[0]);
}

PassCounter::~PassCounter() {
  // The queries go with the device's context when that has been destroyed.
  if (context_ && SDL_GL_GetCurrentContext() == context_) {
    glEndQuery(GL_SAMPLES_PASSED);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glDeleteQueries(GLsizei(samples_.size()), samples_.data());
    glDeleteQueries(GLsizei(primitives_.size()), primitives_.data());
  }
}

std::optional<PassCounter::Count> PassCounter::Present() {
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return std::nullopt;
  glEndQuery(GL_SAMPLES_PASSED);
  glEndQuery(GL_PRIMITIVES_GENERATED);
  ++frame_;
  // The next frame's queries are the oldest ones in flight: read them first.
  std::optional<Count> done;
  // With four slots, the fourth call makes frame_ 4 and next 0, and returns frame 0; earlier calls
  // return nothing. The result must be read before glBeginQuery reuses the slot. At 640x480,
  // 921600 samples over 307200 pixels are 3 passes.
  const std::size_t next = frame_ % kInFlight;
  if (frame_ >= kInFlight) {
    GLuint64 samples = 0, primitives = 0;
    glGetQueryObjectui64v(samples_[next], GL_QUERY_RESULT, &samples);
    glGetQueryObjectui64v(primitives_[next], GL_QUERY_RESULT, &primitives);
    done = Count{frame_ - kInFlight, double(samples) / pixels_, double(primitives)};
  }
  glBeginQuery(GL_SAMPLES_PASSED, samples_[next]);
  glBeginQuery(GL_PRIMITIVES_GENERATED, primitives_[next]);
  return done;
}

SampleQueryWhileLoading::SampleQueryWhileLoading() : context_(SDL_GL_GetCurrentContext()) {
  if (!context_) return;
  glGenQueries(1, &query_);
  glBeginQuery(GL_SAMPLES_PASSED, query_);
}

SampleQueryWhileLoading::~SampleQueryWhileLoading() {
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return;
  glEndQuery(GL_SAMPLES_PASSED);
  glDeleteQueries(1, &query_);
}

}  // namespace capture
