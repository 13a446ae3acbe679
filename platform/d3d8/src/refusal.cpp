/*
 * Builds the refusal's full text first, then prints it only when it differs from the last text
 * kept for that call at the site.
 */
#include "refusal.h"

#include <win32/debug.h>

namespace zek::d3d8 {

HRESULT Refuse(RefusalSite& site, const char* call, const char* check, const char* why) {
  std::string line = std::string("d3d8: ") + call + ": invalid call";
  if (check) line += std::string(": ") + check;
  if (why) line += std::string(check ? " (" : ": ") + why + (check ? ")" : "");
  // A call's first refusal finds an empty entry here, which no built line equals, so it prints.
  std::string& last = site.lastLineByCall[call];
  if (last == line) return D3DERR_INVALIDCALL;
  last = line;
  OutputDebugStringA((line + "\n").c_str());
  return D3DERR_INVALIDCALL;
}

}  // namespace zek::d3d8
