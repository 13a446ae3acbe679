#include "win32/heap.h"

#include <malloc.h>

#include <cstdlib>

namespace {
// The heap's handle only needs to be a distinct, stable address.
char g_processHeapTag;
HANDLE ProcessHeap() { return &g_processHeapTag; }

// Blocks of half a megabyte and more are mapped on their own and go back to
// the system when freed, as on the platform this heap stands in for. Left to
// itself, the C library raises that limit after the first large block is
// freed and keeps later ones (pictures, texture uploads) inside its heap,
// where they stay resident once freed. Set when the layer loads, for the
// whole process.
constexpr int kLargeBlockBytes = 512 * 1024;
[[maybe_unused]] const bool g_largeBlocksMapped = mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes) == 1;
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
