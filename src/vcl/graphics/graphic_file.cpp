#include "vcl/graphics/graphic_file.h"

#include <fcntl.h>

#include "bmp/file_bytes.h"

namespace vcl {

EFOpenError CannotOpenFile(const std::string& fileName) {
  return EFOpenError(Format("Cannot open file %s", fileName.c_str()));
}

bmp::PictureInput OpenGraphicFile(const std::string& fileName) {
  // Without O_NONBLOCK, opening a pipe waits for a writer. For the regular
  // file that is all this goes on to read, the flag changes nothing.
  const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) throw CannotOpenFile(fileName);
  try {
    bmp::PictureInput input = bmp::PictureInput::Adopt(descriptor, fileName);
    // Only a regular file has a size.
    if (input.FileSize() < 0) throw CannotOpenFile(fileName);
    return input;
  } catch (const bmp::FileReadError&) {
    throw CannotOpenFile(fileName);
  }
}

}  // namespace vcl
