// A vector whose new elements are left as they come from the allocator: for
// buffers that are written in full right after they are made (decoded
// pictures and sounds, file images), where clearing them first would only
// cost time.
//
// Large ones come from a few big mappings in 2 MB pages where the system
// offers them (see raw_memory.cpp): a fresh small page costs a fault on first
// touch, and on a virtual machine the faults of the start-up's pictures and
// sounds alone add up to a good part of its time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kit {

namespace rawmem {
void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;
}  // namespace rawmem

template <class T>
struct UninitialisedAllocator {
  using value_type = T;
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(rawmem::allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept { rawmem::release(p, n * sizeof(T)); }

  // resize(n) and vector(n) default-initialise: nothing is written.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const UninitialisedAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using RawVector = std::vector<T, UninitialisedAllocator<T>>;

// The same elements in the same order, whatever each vector's allocator.
template <class T, class A>
bool operator==(const RawVector<T>& a, const std::vector<T, A>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
template <class T, class A>
bool operator==(const std::vector<T, A>& a, const RawVector<T>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace kit
