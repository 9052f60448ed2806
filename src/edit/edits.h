#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace edit {

// A region of a picture: its top-left pixel and its size.
struct CropBox {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const CropBox&, const CropBox&) = default;
};

// Quarter turns clockwise, named by their degrees.
enum class Rotation { Quarter = 90, Half = 180, ThreeQuarters = 270 };

// A mirror image: left and right swapped (Horizontal) or top and bottom.
enum class Flip { Horizontal, Vertical };

// How a picture is brought to the size of a resize: Contain scales it to
// fit inside and pads the rest, Cover scales it to fill and cuts off what
// lies past the middle, Stretch scales each axis on its own.
enum class Fit { Contain, Cover, Stretch };

struct ResizeTo {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Fit fit = Fit::Contain;
  friend bool operator==(const ResizeTo&, const ResizeTo&) = default;
};

// The words the command line and the C comment use for each choice.
struct RotationName {
  std::string_view name;
  Rotation rotation;
};
inline constexpr std::array<RotationName, 3> kRotations{
    {{"90", Rotation::Quarter}, {"180", Rotation::Half}, {"270", Rotation::ThreeQuarters}}};

struct FlipName {
  std::string_view name;
  Flip flip;
};
inline constexpr std::array<FlipName, 2> kFlips{{{"h", Flip::Horizontal}, {"v", Flip::Vertical}}};

struct FitName {
  std::string_view name;
  Fit fit;
};
inline constexpr std::array<FitName, 3> kFits{
    {{"contain", Fit::Contain}, {"cover", Fit::Cover}, {"stretch", Fit::Stretch}}};

// The edits made to a picture before it is packed, always in this order:
// crop, rotate, flip, resize. None of them leaves the picture as it is.
struct Edits {
  std::optional<CropBox> crop;
  std::optional<Rotation> rotation;
  std::optional<Flip> flip;
  std::optional<ResizeTo> resize;

  bool Any() const { return crop || rotation || flip || resize; }
  friend bool operator==(const Edits&, const Edits&) = default;
};

// The edits in order, as a C comment names them: "crop 10,10,64,32; rotate
// 90; flip h; resize 128x64 contain"; "" for none.
std::string Describe(const Edits& edits);

}  // namespace edit
