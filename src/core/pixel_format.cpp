#include "core/pixel_format.h"

#include <algorithm>

#include "core/ascii.h"

namespace core {
namespace {

// The name and aliases of `format`, those not given left out.
std::vector<std::string_view> OwnNames(const PixelFormat& format) {
  std::vector<std::string_view> names{format.name};
  for (const std::string_view alias : format.aliases) {
    if (!alias.empty()) names.push_back(alias);
  }
  return names;
}

char LetterOf(Channel channel) {
  constexpr std::pair<Channel, char> kLetters[] = {{Channel::Red, 'R'},   {Channel::Green, 'G'},
                                                   {Channel::Blue, 'B'},  {Channel::Grey, 'Y'},
                                                   {Channel::Alpha, 'A'}, {Channel::Index, 'I'}};
  return std::ranges::find(kLetters, channel, &std::pair<Channel, char>::first)->second;
}

std::string_view WordOf(Channel channel) {
  constexpr std::pair<Channel, std::string_view> kWords[] = {
      {Channel::Red, "red"},   {Channel::Green, "green"}, {Channel::Blue, "blue"},
      {Channel::Grey, "grey"}, {Channel::Alpha, "alpha"}, {Channel::Index, "index"}};
  return std::ranges::find(kWords, channel, &std::pair<Channel, std::string_view>::first)->second;
}

}  // namespace

const ByteOrderName& NameOf(ByteOrder order) {
  return *std::ranges::find(kByteOrders, order, &ByteOrderName::order);
}

std::vector<PixelFormatName> NamesOf(const PixelFormat& format) {
  std::vector<PixelFormatName> names;
  for (const std::string_view own : OwnNames(format)) {
    names.push_back({std::string(own), {EncodingOf(format), false}});
  }
  if (BytesPerPixel(format) >= 2) {
    for (const ByteOrderName& order : kByteOrders) {
      names.push_back(
          {std::string(format.name).append(order.suffix), {{&format, order.order}, true}});
    }
  }
  return names;
}

std::optional<NamedEncoding> FindPixelEncoding(std::string_view name) {
  for (const PixelFormat& format : kPixelFormats) {
    for (const PixelFormatName& own : NamesOf(format)) {
      if (EqualsIgnoringCase(name, own.text)) return own.picks;
    }
  }
  return std::nullopt;
}

std::string EncodingName(const PixelEncoding& encoding) {
  std::string name(encoding.format->name);
  if (BytesPerPixel(*encoding.format) >= 2) name += NameOf(encoding.byteOrder).suffix;
  return name;
}

std::string BitPlaces(const PixelFormat& format) {
  std::string text;
  const std::span<const ChannelBits> channels = ChannelsOf(format);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const ChannelBits& field = channels[i];
    if (i > 0) text += ", ";
    text += WordOf(field.channel);
    if (i == 0) {
      text += field.bits == 1 ? " bit " : " bits ";
    } else {
      text += ' ';
    }
    text += std::to_string(field.shift + field.bits - 1);
    if (field.bits > 1) text.append("-").append(std::to_string(field.shift));
  }
  return text;
}

std::string BitPicture(const PixelFormat& format) {
  std::string picture;
  // A pixel below a byte shares its byte with others: only its own bits.
  const std::size_t bits = IsBelowAByte(format) ? format.bitsPerPixel : BytesPerPixel(format) * 8;
  for (std::size_t bit = bits; bit-- > 0;) {
    char letter = '0';
    for (const ChannelBits& field : ChannelsOf(format)) {
      if (bit >= field.shift && bit < field.shift + field.bits) letter = LetterOf(field.channel);
    }
    picture += letter;
    if (bit % 8 == 0 && bit > 0) picture += ' ';
  }
  return picture;
}

}  // namespace core
