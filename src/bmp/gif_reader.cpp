#include "bmp/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "bmp/image_builder.h"
#include "bmp/picture_size.h"
#include "bmp/source_bytes.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

// The bytes giflib has still to read.
struct Unread {
  std::span<const std::uint8_t> bytes;
  bool ranOut = false;  // giflib asked for more than there was
};

int ReadMemory(GifFileType* gif, GifByteType* out, int count) {
  auto& unread = *static_cast<Unread*>(gif->UserData);
  const auto asked = static_cast<std::size_t>(std::max(count, 0));
  const std::size_t given = std::min(asked, unread.bytes.size());
  if (given > 0) std::memcpy(out, unread.bytes.data(), given);
  unread.bytes = unread.bytes.subspan(given);
  if (given < asked) unread.ranOut = true;
  return static_cast<int>(given);
}

// giflib names a file that ends early by what it was reading then.
[[noreturn]] void Fail(int error, const Unread& unread) {
  if (unread.ranOut || error == D_GIF_ERR_EOF_TOO_SOON) {
    throw DecodeError(Kind::Truncated, "the file ends inside its GIF data");
  }
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM) {
    throw DecodeError(Kind::TooLarge, "there is not memory enough to decode the GIF file");
  }
  const char* reason = GifErrorString(error);
  throw DecodeError(Kind::Malformed,
                    std::string("the GIF data is broken: ") + (reason ? reason : "unknown error"));
}

// One pass through a GIF file held in memory, a record at a time.
class GifPass {
 public:
  explicit GifPass(std::span<const std::uint8_t> file) : unread_{file} {
    int error = 0;
    gif_ = DGifOpen(&unread_, ReadMemory, &error);
    if (gif_ == nullptr) Fail(error, unread_);
  }
  ~GifPass() {
    int error = 0;
    DGifCloseFile(gif_, &error);
  }
  GifPass(const GifPass&) = delete;
  GifPass& operator=(const GifPass&) = delete;

  GifFileType* operator->() const { return gif_; }
  GifFileType* get() const { return gif_; }

  // The next record; Terminate also where the file ends between records
  // after a frame, as files cut after their last frame do.
  GifRecordType NextRecord(bool afterFrame) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (afterFrame && unread_.bytes.empty()) return TERMINATE_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) Fail(gif_->Error, unread_);
    return type;
  }

  // Reads an extension; gives the graphic control block it is, if it is one.
  void ReadExtension(GraphicsControlBlock* control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) Fail(gif_->Error, unread_);
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && control != nullptr &&
        DGifExtensionToGCB(block[0], block + 1, control) == GIF_ERROR) {
      throw DecodeError(Kind::Malformed, "a graphic control block of the GIF file is broken");
    }
    while (block != nullptr) {
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) Fail(gif_->Error, unread_);
    }
  }

  void ReadImageDescription() {
    if (DGifGetImageDesc(gif_) == GIF_ERROR) Fail(gif_->Error, unread_);
    // giflib keeps a record of every frame described, with a copy of its
    // colour table, for DGifSlurp, which is not used here: it is let go at
    // once, so that a file of many frames costs neither memory nor the
    // copying of a list that grows by one a frame.
    SavedImage& saved = gif_->SavedImages[gif_->ImageCount - 1];
    GifFreeMapObject(saved.ImageDesc.ColorMap);
    saved.ImageDesc.ColorMap = nullptr;
    gif_->ImageCount = 0;
  }

  // Passes over the compressed pixels of the frame just described.
  void SkipPixels() {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif_, &codeSize, &block) == GIF_ERROR) Fail(gif_->Error, unread_);
    while (block != nullptr) {
      if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) Fail(gif_->Error, unread_);
    }
  }

  void ReadLine(std::vector<GifByteType>& line) {
    if (DGifGetLine(gif_, line.data(), static_cast<int>(line.size())) == GIF_ERROR) {
      Fail(gif_->Error, unread_);
    }
  }

 private:
  Unread unread_;
  GifFileType* gif_ = nullptr;
};

