// Win32 layer: named file mappings, private to the process.
//
// Only mappings backed by the paging file exist (hFile must be
// INVALID_HANDLE_VALUE). Each is a block of anonymous shared memory; its name
// lives in a table inside this process, so another process can neither open
// the mapping nor create one that this process would open instead. Views of
// one mapping share their bytes, which start zeroed. A mapping lives until its
// last handle is closed and its last view unmapped; its name goes with it.
#pragma once

#include "win32/types.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Page protection of the mapping.
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

// Access rights of a view (and of OpenFileMappingA).
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// A mapping of maximumSizeHigh:maximumSizeLow bytes (which must not be 0).
// When `name` is already taken, the existing mapping is opened instead (its
// own size and protection are kept). Null on failure.
extern "C" HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes,
                                     DWORD protect, DWORD maximumSizeHigh, DWORD maximumSizeLow,
                                     LPCSTR name);

// The mapping of that name in this process, or null.
extern "C" HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);

// A view of `bytes` bytes (0: to the end) from the offset, which must be a
// multiple of 65536. Write access needs a PAGE_READWRITE mapping and a
// handle with FILE_MAP_WRITE. Null on failure.
extern "C" LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh,
                                DWORD offsetLow, SIZE_T bytes);
extern "C" BOOL UnmapViewOfFile(LPCVOID baseAddress);

// Closes a handle returned by CreateFileMappingA or OpenFileMappingA.
extern "C" BOOL CloseHandle(HANDLE handle);
