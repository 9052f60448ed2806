#include "edit/edits.h"

#include <algorithm>

namespace edit {
namespace {

template <class Table, class Value, class Member>
std::string_view NameIn(const Table& table, Value value, Member member) {
  return std::ranges::find(table, value, member)->name;
}

}  // namespace

std::string Describe(const Edits& edits) {
  std::string text;
  const auto add = [&text](const std::string& edit) { text += (text.empty() ? "" : "; ") + edit; };
  if (edits.crop) {
    const CropBox& box = *edits.crop;
    add("crop " + std::to_string(box.x) + "," + std::to_string(box.y) + "," +
        std::to_string(box.width) + "," + std::to_string(box.height));
  }
  if (edits.rotation) {
    add("rotate " + std::string(NameIn(kRotations, *edits.rotation, &RotationName::rotation)));
  }
  if (edits.flip) add("flip " + std::string(NameIn(kFlips, *edits.flip, &FlipName::flip)));
  if (edits.resize) {
    const ResizeTo& size = *edits.resize;
    add("resize " + std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
        std::string(NameIn(kFits, size.fit, &FitName::fit)));
  }
  return text;
}

}  // namespace edit
