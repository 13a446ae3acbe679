// Win32 layer: modal dialogs built from a dialog template.
#pragma once

#include "win32/types.h"
