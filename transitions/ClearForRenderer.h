// The clear that every transition kind makes before it lets renderer i draw.
#pragma once

#include <cstddef>

#include <d3d8.h>

class CTransition;

// Clears the current target and depth surface as renderer `index`'s two flags
// ask (colour black with alpha 0, depth 1.0, stencil 0); nothing when both are
// false or the transition has no such renderer. The transition selects no
// surface first: the clear acts on whatever is current.
void ClearForRenderer(const CTransition& transition, std::size_t index, IDirect3DDevice8* device);
