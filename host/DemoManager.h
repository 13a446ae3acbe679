// The sequencer. The timeline script hands it every overlay, renderer and
// transition once; the main loop then drives it with the milliseconds since
// the timeline started. It owns everything it is given: the Add calls take
// the objects over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class COverlay;
class CRenderer;
class CTransition;

// The earliest start time of any transition that draws a part.
struct PartFirstUse {
  std::string partName;
  DWORD firstUseMs;
};

class CDemoManager {
 public:
  CDemoManager() = default;
  CDemoManager(const CDemoManager&) = delete;
  CDemoManager& operator=(const CDemoManager&) = delete;
  // Deletes overlays, renderers, finished, active, then pending transitions
  // (each pending one gets its finish first).
  ~CDemoManager();

  // Assembly, in the pattern AddRenderer, FinalizeRenderer per renderer and
  // AddTransition, AttachRenderer/AttachOverlay..., FinalizeTransition per
  // transition. Misuse throws and leaves the state unchanged; an object passed
  // to a call that throws is deleted with it.
  void AddOverlay(std::unique_ptr<COverlay> overlay);
  void AddRenderer(std::unique_ptr<CRenderer> renderer);
  void FinalizeRenderer();
  void AddTransition(std::unique_ptr<CTransition> transition);
  // The first renderer or overlay with the exact name; a name that matches
  // nothing throws a CZEK_Exception naming it.
  void AttachRenderer(const std::string& rendererName, bool clearTarget, bool clearDepth);
  void AttachOverlay(const std::string& overlayName);
  void FinalizeTransition();

  // Start-up passes, once, before the first Update.
  void PreinitAll();
  void BuildPartFirstUseTable();
  // First-use time of the part, 0 when the table has no entry for it.
  DWORD FindPartFirstUse(const std::string& partName) const;

  // Per frame, in this order. Update finishes the transitions whose span has
  // ended, answers true when nothing is pending or active, then starts the due
  // ones; the other two call every active transition in starting order.
  bool Update(DWORD timeMs);
  void UpdateTransitions(DWORD timeMs);
  void RenderTransitions();

  // For tools that move the clock, forwards or back: leaves the state that
  // playing up to `timeMs` leaves, without drawing. Active transitions
  // finish, every transition goes back to the pending queue in the order of
  // finalizing, then the due ones start and those already over finish again,
  // as frames would call them.
  void Seek(DWORD timeMs);
  // Finishes the active transitions and puts every transition back in the
  // pending queue in the order of finalizing: the timeline as before its
  // first frame.
  void Rewind();

  // Read access for the host and for tests.
  const std::vector<std::unique_ptr<CRenderer>>& Renderers() const { return renderers_; }
  // Every finalized transition, in the order of finalizing.
  const std::vector<std::unique_ptr<CTransition>>& Transitions() const { return transitions_; }
  const std::vector<CTransition*>& Active() const { return active_; }
  const std::vector<CTransition*>& Finished() const { return finished_; }
  std::size_t PendingCount() const { return pending_.size(); }
  const std::vector<PartFirstUse>& PartFirstUseTable() const { return partFirstUse_; }

 private:
  // The pending queue: a binary min-heap on startMs with the classic push and
  // pop; the order among equal start times is the one these procedures give.
  void PushPending(CTransition* transition);
  CTransition* PopPending();
  // Deletes one finalized transition, for the destructor's order.
  void DeleteTransition(CTransition* transition);

  std::vector<std::unique_ptr<COverlay>> overlays_;
  std::vector<std::unique_ptr<CRenderer>> renderers_;
  std::vector<std::unique_ptr<CTransition>> transitions_;  // the owners; the lists below only point
  std::vector<CTransition*> pending_;
  std::vector<CTransition*> active_;
  std::vector<CTransition*> finished_;
  std::unique_ptr<CRenderer> currentRenderer_;
  std::unique_ptr<CTransition> currentTransition_;
  std::vector<PartFirstUse> partFirstUse_;
};

// The one demo manager, destroyed when the program exits.
extern CDemoManager g_demoManager;

// FindPartFirstUse of g_demoManager, for renderers.
DWORD FindPartFirstUse(const std::string& partName);
