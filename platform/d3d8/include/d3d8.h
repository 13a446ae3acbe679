// Direct3D 8 on OpenGL 3.3 core: the types, constants and interfaces the
// system draws through. Sub-headers: d3d8/types.h (enums, flags, records),
// d3d8/caps.h (D3DCAPS8), d3d8/shader_tokens.h (declarations and shader
// tokens), d3d8/interfaces.h (the COM-style objects and Direct3DCreate8).
#pragma once

#include "d3d8/types.h"
#include "d3d8/caps.h"
#include "d3d8/shader_tokens.h"
#include "d3d8/interfaces.h"
