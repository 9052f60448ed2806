#include "bmp/webp_reader.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bmp/image_builder.h"
#include "bmp/picture_size.h"
#include "bmp/source_bytes.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

struct DemuxFree {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct DecoderFree {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The canvas and the number of frames, from the file's headers alone.
struct Layout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t frames = 0;
};

Layout ReadLayout(const WebPData& data, const DecodeLimits& limits) {
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  const std::unique_ptr<WebPDemuxer, DemuxFree> demuxer(WebPDemuxPartial(&data, &state));
  if (demuxer == nullptr || state == WEBP_DEMUX_PARSE_ERROR) {
    throw DecodeError(Kind::Malformed, "the WebP data is broken: its chunks cannot be read");
  }
  if (state != WEBP_DEMUX_DONE) {
    throw DecodeError(Kind::Truncated, "the file ends inside its WebP data");
  }
  const Layout layout{WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_WIDTH),
                      WebPDemuxGetI(demuxer.get(), WEBP_FF_CANVAS_HEIGHT),
                      WebPDemuxGetI(demuxer.get(), WEBP_FF_FRAME_COUNT)};
  CheckPictureSize(layout.width, layout.height, limits);
  if (layout.frames == 0) throw DecodeError(Kind::Malformed, "the WebP file holds no frame");
  if (layout.frames > kMaxFrames) {
    throw DecodeError(Kind::TooLarge, "the WebP file has more than " + std::to_string(kMaxFrames) +
                                          " frames, more than this program accepts");
  }
  if (std::uint64_t{layout.width} * layout.height * layout.frames > limits.maxPixels) {
    throw DecodeError(Kind::TooLarge, "the WebP file's " + std::to_string(layout.frames) +
                                          " frames of " + std::to_string(layout.width) + " x " +
                                          std::to_string(layout.height) + " hold more than the " +
                                          std::to_string(limits.maxPixels) +
                                          " pixels this program accepts");
  }
  return layout;
}

}  // namespace

Frames DecodeWebp(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  const std::vector<std::uint8_t> file = ReadToEnd(source, limits);
  const WebPData data{file.data(), file.size()};
  const Layout layout = ReadLayout(data, limits);

  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) {
    throw DecodeError(Kind::Unsupported,
                      "the WebP library is not the one this program was built with");
  }
  options.color_mode = MODE_BGRA;
  options.use_threads = 0;
  const std::unique_ptr<WebPAnimDecoder, DecoderFree> decoder(WebPAnimDecoderNew(&data, &options));
  if (decoder == nullptr) {
    throw DecodeError(Kind::Malformed, "the WebP data is broken: it cannot be decoded");
  }
  const auto width = static_cast<std::int32_t>(layout.width);
  const auto height = static_cast<std::int32_t>(layout.height);
  Frames frames;
  frames.reserve(layout.frames);
  bool transparent = false;
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) {
      throw DecodeError(Kind::Malformed, "the WebP data is broken: frame " +
                                             std::to_string(frames.size()) + " cannot be decoded");
    }
    Image image = ImageBuilder::Blank(width, height);
    if (alpha == Alpha::Keep) ImageBuilder::AddAlpha(image);
    for (std::int32_t y = 0; y < height; ++y) {
      const std::uint8_t* in = canvas + static_cast<std::size_t>(y) * layout.width * 4;
      std::uint8_t* colours = ImageBuilder::Row(image, y);
      std::uint8_t* opacity = alpha == Alpha::Keep ? ImageBuilder::AlphaRow(image, y) : nullptr;
      for (std::int32_t x = 0; x < width; ++x, in += 4, colours += 3) {
        std::memcpy(colours, in, 3);
        if (in[3] != 0xFF) transparent = true;
        if (opacity != nullptr) opacity[x] = in[3];
      }
    }
    frames.push_back(std::move(image));
  }
  if (frames.size() != layout.frames) {
    throw DecodeError(Kind::Malformed, "the WebP file's frames are not the ones its header counts");
  }
  if (!transparent) {
    for (Image& frame : frames) ImageBuilder::DropAlpha(frame);
  }
  return frames;
}

}  // namespace bmp
