// The file-loading interface that the host and the part libraries share.
//
// Part libraries call these two operations through the vtable, by slot:
// LoadFile is slot 0, FileExists is slot 1. The class has no data members and
// declares no virtual destructor, so that the slot order is exactly these two.
// Both sides are built by the same compiler and standard library, so a
// reference to std::string crosses the module boundary unchanged.
#pragma once

#include <string>

#include <windows.h>

class CFileLoader {
 public:
  // Loads the archive entry `name` (e.g. "gfx\\loading.jpg") into a new buffer
  // of exactly its unpacked size. On success `data` owns that buffer, which the
  // caller releases with HeapFree(GetProcessHeap(), 0, data); on failure
  // `data` is null, `size` is 0 and nothing is left allocated.
  virtual bool LoadFile(const std::string& name, BYTE*& data, DWORD& size) = 0;
  // True when `name` is in the archive's directory (ASCII case folded).
  virtual bool FileExists(const std::string& name) = 0;

 protected:
  CFileLoader() = default;
  CFileLoader(const CFileLoader&) = default;
  CFileLoader& operator=(const CFileLoader&) = default;
  // Not virtual and not part of the slot table: owners delete the concrete type.
  ~CFileLoader() = default;
};

static_assert(sizeof(CFileLoader) == sizeof(void*), "only the vtable pointer");
