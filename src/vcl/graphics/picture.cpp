#include "vcl/graphics/picture.h"

#include <array>
#include <utility>

#include "vcl/base/sysutils.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/icon.h"
#include "vcl/graphics/metafile.h"

namespace vcl {

namespace {

template <class Graphic>
std::unique_ptr<TGraphic> Make() {
  return std::make_unique<Graphic>();
}

using GraphicFactory = std::unique_ptr<TGraphic> (*)();

constexpr std::array<std::pair<std::string_view, GraphicFactory>, 4> kGraphicKinds{{
    {"bmp", &Make<TBitmap>},
    {"ico", &Make<TIcon>},
    {"wmf", &Make<TMetafile>},
    {"emf", &Make<TMetafile>},
}};

}  // namespace

std::string_view FileExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view name =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

void TPicture::LoadFromFile(const std::string& fileName) {
  const std::string extension(FileExtension(fileName));
  for (const auto& [kindExtension, make] : kGraphicKinds) {
    if (!SameText(kindExtension, extension)) continue;
    std::unique_ptr<TGraphic> graphic = make();
    graphic->LoadFromFile(fileName);
    graphic_ = std::move(graphic);
    if (onChange_) onChange_();
    return;
  }
  throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", extension.c_str()));
}

}  // namespace vcl
