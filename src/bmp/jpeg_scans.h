#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bmp {

// Follows the markers of JPEG data from inside its first scan (where
// libjpeg's reading of the headers stops) to its end-of-image mark,
// counting the scans: what a file of several scans holds can be judged
// before the decoder takes memory for the whole picture.
class JpegScans {
 public:
  // Takes the next bytes of the data; gives how many of them belong to the
  // picture: all of them, or those up to and with the end-of-image mark.
  std::size_t Take(std::span<const std::uint8_t> bytes);

  bool Ended() const { return state_ == State::Ended; }
  std::uint64_t Count() const { return scans_; }

 private:
  // In entropy-coded data or between segments; just after an 0xFF; in the
  // two bytes of a segment's length; inside a segment; past the end.
  enum class State { Data, Marker, LengthHigh, LengthLow, Segment, Ended };

  State state_ = State::Data;
  bool scanHeader_ = false;  // the segment being read starts a scan
  std::uint32_t left_ = 0;   // bytes of the segment still to pass
  std::uint64_t scans_ = 1;
};

}  // namespace bmp
