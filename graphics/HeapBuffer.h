// A file loaded through CFileLoader: its bytes belong to the caller and go
// back to the process heap when the buffer goes, on every path.
#pragma once

#include <string>

#include <windows.h>

#include "sdk/FileLoader.h"

class HeapBuffer {
 public:
  // Loads `name`; Loaded() tells whether it worked. A null loader loads nothing.
  HeapBuffer(CFileLoader* loader, const std::string& name) {
    if (loader && !loader->LoadFile(name, data_, size_)) {
      data_ = nullptr;
      size_ = 0;
    }
  }
  ~HeapBuffer() {
    if (data_) HeapFree(GetProcessHeap(), 0, data_);
  }
  HeapBuffer(const HeapBuffer&) = delete;
  HeapBuffer& operator=(const HeapBuffer&) = delete;

  bool Loaded() const { return data_ != nullptr; }
  const BYTE* Data() const { return data_; }
  DWORD Size() const { return size_; }

 private:
  BYTE* data_ = nullptr;
  DWORD size_ = 0;
};
