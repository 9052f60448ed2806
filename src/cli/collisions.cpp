#include "cli/collisions.h"

#include <unistd.h>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "files/file_key.h"

namespace cli {
namespace {

namespace fs = std::filesystem;

// One file a conversion writes: what it holds, its name as given ("standard
// output" for standard output) and the file it is.
struct Written {
  std::string_view what;
  std::string name;
  std::optional<files::FileKey> key;
};

std::vector<Written> FilesOf(const Conversion& conversion) {
  std::vector<Written> written;
  if (conversion.destination.empty()) {
    written.push_back({"output", "standard output", files::KeyOfDescriptor(STDOUT_FILENO)});
  } else {
    written.push_back(
        {"output", conversion.destination.string(), files::KeyOf(conversion.destination)});
  }
  const std::pair<std::string_view, const fs::path*> others[] = {{"preview", &conversion.preview},
                                                                 {"palette", &conversion.palette}};
  for (const auto& [what, path] : others) {
    if (!path->empty()) written.push_back({what, path->string(), files::KeyOf(*path)});
  }
  return written;
}

// Why `conversion` may not write its files, given the files that earlier
// conversions write (by the input they come from).
std::string Refusal(const Conversion& conversion, const InputFiles& inputs,
                    std::map<files::FileKey, std::string>& writtenFrom) {
  const std::string input = conversion.input.string();
  const std::vector<Written> written = FilesOf(conversion);
  for (const fs::path& file : {conversion.destination, conversion.preview, conversion.palette}) {
    if (file.empty()) continue;
    if (const auto overwritten = inputs.Find(file)) {
      return "the output " + file.string() + " is the input " + *overwritten +
             "; it is left as it is";
    }
  }
  for (std::size_t later = 1; later < written.size(); ++later) {
    for (std::size_t first = 0; first < later; ++first) {
      if (written[first].key && written[first].key == written[later].key) {
        return "its " + std::string(written[later].what) + " " + written[later].name + " and its " +
               std::string(written[first].what) + " " + written[first].name + " are one file";
      }
    }
  }
  for (const Written& file : written) {
    if (!file.key) continue;
    const auto earlier = writtenFrom.find(*file.key);
    // An input given twice writes the same files twice, with the same bytes.
    if (earlier != writtenFrom.end() && earlier->second != input) {
      return "its output would replace " + file.name + ", the output of " + earlier->second;
    }
  }
  for (const Written& file : written) {
    if (file.key) writtenFrom.emplace(*file.key, input);
  }
  return {};
}

}  // namespace

std::vector<std::string> Collisions(const std::vector<Conversion>& plan, const InputFiles& inputs) {
  std::vector<std::string> refusals;
  refusals.reserve(plan.size());
  std::map<files::FileKey, std::string> writtenFrom;
  for (const Conversion& conversion : plan) {
    refusals.push_back(Refusal(conversion, inputs, writtenFrom));
  }
  return refusals;
}

}  // namespace cli
