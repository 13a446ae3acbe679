/*
 * Counts the public references and bindings of a resource; a part passes each call on to its
 * container and leaves its own counts alone. One device reference is held for as long as the
 * public count is above zero, taken on the step from 0 to 1 and given back on the step to 0.
 */
#include "lifetime.h"

#include "device.h"

namespace zek::d3d8 {

Lifetime::Lifetime(DeviceImpl& device, ULONG publicRefs) : device_(device), counted_(this), refs_(publicRefs) {
  if (refs_ > 0) device_.AddRef();
}

Lifetime::Lifetime(Lifetime* container) : device_(container->device_), counted_(container), refs_(0) {}

ULONG Lifetime::AddPublic() {
  if (counted_ != this) return counted_->AddPublic();
  if (refs_++ == 0) device_.AddRef();
  return refs_;
}

ULONG Lifetime::ReleasePublic() {
  if (counted_ != this) return counted_->ReleasePublic();
  if (refs_ == 0) return 0;  // released once too often: ignore rather than free twice
  const ULONG left = --refs_;
  if (left == 0) {
    // Taken out before `delete this`, because device_ cannot be read once the object is gone.
    DeviceImpl& device = device_;
    if (bindings_ == 0) delete this;  // the destructor still needs the device
    device.Release();
  }
  return left;
}

void Lifetime::Bind() {
  if (counted_ != this) return counted_->Bind();
  ++bindings_;
}

void Lifetime::Unbind() {
  if (counted_ != this) return counted_->Unbind();
  if (bindings_ == 0) return;
  if (--bindings_ == 0 && refs_ == 0) delete this;
}

}  // namespace zek::d3d8
