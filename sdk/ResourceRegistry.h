// The per-part resource registry: for each effect part, kinds of resource
// ("scene"), and for each kind an ordered list of archive file names. The
// host fills it at start-up and publishes it in the shared host block; part
// libraries read it in place, so its layout is a binary contract:
//
//   registry       24 bytes: sequence of PartResources (first, last, storage end)
//   PartResources  48 bytes: part name (string), kinds (sequence of ResourceKind)
//   ResourceKind   48 bytes: kind (string), files (sequence of 24-byte strings)
//
// A string is three pointers (first character, its terminating zero, storage
// end); a sequence is three pointers (first element, past the last, storage
// end). Names compare as exact byte strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sdk/SdkString.h"
#include "sdk/SdkVector.h"

struct ResourceKind {
  CSdkString kind;
  CSdkVector<CSdkString> files;
};

struct PartResources {
  CSdkString partName;
  CSdkVector<ResourceKind> kinds;
};

class CResourceRegistry {
 public:
  // Adds `file` under the part and kind, creating either when it is new. With
  // replaceFirst and files already listed, the first one is overwritten;
  // otherwise the file is appended (duplicates are kept). Always true. Host only.
  bool AddResource(const std::string& partName, const std::string& kind, const std::string& file,
                   bool replaceFirst);

  // The files of a part's kind, or null when the part or kind is not listed.
  const CSdkVector<CSdkString>* FindFiles(std::string_view partName, std::string_view kind) const {
    for (const PartResources& part : parts) {
      if (part.partName.view() != partName) continue;
      for (const ResourceKind& entry : part.kinds) {
        if (entry.kind.view() == kind) return &entry.files;
      }
      return nullptr;
    }
    return nullptr;
  }

  CSdkVector<PartResources> parts;  // in the order the parts were first added
};

static_assert(sizeof(CSdkString) == 24);
static_assert(offsetof(ResourceKind, kind) == 0);
static_assert(offsetof(ResourceKind, files) == 24);
static_assert(sizeof(ResourceKind) == 48);
static_assert(offsetof(PartResources, partName) == 0);
static_assert(offsetof(PartResources, kinds) == 24);
static_assert(sizeof(PartResources) == 48);
static_assert(sizeof(CResourceRegistry) == 24);
