#include "bmp/bmp_decoder.h"

namespace bmp {

Image Decode(std::vector<std::uint8_t> file) {
  if (file.empty()) return Image{};
  throw DecodeError(DecodeError::Kind::Unsupported, "BMP decoding is not built yet");
}

}  // namespace bmp
