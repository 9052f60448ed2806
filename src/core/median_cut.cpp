#include "core/median_cut.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

constexpr int kCellBits = 5;
constexpr std::size_t kCells = std::size_t{1} << (3 * kCellBits);

// A cell's number: blue's top bits highest, then green's, then red's.
constexpr std::size_t CellOf(const std::uint8_t* pixel) {
  constexpr int kDrop = 8 - kCellBits;
  return static_cast<std::size_t>(pixel[0] >> kDrop) << (2 * kCellBits) |
         static_cast<std::size_t>(pixel[1] >> kDrop) << kCellBits |
         static_cast<std::size_t>(pixel[2] >> kDrop);
}

// The place of cell `cell` along channel `c` (0 blue, 1 green, 2 red).
constexpr unsigned Along(std::size_t cell, int c) {
  return static_cast<unsigned>(cell >> (kCellBits * (2 - c))) & ((1u << kCellBits) - 1);
}

struct Cell {
  std::uint64_t count = 0;
  std::array<std::uint64_t, 3> sums{};  // blue, green, red
};

struct Box {
  std::vector<std::size_t> cells;
  std::uint64_t count = 0;
  int widest = 0;       // the channel it spans most
  unsigned spread = 0;  // cells it spans along that channel, less one

  void Measure(const std::vector<Cell>& histogram) {
    count = 0;
    for (const std::size_t cell : cells) count += histogram[cell].count;
    spread = 0;
    for (int c = 0; c < 3; ++c) {
      const auto [low, high] =
          std::ranges::minmax(cells, {}, [c](std::size_t cell) { return Along(cell, c); });
      const unsigned span = Along(high, c) - Along(low, c);
      if (c == 0 || span > spread) {
        spread = span;
        widest = c;
      }
    }
  }
};

// The box to split next, or nullptr when none can be.
Box* Widest(std::vector<Box>& boxes) {
  Box* best = nullptr;
  for (Box& box : boxes) {
    if (box.cells.size() < 2) continue;
    if (best == nullptr || box.spread > best->spread ||
        (box.spread == best->spread && box.count > best->count)) {
      best = &box;
    }
  }
  return best;
}

Box Split(Box& box, const std::vector<Cell>& histogram) {
  const int c = box.widest;
  std::ranges::sort(box.cells, [c](std::size_t a, std::size_t b) {
    return Along(a, c) != Along(b, c) ? Along(a, c) < Along(b, c) : a < b;
  });
  std::uint64_t before = 0;
  std::size_t cut = 1;
  for (; cut < box.cells.size(); ++cut) {
    before += histogram[box.cells[cut - 1]].count;
    if (2 * before >= box.count) break;
  }
  cut = std::min(cut, box.cells.size() - 1);
  Box second;
  second.cells.assign(box.cells.begin() + static_cast<std::ptrdiff_t>(cut), box.cells.end());
  box.cells.resize(cut);
  box.Measure(histogram);
  second.Measure(histogram);
  return second;
}

std::uint8_t Mean(std::uint64_t sum, std::uint64_t count) {
  return static_cast<std::uint8_t>((2 * sum + count) / (2 * count));
}

}  // namespace

MedianCut CutColours(std::span<const std::uint8_t> pixels, std::size_t colours) {
  std::vector<Cell> histogram(kCells);
  for (std::size_t i = 0; i + 3 <= pixels.size(); i += 3) {
    Cell& cell = histogram[CellOf(&pixels[i])];
    ++cell.count;
    for (std::size_t c = 0; c < 3; ++c) cell.sums[c] += pixels[i + c];
  }
  std::vector<Box> boxes(1);
  for (std::size_t cell = 0; cell < kCells; ++cell) {
    if (histogram[cell].count > 0) boxes.front().cells.push_back(cell);
  }
  MedianCut cut;
  if (boxes.front().cells.empty()) return cut;
  boxes.front().Measure(histogram);
  while (boxes.size() < colours) {
    Box* widest = Widest(boxes);
    if (widest == nullptr) break;
    Box second = Split(*widest, histogram);
    boxes.push_back(std::move(second));
  }
  std::vector<std::uint8_t> entryOf(kCells);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    std::array<std::uint64_t, 3> sums{};
    for (const std::size_t cell : boxes[b].cells) {
      entryOf[cell] = static_cast<std::uint8_t>(b);
      for (std::size_t c = 0; c < 3; ++c) sums[c] += histogram[cell].sums[c];
    }
    cut.palette.push_back({Mean(sums[0], boxes[b].count), Mean(sums[1], boxes[b].count),
                           Mean(sums[2], boxes[b].count)});
  }
  cut.indices.resize(pixels.size() / 3);
  for (std::size_t i = 0; i < cut.indices.size(); ++i) {
    cut.indices[i] = entryOf[CellOf(&pixels[3 * i])];
  }
  return cut;
}

}  // namespace core
