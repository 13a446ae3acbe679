// Win32 layer: the process heap. One heap per process, shared by the host and
// the part libraries (the layer is one shared library), so a block allocated
// on one side may be freed on the other.
#pragma once

#include "win32/types.h"

constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

extern "C" {
HANDLE GetProcessHeap();
// A block of `bytes` bytes (a valid block also for 0), zero-filled with
// HEAP_ZERO_MEMORY; null on failure or for a handle that is not the heap's.
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
// Frees a block from HeapAlloc; a null block is accepted and does nothing.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
}
