#include "cli/output_formats.h"

#include <algorithm>
#include <filesystem>

#include "core/ascii.h"

namespace cli {

const OutputFormat* FindOutputFormat(std::string_view name) {
  const auto found = std::ranges::find_if(kOutputFormats, [name](const OutputFormat& format) {
    return core::EqualsIgnoringCase(name, format.name);
  });
  return found != kOutputFormats.end() ? &*found : nullptr;
}

const OutputFormat& FormatForFileName(std::string_view path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  const auto found = std::ranges::find_if(kOutputFormats, [&extension](const OutputFormat& format) {
    return std::ranges::any_of(format.pickedBy, [&extension](std::string_view picked) {
      return !picked.empty() && core::EqualsIgnoringCase(extension, picked);
    });
  });
  return found != kOutputFormats.end() ? *found : kDefaultOutputFormat;
}

}  // namespace cli
