#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What one group of bits of a packed pixel holds. An index is a place in
// the picture's palette, which is stored beside the pixels.
enum class Channel : std::uint8_t { Red, Green, Blue, Grey, Alpha, Index };

// The bits of a packed pixel value that hold one channel: `bits` bits from
// bit `shift` up (bit 0 the least significant). A colour or alpha channel
// keeps the top `bits` bits of its 8; grey keeps the top bits of the pixel's
// luma (one bit: whether the luma reaches the threshold, 128 unless asked
// otherwise).
struct ChannelBits {
  Channel channel = Channel::Red;
  std::uint8_t shift = 0;
  std::uint8_t bits = 0;
};

// The order of the bytes of a pixel wider than a byte: the most significant
// byte first (big-endian) or last (little-endian).
enum class ByteOrder : std::uint8_t { Big, Little };

// How a stored channel widens back to 8 bits for the preview: its bits
// repeated down through the low bits, as a display widens them (see
// ShownLevel).
enum class Widening : std::uint8_t { BitReplication };

// Layout code 0: no layout chosen. The window's three layouts have the codes
// 1 to 3; every other pixel format has kNoLayout.
inline constexpr std::uint8_t kNoLayout = 0;

// One pixel format: a row of kPixelFormats.
struct PixelFormat {
  std::string_view name;                      // canonical, as the listing and the C comment name it
  std::array<std::string_view, 2> aliases{};  // other names taken on the command line
  std::uint8_t code = kNoLayout;              // the window's layout code
  std::string_view note{};                    // what --help says of it besides its bits
  ByteOrder byteOrder = ByteOrder::Big;       // unless the command line asks for the other
  Widening widening = Widening::BitReplication;
  std::uint8_t bitsPerPixel = 0;
  // The channels, from the most significant bits down; unused places last,
  // with no bits.
  std::array<ChannelBits, 4> channels{};
};

// Every pixel format. The window's three layouts come first, in the order of
// their codes; adding a format is one row here and its test cases.
inline constexpr std::array<PixelFormat, 19> kPixelFormats{{
    {.name = "BGR_233",
     .aliases = {"233", "1"},
     .code = 1,
     .bitsPerPixel = 8,
     .channels = {{{Channel::Blue, 6, 2}, {Channel::Green, 3, 3}, {Channel::Red, 0, 3}}}},
    {.name = "BGR_323",
     .aliases = {"323", "2"},
     .code = 2,
     .bitsPerPixel = 8,
     .channels = {{{Channel::Blue, 5, 3}, {Channel::Green, 3, 2}, {Channel::Red, 0, 3}}}},
    {.name = "BGR_332",
     .aliases = {"332", "3"},
     .code = 3,
     .bitsPerPixel = 8,
     .channels = {{{Channel::Blue, 5, 3}, {Channel::Green, 2, 3}, {Channel::Red, 0, 2}}}},
    {.name = "rgb332",
     .bitsPerPixel = 8,
     .channels = {{{Channel::Red, 5, 3}, {Channel::Green, 2, 3}, {Channel::Blue, 0, 2}}}},
    {.name = "rgb565",
     .bitsPerPixel = 16,
     .channels = {{{Channel::Red, 11, 5}, {Channel::Green, 5, 6}, {Channel::Blue, 0, 5}}}},
    {.name = "bgr565",
     .bitsPerPixel = 16,
     .channels = {{{Channel::Blue, 11, 5}, {Channel::Green, 5, 6}, {Channel::Red, 0, 5}}}},
    {.name = "rgb444",
     .bitsPerPixel = 16,
     .channels = {{{Channel::Red, 8, 4}, {Channel::Green, 4, 4}, {Channel::Blue, 0, 4}}}},
    {.name = "rgb888",
     .bitsPerPixel = 24,
     .channels = {{{Channel::Red, 16, 8}, {Channel::Green, 8, 8}, {Channel::Blue, 0, 8}}}},
    {.name = "bgr888",
     .bitsPerPixel = 24,
     .channels = {{{Channel::Blue, 16, 8}, {Channel::Green, 8, 8}, {Channel::Red, 0, 8}}}},
    {.name = "argb8888",
     .note = "alpha from the picture, 255 where it has none",
     .bitsPerPixel = 32,
     .channels = {{{Channel::Alpha, 24, 8},
                   {Channel::Red, 16, 8},
                   {Channel::Green, 8, 8},
                   {Channel::Blue, 0, 8}}}},
    {.name = "rgba8888",
     .note = "alpha from the picture, 255 where it has none",
     .bitsPerPixel = 32,
     .channels = {{{Channel::Red, 24, 8},
                   {Channel::Green, 16, 8},
                   {Channel::Blue, 8, 8},
                   {Channel::Alpha, 0, 8}}}},
    {.name = "gray8",
     .aliases = {"grey8"},
     .note = "luma 0.299 R + 0.587 G + 0.114 B, rounded",
     .bitsPerPixel = 8,
     .channels = {{{Channel::Grey, 0, 8}}}},
    {.name = "gray4",
     .aliases = {"grey4"},
     .note = "the top bits of gray8",
     .bitsPerPixel = 4,
     .channels = {{{Channel::Grey, 0, 4}}}},
    {.name = "gray2",
     .aliases = {"grey2"},
     .note = "the top bits of gray8",
     .bitsPerPixel = 2,
     .channels = {{{Channel::Grey, 0, 2}}}},
    {.name = "mono",
     .aliases = {"1bit"},
     .note = "1 where the luma is at least the threshold (light)",
     .bitsPerPixel = 1,
     .channels = {{{Channel::Grey, 0, 1}}}},
    {.name = "i8",
     .note = "an index into the picture's palette of up to 256 colours",
     .bitsPerPixel = 8,
     .channels = {{{Channel::Index, 0, 8}}}},
    {.name = "i4",
     .note = "an index into a palette of up to 16 colours",
     .bitsPerPixel = 4,
     .channels = {{{Channel::Index, 0, 4}}}},
    {.name = "i2",
     .note = "an index into a palette of up to 4 colours",
     .bitsPerPixel = 2,
     .channels = {{{Channel::Index, 0, 2}}}},
    {.name = "i1",
     .note = "an index into a palette of 2 colours",
     .bitsPerPixel = 1,
     .channels = {{{Channel::Index, 0, 1}}}},
}};

