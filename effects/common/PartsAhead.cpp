#include "effects/common/PartsAhead.h"

#include <algorithm>

#include "effects/common/EffectPart.h"
#include "effects/common/HostServices.h"
#include "effects/common/PartFactory.h"
#include "sdk/UsableCores.h"

namespace effects {

PartsAhead::PartsAhead(const PartEntry* table, std::size_t count) {
  for (const PartEntry* entry = table; entry != table + count; ++entry) {
    std::string text;
    // A scene that is not there yet is left to the part's own init, which
    // says why; nothing is said here.
    EffectPart* part = entry->create();
    if (part->HasScene()) {
      SceneText scene = LoadSceneText(entry->name);
      if (!scene.problem.empty()) {
        part->Destroy();
        continue;
      }
      text = std::move(scene.text);
    }
    tasks_.push_back(part->PrepareAhead(std::move(text)));
    parts_.emplace_back(entry->name, part);
  }
  // The host's thread keeps a core for itself.
  const std::size_t workers = std::min<std::size_t>(tasks_.size(), std::max(1u, UsableCores() - 1));
  for (std::size_t i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

PartsAhead::~PartsAhead() {
  for (std::thread& worker : workers_) worker.join();
  for (auto& [name, part] : parts_) {
    if (part != nullptr) part->Destroy();
  }
}

EffectPart* PartsAhead::Take(const char* partName) {
  for (auto& [name, part] : parts_) {
    if (name == partName) return std::exchange(part, nullptr);
  }
  return nullptr;
}

void PartsAhead::Work() {
  for (std::size_t i = next_++; i < tasks_.size(); i = next_++) tasks_[i]();
}

}  // namespace effects
