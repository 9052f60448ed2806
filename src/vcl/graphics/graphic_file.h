#pragma once

#include <string>

#include "bmp/picture_input.h"
#include "vcl/base/sysutils.h"

namespace vcl {

// Opens a picture file for reading without ever waiting: a named pipe would
// otherwise hold the window until some other program writes to it. Only a
// regular file is taken; a pipe, a device, a socket or a folder is refused
// like a file that cannot be opened, with EFOpenError "Cannot open file
// <name>".
bmp::PictureInput OpenGraphicFile(const std::string& fileName);

// The error of a picture file that cannot be opened or read.
EFOpenError CannotOpenFile(const std::string& fileName);

}  // namespace vcl
