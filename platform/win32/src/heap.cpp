#include "win32/heap.h"

#include <cstdlib>

namespace {
// The heap's handle only needs to be a distinct, stable address.
char g_processHeapTag;
HANDLE ProcessHeap() { return &g_processHeapTag; }
}  // namespace

extern "C" HANDLE GetProcessHeap() { return ProcessHeap(); }

extern "C" LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (heap != ProcessHeap()) return nullptr;
  // malloc(0) may return null; every successful HeapAlloc returns a block.
  const SIZE_T size = bytes ? bytes : 1;
  return (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, size) : std::malloc(size);
}

extern "C" BOOL HeapFree(HANDLE heap, DWORD /*flags*/, LPVOID block) {
  if (heap != ProcessHeap()) return FALSE;
  std::free(block);
  return TRUE;
}
