// The basic Win32 types, handles and result codes that the system uses, with
// the widths of the Win32 data model on a 64-bit (LLP64) build: LONG and DWORD
// stay 32 bits, pointer-sized values become 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int32_t;
using FLOAT = float;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using HRESULT = std::int32_t;
using SIZE_T = std::size_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;

// BOOL is a 32-bit integer, so test a result against zero: a call may report success with another
// non-zero value, which does not equal TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Opaque handles: distinct pointer types, as in the Win32 headers' strict mode.
#define ZEK_DECLARE_HANDLE(name) \
  struct name##__;               \
  using name = name##__*
// The tag structs are declared but never defined, so a handle cannot be dereferenced, and passing
// an HDC where an HWND is expected fails to compile.
ZEK_DECLARE_HANDLE(HWND);
ZEK_DECLARE_HANDLE(HINSTANCE);
ZEK_DECLARE_HANDLE(HDC);
ZEK_DECLARE_HANDLE(HFONT);
ZEK_DECLARE_HANDLE(HBITMAP);
ZEK_DECLARE_HANDLE(HBRUSH);
ZEK_DECLARE_HANDLE(HICON);
ZEK_DECLARE_HANDLE(HCURSOR);
ZEK_DECLARE_HANDLE(HMENU);
ZEK_DECLARE_HANDLE(HMONITOR);
#undef ZEK_DECLARE_HANDLE
using HANDLE = void*;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using FARPROC = LONG_PTR (*)();

// All bits are set, so a null check does not catch this value. It is a macro because a constexpr
// constant cannot hold the result of a reinterpret_cast.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// Right and bottom lie just outside the area, so the width is right - left: 10 to 30 is 20 pixels.
struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};
struct SIZE {
  LONG cx, cy;
};
using LPRECT = RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

// The fields add up to 4 + 2 + 2 + 8 = 16 bytes with no padding, which the assertion below holds
// fixed.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
static_assert(sizeof(GUID) == 16);

// HRESULT helpers and the generic codes.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
constexpr HRESULT S_OK = 0;
// Counts as success because it is not negative; code that must tell it from S_OK has to compare
// the value itself.
constexpr HRESULT S_FALSE = 1;
// The top bit marks a failure: 0x80004005 becomes -2147467259 as a signed value, which is what
// FAILED tests.
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);

using DWORD_PTR = std::uintptr_t;
// Bits above the low 32 are ignored by this pair: 0x00030007 gives LOWORD 7 and HIWORD 3.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))

// Carries a 16-bit number in a pointer, so the result must never be read as a string; 65541 is cut
// to 5.
#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
