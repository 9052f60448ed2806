// The option, output format and pixel format names that --help, the manual
// page and the bash completion give agree with the tables bmp2hex reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "cli/options.h"
#include "cli/output_formats.h"
#include "cli/presets.h"
#include "core/bit_rows.h"
#include "core/pixel_format.h"
#include "support/scratch_dir.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = PACKAGING_DIR;

std::set<std::string> Matches(const std::string& text, const std::regex& pattern,
                              std::size_t group = 1) {
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[group].str());
  }
  return found;
}

std::set<std::string> Words(const std::string& text) {
  return Matches(text, std::regex(R"([^\s]+)"), 0);
}

// What the tables say there is.
struct Tables {
  std::set<std::string> longOptions;   // "--format"
  std::set<std::string> shortOptions;  // "-f"
  std::set<std::string> outputFormats;
  std::set<std::string> formatNames;  // every name --layout takes
  std::set<std::string> ownNames;     // the formats' names and aliases, without endings
  std::set<std::string> byteOrders;
  std::set<std::string> bitOrders;
  std::set<std::string> scans;
  std::set<std::string> presets;

  Tables() {
    for (const cli::OptionSpec& spec : cli::OptionTable()) {
      longOptions.insert("--" + std::string(spec.longName));
      if (spec.shortName != '\0') shortOptions.insert(std::string("-") + spec.shortName);
    }
    for (const cli::OutputFormat& format : cli::kOutputFormats) {
      outputFormats.emplace(format.name);
    }
    for (const core::PixelFormat& format : core::kPixelFormats) {
      for (const core::PixelFormatName& name : core::NamesOf(format)) {
        formatNames.insert(name.text);
      }
      ownNames.emplace(format.name);
      for (const std::string_view alias : format.aliases) {
        if (!alias.empty()) ownNames.emplace(alias);
      }
    }
    for (const core::ByteOrderName& order : core::kByteOrders) byteOrders.emplace(order.name);
    for (const core::BitOrderName& order : core::kBitOrders) bitOrders.emplace(order.name);
    for (const core::ScanName& scan : core::kScans) scans.emplace(scan.name);
    for (const cli::Preset& preset : cli::kPresets) presets.emplace(preset.name);
  }

  // Whether `option` ("--form") is an option or the start of one, as a user
  // may shorten it.
  bool NamesAnOption(const std::string& option) const {
    for (const std::string& name : longOptions) {
      if (name.starts_with(option)) return true;
    }
    return false;
  }
};

// The words of the completion's `compgen -W '...'` in the case branch whose
// patterns start with `pattern`, or in the branch for options (`-*`).
std::set<std::string> CompletionWords(const std::string& script, const std::string& pattern) {
  const std::size_t branch = script.find(pattern);
  if (branch == std::string::npos) return {};
  const std::size_t open = script.find("compgen -W '", branch);
  const std::size_t start = open + std::string("compgen -W '").size();
  return Words(script.substr(start, script.find('\'', start) - start));
}

