#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// Sizes `buffer` to `size` zero bytes. A buffer of many megabytes is first
// offered to the system for huge pages: touching a large fresh allocation
// page by page costs more than reading or decoding into it.
void ResizeLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t size);

}  // namespace core
