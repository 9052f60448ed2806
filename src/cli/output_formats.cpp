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

std::vector<std::string_view> PickingExtensions(const OutputFormat& format) {
  std::vector<std::string_view> extensions;
  for (std::string_view rest = format.pickedBy; !rest.empty();) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (end > 0) extensions.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return extensions;
}

const OutputFormat& FormatForFileName(std::string_view path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  const auto found = std::ranges::find_if(kOutputFormats, [&extension](const OutputFormat& format) {
    return std::ranges::any_of(PickingExtensions(format), [&extension](std::string_view picked) {
      return core::EqualsIgnoringCase(extension, picked);
    });
  });
  return found != kOutputFormats.end() ? *found : kDefaultOutputFormat;
}

}  // namespace cli
