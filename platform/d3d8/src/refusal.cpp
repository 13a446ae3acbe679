/*
 * Formats a refused call and compares its reason with the one kept at the call site; a null reason
 * is stored as empty text, so repeats without words match too.
 */
#include "refusal.h"

#include <win32/debug.h>

namespace zek::d3d8 {

HRESULT Refuse(RefusalSite& site, const char* call, const char* check, const char* why) {
  const std::string reason = why ? why : "";
  if (site.reported && site.why == reason) return D3DERR_INVALIDCALL;
  site.reported = true;
  site.why = reason;
  std::string line = std::string("d3d8: ") + call + ": invalid call";
  if (check) line += std::string(": ") + check;
  if (why) line += check ? " (" + reason + ")" : ": " + reason;
  OutputDebugStringA((line + "\n").c_str());
  return D3DERR_INVALIDCALL;
}

}  // namespace zek::d3d8
