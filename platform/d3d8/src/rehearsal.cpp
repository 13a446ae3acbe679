/*
 * Keeps one process-wide flag and a list of listeners, which add and remove themselves under a
 * mutex and are called when the flag falls.
 */
#include "rehearsal.h"

#include <d3d8/rehearsal.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zek::d3d8 {
namespace {

std::atomic<bool> g_rehearsing{false};
std::mutex g_listenersMutex;
std::vector<RehearsalListener*> g_listeners;

}  // namespace

bool Rehearsing() { return g_rehearsing.load(std::memory_order_relaxed); }

RehearsalListener::RehearsalListener() {
  std::lock_guard lock(g_listenersMutex);
  g_listeners.push_back(this);
}

RehearsalListener::~RehearsalListener() {
  std::lock_guard lock(g_listenersMutex);
  std::erase(g_listeners, this);
}

}  // namespace zek::d3d8

extern "C" void ZekSetRehearsal(BOOL on) {
  using namespace zek::d3d8;
  // The exchange returns the old value, so switching off twice notifies once.
  const bool was = g_rehearsing.exchange(on != FALSE, std::memory_order_relaxed);
  if (on || !was) return;
  // The mutex stays held during the callbacks, so RehearsalEnded must not create or destroy a
  // listener.
  std::lock_guard lock(g_listenersMutex);
  for (RehearsalListener* listener : g_listeners) listener->RehearsalEnded();
}
