/*
 * Files resource file names under a part and a kind, each level kept in order of first
 * registration. A level that is not there yet is created on the way down; names are compared
 * exactly.
 */
#include "sdk/ResourceRegistry.h"

namespace {

// The member pointer `key` picks the name to compare, so one search serves both parts and kinds.
template <typename T, typename Key>
T* FindFirst(CSdkVector<T>& items, Key key, std::string_view wanted) {
  for (T& item : items) {
    if ((item.*key).view() == wanted) return &item;
  }
  return nullptr;
}

ResourceKind NewKind(const std::string& kind, const std::string& file) {
  ResourceKind entry{CSdkString(kind), {}};
  entry.files.push_back(CSdkString(file));
  return entry;
}

}  // namespace

bool CResourceRegistry::AddResource(const std::string& partName, const std::string& kind,
                                    const std::string& file, bool replaceFirst) {
  PartResources* part = FindFirst(parts, &PartResources::partName, partName);
  if (!part) {
    PartResources added{CSdkString(partName), {}};
    added.kinds.push_back(NewKind(kind, file));
    parts.push_back(std::move(added));
    return true;
  }
  ResourceKind* entry = FindFirst(part->kinds, &ResourceKind::kind, kind);
  if (!entry) {
    part->kinds.push_back(NewKind(kind, file));
    return true;
  }
  // Adding c to files {a, b} gives {c, b} with replaceFirst and {a, b, c} without it.
  if (replaceFirst && !entry->files.empty()) {
    entry->files[0] = CSdkString(file);
  } else {
    entry->files.push_back(CSdkString(file));
  }
  return true;
}
