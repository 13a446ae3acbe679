// Ownership of one reference to a COM-style object (a texture, a surface, a
// D3DX buffer): released when the owner goes.
#pragma once

#include <memory>

struct ComRelease {
  template <class T>
  void operator()(T* object) const {
    object->Release();
  }
};

template <class T>
using ComRef = std::unique_ptr<T, ComRelease>;
