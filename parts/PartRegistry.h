// The part libraries and the registry of the effect parts they created.
//
// Each table entry names a part and the library file that makes it. At
// start-up every entry loads its file (a file that serves eight parts is
// loaded eight times), takes CreatePart and DeletePart, creates and
// initialises the part and registers it under its name. At shutdown every
// part goes back to its library, in ascending order of name.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include <windows.h>

#include "sdk/PartExports.h"

struct PartLibraryEntry {
  const char* partName;
  const char* libraryFile;
};

// The nine parts of the show and their libraries, in loading order.
extern const PartLibraryEntry g_partLibraries[9];

struct PartRecord {
  CreatePartFunc createPart = nullptr;
  DeletePartFunc deletePart = nullptr;
  HMODULE library = nullptr;
  DemoPart* part = nullptr;       // null until created
  PartHandle partHandle = nullptr;  // written by CreatePart, given back to DeletePart
};

// Part name (ordered byte-wise) to its record, which the registry owns.
extern std::map<std::string, PartRecord*> g_partRegistry;

// Loads `file` and its two exports and registers a record for `name`. Throws
// a text exception (std::string) naming the file when the library or an
// export is missing; nothing is registered then. Null when `name` is already
// registered.
PartRecord* LoadPart(const std::string& name, const std::string& file);

// For each entry in order: LoadPart, create the part, init it. Throws a text
// exception on the first failure ("error creating <part> in : <file>" when
// CreatePart gives no part); what was loaded before stays registered.
void LoadParts(const PartLibraryEntry* entries, std::size_t count);
void LoadAllParts();

// Hands every registered part back to its library (DeletePart with its
// handle), frees the library and deletes the record, in ascending order of
// name; then empties the registry.
void UnloadAllParts();
