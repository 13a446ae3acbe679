// Named file mappings over anonymous shared memory (memfd), with a name table
// that belongs to this process alone.
#include "win32/file_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Creates sections of shared memory and gives out two kinds of reference to them: handles, from
// creating or opening, and views, from mapping. Both are looked up by address in one process-wide
// table, whose mutex is held whenever the table is read or changed. A section counts its handles
// and its views and is freed when both counts reach zero, so a view stays usable after the handle
// it came from is closed.
constexpr unsigned long long kViewAlignment = 65536;  // the Win32 allocation granularity

struct Section {
  int fd = -1;
  unsigned long long size = 0;
  bool writable = false;
  std::string name;  // empty: unnamed
  int handles = 0;
  int views = 0;
};

// The address of this object is the HANDLE given out, and `access` limits the views that
// MapViewOfFile() grants through it.
struct Handle {
  Section* section;
  DWORD access;
};

struct View {
  Section* section;
  // Kept because munmap() needs the length and UnmapViewOfFile() is given only the address.
  std::size_t bytes;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<std::string, Section*> names;
  std::unordered_map<const void*, std::unique_ptr<Handle>> handles;
  std::unordered_map<const void*, View> views;

  // The caller holds the mutex. The address is read before the move into the map, which leaves the
  // local pointer empty.
  HANDLE NewHandle(Section* section, DWORD access) {
    auto handle = std::make_unique<Handle>(Handle{section, access});
    HANDLE h = handle.get();
    handles.emplace(h, std::move(handle));
    ++section->handles;
    return h;
  }
  // Frees the section once nothing refers to it any more.
  void Release(Section* section) {
    // Callers lower their count first. Erasing the name along with the section lets a later
    // CreateFileMappingA() start afresh under it.
    if (section->handles > 0 || section->views > 0) return;
    if (!section->name.empty()) names.erase(section->name);
    close(section->fd);
    delete section;
  }
};

// Never destroyed, so that views may be unmapped during static destruction.
Table& Mappings() {
  static auto* table = new Table;
  return *table;
}

// The new section has no references yet, so the caller must follow with NewHandle() or it would
// never be freed. A size of 2^63 or more turns negative as off_t and makes ftruncate() fail.
Section* NewSection(unsigned long long size, bool writable, std::string name) {
  const int fd = memfd_create("zek-file-mapping", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    return nullptr;
  }
  return new Section{fd, size, writable, std::move(name)};
}

}  // namespace

extern "C" HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES /*attributes*/,
                                     DWORD protect, DWORD maximumSizeHigh, DWORD maximumSizeLow,
                                     LPCSTR name) {
  if (file != INVALID_HANDLE_VALUE) return nullptr;  // disk files are not offered
  if (protect != PAGE_READONLY && protect != PAGE_READWRITE) return nullptr;
  const unsigned long long size =
      (static_cast<unsigned long long>(maximumSizeHigh) << 32) | maximumSizeLow;
  Table& table = Mappings();
  std::lock_guard guard(table.mutex);
  const std::string key = name ? name : "";
  // An existing name wins: its section is returned whatever size was asked for, and a size of 0 is
  // refused only when a new section is needed.
  if (!key.empty()) {
    if (const auto it = table.names.find(key); it != table.names.end())
      return table.NewHandle(it->second, FILE_MAP_ALL_ACCESS);
  }
  if (size == 0) return nullptr;
  Section* section = NewSection(size, protect == PAGE_READWRITE, key);
  if (!section) return nullptr;
  if (!key.empty()) table.names.emplace(key, section);
  return table.NewHandle(section, FILE_MAP_ALL_ACCESS);
}

extern "C" HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL /*inheritHandle*/, LPCSTR name) {
  if (!name || !*name) return nullptr;
  Table& table = Mappings();
  std::lock_guard guard(table.mutex);
  const auto it = table.names.find(name);
  if (it == table.names.end()) return nullptr;
  if ((desiredAccess & FILE_MAP_WRITE) && !it->second->writable) return nullptr;
  return table.NewHandle(it->second, desiredAccess);
}

extern "C" LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh,
                                DWORD offsetLow, SIZE_T bytes) {
  Table& table = Mappings();
  std::lock_guard guard(table.mutex);
  const auto it = table.handles.find(mapping);
  if (it == table.handles.end()) return nullptr;
  const Handle& handle = *it->second;
  Section* section = handle.section;
  const bool write = desiredAccess & FILE_MAP_WRITE;
  const bool read = desiredAccess & FILE_MAP_READ;
  if (!write && !read) return nullptr;
  // The section is checked as well as the handle, since CreateFileMappingA() gives full access
  // even to a read-only section.
  if (write && (!section->writable || !(handle.access & FILE_MAP_WRITE))) return nullptr;
  if (!write && !(handle.access & (FILE_MAP_READ | FILE_MAP_WRITE))) return nullptr;
  const unsigned long long offset = (static_cast<unsigned long long>(offsetHigh) << 32) | offsetLow;
  // In a section of 100000 bytes, offset 65536 passes and leaves 34464 bytes; 4096 is misaligned
  // and 131072 lies past the end.
  if (offset % kViewAlignment != 0 || offset >= section->size) return nullptr;
  const unsigned long long length = bytes ? bytes : section->size - offset;
  // Comparing with the remainder avoids the sum offset + length, which could wrap around.
  if (length > section->size - offset) return nullptr;
  void* address = mmap(nullptr, length, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                       section->fd, static_cast<off_t>(offset));
  if (address == MAP_FAILED) return nullptr;
  table.views.emplace(address, View{section, static_cast<std::size_t>(length)});
  ++section->views;
  return address;
}

extern "C" BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  Table& table = Mappings();
  std::lock_guard guard(table.mutex);
  const auto it = table.views.find(baseAddress);
  if (it == table.views.end()) return FALSE;
  // Copied, because the erase destroys the entry while its length and section are still needed.
  const View view = it->second;
  table.views.erase(it);
  munmap(const_cast<void*>(baseAddress), view.bytes);
  --view.section->views;
  table.Release(view.section);
  return TRUE;
}

extern "C" BOOL CloseHandle(HANDLE handle) {
  Table& table = Mappings();
  std::lock_guard guard(table.mutex);
  const auto it = table.handles.find(handle);
  if (it == table.handles.end()) return FALSE;
  // Read before the erase, which destroys the Handle.
  Section* section = it->second->section;
  table.handles.erase(it);
  --section->handles;
  table.Release(section);
  return TRUE;
}
