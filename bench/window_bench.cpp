// The window's conversion as the user meets it: from choosing Image, Convert
// Into, 8 bit Color 332 in a shown main window to the listing painted in the
// text view, against bmp2hex writing the same listing to a file. The window
// runs on Qt's offscreen platform at its start-up size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/bgr_picture.h"  // in tests/: 24-bit BMP files made to order
#include "vcl/forms/application.h"
#include "vcl/text/memo_view.h"
#include "window/uMain.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("window_bench_" + std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// A side x side 24-bit picture on disk, written once.
fs::path Picture(int side) {
  const fs::path path = Folder() / ("picture" + std::to_string(side) + ".bmp");
  if (!fs::exists(path)) {
    const std::vector<std::uint8_t> bytes =
        testing_support::Encode24BitBmp(testing_support::PatternPicture(side, side));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

// A figure from /proc/self/status, in megabytes: "VmRSS" now, "VmHWM" the
// peak since start or since the last ResetPeakMemory.
double StatusMegabytes(const char* field) {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  const std::size_t length = std::strlen(field);
  char line[256];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
      kilobytes = std::strtod(line + length + 1, nullptr);
    }
  }
  std::fclose(status);
  return kilobytes / 1024;
}

// Starts a new peak from the memory resident now.
bool ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The main window, shown, with `picture` chosen as if through File, Open...
struct ShownWindow {
  explicit ShownWindow(const fs::path& picture) {
    form.Show();
    QApplication::processEvents();
    form.BmpFileName = picture.string();
  }

  // Image, Convert Into, 8 bit Color 332, then the first paint of the view.
  void Convert332() {
    form.N8bitColor3321->MenuAction()->trigger();
    form.Memo1->View()->viewport()->repaint();
  }

  TForm1 form{nullptr};
};

void BM_Convert332AndFirstPaint(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  ShownWindow shown(Picture(side));
  for (auto _ : state) shown.Convert332();
  if (shown.form.Memo1->Lines->Count() != side + 4) state.SkipWithError("the conversion failed");
  const double listing = static_cast<double>(shown.form.Memo1->GetTextLen()) / (1 << 20);
  state.counters["listing_MB"] = listing;

  // Memory: the peak while the first listing is made and shown, the peak
  // while a second one replaces it (both are held until the new one is
  // complete), and what holding one adds to the program.
  shown.form.Memo1->Clear();
  const double before = StatusMegabytes("VmRSS");
  if (!ResetPeakMemory()) return;
  shown.Convert332();
  state.counters["peak_first_MB"] = StatusMegabytes("VmHWM");
  state.counters["held_MB"] = StatusMegabytes("VmRSS") - before;
  ResetPeakMemory();
  shown.Convert332();
  state.counters["peak_again_MB"] = StatusMegabytes("VmHWM");
}
BENCHMARK(BM_Convert332AndFirstPaint)
    ->ArgName("side")
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// bmp2hex from start to exit, writing the listing of the same picture to a
// file beside it.
void BM_Bmp2hexToFile(benchmark::State& state) {
  const fs::path picture = Picture(static_cast<int>(state.range(0)));
  const std::string output = (Folder() / "listing.txt").string();
  std::vector<std::string> arguments = {BMP2HEX_PATH, "--layout", "332",
                                        "-o",         output,     picture.string()};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, BMP2HEX_PATH, nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("bmp2hex failed");
      break;
    }
  }
}
BENCHMARK(BM_Bmp2hexToFile)
    ->ArgName("side")
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The screen the window fits as laid out, as in the widget tests.
  qputenv("QT_QPA_PLATFORM", BMPCONV_OFFSCREEN_PLATFORM);
  vcl::TApplication application(argc, argv);
  application.Initialize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
