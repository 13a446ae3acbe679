#include "parts/PartRegistry.h"

#include <iterator>
#include <memory>

#include "host/Errors.h"

const PartLibraryEntry g_partLibraries[9] = {
    {"e_intro", "dll\\intro.dll"},       {"e_blob1", "dll\\DemoEngine.dll"},
    {"e_land1", "dll\\DemoEngine.dll"},  {"e_greets", "dll\\DemoEngine.dll"},
    {"e_creds", "dll\\DemoEngine.dll"},  {"e_drev", "dll\\DemoEngine.dll"},
    {"e_blob2", "dll\\DemoEngine.dll"},  {"e_btest", "dll\\DemoEngine.dll"},
    {"e_endcloth", "dll\\DemoEngine.dll"},
};

std::map<std::string, PartRecord*> g_partRegistry;

namespace {

// Frees the library unless the record was handed over to the registry.
struct LibraryGuard {
  HMODULE library;
  ~LibraryGuard() {
    if (library) FreeLibrary(library);
  }
};

}  // namespace

PartRecord* LoadPart(const std::string& name, const std::string& file) {
  auto record = std::make_unique<PartRecord>();
  record->library = LoadLibraryA(file.c_str());
  if (!record->library) throw std::string("unable to open: ") + file;
  LibraryGuard guard{record->library};

  record->createPart = ZekProcAs<CreatePartFunc>(GetProcAddress(record->library, "CreatePart"));
  if (!record->createPart) throw std::string("unable to find CreatePart in : ") + file;
  record->deletePart = ZekProcAs<DeletePartFunc>(GetProcAddress(record->library, "DeletePart"));
  if (!record->deletePart) throw std::string("unable to find DeletePart in : ") + file;

  // A name that is already registered gets no record: the registry would
  // never reach a second one by that name.
  if (!g_partRegistry.emplace(name, record.get()).second) return nullptr;
  guard.library = nullptr;
  return record.release();
}

namespace {

void LoadEntry(const PartLibraryEntry& entry) {
  PartRecord* record = LoadPart(entry.partName, entry.libraryFile);
  if (!record) throw std::string("error loading ") + entry.libraryFile;
  if (!record->part) record->part = record->createPart(entry.partName, &record->partHandle);
  // Calling init on no part would crash; the library is named instead.
  if (!record->part) {
    throw std::string("error creating ") + entry.partName + " in : " + entry.libraryFile;
  }
  if (!record->part->init()) throw std::string("error initialising ") + entry.partName;
}

}  // namespace

void LoadParts(const PartLibraryEntry* entries, std::size_t count) {
  for (const PartLibraryEntry* entry = entries; entry != entries + count; ++entry) {
    // Why a library did not load or a part did not initialise is what the
    // layer and the part said meanwhile; it follows the message.
    const std::size_t mark = ZekDebugOutputMark();
    try {
      LoadEntry(*entry);
    } catch (const std::string&) {
      AddErrorContext(ZekDebugOutputSince(mark));
      throw;
    }
  }
}

void LoadAllParts() { LoadParts(g_partLibraries, std::size(g_partLibraries)); }

void UnloadAllParts() {
  for (auto& [name, record] : g_partRegistry) {
    // A library whose CreatePart gave no part has nothing to take back.
    if (record->part) record->deletePart(record->partHandle);
    FreeLibrary(record->library);
    delete record;
  }
  g_partRegistry.clear();
}
