// Misuse is reported, never silent. A call the device refuses names itself
// and the check it failed on the debugger output (stderr), once per place in
// the code and call (again only when the reason in words changes), so that
// a mistake made every frame prints one line; the program gets
// D3DERR_INVALIDCALL as Direct3D gives it. Compiled into every build.
#pragma once

#include <d3d8.h>

#include <map>
#include <string>

namespace zek::d3d8 {

// One place in the code that refuses calls: what it printed last for each
// call it serves.
struct RefusalSite {
  std::map<std::string, std::string> lastLineByCall;
};

// Prints "d3d8: <call>: invalid call: <check> (<why>)" unless this site's
// last line for the call was the same; returns D3DERR_INVALIDCALL.
HRESULT Refuse(RefusalSite& site, const char* call, const char* check, const char* why = nullptr);

}  // namespace zek::d3d8

// Returns D3DERR_INVALIDCALL from the calling method when `failed` holds,
// naming `call`: a helper shared by several calls passes the one it serves.
// An optional third argument says why in words.
#define ZEK_REFUSE_IF_IN(call, failed, ...)                                         \
  do {                                                                              \
    if (failed) {                                                                   \
      static ::zek::d3d8::RefusalSite zekSite;                                      \
      return ::zek::d3d8::Refuse(zekSite, call, #failed __VA_OPT__(, ) __VA_ARGS__); \
    }                                                                               \
  } while (0)

// ZEK_REFUSE_IF_IN for the calling method itself.
#define ZEK_REFUSE_IF(failed, ...) ZEK_REFUSE_IF_IN(__func__, failed __VA_OPT__(, ) __VA_ARGS__)

// Returns D3DERR_INVALIDCALL from a call the device does not offer at all.
#define ZEK_REFUSE(why)                                            \
  do {                                                             \
    static ::zek::d3d8::RefusalSite zekSite;                       \
    return ::zek::d3d8::Refuse(zekSite, __func__, nullptr, why);   \
  } while (0)
