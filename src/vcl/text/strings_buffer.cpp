#include "vcl/text/strings_buffer.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace vcl {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Short lists stay on small pages; anything longer moves to huge ones.
constexpr std::size_t kSmallCapacity = std::size_t{64} << 10;

std::size_t RoundUp(std::size_t value, std::size_t unit) {
  if (value > SIZE_MAX - (unit - 1)) throw std::length_error("Text too long to hold");
  return (value + unit - 1) / unit * unit;
}

}  // namespace

StringsBuffer::~StringsBuffer() {
  if (data_ != nullptr) ::munmap(data_, capacity_);
}

StringsBuffer::StringsBuffer(StringsBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

StringsBuffer& StringsBuffer::operator=(StringsBuffer&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) ::munmap(data_, capacity_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

void StringsBuffer::Reserve(std::size_t extra) {
  if (extra > SIZE_MAX - size_) throw std::length_error("Text too long to hold");
  const std::size_t needed = size_ + extra;
  if (needed <= capacity_) return;

  if (needed <= kSmallCapacity) {
    Remap(kSmallCapacity);
    return;
  }
  std::size_t capacity = std::max(needed, kHugePage);
  if (capacity_ <= SIZE_MAX / 2) capacity = std::max(capacity, capacity_ * 2);
  capacity = RoundUp(capacity, kHugePage);
  if (capacity_ >= kHugePage) {
    Remap(capacity);
    return;
  }
  // Leaving small pages behind: the advice must come before the first touch,
  // so the bytes so far move to a fresh mapping.
  StringsBuffer fresh;
  fresh.Remap(capacity);
  fresh.AppendReserved(data_, size_);
  *this = std::move(fresh);
}

void StringsBuffer::Remap(std::size_t capacity) {
  void* mapped = data_ == nullptr ? ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                  : ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  data_ = static_cast<char*>(mapped);
  capacity_ = capacity;
  // Only a hint: where huge pages are off the store works the same, slower.
  if (capacity_ >= kHugePage) ::madvise(data_, capacity_, MADV_HUGEPAGE);
}

void StringsBuffer::AppendReserved(const char* bytes, std::size_t count) {
  if (count > 0) std::memmove(data_ + size_, bytes, count);
  size_ += count;
}

}  // namespace vcl
