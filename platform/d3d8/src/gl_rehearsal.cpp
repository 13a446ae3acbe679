/*
 * Records distinct draws with the inputs to repeat them, and replays such a draw into a small
 * target. RehearsalRecord keeps entries_ and lastUse_ in step, with index_ giving a draw's
 * position in both. Take hands the entries over and empties the record, and DrawRehearsed replays
 * one through a GlDrawContext.
 */
#include "gl_rehearsal.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace zek::d3d8 {

bool RehearsalRecord::Touch(const GlDrawState& draw) {
  const auto found = index_.find(draw);
  if (found == index_.end()) return false;
  lastUse_[found->second] = ++clock_;
  return true;
}

void RehearsalRecord::Add(const GlDrawState& draw, RehearsalInputs inputs) {
  // A known draw only has its time of use renewed; the inputs passed with it are dropped and the
  // first ones kept.
  if (Touch(draw)) return;
  index_.emplace(draw, entries_.size());
  entries_.push_back({draw, std::move(inputs)});
  lastUse_.push_back(++clock_);
}

// Returns the least recently used draw first. With A added at 1, B at 2 and A touched at 3, the
// result is B, A. The clock runs on afterwards.
std::vector<RehearsalEntry> RehearsalRecord::Take() {
  std::vector<std::size_t> order(entries_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lastUse_[a] < lastUse_[b]; });
  std::vector<RehearsalEntry> taken;
  taken.reserve(order.size());
  for (const std::size_t i : order) taken.push_back(std::move(entries_[i]));
  index_.clear();
  entries_.clear();
  lastUse_.clear();
  return taken;
}

void DrawRehearsed(GlDrawContext& context, const RehearsalEntry& entry, Program& program) {
  const GlDrawState& draw = entry.draw;
  const RehearsalInputs& in = entry.inputs;
  context.BindRehearsalTarget(draw.targetFormat, draw.depth);
  context.shadow.SetViewport(draw.viewport[0], draw.viewport[1], draw.viewport[2], draw.viewport[3],
                             draw.depthRange[0], draw.depthRange[1]);
  context.shadow.SetScissor(false);
  context.shadow.Apply(draw.raster);
  context.shadow.UseProgram(draw.program);
  ProgramCache::Update(program, in.state);
  context.BindTextures(draw.textures, draw.samplers);
  // A copy, since the entry is const and its attributes must point at this context's own vertex
  // buffer.
  AttributeSet attributes = draw.attributes;
  if (!in.userVertices.empty()) {
    const GLuint own = context.StreamVertices(in.userVertices.data(), UINT(in.userVertices.size()));
    for (AttributeBinding& a : attributes) {
      if (a.enabled) a.buffer = own;
    }
  }
  context.BindVertexArray(attributes);
  if (draw.indexType == 0) {
    glDrawArrays(draw.mode, in.first, in.vertices);
  } else {
    if (in.userIndices.empty()) {
      context.BindElements(draw.elements);
    } else {
      context.StreamIndices(in.userIndices.data(), UINT(in.userIndices.size()));
    }
    // OpenGL takes a byte offset, not an index count: first 6 gives 12 with 16-bit indices and 24
    // with 32-bit ones.
    const std::uintptr_t offset = std::uintptr_t(in.first) * (draw.indexType == GL_UNSIGNED_INT ? 4 : 2);
    glDrawElementsBaseVertex(draw.mode, in.vertices, draw.indexType, reinterpret_cast<const void*>(offset),
                             in.baseVertex);
  }
  ZEK_GL_CHECK("rehearsed draw");
}

}  // namespace zek::d3d8
