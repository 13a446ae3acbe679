// libFuzzer target for the dialog-template reader: the input is a resource's
// bytes. Every length is checked against the end, so AddressSanitizer sees
// any read past it (the input buffer is exactly its size).
#include <cstdint>

#include "dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zek::win32::ReadDialogTemplate(data, size);
  return 0;
}