// The row named `name`, for the program's own choices: a name not in the
// table fails the build.
consteval const PixelFormat& FormatNamed(std::string_view name) {
  for (const PixelFormat& format : kPixelFormats) {
    if (format.name == name) return format;
  }
  throw "no pixel format of that name";
}

// The channels of `format`, most significant first.
constexpr std::span<const ChannelBits> ChannelsOf(const PixelFormat& format) {
  std::size_t count = 0;
  while (count < format.channels.size() && format.channels[count].bits > 0) ++count;
  return std::span(format.channels).first(count);
}

// Bytes that hold one pixel of `format`.
constexpr std::size_t BytesPerPixel(const PixelFormat& format) {
  return (format.bitsPerPixel + 7u) / 8u;
}

// The bits that `format` keeps of `channel`; 0 for a channel it lacks.
constexpr std::uint8_t BitsOf(const PixelFormat& format, Channel channel) {
  for (const ChannelBits& field : ChannelsOf(format)) {
    if (field.channel == channel) return field.bits;
  }
  return 0;
}

// Whether the pixels of `format` are indices into a palette.
constexpr bool IsIndexed(const PixelFormat& format) { return BitsOf(format, Channel::Index) > 0; }

// Whether several pixels of `format` share a byte: such rows are packed bit
// by bit (see bit_rows.h).
constexpr bool IsBelowAByte(const PixelFormat& format) { return format.bitsPerPixel < 8; }

// A pixel format with the byte order its pixels are stored in: what a
// picture is packed into.
struct PixelEncoding {
  const PixelFormat* format = nullptr;
  ByteOrder byteOrder = ByteOrder::Big;

  friend bool operator==(const PixelEncoding&, const PixelEncoding&) = default;
};

// `format` in its own byte order.
constexpr PixelEncoding EncodingOf(const PixelFormat& format) {
  return {&format, format.byteOrder};
}

// The byte orders by name, and the endings that give them in a format's name.
struct ByteOrderName {
  ByteOrder order;
  std::string_view name;    // --byte-order's value
  std::string_view suffix;  // rgb565le
  std::string_view description;
};
inline constexpr std::array<ByteOrderName, 2> kByteOrders{{
    {ByteOrder::Big, "big", "be", "big-endian"},
    {ByteOrder::Little, "little", "le", "little-endian"},
}};

const ByteOrderName& NameOf(ByteOrder order);

// Bytes of one row of `width` pixels.
constexpr std::size_t BytesPerRow(const PixelEncoding& encoding, std::int32_t width) {
  if (width <= 0) return 0;
  return (static_cast<std::size_t>(width) * encoding.format->bitsPerPixel + 7u) / 8u;
}

// Bytes of one row of `width` pixels each in bytes of its own, as PackRow
// writes them: a pixel below a byte takes a whole byte, its value in the low
// bits, until the row is packed bit by bit (see bit_rows.h).
constexpr std::size_t PixelRowBytes(const PixelFormat& format, std::int32_t width) {
  return width > 0 ? static_cast<std::size_t>(width) * BytesPerPixel(format) : 0;
}

// What a name on the command line picks: an encoding, and whether the name
// fixed its byte order.
struct NamedEncoding {
  PixelEncoding encoding;
  bool explicitOrder = false;
};

// A name of a pixel format and what it picks.
struct PixelFormatName {
  std::string text;
  NamedEncoding picks;
};

// Every name of `format`: its name and its aliases, in its own byte order,
// and for a format wider than a byte its name with each byte order's ending
// (rgb565be, rgb565le).
std::vector<PixelFormatName> NamesOf(const PixelFormat& format);

// What `name`, one of the names of some format in any case, picks; nullopt
// for anything else.
std::optional<NamedEncoding> FindPixelEncoding(std::string_view name);

// The name that tells `encoding` apart from every other: the format's name,
// and for a format wider than a byte the byte order's ending (rgb565be).
std::string EncodingName(const PixelEncoding& encoding);

// "red bits 15-11, green 10-5, blue 4-0": where each channel sits in the
// packed value, most significant first.
std::string BitPlaces(const PixelFormat& format);

// "RRRRRGGG GGGBBBBB": each bit of the stored bytes, most significant first,
// as the letter of its channel (R, G, B, Y for grey, A, I for an index) or 0
// for a bit that is always 0; bytes apart, in big-endian order. A pixel below
// a byte shows its own bits alone ("YYYY").
std::string BitPicture(const PixelFormat& format);

}  // namespace core
