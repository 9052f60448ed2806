/*
 * Reduces a picture to a palette of limited size and one index byte a pixel, trying ways that lose
 * no colour first. A picture that is already indexed keeps its palette if that is small enough, or
 * else only the entries in use; another keeps its exact colours if they are few enough. What still
 * has too many goes through the median cut. Colours travel between these steps as three bytes a
 * pixel, blue first.
 */
#include "cli/indexed_picture.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "core/composite.h"
#include "core/indexed_packer.h"
#include "core/median_cut.h"

namespace cli {
namespace {

std::uint32_t Key(const std::uint8_t* pixel) {
  // Each byte has bits of its own, so equal keys mean equal colours: 1, 2, 3 gives 0x030201.
  return static_cast<std::uint32_t>(pixel[0]) | static_cast<std::uint32_t>(pixel[1]) << 8 |
         static_cast<std::uint32_t>(pixel[2]) << 16;
}

// The palette and indices of `colours` where it has at most `limit` distinct
// colours.
bool KeepColours(const std::vector<std::uint8_t>& colours, std::size_t limit,
                 IndexedPicture& indexed) {
  std::unordered_map<std::uint32_t, std::uint8_t> places;
  indexed.indices.resize(colours.size() / 3);
  for (std::size_t i = 0; i < indexed.indices.size(); ++i) {
    const std::uint8_t* pixel = &colours[3 * i];
    // The size is read before the insertion, so a new colour gets the next free index, the place
    // where push_back then puts it.
    const auto [place, added] =
        places.try_emplace(Key(pixel), static_cast<std::uint8_t>(places.size()));
    if (added) {
      // Leaves a partly filled palette and indices behind, which the caller must replace, as Cut
      // does. With a limit of 256, the 257th colour's index would wrap to 0, but it is dropped
      // here before any use.
      if (places.size() > limit) return false;
      indexed.palette.push_back({pixel[0], pixel[1], pixel[2]});
    }
    indexed.indices[i] = place->second;
  }
  return true;
}

// For a picture of the palette indices in `indexed`: the entries it uses,
// each colour once, in the order of their indices, where there are at most
// `limit`; the indices then point into them.
bool KeepUsedEntries(const std::array<core::Bgr24, 256>& entries, std::size_t limit,
                     IndexedPicture& indexed) {
  std::array<bool, 256> used{};
  for (const std::uint8_t index : indexed.indices) used[index] = true;
  std::array<std::uint8_t, 256> place{};
  std::vector<core::Bgr24> kept;
  for (std::size_t index = 0; index < used.size(); ++index) {
    if (!used[index]) continue;
    const auto found = std::ranges::find(kept, entries[index]);
    // Gives up before anything in indexed has changed: the caller still needs the old indices to
    // look up the colours.
    if (found == kept.end() && kept.size() == limit) return false;
    // For a new colour this is the size of kept, its place to be. It must be worked out before
    // push_back, which can invalidate found. If entries 2, 7 and 9 are used and 2 and 9 are alike,
    // they get places 0, 1 and 0.
    place[index] = static_cast<std::uint8_t>(found - kept.begin());
    if (found == kept.end()) kept.push_back(entries[index]);
  }
  for (std::uint8_t& index : indexed.indices) index = place[index];
  indexed.palette = std::move(kept);
  return true;
}

void Cut(const std::vector<std::uint8_t>& colours, std::size_t limit, IndexedPicture& indexed) {
  core::MedianCut cut = core::CutColours(colours, limit);
  indexed.palette = std::move(cut.palette);
  indexed.indices = std::move(cut.indices);
}

}  // namespace

IndexedPicture IndexPicture(bmp::PictureRows& picture, int bits,
                            std::optional<core::Bgr24> background) {
  IndexedPicture indexed;
  indexed.width = std::max(picture.Width(), 0);
  indexed.height = std::max(picture.Height(), 0);
  const auto width = static_cast<std::size_t>(indexed.width);
  const auto pixels = width * static_cast<std::size_t>(indexed.height);
  // The number of colours that the index bits can tell apart: 4 bits give 16.
  const std::size_t limit = std::size_t{1} << bits;

  const bmp::Palette* palette = picture.IndexedPalette();
  if (palette != nullptr) {
    const int stored = picture.IndexBits();
    const int perByte = 8 / stored;
    indexed.indices.resize(pixels);
    for (std::int32_t y = 0; y < indexed.height; ++y) {
      const std::uint8_t* row = picture.NextIndices();
      std::uint8_t* out = indexed.indices.data() + static_cast<std::size_t>(y) * width;
      for (std::size_t x = 0; x < width; ++x) {
        // With 4 stored bits a byte holds two pixels, so pixel 5 is in byte 2 at position 1.
        out[x] = static_cast<std::uint8_t>(
            core::IndexInByte(row[x / static_cast<std::size_t>(perByte)], stored,
                              static_cast<int>(x % static_cast<std::size_t>(perByte))));
      }
    }
    const auto entries = palette->Colours();
    if (stored <= bits) {
      // Takes all entries the stored bits can reach, used or not, so the indices stay valid
      // unchanged.
      indexed.palette.assign(entries.begin(), entries.begin() + (std::ptrdiff_t{1} << stored));
      return indexed;
    }
    if (KeepUsedEntries(entries, limit, indexed)) return indexed;
    // Too many colours: cut down like any other picture's.
    std::vector<std::uint8_t> colours(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
      const core::Bgr24& colour = entries[indexed.indices[i]];
      colours[3 * i] = colour.blue;
      colours[3 * i + 1] = colour.green;
      colours[3 * i + 2] = colour.red;
    }
    Cut(colours, limit, indexed);
    return indexed;
  }

  std::vector<std::uint8_t> colours(pixels * 3);
  for (std::int32_t y = 0; y < indexed.height; ++y) {
    const bmp::PictureRows::Row row = picture.Next();
    std::uint8_t* out = colours.data() + static_cast<std::size_t>(y) * width * 3;
    if (background && row.alpha != nullptr) {
      core::CompositeRow(row.colours, row.alpha, indexed.width, *background, out);
    } else {
      std::copy_n(row.colours, width * 3, out);
      // One transparent pixel settles the flag, so later rows are not searched. It is set only
      // where no background was laid under the picture.
      if (row.alpha != nullptr && !indexed.droppedTransparency) {
        indexed.droppedTransparency = core::AnyTransparent(row.alpha, indexed.width);
      }
    }
  }
  if (KeepColours(colours, limit, indexed)) return indexed;
  Cut(colours, limit, indexed);
  return indexed;
}

}  // namespace cli
