// A string laid out as three pointers, for records that the host and the
// part libraries read in place: first character, one past the last character,
// end of the storage. The characters are always followed by a zero byte.
//
// Storage comes from operator new[] of the one C++ runtime that the host and
// the libraries share, so either side may free what the other allocated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class CSdkString {
 public:
  CSdkString() { Assign(std::string_view{}); }
  CSdkString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  CSdkString(const char* text) { Assign(text); }       // NOLINT
  CSdkString(const CSdkString& other) { Assign(other.view()); }
  CSdkString(CSdkString&& other) noexcept
      : first_(other.first_), last_(other.last_), storageEnd_(other.storageEnd_) {
    other.first_ = other.last_ = other.storageEnd_ = nullptr;
  }
  CSdkString& operator=(const CSdkString& other) {
    if (this != &other) {
      CSdkString copy(other);
      Swap(copy);
    }
    return *this;
  }
  CSdkString& operator=(CSdkString&& other) noexcept {
    CSdkString taken(static_cast<CSdkString&&>(other));
    Swap(taken);
    return *this;
  }
  ~CSdkString() { delete[] first_; }

  // A moved-from string holds no storage and reads as empty.
  const char* c_str() const { return first_ ? first_ : ""; }
  std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }
  bool empty() const { return first_ == last_; }
  std::string_view view() const { return {c_str(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  friend bool operator==(const CSdkString& a, std::string_view b) { return a.view() == b; }

 private:
  void Assign(std::string_view text) {
    first_ = new char[text.size() + 1];
    if (!text.empty()) std::memcpy(first_, text.data(), text.size());
    first_[text.size()] = '\0';
    last_ = first_ + text.size();
    storageEnd_ = last_ + 1;
  }
  void Swap(CSdkString& other) noexcept {
    std::swap(first_, other.first_);
    std::swap(last_, other.last_);
    std::swap(storageEnd_, other.storageEnd_);
  }

  char* first_ = nullptr;
  char* last_ = nullptr;
  char* storageEnd_ = nullptr;

  friend struct CSdkStringLayout;
};

// The fixed layout, checked where it is defined.
struct CSdkStringLayout {
  static constexpr std::size_t first = offsetof(CSdkString, first_);
  static constexpr std::size_t last = offsetof(CSdkString, last_);
  static constexpr std::size_t storageEnd = offsetof(CSdkString, storageEnd_);
};
static_assert(sizeof(CSdkString) == 3 * sizeof(void*));
static_assert(CSdkStringLayout::first == 0);
static_assert(CSdkStringLayout::last == sizeof(void*));
static_assert(CSdkStringLayout::storageEnd == 2 * sizeof(void*));