struct Screen {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// What the first pass finds: the frames are checked against the limits
// before anything of their size is allocated or decoded.
std::size_t CountFrames(std::span<const std::uint8_t> file, const DecodeLimits& limits,
                        Screen& screen) {
  GifPass pass(file);
  screen = {pass->SWidth, pass->SHeight};
  if (screen.width <= 0 || screen.height <= 0) {
    throw DecodeError(Kind::Malformed, "the GIF file's logical screen is " +
                                           std::to_string(screen.width) + " x " +
                                           std::to_string(screen.height) + " pixels");
  }
  CheckPictureSize(static_cast<std::uint64_t>(screen.width),
                   static_cast<std::uint64_t>(screen.height), limits);
  const auto screenPixels =
      static_cast<std::uint64_t>(screen.width) * static_cast<std::uint64_t>(screen.height);
  std::size_t frames = 0;
  std::uint64_t covered = 0;
  for (;;) {
    switch (pass.NextRecord(frames > 0)) {
      case IMAGE_DESC_RECORD_TYPE: {
        pass.ReadImageDescription();
        ++frames;
        if (frames > kMaxFrames) {
          throw DecodeError(Kind::TooLarge, "the GIF file has more than " +
                                                std::to_string(kMaxFrames) +
                                                " frames, more than this program accepts");
        }
        const std::uint64_t area = static_cast<std::uint64_t>(pass->Image.Width) *
                                   static_cast<std::uint64_t>(pass->Image.Height);
        covered += area;
        if (frames * screenPixels > limits.maxPixels || covered > limits.maxPixels) {
          throw DecodeError(Kind::TooLarge, "the GIF file's frames hold more than the " +
                                                std::to_string(limits.maxPixels) +
                                                " pixels this program accepts (" +
                                                std::to_string(frames) + " frames of " +
                                                std::to_string(screen.width) + " x " +
                                                std::to_string(screen.height) + " so far)");
        }
        pass.SkipPixels();
        break;
      }
      case EXTENSION_RECORD_TYPE: pass.ReadExtension(nullptr); break;
      case TERMINATE_RECORD_TYPE:
        if (frames == 0) throw DecodeError(Kind::Malformed, "the GIF file holds no frame");
        return frames;
      case SCREEN_DESC_RECORD_TYPE:
      case UNDEFINED_RECORD_TYPE:
        throw DecodeError(Kind::Malformed, "the GIF file holds a record of no known kind");
    }
  }
}

// The row of the frame that its `line`-th stored line is: interlaced frames
// store every eighth row from 0, every eighth from 4, every fourth from 2,
// then every second from 1.
std::int32_t RowOfLine(std::int32_t line, std::int32_t height, bool interlaced) {
  if (!interlaced) return line;
  constexpr std::int32_t kStarts[] = {0, 4, 2, 1};
  constexpr std::int32_t kSteps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const std::int32_t rows =
        kStarts[pass] < height ? (height - kStarts[pass] + kSteps[pass] - 1) / kSteps[pass] : 0;
    if (line < rows) return kStarts[pass] + line * kSteps[pass];
    line -= rows;
  }
  return height;  // not reached for line < height
}

