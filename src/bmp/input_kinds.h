#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/byte_source.h"
#include "bmp/picture_input.h"
#include "bmp/picture_rows.h"

namespace bmp {

// The frames of a picture, first shown first: one for a still picture, every
// frame of an animation as a viewer shows it. All have the same size.
using Frames = std::vector<Image>;

// The most frames an animation may hold: each frame costs the decoding
// library a record of its own and the outputs a block, whatever its size.
inline constexpr std::size_t kMaxFrames = std::size_t{1} << 16;

// Bytes at a fixed place near the start of every file of a kind: all of
// `bytes` from `offset` on, or with `anyOf` one byte at `offset` that is any
// of `bytes`.
struct Signature {
  std::size_t offset = 0;
  std::string_view bytes;
  bool anyOf = false;
};

// Whether `start`, the first bytes of an input, holds `signature`.
bool Matches(std::span<const std::uint8_t> start, const Signature& signature);

// One kind of picture that is read: a row of InputKinds(). Adding a kind is
// a row there, its decoder and its test cases.
struct InputKind {
  std::string_view name;  // as messages and --help name it: "GIF"
  // Every part must match; parts left empty match anything.
  std::array<Signature, 3> signature;
  // Decodes the input that `source` gives from its start. Throws
  // DecodeError, or what the source's RethrowFailure throws.
  Frames (*decode)(ByteSource& source, const DecodeLimits& limits, Alpha alpha) = nullptr;
  // For a kind whose regular files are better read where their rows lie
  // than decoded whole: reads `input` so. nullptr for the others.
  PictureRows (*readFile)(PictureInput input, const DecodeLimits& limits, Alpha alpha) = nullptr;
};

// How many bytes from the start of an input tell its kind: every signature
// lies within them.
inline constexpr std::size_t kKindBytes = 48;

// Every kind that is read, in the order messages name them.
std::span<const InputKind> InputKinds();

// The kind of an input that starts with `start` (its first kKindBytes bytes,
// or all of a shorter one); nullptr for none that is read.
const InputKind* KindOf(std::span<const std::uint8_t> start);

// Whether `start` is the start of an input of the kind named `name`.
bool IsOfKind(std::span<const std::uint8_t> start, std::string_view name);

// The kinds' names for a sentence: "BMP, PNG, JPEG and GIF".
std::string KindNames();

}  // namespace bmp
