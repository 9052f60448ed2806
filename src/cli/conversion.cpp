#include "cli/conversion.h"

#include <cstdio>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "core/bgr_layout.h"
#include "core/hex_listing.h"
#include "core/listing_file.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string AbsoluteName(const std::string& input) {
  return fs::absolute(fs::path(input)).lexically_normal().string();
}

template <class LineWriter>
void WriteListing(const Conversion& conversion, std::uint8_t code, const bmp::Image& image,
                  LineWriter& writer) {
  const core::BgrLayout* layout = core::FindBgrLayout(code);
  core::BuildHexListing(conversion.headerName, code, layout != nullptr ? layout->name : "", image,
                        [&writer](std::string_view line) { writer.WriteLine(line); });
}

}  // namespace

std::vector<Conversion> PlanConversions(const Options& options) {
  std::vector<Conversion> plan;
  for (const std::string& input : options.inputs) {
    Conversion conversion{input, options.headerName.value_or(AbsoluteName(input)), {}};
    if (options.outputDir) {
      conversion.destination =
          fs::path(*options.outputDir) / fs::path(input).filename().replace_extension(".txt");
    } else if (options.output && *options.output != "-") {
      conversion.destination = *options.output;
    }
    plan.push_back(std::move(conversion));
  }
  return plan;
}

void RunConversion(const Conversion& conversion, std::uint8_t code) {
  // The picture is decoded in full before any output is opened, so a bad
  // picture never touches an existing listing.
  const bmp::Image image = bmp::Decode(bmp::ReadFileBytes(conversion.input));
  if (conversion.destination.empty()) {
    core::CrlfLineWriter writer(stdout, "standard output");
    WriteListing(conversion, code, image, writer);
    writer.Flush();
    return;
  }
  core::AtomicListingFile file(conversion.destination);
  WriteListing(conversion, code, image, file);
  file.Commit();
}

}  // namespace cli
