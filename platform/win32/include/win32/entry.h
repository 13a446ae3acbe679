// Win32 layer: the program's entry point. The layer's main() calls the
// program's WinMain with the program's own module handle; it passes no
// command line and the program reads none.
#pragma once

#include "win32/types.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
