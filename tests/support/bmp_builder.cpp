#include "support/bmp_builder.h"

#include "bmp/fax_codes.h"

namespace bmp_test {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec) {
  std::vector<std::uint8_t> header;
  Put32(header, spec.headerSize);
  if (spec.headerSize == 12) {
    Put16(header, static_cast<std::uint32_t>(spec.width));
    Put16(header, static_cast<std::uint32_t>(spec.height));
    Put16(header, spec.planes);
    Put16(header, spec.bitCount);
  } else {
    Put32(header, static_cast<std::uint32_t>(spec.width));
    Put32(header, static_cast<std::uint32_t>(spec.height));
    Put16(header, spec.planes);
    Put16(header, spec.bitCount);
    Put32(header, spec.compression);
    Put32(header, static_cast<std::uint32_t>(spec.pixels.size()));
    Put32(header, 2835);
    Put32(header, 2835);
    Put32(header, spec.colorsUsed);
    Put32(header, 0);
    if (spec.headerSize > 40) {
      for (std::uint32_t mask : spec.masks) Put32(header, mask);
    }
  }
  header.resize(spec.headerSize, 0);  // cuts an OS/2 2.x header short, or pads a V4/V5 one

  std::vector<std::uint8_t> extras;
  if (spec.headerSize == 40) {
    for (std::uint32_t mask : spec.masks) Put32(extras, mask);
  }
  for (const Bgr& colour : spec.palette) {
    extras.insert(extras.end(), {colour.blue, colour.green, colour.red});
    if (spec.headerSize != 12) extras.push_back(0);
  }

  const std::size_t offset = 14 + header.size() + extras.size();
  std::vector<std::uint8_t> file{'B', 'M'};
  Put32(file, static_cast<std::uint32_t>(offset + spec.pixels.size()));
  Put32(file, 0);
  Put32(file, spec.pixelOffset.value_or(static_cast<std::uint32_t>(offset)));
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), extras.begin(), extras.end());
  file.insert(file.end(), spec.pixels.begin(), spec.pixels.end());
  return file;
}

std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                    unsigned bitsPerPixel, bool topDown) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::uint32_t>& row = topDown ? rows[i] : rows[rows.size() - 1 - i];
    const std::size_t start = out.size();
    if (bitsPerPixel >= 8) {
      for (std::uint32_t value : row) {
        for (unsigned byte = 0; byte < bitsPerPixel / 8; ++byte) {
          out.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
        }
      }
    } else {
      const std::size_t bytes = (row.size() * bitsPerPixel + 7) / 8;
      out.resize(start + bytes, 0);
      for (std::size_t x = 0; x < row.size(); ++x) {
        const std::size_t bit = x * bitsPerPixel;
        const unsigned shift = 8 - bitsPerPixel - static_cast<unsigned>(bit % 8);
        out[start + bit / 8] |= static_cast<std::uint8_t>(row[x] << shift);
      }
    }
    while ((out.size() - start) % 4 != 0) out.push_back(0xEE);
  }
  return out;
}

}  // namespace bmp_test

namespace testing_support {

std::vector<std::uint8_t> Encode24BitBmp(const BgrPicture& picture, RowOrder order) {
  std::vector<std::vector<std::uint32_t>> rows(static_cast<std::size_t>(picture.height));
  for (std::int32_t y = 0; y < picture.height; ++y) {
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const Bgr pixel = picture.At(x, y);
      rows[static_cast<std::size_t>(y)].push_back(std::uint32_t{pixel.blue} |
                                                  std::uint32_t{pixel.green} << 8 |
                                                  std::uint32_t{pixel.red} << 16);
    }
  }
  bmp_test::BmpSpec spec;
  spec.width = picture.width;
  spec.height = order == RowOrder::TopDown ? -picture.height : picture.height;
  spec.pixels = bmp_test::StoreRows(rows, 24, order == RowOrder::TopDown);
  return bmp_test::BuildBmp(spec);
}

}  // namespace testing_support

namespace bmp_test {

BgrPicture PixelsOf(const bmp::Image& image) {
  BgrPicture picture{image.Width(), image.Height(), {}};
  for (std::int32_t y = 0; y < image.Height(); ++y) {
    const std::uint8_t* row = image.ScanLine(y);
    for (std::int32_t x = 0; x < image.Width(); ++x, row += 3) {
      picture.pixels.push_back({row[0], row[1], row[2]});
    }
  }
  return picture;
}

std::vector<std::uint8_t> HuffmanRows(const std::vector<std::vector<std::uint32_t>>& rows) {
  std::vector<std::uint8_t> bytes;
  std::size_t bitCount = 0;
  const auto put = [&](const char* code) {
    for (const char* bit = code; *bit != '\0'; ++bit, ++bitCount) {
      if (bitCount % 8 == 0) bytes.push_back(0);
      if (*bit == '1') bytes.back() |= static_cast<std::uint8_t>(0x80 >> (bitCount % 8));
    }
  };
  const auto putRun = [&](bmp::FaxColour colour, std::size_t run) {
    const auto extended = bmp::FaxExtendedMakeUpCodes();
    for (; run >= 2560 + 64; run -= 2560) put(extended.back().bits);
    if (run >= 1792) {
      put(extended[run / 64 - 28].bits);
    } else if (run >= 64) {
      put(bmp::FaxMakeUpCodes(colour)[run / 64 - 1].bits);
    }
    put(bmp::FaxTerminatingCodes(colour)[run % 64].bits);
  };
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    put(bmp::kFaxEndOfLine);
    bmp::FaxColour colour = bmp::FaxColour::White;
    std::uint32_t value = 0;
    for (std::size_t x = 0; x < row->size();) {
      std::size_t run = 0;
      for (; x < row->size() && (*row)[x] == value; ++x) ++run;
      putRun(colour, run);
      colour = colour == bmp::FaxColour::White ? bmp::FaxColour::Black : bmp::FaxColour::White;
      value ^= 1;
    }
  }
  return bytes;
}

std::vector<Bgr> DistinctPalette(std::size_t count) {
  std::vector<Bgr> palette;
  for (std::size_t i = 0; i < count; ++i) {
    palette.push_back({static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 13 + 100)});
  }
  return palette;
}

}  // namespace bmp_test
