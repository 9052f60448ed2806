// The text view with whole listings: appending them in one update bracket and
// the first paint, painting after a scroll down or sideways, and re-wrapping
// after a resize.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vcl/text/memo_view.h"
#include "vcl/text/strings.h"

namespace {

// The size of the text view in the window at its start-up size.
constexpr int kViewWidth = 936;
constexpr int kViewHeight = 420;

// A listing as the window shows it: four header lines, then one row line per
// pixel row with varied cells, so that advances differ from cell to cell.
std::vector<std::string> Listing(int side) {
  std::vector<std::string> lines = {
      "BMP File Name = /home/user/pictures/test.bmp",
      "BMP File Size = " + std::to_string(side) + " x " + std::to_string(side),
      "BGR Type = BGR_332", ""};
  char cell[8];
  for (int y = 0; y < side; ++y) {
    std::string row;
    row.reserve(static_cast<std::size_t>(side) * 6);
    for (int x = 0; x < side; ++x) {
      std::snprintf(cell, sizeof cell, "0x%.2X, ", static_cast<unsigned>((x * 7 + y * 13) & 0xFF));
      row += cell;
    }
    lines.push_back(std::move(row));
  }
  return lines;
}

const std::vector<std::string>& CachedListing(int side) {
  static std::vector<std::string> lines;
  static int cachedSide = 0;
  if (cachedSide != side) {
    lines = Listing(side);
    cachedSide = side;
  }
  return lines;
}

std::size_t ListingBytes(const std::vector<std::string>& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 2;
  return bytes;
}

double ResidentMegabytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kilobytes = std::strtod(line + 6, nullptr);
  }
  std::fclose(status);
  return kilobytes / 1024;
}

// A shown view set up as the window sets it up.
struct ShownView {
  explicit ShownView(vcl::WrapMode mode) {
    view.SetWrap(mode);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    view.setFont(font);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    QApplication::processEvents();
  }

  void Fill(const std::vector<std::string>& listing) {
    lines.BeginUpdate();
    for (const std::string& line : listing) lines.Add(line);
    lines.EndUpdate();
  }

  vcl::TStrings lines;
  vcl::MemoView view{lines};
};

// The line store alone: the part of the above that is copying bytes in.
void BM_AppendListingWithoutView(benchmark::State& state) {
  const auto& listing = CachedListing(static_cast<int>(state.range(0)));
  vcl::TStrings lines;
  for (auto _ : state) {
    lines.Clear();
    lines.BeginUpdate();
    for (const std::string& line : listing) lines.Add(line);
    lines.EndUpdate();
  }
}
BENCHMARK(BM_AppendListingWithoutView)->ArgName("side")->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_AppendListingAndFirstPaint(benchmark::State& state) {
  const auto& listing = CachedListing(static_cast<int>(state.range(0)));
  ShownView shown(static_cast<vcl::WrapMode>(state.range(1)));
  const double emptyMegabytes = ResidentMegabytes();
  for (auto _ : state) {
    shown.lines.Clear();
    shown.Fill(listing);
    shown.view.viewport()->repaint();
  }
  state.counters["listing_MB"] = static_cast<double>(ListingBytes(listing)) / (1 << 20);
  state.counters["screen_lines"] = static_cast<double>(shown.view.VisualLineCount());
  // What holding the listing adds to the program: the lines and the index.
  state.counters["held_MB"] = ResidentMegabytes() - emptyMegabytes;
}
BENCHMARK(BM_AppendListingAndFirstPaint)
    ->ArgNames({"side", "nowrap"})
    ->Args({1024, 0})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

void BM_PaintInTheMiddle(benchmark::State& state) {
  ShownView shown(static_cast<vcl::WrapMode>(state.range(1)));
  shown.Fill(CachedListing(static_cast<int>(state.range(0))));
  shown.view.ScrollToVisualLine(shown.view.VisualLineCount() / 2);
  shown.view.horizontalScrollBar()->setValue(shown.view.horizontalScrollBar()->maximum() / 2);
  for (auto _ : state) shown.view.viewport()->repaint();
}
BENCHMARK(BM_PaintInTheMiddle)
    ->ArgNames({"side", "nowrap"})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

// Page down through the middle of the listing, half way along its lines:
// one scroll plus one paint.
void BM_PageDownAndPaint(benchmark::State& state) {
  ShownView shown(static_cast<vcl::WrapMode>(state.range(1)));
  shown.Fill(CachedListing(static_cast<int>(state.range(0))));
  shown.view.horizontalScrollBar()->setValue(shown.view.horizontalScrollBar()->maximum() / 2);
  const std::int64_t middle = shown.view.VisualLineCount() / 2;
  const std::int64_t last = shown.view.VisualLineCount() - shown.view.VisibleRows();
  std::int64_t top = middle;
  for (auto _ : state) {
    top += shown.view.VisibleRows();
    if (top > std::min(middle + 100000, last)) top = middle;
    shown.view.ScrollToVisualLine(top);
    shown.view.viewport()->repaint();
  }
}
BENCHMARK(BM_PageDownAndPaint)
    ->ArgNames({"side", "nowrap"})
    ->Args({4096, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

// Without wrapping: the scroll bar dragged from the start of the lines to
// their end in one move, and the paint that follows.
void BM_ScrollToLineEndAndPaint(benchmark::State& state) {
  ShownView shown(vcl::WrapMode::None);
  shown.Fill(CachedListing(static_cast<int>(state.range(0))));
  shown.view.ScrollToVisualLine(shown.view.VisualLineCount() / 2);
  QScrollBar& bar = *shown.view.horizontalScrollBar();
  for (auto _ : state) {
    state.PauseTiming();
    bar.setValue(0);
    shown.view.viewport()->repaint();
    state.ResumeTiming();
    bar.setValue(bar.maximum());
    shown.view.viewport()->repaint();
  }
  state.counters["scrolled_px"] = bar.maximum();
}
BENCHMARK(BM_ScrollToLineEndAndPaint)->ArgName("side")->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_RewrapAfterResize(benchmark::State& state) {
  ShownView shown(vcl::WrapMode::Word);
  shown.Fill(CachedListing(static_cast<int>(state.range(0))));
  shown.view.ScrollToVisualLine(shown.view.VisualLineCount() / 2);
  bool narrow = false;
  for (auto _ : state) {
    narrow = !narrow;
    shown.view.resize(narrow ? kViewWidth - 200 : kViewWidth, kViewHeight);
  }
}
BENCHMARK(BM_RewrapAfterResize)
    ->ArgName("side")
    ->Args({1024})
    ->Args({4096})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
