// The device manager's message boxes.
#include <cstdio>

#include "graphics/D3DHandler.h"

namespace {

// Starts with two line breaks because it is appended directly to the error text, leaving an empty
// line between them.
constexpr const char* kExitLine = "\n\nThis sample will now exit.";
constexpr const char* kReferenceLine =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
    "Direct3D feature set, but runs very slowly.";

}  // namespace

// Hands the code back unchanged, so a caller can report and return in one statement.
HRESULT CD3DHandler::ShowError(HRESULT code, int kind) {
  char text[512];
  const char* extra = kind == D3DHANDLER_MSG_FATAL          ? kExitLine
                      : kind == D3DHANDLER_MSG_SWITCH_TO_REF ? kReferenceLine
                                                             : "";
  // snprintf cuts a text that would exceed the 512 bytes and still ends it with a zero.
  std::snprintf(text, sizeof text, "%s%s", D3DHandlerErrorText(code), extra);
  const UINT icon = kind == D3DHANDLER_MSG_FATAL ? MB_ICONERROR : MB_ICONWARNING;
  MessageBoxA(nullptr, text, title, icon);
  // SendMessageA waits until the window has handled WM_CLOSE, so the window may be gone
  // afterwards.
  if (kind == D3DHANDLER_MSG_FATAL && window) SendMessageA(window, WM_CLOSE, 0, 0);
  return code;
}
