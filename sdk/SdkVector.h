// A growable sequence laid out as three pointers, for records that the host
// and the part libraries read in place: first element, one past the last
// element, end of the reserved storage. The number of elements is
// (last - first) / sizeof(T).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// Only the range from first_ to last_ holds constructed objects; from last_ to storageEnd_ the
// memory is raw. A sequence that never grew, or was moved from, has three null pointers and reads
// as empty.
template <typename T>
class CSdkVector {
 public:
  CSdkVector() = default;
  // Reserving the exact size first means the loop below never reallocates.
  CSdkVector(const CSdkVector& other) {
    Reserve(other.size());
    for (const T& item : other) push_back(item);
  }
  CSdkVector(CSdkVector&& other) noexcept
      : first_(other.first_), last_(other.last_), storageEnd_(other.storageEnd_) {
    other.first_ = other.last_ = other.storageEnd_ = nullptr;
  }
  // The parameter is already a copy or a moved value, so swapping is enough; the old elements die
  // with `other`, and self-assignment works.
  CSdkVector& operator=(CSdkVector other) noexcept {
    std::swap(first_, other.first_);
    std::swap(last_, other.last_);
    std::swap(storageEnd_, other.storageEnd_);
    return *this;
  }
  // With null pointers both steps do nothing.
  ~CSdkVector() {
    std::destroy(first_, last_);
    ::operator delete(first_);
  }

  std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }
  bool empty() const { return first_ == last_; }
  T* begin() { return first_; }
  T* end() { return last_; }
  const T* begin() const { return first_; }
  const T* end() const { return last_; }
  T& operator[](std::size_t i) { return first_[i]; }
  const T& operator[](std::size_t i) const { return first_[i]; }
  // front and back need at least one element.
  T& front() { return *first_; }
  T& back() { return last_[-1]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    // Capacity doubles when full: 0, 1, 2, 4, 8.
    if (last_ == storageEnd_) Reserve(size() ? 2 * size() : 1);
    ::new (static_cast<void*>(last_)) T(std::forward<Args>(args)...);
    return *last_++;
  }
  void push_back(const T& item) { emplace_back(item); }
  void push_back(T&& item) { emplace_back(std::move(item)); }

 private:
  // Moves the elements into larger raw storage, so pointers, references and iterators into the old
  // storage become invalid. Never shrinks.
  void Reserve(std::size_t capacity) {
    if (capacity <= static_cast<std::size_t>(storageEnd_ - first_)) return;
    T* storage = static_cast<T*>(::operator new(capacity * sizeof(T)));
    T* out = storage;
    for (T* in = first_; in != last_; ++in, ++out) {
      ::new (static_cast<void*>(out)) T(std::move(*in));
      // The moved-from element still needs its destructor before its memory is freed.
      in->~T();
    }
    ::operator delete(first_);
    first_ = storage;
    last_ = out;
    storageEnd_ = storage + capacity;
  }

  T* first_ = nullptr;
  T* last_ = nullptr;
  T* storageEnd_ = nullptr;

  friend struct CSdkVectorLayout;
};

// The pointer members have the same size for every T, so checking one instantiation covers the
// layout.
struct CSdkVectorLayout {
  static constexpr std::size_t first = offsetof(CSdkVector<char>, first_);
  static constexpr std::size_t last = offsetof(CSdkVector<char>, last_);
  static constexpr std::size_t storageEnd = offsetof(CSdkVector<char>, storageEnd_);
};
static_assert(sizeof(CSdkVector<char>) == 3 * sizeof(void*));
static_assert(CSdkVectorLayout::first == 0);
static_assert(CSdkVectorLayout::last == sizeof(void*));
static_assert(CSdkVectorLayout::storageEnd == 2 * sizeof(void*));
