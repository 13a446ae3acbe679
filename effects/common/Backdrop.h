// A full-viewport vertical gradient drawn behind a part's scene, without
// touching depth, as four pre-transformed vertices.
#pragma once

#include <d3dx8.h>

#include "sdk/ComPtr.h"
#include "sdk/StateManager.h"

namespace effects {

class Backdrop {
 public:
  bool Create(IDirect3DDevice8* device);
  void Draw(IDirect3DDevice8* device, CZt3_StateManager& states, D3DCOLOR top, D3DCOLOR bottom);
  void Release() { quad_.Reset(); }

 private:
  ComPtr<IDirect3DVertexBuffer8> quad_;
};

}  // namespace effects
