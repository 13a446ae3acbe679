// The OpenGL side of a rehearsal. While rehearsing the backend draws
// nothing: it keeps each different draw state with what its first draw
// needs to be drawn again. When the rehearsal ends, every state is drawn
// once, its first primitive into a small target of the same formats. The
// rasteriser builds its code for a state in the context that draws it, and
// keeps what it builds in its disk cache; so with cores to spare, helper
// contexts on threads of their own draw the states first, and the device's
// context then finds most of its code in that cache.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "device_state.h"
#include "gl.h"
#include "gl_draw_context.h"
#include "program_cache.h"

namespace zek::d3d8 {

// What the first draw of a state was drawn with: the device state its
// program's uniforms come from, where its first primitive starts, and the
// program's own vertices and indices (up to that primitive's).
struct RehearsalInputs {
  DeviceState state;
  GLint first = 0;
  GLint baseVertex = 0;
  GLsizei vertices = 3;  // of the first primitive
  std::vector<std::byte> userVertices, userIndices;
};

struct RehearsalEntry {
  GlDrawState draw;
  RehearsalInputs inputs;
};

// The different states of a rehearsal's draws, in the order last drawn:
// the rasteriser keeps a limited amount of code and lets go of what went
// longest unused, so the states of the show's first frames, rehearsed
// last, are built last.
class RehearsalRecord {
 public:
  // True when the state is known (it now counts as drawn last).
  bool Touch(const GlDrawState& draw);
  void Add(const GlDrawState& draw, RehearsalInputs inputs);
  bool Empty() const { return entries_.empty(); }
  std::vector<RehearsalEntry> Take();

 private:
  std::map<GlDrawState, std::size_t> index_;  // into entries_
  std::vector<RehearsalEntry> entries_;
  std::vector<std::uint64_t> lastUse_;
  std::uint64_t clock_ = 0;
};

// Draws the entry's first primitive in the current context, through that
// context's bindings; `program` is the entry's, its uniforms set from the
// entry's state.
void DrawRehearsed(GlDrawContext& context, const RehearsalEntry& entry, Program& program);

// Draws each entry once in the device's context `device`, current on this
// thread with `draws` its bindings. With cores to spare and states new to
// the disk cache, helper contexts on `window` draw them first, a program's
// entries all in one context (uniforms belong to the program, which the
// contexts share). Queries active in the device's context are active in the
// helpers' too: they change the code built. Every program's uniforms are
// unknown afterwards.
void BuildGlDrawStates(SDL_Window* window, SDL_GLContext device, GlDrawContext& draws,
                         const std::vector<RehearsalEntry>& entries, ProgramCache& programs);

}  // namespace zek::d3d8
