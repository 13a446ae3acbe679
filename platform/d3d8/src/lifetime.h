// Reference counting at the device boundary. A resource has public
// references (the program's AddRef/Release) and bindings (the device's own
// hold while it is set as a texture, stream, target...). While it has public
// references it keeps its device alive; it is freed when both reach zero.
// Bindings never keep the device alive, so a bound resource and its device
// form no cycle: when the device goes, it drops its bindings first.
#pragma once

#include <win32/types.h>

namespace zek::d3d8 {

class DeviceImpl;

class Lifetime {
 public:
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  ULONG AddPublic();
  ULONG ReleasePublic();
  void Bind();
  void Unbind();

  DeviceImpl& device() const { return device_; }

 protected:
  // publicRefs 1 for what the program creates, 0 for the device's own
  // surfaces (the device binds them).
  Lifetime(DeviceImpl& device, ULONG publicRefs);
  // A part of a container (a texture's level): every count goes to the
  // container, and the container deletes the part.
  explicit Lifetime(Lifetime* container);
  virtual ~Lifetime() = default;

 private:
  DeviceImpl& device_;
  Lifetime* const counted_;
  ULONG refs_;
  ULONG bindings_ = 0;
};

// Replaces the bound object in a slot, binding the new one before unbinding
// the old, so that setting the same object again is harmless.
template <class T>
void Rebind(T*& slot, T* next) {
  if (next) next->Bind();
  T* old = slot;
  slot = next;
  if (old) old->Unbind();
}

}  // namespace zek::d3d8
