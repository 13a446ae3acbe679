// The device's side of the rehearsal switch (include/d3d8/rehearsal.h).
#pragma once

namespace zek::d3d8 {

bool Rehearsing();

// A backend that builds what it rehearsed when the rehearsal ends, on the
// thread that switched it off. Listeners sign on for their lifetime.
class RehearsalListener {
 public:
  virtual void RehearsalEnded() = 0;

 protected:
  RehearsalListener();
  ~RehearsalListener();
  RehearsalListener(const RehearsalListener&) = delete;
  RehearsalListener& operator=(const RehearsalListener&) = delete;
};

}  // namespace zek::d3d8
