#pragma once

#include <QColor>
#include <QImage>
#include <optional>
#include <string>

#include "metafile/metafile.h"
#include "vcl/graphics/graphic.h"

namespace vcl {

// A Windows metafile (.wmf, placeable or not) or enhanced metafile (.emf),
// whichever the content is, drawn scaled into the place the view gives it.
class TMetafile : public TGraphic {
 public:
  // Throws EFOpenError "Cannot open file <name>", EReadError "Stream read
  // error" when the file ends before its header says, or EInvalidGraphic
  // "Metafile is not valid".
  void LoadFromFile(const std::string& fileName) override;
  std::int32_t Width() const override { return metafile_ ? metafile_->Width() : 0; }
  std::int32_t Height() const override { return metafile_ ? metafile_->Height() : 0; }
  // The picture played at the size of `fitted`, over the painter's
  // background colour, and kept: a drawing of many thousand figures takes
  // a noticeable time to play, and a view is painted again and again.
  void Draw(QPainter& painter, const QRect& fitted) const override;

 private:
  QImage Played(QSize size, const QColor& ground) const;

  std::optional<metafile::Metafile> metafile_;
  mutable QImage shown_;
  mutable QColor shownOver_;
};

}  // namespace vcl
