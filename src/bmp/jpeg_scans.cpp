/*
 * Walks JPEG data as a state machine, one byte at a time except inside segments, which are passed
 * over in bulk. The state outlives each call of Take, so a marker, a length or a segment may be
 * split between two buffers.
 */
#include "bmp/jpeg_scans.h"

#include <algorithm>

namespace bmp {
namespace {

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// Marks without a length: stuffing (0xFF 0x00), restarts, the start of the
// image and the temporary mark.
bool StandsAlone(std::uint8_t mark) {
  return mark == 0x00 || (mark >= 0xD0 && mark <= 0xD8) || mark == 0x01;
}

}  // namespace

std::size_t JpegScans::Take(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && state_ != State::Ended) {
    const std::uint8_t byte = bytes[at];
    switch (state_) {
      case State::Data:
        if (byte == 0xFF) state_ = State::Marker;
        ++at;
        break;
      case State::Marker:
        ++at;
        // The state stays Marker, so the next byte is still read as the mark.
        if (byte == 0xFF) break;  // fill bytes before a mark
        if (byte == kEndOfImage) {
          state_ = State::Ended;
        } else if (StandsAlone(byte)) {
          state_ = State::Data;
        } else {
          scanHeader_ = byte == kStartOfScan;
          state_ = State::LengthHigh;
        }
        break;
      case State::LengthHigh:
        left_ = std::uint32_t{byte} << 8;
        state_ = State::LengthLow;
        ++at;
        break;
      case State::LengthLow:
        // The stored length counts its own two bytes: 0x000C leaves 10 to pass. A length below 2
        // leaves 0 instead of wrapping round.
        left_ = (left_ | byte) - std::min<std::uint32_t>(left_ | byte, 2);
        if (scanHeader_) ++scans_;
        state_ = left_ > 0 ? State::Segment : State::Data;
        ++at;
        break;
      case State::Segment: {
        // Segment contents are never searched for 0xFF, so an end-of-image pair inside one does
        // not end the picture.
        const std::size_t passed = std::min<std::size_t>(left_, bytes.size() - at);
        left_ -= static_cast<std::uint32_t>(passed);
        at += passed;
        if (left_ == 0) state_ = State::Data;
        break;
      }
      case State::Ended: break;
    }
  }
  return at;
}

}  // namespace bmp
