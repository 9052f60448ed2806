#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "vcl/graphics/graphic.h"

namespace vcl {

// The picture a view shows: a graphic of the kind its file's extension
// names (bmp, ico, wmf, emf).
class TPicture {
 public:
  // Loads `fileName` into a new graphic of the kind its extension names,
  // compared without regard to case. On success the new graphic replaces the
  // old one; on failure the old one stays. Throws EInvalidGraphic "Unknown
  // picture file extension (.<ext>)" for any other extension or none, and
  // whatever the graphic's own loading throws.
  void LoadFromFile(const std::string& fileName);

  const TGraphic* Graphic() const { return graphic_.get(); }
  std::int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  std::int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Called after every change of the graphic.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  std::unique_ptr<TGraphic> graphic_;
  std::function<void()> onChange_;
};

// The text after the last dot of the file name (not of a folder name in the
// path); empty when the name has no dot.
std::string_view FileExtension(std::string_view fileName);

}  // namespace vcl
