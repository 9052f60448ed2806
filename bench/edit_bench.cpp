// The edits bmp2hex makes before packing, each on its own on a 4096 x 4096
// picture of random pixels (blue, green, red; with opacity for the _Alpha
// cases), in pixels of the source per second. The picture is copied outside
// the timing, since ApplyEdits takes it over.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "edit/apply.h"

namespace {

constexpr std::int32_t kSide = 4096;

edit::Pixels RandomPicture(int channels) {
  edit::Pixels picture(kSide, kSide, channels);
  std::mt19937 random(7);
  for (std::int32_t y = 0; y < kSide; ++y) {
    for (std::size_t i = 0; i < picture.RowBytes(); ++i) {
      picture.Row(y)[i] = static_cast<std::uint8_t>(random());
    }
  }
  return picture;
}

const edit::Pixels& Source(int channels) {
  static const edit::Pixels opaque = RandomPicture(3);
  static const edit::Pixels withAlpha = RandomPicture(4);
  return channels == 4 ? withAlpha : opaque;
}

void Run(benchmark::State& state, const edit::Edits& edits, int channels) {
  for (auto _ : state) {
    state.PauseTiming();
    edit::Pixels picture = Source(channels);
    state.ResumeTiming();
    edit::Pixels edited = edit::ApplyEdits(std::move(picture), edits, core::Bgr24{});
    benchmark::DoNotOptimize(edited.Row(0));
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kSide} * kSide);
}

edit::Edits Crop() {
  edit::Edits edits;
  edits.crop = edit::CropBox{1024, 1024, 2048, 2048};
  return edits;
}
edit::Edits Rotate90() {
  edit::Edits edits;
  edits.rotation = edit::Rotation::Quarter;
  return edits;
}
edit::Edits FlipH() {
  edit::Edits edits;
  edits.flip = edit::Flip::Horizontal;
  return edits;
}
edit::Edits FlipV() {
  edit::Edits edits;
  edits.flip = edit::Flip::Vertical;
  return edits;
}
edit::Edits Resize(std::int32_t width, std::int32_t height, edit::Fit fit) {
  edit::Edits edits;
  edits.resize = edit::ResizeTo{width, height, fit};
  return edits;
}

BENCHMARK_CAPTURE(Run, Crop, Crop(), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Rotate90, Rotate90(), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, FlipH, FlipH(), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, FlipV, FlipV(), 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Resize128x64Contain, Resize(128, 64, edit::Fit::Contain), 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Resize240x240Cover, Resize(240, 240, edit::Fit::Cover), 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Resize2048x2048Stretch, Resize(2048, 2048, edit::Fit::Stretch), 3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Run, Resize128x64Contain_Alpha, Resize(128, 64, edit::Fit::Contain), 4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
