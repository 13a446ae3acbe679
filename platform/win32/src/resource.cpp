// The table of registered resources. Names and types are kept as either an
// ordinal or a string, compared as Win32 compares them: ordinals by value,
// strings without regard to letter case.
#include <strings.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/resource.h"

namespace {

struct ResourceId {
  bool ordinal = false;
  WORD number = 0;
  std::string text;

  // A pointer value up to 0xFFFF is an ordinal in disguise, as MAKEINTRESOURCE makes it, and must
  // not be read as a string. A real string is copied, so the caller's buffer need not outlive the
  // call.
  static ResourceId From(LPCSTR id) {
    const auto value = reinterpret_cast<UINT_PTR>(id);
    if (value <= 0xFFFF) return ResourceId{true, static_cast<WORD>(value), {}};
    return ResourceId{false, 0, id};
  }
  bool operator==(const ResourceId& other) const {
    if (ordinal != other.ordinal) return false;
    return ordinal ? number == other.number : strcasecmp(text.c_str(), other.text.c_str()) == 0;
  }
};

// The data is not copied. It belongs to whoever registered it and must stay valid for as long as
// it may be loaded.
struct Resource {
  HMODULE module;
  ResourceId type;
  ResourceId name;
  WORD language;
  const void* data;
  DWORD size;
};

struct Table {
  std::mutex lock;
  std::vector<std::unique_ptr<Resource>> resources;  // stable addresses: they are the handles
};

Table& TheTable() {
  static Table* table = new Table();  // registrations run from other modules' static initialisers
  return *table;
}

// The caller must hold the table's lock, as for FromHandle. The language plays no part in the
// match, so a module has one entry for each type and name.
Resource* Find(HMODULE module, const ResourceId& type, const ResourceId& name) {
  for (auto& r : TheTable().resources)
    if (r->module == module && r->type == type && r->name == name) return r.get();
  return nullptr;
}

// The handle is compared with the known addresses and never followed first, so a null or foreign
// one simply yields null.
Resource* FromHandle(HRSRC handle) {
  for (auto& r : TheTable().resources)
    if (reinterpret_cast<HRSRC>(r.get()) == handle) return r.get();
  return nullptr;
}

}  // namespace

extern "C" BOOL ZekRegisterResource(HMODULE module, LPCSTR type, LPCSTR name, WORD language,
                                    const void* data, DWORD size) {
  if (!type || !name || !data) return FALSE;
  std::lock_guard guard(TheTable().lock);
  const ResourceId typeId = ResourceId::From(type), nameId = ResourceId::From(name);
  // Registering the same type and name again overwrites the entry in place. Its address stays the
  // same, so handles already given out remain valid and now lead to the new data.
  if (Resource* existing = Find(module, typeId, nameId)) {
    *existing = Resource{module, typeId, nameId, language, data, size};
    return TRUE;
  }
  TheTable().resources.push_back(
      std::make_unique<Resource>(Resource{module, typeId, nameId, language, data, size}));
  return TRUE;
}

extern "C" HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  std::lock_guard guard(TheTable().lock);
  const ResourceId typeId = ResourceId::From(type), nameId = ResourceId::From(name);
  Resource* found = Find(module, typeId, nameId);
  // Resources registered with a null module serve as a fallback for every module, while a search
  // with a null module sees only those.
  if (!found && module) found = Find(nullptr, typeId, nameId);
  return reinterpret_cast<HRSRC>(found);
}

// The handle alone identifies the entry, so the module is ignored. The result is the registered
// data itself, which the caller must not free.
extern "C" HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  std::lock_guard guard(TheTable().lock);
  const Resource* r = FromHandle(resource);
  return r ? const_cast<void*>(r->data) : nullptr;
}

// LoadResource already returned the address of the data, so there is nothing left to lock.
extern "C" LPVOID LockResource(HGLOBAL loaded) { return loaded; }

extern "C" DWORD SizeofResource(HMODULE, HRSRC resource) {
  std::lock_guard guard(TheTable().lock);
  const Resource* r = FromHandle(resource);
  return r ? r->size : 0;
}
