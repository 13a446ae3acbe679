// A library's parts made and prepared ahead. When the host asks for the
// library's first part, every part of its table whose scene is there is made
// at once and its Prepare queued for a few worker threads in table order, so
// that later parts get ready while the host initialises the earlier ones.
// The host's thread makes, hands out and destroys them; workers only prepare.
#pragma once

#include <atomic>
#include <cstddef>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace effects {

class EffectPart;
struct PartEntry;

class PartsAhead {
 public:
  PartsAhead(const PartEntry* table, std::size_t count);
  // Waits for the workers, then destroys the parts nobody took.
  ~PartsAhead();
  PartsAhead(const PartsAhead&) = delete;
  PartsAhead& operator=(const PartsAhead&) = delete;

  // The part of that name made ahead, handed out once; null when there is none.
  EffectPart* Take(const char* partName);

 private:
  void Work();

  std::vector<std::pair<std::string, EffectPart*>> parts_;  // null once taken
  std::vector<std::packaged_task<void()>> tasks_;           // table order
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> workers_;
};

}  // namespace effects
