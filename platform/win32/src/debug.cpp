#include "win32/debug.h"

#include <cstdio>

extern "C" void OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}
