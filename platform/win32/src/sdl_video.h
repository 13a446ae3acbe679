// Starts SDL's video subsystem once for the layer's windows.
#pragma once

namespace zek::win32 {

// True when SDL video is up; false (with SDL's error set) when no display
// could be opened.
bool EnsureSdlVideo();

}  // namespace zek::win32
