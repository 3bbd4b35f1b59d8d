// Memory for the kit's large buffers (see raw_vector.h): carved from mappings
// of kChunk bytes in 2 MB pages, one after another, so that the pictures and
// sounds loaded at start-up share a few large pages instead of faulting in
// thousands of small ones. A mapping is returned once everything carved from
// it is released (at the kit's shut-down, in practice); a buffer larger than
// half a mapping gets one of its own.
#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "platform/raw_vector.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define VELMORA_PLAIN_ALLOCATION 1
#endif
#endif

namespace kit::rawmem {

#ifdef VELMORA_PLAIN_ALLOCATION
// Sanitizer builds keep every buffer where the sanitizer watches it.
void* allocate(size_t bytes) { return ::operator new(bytes); }
void release(void* p, size_t) noexcept { ::operator delete(p); }
#else

namespace {

constexpr size_t kLargePage = size_t{2} << 20;
constexpr size_t kChunk = size_t{16} << 20;
// Smaller buffers come from the ordinary heap.
constexpr size_t kSmallest = size_t{128} << 10;
constexpr size_t kAlign = 64;

struct Mapping {
  uintptr_t start = 0;
  size_t size = 0;
  size_t used = 0;   // carved so far
  size_t live = 0;   // buffers not yet released
};
// The loaders' worker threads carve buffers too.
std::mutex& mappingLock() {
  static auto* lock = new std::mutex;
  return *lock;
}

// Never destroyed: buffers held by other static objects may be released
// while the program ends.
std::vector<Mapping>& mappingList() {
  static auto* list = new std::vector<Mapping>;
  return *list;
}

size_t roundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

// A mapping of `size` bytes (a multiple of the large page) aligned to a large
// page, so that the system can back it with large pages.
uintptr_t mapAligned(size_t size) {
  void* raw = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t base = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = roundUp(base, kLargePage);
  if (start > base) ::munmap(raw, start - base);
  const uintptr_t end = start + size, rawEnd = base + size + kLargePage;
  if (rawEnd > end) ::munmap(reinterpret_cast<void*>(end), rawEnd - end);
  ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);  // a hint; small pages if refused
  return start;
}

}  // namespace

void* allocate(size_t bytes) {
  if (bytes < kSmallest) return ::operator new(bytes);
  const std::lock_guard<std::mutex> hold(mappingLock());
  std::vector<Mapping>& mappings = mappingList();
  const size_t need = roundUp(bytes, kAlign);
  if (need > kChunk / 2) {
    Mapping m;
    m.size = roundUp(need, kLargePage);
    m.start = mapAligned(m.size);
    m.used = m.size;
    m.live = 1;
    mappings.push_back(m);
    return reinterpret_cast<void*>(m.start);
  }
  // Carved from the newest shared mapping while it has room.
  for (auto it = mappings.rbegin(); it != mappings.rend(); ++it) {
    if (it->size != kChunk) continue;
    if (it->size - it->used >= need) {
      void* p = reinterpret_cast<void*>(it->start + it->used);
      it->used += need;
      ++it->live;
      return p;
    }
    break;
  }
  Mapping m;
  m.size = kChunk;
  m.start = mapAligned(kChunk);
  m.used = need;
  m.live = 1;
  mappings.push_back(m);
  return reinterpret_cast<void*>(m.start);
}

void release(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kSmallest) {
    ::operator delete(p);
    return;
  }
  const std::lock_guard<std::mutex> hold(mappingLock());
  std::vector<Mapping>& mappings = mappingList();
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  for (size_t i = 0; i < mappings.size(); ++i) {
    Mapping& m = mappings[i];
    if (a < m.start || a >= m.start + m.size) continue;
    if (--m.live == 0) {
      ::munmap(reinterpret_cast<void*>(m.start), m.size);
      mappings.erase(mappings.begin() + static_cast<ptrdiff_t>(i));
    }
    return;
  }
}

#endif

}  // namespace kit::rawmem
