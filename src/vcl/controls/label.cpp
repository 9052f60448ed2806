/*
 * Shows a caption through a QLabel and, with AutoSize on, keeps the control as large as its text.
 * Changes of caption, font or AutoSize all end in FitText, which measures the text and calls
 * SetBounds, so an aligned label that changes size also makes its parent arrange again.
 */
#include "vcl/controls/label.h"

#include <QFontMetrics>
#include <QLabel>

#include "vcl/components/property_table.h"

namespace vcl {

namespace {

Qt::Alignment ToQtAlignment(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taRightJustify: return Qt::AlignRight | Qt::AlignTop;
    case TAlignment::taCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case TAlignment::taLeftJustify: break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

}  // namespace

TLabel::TLabel(TComponent* owner)
    : TControl(owner, new QLabel(HostOf(owner)), Background::Transparent, clBtnFace) {
  // By default QLabel guesses the format, and a caption that looks like HTML would be shown as
  // rich text.
  Label()->setTextFormat(Qt::PlainText);
  Label()->setAlignment(ToQtAlignment(alignment_));
}

const ComponentProperties& TLabel::Properties() const {
  static const ComponentProperties table(TControl::Table(),
                                         {
                                             {"Caption", Setter(&TLabel::SetCaption)},
                                             {"Alignment", Setter(&TLabel::SetAlignment)},
                                             {"AutoSize", Setter(&TLabel::SetAutoSize)},
                                         });
  return table;
}

QLabel* TLabel::Label() const { return static_cast<QLabel*>(Widget()); }

void TLabel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Label()->setText(QString::fromLocal8Bit(caption_));
  FitText();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Label()->setAlignment(ToQtAlignment(alignment_));
}

void TLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  FitText();
}

void TLabel::ApplyFont() {
  // The widget must have the new font first, because FitText measures with the label's own font.
  TControl::ApplyFont();
  FitText();
}

void TLabel::FitText() {
  if (!autoSize_ || Loading()) return;
  const QFontMetrics metrics(Label()->font());
  // The top left corner stays put. An empty caption gives width 0 but still the height of one
  // line.
  SetBounds(Left(), Top(), metrics.horizontalAdvance(Label()->text()), metrics.height());
}

}  // namespace vcl
