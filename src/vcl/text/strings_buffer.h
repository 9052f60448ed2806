#pragma once

#include <cstddef>

namespace vcl {

// The growable byte store behind TStrings, mapped straight from the system.
//
// A listing of a hundred million bytes is written once and then only read,
// and on the machines this program runs on, touching fresh memory costs far
// more than copying it: each new 4 KiB page is a fault. So the store asks for
// transparent huge pages (one fault per 2 MiB), and grows by remapping, which
// moves page tables rather than bytes and never holds the old and the new
// block at once. Capacity that was never written costs no memory.
class StringsBuffer {
 public:
  StringsBuffer() = default;
  ~StringsBuffer();
  StringsBuffer(StringsBuffer&& other) noexcept;
  StringsBuffer& operator=(StringsBuffer&& other) noexcept;
  StringsBuffer(const StringsBuffer&) = delete;
  StringsBuffer& operator=(const StringsBuffer&) = delete;

  const char* Data() const { return data_; }
  std::size_t Size() const { return size_; }

  // Makes room for `extra` more bytes; throws std::bad_alloc or
  // std::length_error when there is none. Pointers into the store may move.
  void Reserve(std::size_t extra);
  // Appends bytes for which Reserve made room; `bytes` may lie in the store.
  void AppendReserved(const char* bytes, std::size_t count);

 private:
  // Maps or grows the store to `capacity` bytes.
  void Remap(std::size_t capacity);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace vcl
