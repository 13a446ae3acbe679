/*
 * Builds a timeline of transitions and plays it by time. Overlays, renderers and transitions are
 * owned in lists; each transition is also tracked by a plain pointer that moves from pending_, a
 * heap ordered by start time, to active_ and then to finished_. Renderers and transitions are
 * added, completed and finalized one at a time, and what a transition attaches must already be in
 * the lists. During play, Update moves transitions along, and updating and rendering work on those
 * it left active.
 */
#include "host/DemoManager.h"

#include <algorithm>

#include "host/Errors.h"
#include "host/TimelineObjects.h"

CDemoManager g_demoManager;

DWORD FindPartFirstUse(const std::string& partName) {
  return g_demoManager.FindPartFirstUse(partName);
}

namespace {

// "a is after b": a starts later than b.
bool After(const CTransition* a, const CTransition* b) { return a->startMs > b->startMs; }

// Returns the first match, so with duplicate names the object added earlier wins, and null when
// there is none.
template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& objects, const std::string& wanted) {
  for (const std::unique_ptr<T>& object : objects) {
    if (object->name == wanted) return object.get();
  }
  return nullptr;
}

// Deletes front to back, so that the order of deletion is the list's.
template <typename T>
void DeleteInOrder(std::vector<std::unique_ptr<T>>& objects) {
  for (std::unique_ptr<T>& object : objects) object.reset();
  objects.clear();
}

}  // namespace

CDemoManager::~CDemoManager() {
  DeleteInOrder(overlays_);
  DeleteInOrder(renderers_);
  for (CTransition* transition : finished_) DeleteTransition(transition);
  for (CTransition* transition : active_) DeleteTransition(transition);  // without finish: they were running
  while (!pending_.empty()) {  // never started: each gets its finish first
    CTransition* top = PopPending();
    top->finish();
    DeleteTransition(top);
  }
  // A transition or renderer still being assembled was never finalized; it
  // is owned by the manager all the same.
  currentRenderer_.reset();
  currentTransition_.reset();
}

// Empties the owning slot but keeps it in transitions_, so the list holds null entries afterwards.
// That suits the destructor, the one place here that calls it; loops such as Rewind expect no
// nulls.
void CDemoManager::DeleteTransition(CTransition* transition) {
  for (std::unique_ptr<CTransition>& owned : transitions_) {
    if (owned.get() == transition) owned.reset();
  }
}

void CDemoManager::AddOverlay(std::unique_ptr<COverlay> overlay) { overlays_.push_back(std::move(overlay)); }

void CDemoManager::AddRenderer(std::unique_ptr<CRenderer> renderer) {
  if (currentRenderer_) {
    throw CZEK_Exception("CDemoManager::AddRenderer called without a call to FinalizeRenderer (%s)",
                         renderer->name.c_str());
  }
  currentRenderer_ = std::move(renderer);
}

void CDemoManager::FinalizeRenderer() {
  if (!currentRenderer_) {
    throw CZEK_Exception("CDemoManager::FinalizeRenderer called without a call to AddRenderer");
  }
  // The move leaves currentRenderer_ null, which is what lets the next AddRenderer through.
  renderers_.push_back(std::move(currentRenderer_));
}

void CDemoManager::AddTransition(std::unique_ptr<CTransition> transition) {
  if (currentTransition_) {
    throw "CDemoManager::AddTransition called without a call to FinalizeRenderer";
  }
  currentTransition_ = std::move(transition);
}

void CDemoManager::AttachRenderer(const std::string& rendererName, bool clearTarget,
                                  bool clearDepth) {
  if (!currentTransition_) {
    throw CZEK_Exception("CDemoManager::AttachRenderer called without a call to AddTransition (%s)",
                         rendererName.c_str());
  }
  // Searches finalized renderers only; one still being assembled is not found.
  CRenderer* renderer = FindByName(renderers_, rendererName);
  if (!renderer) {
    throw CZEK_Exception("CDemoManager::AttachRenderer: no renderer named %s (%s)",
                         rendererName.c_str(), currentTransition_->name.c_str());
  }
  currentTransition_->addRenderer(renderer, clearTarget, clearDepth);
}

void CDemoManager::AttachOverlay(const std::string& overlayName) {
  if (!currentTransition_) {
    throw CZEK_Exception("CDemoManager::AttachOverlay called without a call to AddTransition (%s)",
                         overlayName.c_str());
  }
  COverlay* overlay = FindByName(overlays_, overlayName);
  if (!overlay) {
    throw CZEK_Exception("CDemoManager::AttachOverlay: no overlay named %s (%s)",
                         overlayName.c_str(), currentTransition_->name.c_str());
  }
  currentTransition_->overlays.push_back(overlay);
}

void CDemoManager::FinalizeTransition() {
  if (!currentTransition_) {
    throw CZEK_Exception("CDemoManager::FinalizeTransition called without a call to AddTransition");
  }
  // The heap gets the plain pointer before ownership moves to the list. The object itself stays
  // put, so the pointer remains valid even when transitions_ grows.
  PushPending(currentTransition_.get());
  transitions_.push_back(std::move(currentTransition_));
}

