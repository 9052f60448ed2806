#pragma once

#include <optional>
#include <string>

#include "metafile/metafile.h"
#include "vcl/graphic.h"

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
  // Plays the records into `fitted` on every paint, clipped to it.
  void Draw(QPainter& painter, const QRect& fitted) const override;

 private:
  std::optional<metafile::Metafile> metafile_;
};

}  // namespace vcl
