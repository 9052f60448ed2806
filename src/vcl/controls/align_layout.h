#pragma once

#include <QRect>
#include <QSize>
#include <vector>

#include "vcl/controls/controls.h"

namespace vcl {

// One aligned control as the arrangement sees it: its alignment and its size.
struct AlignRequest {
  TAlign align = TAlign::alNone;
  QSize size;
};

// Where each request goes within `area`. The top-aligned ones stack down from
// the top edge in the order given, keeping their heights; then the bottom
// ones stack up from the bottom edge; then the left ones and the right ones
// share the rows in between, keeping their widths; a client one takes what
// is left. One of alNone is not placed: its rectangle stays empty.
std::vector<QRect> ArrangeAligned(const QRect& area, const std::vector<AlignRequest>& requests);

}  // namespace vcl