// Transitions go first, then renderers, each in the order they were finalized. The first failure
// throws and the rest are not tried.
void CDemoManager::PreinitAll() {
  for (const std::unique_ptr<CTransition>& transition : transitions_) {
    if (!transition->preinit()) {
      throw CZEK_Exception("error in %s::preinit", transition->name.c_str());
    }
  }
  for (const std::unique_ptr<CRenderer>& renderer : renderers_) {
    if (!renderer->preinit()) {
      throw CZEK_Exception("error in %s::preinit", renderer->name.c_str());
    }
  }
}

// Keeps the earliest start per part name: a part used by transitions starting at 5000 and 2000
// gets 2000. Parts with equal names share one entry.
void CDemoManager::BuildPartFirstUseTable() {
  for (const std::unique_ptr<CTransition>& transition : transitions_) {
    for (const CRenderer* renderer : transition->renderers) {
      for (const DemoPart* part : renderer->parts) {
        const std::string partName(part->name.view());
        auto entry = std::find_if(partFirstUse_.begin(), partFirstUse_.end(),
                                  [&](const PartFirstUse& e) { return e.partName == partName; });
        if (entry == partFirstUse_.end()) {
          partFirstUse_.push_back({partName, transition->startMs});
        } else if (entry->firstUseMs > transition->startMs) {
          entry->firstUseMs = transition->startMs;
        }
      }
    }
  }
}

DWORD CDemoManager::FindPartFirstUse(const std::string& partName) const {
  for (const PartFirstUse& entry : partFirstUse_) {
    if (entry.partName == partName) return entry.firstUseMs;
  }
  // An unknown part looks the same as one used from time 0.
  return 0;
}

bool CDemoManager::Update(DWORD timeMs) {
  // Finishing comes first: a transition is still shown at its endMs.
  auto stillRunning = active_.begin();
  // Compacts the list in place: survivors are copied forward in their old order and the tail is
  // erased afterwards. With endMs 1000, a transition stays at time 1000 and is finished at 1001.
  for (CTransition* transition : active_) {
    if (transition->endMs < timeMs) {
      transition->finish();
      finished_.push_back(transition);
    } else {
      *stillRunning++ = transition;
    }
  }
  active_.erase(stillRunning, active_.end());

  // True means the timeline is over. It is tested after finishing, so the call that ends the last
  // transition already reports it.
  if (pending_.empty() && active_.empty()) return true;

  // Starts whatever is due, even a transition whose end has also passed; that one stays active
  // until the next Update finishes it.
  while (!pending_.empty() && pending_.front()->startMs <= timeMs) {
    CTransition* top = pending_.front();
    top->start();
    active_.push_back(top);
    PopPending();
  }
  return false;
}

// Active transitions are finished before being queued again; those in finished_ already were.
// Clearing pending_ first keeps waiting transitions from being queued twice.
void CDemoManager::Rewind() {
  for (CTransition* transition : active_) transition->finish();
  active_.clear();
  finished_.clear();
  pending_.clear();
  for (const auto& transition : transitions_) PushPending(transition.get());
}

void CDemoManager::Seek(DWORD timeMs) {
  // For a transition from 1000 to 2000 and another from 4000 to 6000, Seek(5000) starts both in
  // the first Update. The second finishes the earlier one and leaves the later one active.
  Rewind();
  Update(timeMs);  // starts what is due
  Update(timeMs);  // finishes what ended before timeMs
}

void CDemoManager::UpdateTransitions(DWORD timeMs) {
  for (CTransition* transition : active_) transition->update(timeMs);
}

// Draws in the order in which the transitions were started, so one started later is drawn over
// those before it.
void CDemoManager::RenderTransitions() {
  for (CTransition* transition : active_) transition->render();
}

// Moves later-starting parents down until the new transition fits, which keeps the earliest start
// at the front. Pushing 3000, 1000 and 2000 gives 1000, 3000, 2000. On equal times the new one
// stays below.
void CDemoManager::PushPending(CTransition* transition) {
  pending_.push_back(transition);
  std::size_t i = pending_.size() - 1;
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!After(pending_[parent], transition)) break;
    pending_[i] = pending_[parent];
    i = parent;
  }
  pending_[i] = transition;
}

// Removes the earliest transition; pending_ must not be empty. From 1000, 3000, 2000 the last
// value, 2000, is taken off, 3000 moves up into the root, and the upward walk then swaps them,
// leaving 2000, 3000.
CTransition* CDemoManager::PopPending() {
  CTransition* top = pending_.front();
  CTransition* value = pending_.back();
  pending_.pop_back();
  const std::size_t m = pending_.size();
  // The only element was both front and back, so there is no hole to fill.
  if (m == 0) return top;

  // Walk the hole from the root down to a leaf without looking at the value;
  // on equal start times the right child moves up.
  std::size_t hole = 0;
  while (2 * hole + 2 < m) {
    const std::size_t left = 2 * hole + 1;
    const std::size_t right = 2 * hole + 2;
    const std::size_t child = After(pending_[right], pending_[left]) ? left : right;
    pending_[hole] = pending_[child];
    hole = child;
  }
  // With an even number of elements left, the last parent has a left child alone, which the loop
  // above does not handle.
  if (2 * hole + 2 == m) {
    pending_[hole] = pending_[2 * hole + 1];
    hole = 2 * hole + 1;
  }
  // Then the push procedure's upward walk from the hole.
  while (hole > 0) {
    const std::size_t parent = (hole - 1) / 2;
    if (!After(pending_[parent], value)) break;
    pending_[hole] = pending_[parent];
    hole = parent;
  }
  pending_[hole] = value;
  return top;
}
