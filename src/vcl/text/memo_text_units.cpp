#include "vcl/text/memo_text_units.h"

namespace vcl {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// The range the second byte of a sequence must fall in for a given lead byte;
// it is what rules out overlong forms, surrogates and values past U+10FFFF.
struct SecondByteRange {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

SecondByteRange SecondByteRangeFor(unsigned char lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {};
  }
}

bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

}  // namespace

DisplayUnit DecodeDisplayUnit(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {1, IsControl(lead) ? kReplacementCharacter : char32_t{lead}};

  std::uint32_t length = 0;
  char32_t codePoint = 0;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    return {};
  }
  if (text.size() - pos < length) return {};

  const SecondByteRange second = SecondByteRangeFor(lead);
  for (std::uint32_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    const bool valid = i == 1 ? InRange(byte, second.low, second.high) : InRange(byte, 0x80, 0xBF);
    if (!valid) return {};
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  return {length, IsControl(codePoint) ? kReplacementCharacter : codePoint};
}

std::size_t PreviousUnitStart(std::string_view text, std::size_t pos) {
  for (std::size_t back = 2; back <= 4 && back <= pos; ++back) {
    const auto byte = static_cast<unsigned char>(text[pos - back]);
    if ((byte & 0xC0u) != 0x80u) {
      if (DecodeDisplayUnit(text, pos - back).length == back) return pos - back;
      break;
    }
  }
  return pos - 1;
}

CharClass ClassOfByte(unsigned char byte) {
  if (byte == ' ' || byte == '\t') return CharClass::Space;
  const bool word = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= 'a' && byte <= 'z') || byte == '_' || byte >= 0x80;
  return word ? CharClass::Word : CharClass::Punctuation;
}

std::size_t RunEnd(std::string_view text, std::size_t pos) {
  const CharClass run = ClassOfByte(static_cast<unsigned char>(text[pos]));
  while (pos < text.size() && ClassOfByte(static_cast<unsigned char>(text[pos])) == run) ++pos;
  return pos;
}

std::size_t RunStart(std::string_view text, std::size_t pos) {
  const CharClass run = ClassOfByte(static_cast<unsigned char>(text[pos - 1]));
  while (pos > 0 && ClassOfByte(static_cast<unsigned char>(text[pos - 1])) == run) --pos;
  return pos;
}

}  // namespace vcl
