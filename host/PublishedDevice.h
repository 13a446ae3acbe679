// The Direct3D device as start-up published it in the shared host block.
#pragma once

#include <d3d8.h>

// Null before the device is published, or when there is no shared host block
// (as in tests that run timeline objects without a device).
IDirect3DDevice8* PublishedDevice();
