/*
 * Gathers a source of unknown length into one vector, 1 MiB at a time, and refuses it once it
 * outgrows the cap.
 */
#include "bmp/source_bytes.h"

#include <string>

namespace bmp {

std::vector<std::uint8_t> ReadToEnd(ByteSource& source, const DecodeLimits& limits) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::uint64_t cap = MaxInputBytes(limits);
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> chunk(kChunk);
  for (;;) {
    const std::size_t got = source.Read(chunk.data(), chunk.size());
    if (got == 0) break;
    // The vector never holds more than cap bytes, so the subtraction cannot wrap; exactly cap
    // bytes still pass.
    if (got > cap - bytes.size()) {
      throw DecodeError(DecodeError::Kind::TooLarge,
                        "the input goes on past " + std::to_string(cap) +
                            " bytes, more than any picture this program accepts can use");
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  source.RethrowFailure();
  return bytes;
}

}  // namespace bmp
