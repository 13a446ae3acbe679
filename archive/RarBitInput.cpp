/*
 * Fills the packed-data buffer, whole in Start and later by sliding its tail to the front in
 * Refill; both zero the unfilled part and recompute the stop position that Overrun tests.
 */
#include "archive/RarBitInput.h"

#include <cstring>
#include <utility>

namespace rar {

void RarBitInput::Start(Source source, std::uint32_t packSize) {
  source_ = std::move(source);
  packSize_ = packSize;
  consumedBefore_ = 0;
  readPos_ = 0;
  bitPos_ = 0;
  inputEnd_ = validEnd_ = source_(buf_.data(), kBufferSize);
  std::memset(buf_.data() + validEnd_, 0, buf_.size() - validEnd_);  // bits past the data read as zeros
  UpdateStop();
}

void RarBitInput::Refill() {
  constexpr std::uint32_t kMoved = kBufferSize - kKeptOnRefill;
  std::memmove(buf_.data(), buf_.data() + kMoved, kKeptOnRefill);
  // A position of 8170 becomes 10, on the same byte as before; RefillAbove's thresholds all exceed
  // 8160, so this cannot wrap.
  readPos_ -= kMoved;
  consumedBefore_ += kMoved;
  const std::uint32_t kept = validEnd_ > kMoved ? validEnd_ - kMoved : 0;
  const std::uint32_t got = source_(buf_.data() + kKeptOnRefill, kMoved);
  std::memset(buf_.data() + kKeptOnRefill + got, 0, kMoved - got);
  inputEnd_ = got > 0 ? got + kKeptOnRefill : readPos_;
  validEnd_ = got > 0 ? got + kKeptOnRefill : kept;
  UpdateStop();
}

}  // namespace rar