// The logical screen as frames are drawn on it: blue, green, red, alpha a
// pixel.
class Canvas {
 public:
  // The screen before the first frame: the background colour of the global
  // colour table, as ImageMagick starts its composition (browsers start
  // transparent); transparent without that table.
  Canvas(Screen screen, const GifPass& pass)
      : screen_(screen),
        pixels_(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) *
                4) {
    const ColorMapObject* table = pass->SColorMap;
    if (table == nullptr || pass->SBackGroundColor >= table->ColorCount) return;
    const GifColorType& colour = table->Colors[pass->SBackGroundColor];
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      pixels_[i] = colour.Blue;
      pixels_[i + 1] = colour.Green;
      pixels_[i + 2] = colour.Red;
      pixels_[i + 3] = 0xFF;
    }
  }

  // Draws the frame just described, whose rows `pass` gives next.
  void Draw(GifPass& pass, const GraphicsControlBlock& control) {
    const GifImageDesc& frame = pass->Image;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : pass->SColorMap;
    if (colours == nullptr) {
      throw DecodeError(Kind::Malformed, "a frame of the GIF file has no colour table");
    }
    if (frame.Width <= 0 || frame.Height <= 0) {
      pass.SkipPixels();
      return;
    }
    std::vector<GifByteType> line(static_cast<std::size_t>(frame.Width));
    for (std::int32_t i = 0; i < frame.Height; ++i) {
      pass.ReadLine(line);
      const std::int64_t y = std::int64_t{frame.Top} + RowOfLine(i, frame.Height, frame.Interlace);
      if (y >= screen_.height) continue;
      std::uint8_t* row = Pixel(0, static_cast<std::int32_t>(y));
      const auto end = static_cast<std::int32_t>(std::min<std::int64_t>(
          static_cast<std::int64_t>(frame.Left) + frame.Width, screen_.width));
      for (std::int32_t x = frame.Left; x < end; ++x) {
        const GifByteType index = line[static_cast<std::size_t>(x - frame.Left)];
        if (index == control.TransparentColor) continue;
        std::uint8_t* out = row + static_cast<std::size_t>(x) * 4;
        if (index < colours->ColorCount) {
          const GifColorType& colour = colours->Colors[index];
          out[0] = colour.Blue;
          out[1] = colour.Green;
          out[2] = colour.Red;
        } else {
          out[0] = out[1] = out[2] = 0;  // an index past the table: black
        }
        out[3] = 0xFF;
      }
    }
  }

  // The frame `frame` leaves cleared to transparent.
  void Clear(const GifImageDesc& frame) {
    const auto bottom = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{frame.Top} + frame.Height, screen_.height));
    const std::int64_t right =
        std::min<std::int64_t>(std::int64_t{frame.Left} + frame.Width, screen_.width);
    if (frame.Left >= right) return;
    for (std::int32_t y = frame.Top; y < bottom; ++y) {
      std::fill(Pixel(frame.Left, y), Pixel(0, y) + right * 4, std::uint8_t{0});
    }
  }

  // The screen as it is now, as a picture; tells whether any pixel is
  // transparent.
  Image Shown(Alpha alpha, bool& transparent) const {
    Image image = ImageBuilder::Blank(screen_.width, screen_.height);
    if (alpha == Alpha::Keep) ImageBuilder::AddAlpha(image);
    for (std::int32_t y = 0; y < screen_.height; ++y) {
      const std::uint8_t* in = pixels_.data() + RowOffset(y);
      std::uint8_t* colours = ImageBuilder::Row(image, y);
      std::uint8_t* opacity = alpha == Alpha::Keep ? ImageBuilder::AlphaRow(image, y) : nullptr;
      for (std::int32_t x = 0; x < screen_.width; ++x, in += 4, colours += 3) {
        std::memcpy(colours, in, 3);
        if (in[3] == 0) transparent = true;
        if (opacity != nullptr) opacity[x] = in[3];
      }
    }
    return image;
  }

  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  void Restore(const std::vector<std::uint8_t>& pixels) { pixels_ = pixels; }

 private:
  std::size_t RowOffset(std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(screen_.width) * 4;
  }
  std::uint8_t* Pixel(std::int32_t x, std::int32_t y) {
    return pixels_.data() + RowOffset(y) + static_cast<std::size_t>(x) * 4;
  }

  Screen screen_;
  std::vector<std::uint8_t> pixels_;
};

constexpr GraphicsControlBlock kNoControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

}  // namespace

Frames DecodeGif(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  // The whole input: giflib's frames are gone through twice, once to check
  // what they claim and once to decode them.
  const std::vector<std::uint8_t> file = ReadToEnd(source, limits);
  Screen screen;
  const std::size_t count = CountFrames(file, limits, screen);

  GifPass pass(file);
  Canvas canvas(screen, pass);
  std::vector<std::uint8_t> before;  // the screen a frame disposed of as "previous" restores
  GraphicsControlBlock control = kNoControl;
  Frames frames;
  frames.reserve(count);
  bool transparent = false;
  while (frames.size() < count) {
    switch (pass.NextRecord(!frames.empty())) {
      case IMAGE_DESC_RECORD_TYPE: {
        pass.ReadImageDescription();
        if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas.Pixels();
        canvas.Draw(pass, control);
        frames.push_back(canvas.Shown(alpha, transparent));
        if (control.DisposalMode == DISPOSE_BACKGROUND) canvas.Clear(pass->Image);
        if (control.DisposalMode == DISPOSE_PREVIOUS) canvas.Restore(before);
        control = kNoControl;
        break;
      }
      case EXTENSION_RECORD_TYPE: pass.ReadExtension(&control); break;
      default:  // the first pass found `count` frames before any other record
        throw DecodeError(Kind::Malformed, "the GIF file's records are out of order");
    }
  }
  if (!transparent) {
    for (Image& frame : frames) ImageBuilder::DropAlpha(frame);
  }
  return frames;
}

}  // namespace bmp