TEST(Documentation, HelpNamesEveryOptionAndFormatAndNothingElse) {
  const Tables tables;
  const std::string help = cli::HelpText();
  for (const std::string& name : tables.longOptions) {
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  for (const std::string& name : tables.shortOptions) {
    EXPECT_NE(help.find("  " + name + ", --"), std::string::npos) << name;
  }
  for (const std::string& option : Matches(help, std::regex(R"((--[a-z][a-z-]*))"))) {
    EXPECT_TRUE(tables.NamesAnOption(option)) << option << " is no option";
  }
  // The list of output formats, and that of pixel formats with their aliases.
  const std::string outputs = help.substr(help.find("Output formats (-f):"));
  for (const std::string& name : tables.outputFormats) {
    EXPECT_TRUE(std::regex_search(outputs, std::regex("\n  " + name + " "))) << name;
  }
  const std::string presets = help.substr(help.find("Presets (--preset)"));
  for (const std::string& name : tables.presets) {
    EXPECT_TRUE(std::regex_search(presets, std::regex("\n  " + name + " "))) << name;
  }
  const std::string pixels = help.substr(help.find("Pixel formats (-l)"));
  EXPECT_EQ(Matches(pixels, std::regex(R"(\n  ([A-Za-z0-9_]+(, [A-Za-z0-9_]+)*) )")).size(),
            core::kPixelFormats.size());
  for (const std::string& name : tables.ownNames) {
    EXPECT_TRUE(std::regex_search(pixels, std::regex("[ ,]" + name + "[ ,]"))) << name;
  }
  for (const std::string& line : Matches(help, std::regex(R"(([^\n]*)\n)"))) {
    EXPECT_LE(line.size(), 79u) << line;
  }
}

TEST(Documentation, ManualPageNamesEveryOptionAndFormatAndNothingElse) {
  const Tables tables;
  const std::string page = testing_support::ReadAll(kPackaging / "bmp2hex.1");
  ASSERT_FALSE(page.empty());
  // Every option has an entry: ".TP" then its letter, if any, and its name.
  const std::set<std::string> entries =
      Matches(page, std::regex(R"(\.TP\n(\\fB\\-[a-z]\\fR, )?\\fB\\-\\-((?:[a-z]|\\-)+)\\fR)"), 2);
  std::set<std::string> named;
  for (const std::string& entry : entries) {
    named.insert("--" + std::regex_replace(entry, std::regex(R"(\\-)"), "-"));
  }
  EXPECT_EQ(named, tables.longOptions);
  for (const std::string& name : tables.shortOptions) {
    EXPECT_NE(page.find(".TP\n\\fB\\-" + name.substr(1) + "\\fR, \\fB\\-\\-"), std::string::npos)
        << name;
  }
  for (const std::string& option : Matches(page, std::regex(R"(\\-\\-((?:[a-z]|\\-)+))"))) {
    const std::string plain = "--" + std::regex_replace(option, std::regex(R"(\\-)"), "-");
    EXPECT_TRUE(tables.NamesAnOption(plain)) << plain << " is no option";
  }
  // Every pixel format has an entry in PIXEL FORMATS with all its names.
  const std::string formats = page.substr(page.find(".SH PIXEL FORMATS"));
  const std::set<std::string> pixelEntries =
      Matches(formats.substr(0, formats.find(".SH", 1)), std::regex(R"(\.TP\n([^\n]*)\n)"));
  std::set<std::string> pixelNames;
  for (const std::string& entry : pixelEntries) {
    for (const std::string& name : Matches(entry, std::regex(R"(\\fB([^\\]+)\\fR)"))) {
      pixelNames.insert(name);
    }
  }
  EXPECT_EQ(pixelNames, tables.ownNames);
  for (const std::string& name : tables.outputFormats) {
    EXPECT_NE(page.find("\\fB" + name + "\\fR"), std::string::npos) << name;
  }
  for (const auto* names : {&tables.byteOrders, &tables.bitOrders, &tables.scans}) {
    for (const std::string& name : *names) {
      EXPECT_NE(page.find("\\fB" + name + "\\fR"), std::string::npos) << name;
    }
  }
  for (const std::string& name : tables.presets) {
    const std::string escaped = std::regex_replace(name, std::regex("-"), "\\-");
    EXPECT_NE(page.find("\\fB" + escaped + "\\fR: "), std::string::npos) << name;
  }
}

TEST(Documentation, CompletionOffersEveryOptionAndFormatAndNothingElse) {
  const Tables tables;
  const std::string script = testing_support::ReadAll(kPackaging / "bmp2hex.bash-completion");
  ASSERT_FALSE(script.empty());
  std::set<std::string> options = tables.longOptions;
  options.insert(tables.shortOptions.begin(), tables.shortOptions.end());
  for (const cli::OptionSpec& spec : cli::OptionTable()) {
    // An optional value is given after '=' only.
    if (spec.takes == cli::Takes::OptionalValue)
      options.insert("--" + std::string(spec.longName) + "=");
  }
  EXPECT_EQ(CompletionWords(script, "if [[ $cur == -* ]]"), options);
  EXPECT_EQ(CompletionWords(script, "-l | --layout)"), tables.formatNames);
  EXPECT_EQ(CompletionWords(script, "-f | --format)"), tables.outputFormats);
  EXPECT_EQ(CompletionWords(script, "--byte-order)"), tables.byteOrders);
  EXPECT_EQ(CompletionWords(script, "--bit-order)"), tables.bitOrders);
  EXPECT_EQ(CompletionWords(script, "--scan)"), tables.scans);
  EXPECT_EQ(CompletionWords(script, "--preset)"), tables.presets);
  // Every option that takes a value has a branch of its own, so that its
  // value is not completed as a file to convert.
  for (const cli::OptionSpec& spec : cli::OptionTable()) {
    if (spec.takes != cli::Takes::Value) continue;
    const std::string branch =
        "\n +([^\n]*\\| )?--" + std::string(spec.longName) + "( \\|[^\n]*)?\\)\n";
    EXPECT_TRUE(std::regex_search(script, std::regex(branch))) << spec.longName;
  }
}

}  // namespace
}  // namespace cli_test
