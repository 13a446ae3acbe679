#include "rehearsal.h"

#include <d3d8/rehearsal.h>

#include <atomic>

namespace zek::d3d8 {
namespace {

std::atomic<bool> g_rehearsing{false};

}  // namespace

bool Rehearsing() { return g_rehearsing.load(std::memory_order_relaxed); }

}  // namespace zek::d3d8

extern "C" void ZekSetRehearsal(BOOL on) { zek::d3d8::g_rehearsing.store(on != FALSE, std::memory_order_relaxed); }
