#pragma once

#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/picture_rows.h"

namespace cli {

// What bmp2hex reads a picture from: a file, or standard input for "-".
inline constexpr std::string_view kStandardInput = "-";

// Reads and decodes the picture that `input` names: a file of a kind in
// bmp::InputKinds(), told apart by its first bytes whatever its name. A
// regular file is read where its picture lies, an uncompressed BMP file row
// by row as the rows are asked for (its headers checked here); standard
// input that is a regular file is read from its current offset. Standard
// input, a pipe, /dev/stdin or a process substitution is decoded from a
// source that gives again the bytes read to tell its kind, then the rest: a
// BMP is read to its end, never past the decoder's input cap, a PNG or JPEG
// only as far as the picture goes. Folders, devices and
// a terminal on standard input are refused, and so are other formats, named
// where they can be. Throws std::exception with a reason fit to follow
// "bmp2hex: INPUT: ". Gives the picture's frames, first shown first: one
// for a still picture, every frame of an animation.
std::vector<bmp::PictureRows> ReadPicture(const std::string& input, bmp::Alpha alpha);

}  // namespace cli
