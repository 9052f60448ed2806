#include "core/large_buffer.h"

#include <new>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace core {
namespace {

constexpr std::uintptr_t kHugePage = HugePageBlock::kSize;

// Advises huge pages for the whole 2 MiB pages inside the buffer's capacity,
// before anything touches them. Only advice: where the system declines, the
// buffer works the same with ordinary pages.
void AdviseHugePages([[maybe_unused]] std::uint8_t* data, [[maybe_unused]] std::size_t capacity) {
#if defined(MADV_HUGEPAGE)
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + capacity) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

void ReserveLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t capacity) {
  if (buffer.capacity() >= capacity) return;
  if (capacity < 2 * kHugePage) {
    buffer.reserve(capacity);
    return;
  }
  std::vector<std::uint8_t> fresh;
  fresh.reserve(capacity);
  AdviseHugePages(fresh.data(), fresh.capacity());
  fresh.assign(buffer.begin(), buffer.end());
  buffer.swap(fresh);
}

void ResizeLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (size >= 2 * kHugePage) ReserveLargeBuffer(buffer, size);
  buffer.resize(size);
}

HugePageBlock::HugePageBlock()
    : bytes_(static_cast<std::uint8_t*>(std::aligned_alloc(kSize, kSize))) {
  if (!bytes_) throw std::bad_alloc();
  AdviseHugePages(bytes_.get(), kSize);
}

}  // namespace core
