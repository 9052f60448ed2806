/*
 * Carves an area into strips for aligned items. Four running edges bound the space still free, and
 * one pass per alignment goes over all requests, so the alignment decides who is served first and
 * the request order only breaks ties. Results keep the index of their request.
 */
#include "vcl/controls/align_layout.h"

#include <algorithm>
#include <array>

namespace vcl {

std::vector<QRect> ArrangeAligned(const QRect& area, const std::vector<AlignRequest>& requests) {
  std::vector<QRect> placed(requests.size());
  int left = area.left();
  int top = area.top();
  int right = area.left() + area.width();   // one past the last column
  int bottom = area.top() + area.height();  // one past the last row
  // Strips keep their full size even when they no longer fit, so the edges can cross. In an area
  // 100 high, top strips of 70 and 50 put the top edge at 120, and side strips then get height 0,
  // not -20.
  auto freeWidth = [&] { return std::max(0, right - left); };
  auto freeHeight = [&] { return std::max(0, bottom - top); };

  constexpr std::array kOrder{TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                              TAlign::alClient};
  for (TAlign pass : kOrder) {
    for (std::size_t i = 0; i < requests.size(); ++i) {
      if (requests[i].align != pass) continue;
      const QSize size = requests[i].size;
      switch (pass) {
        case TAlign::alTop:
          placed[i] = QRect(left, top, freeWidth(), size.height());
          top += size.height();
          break;
        case TAlign::alBottom:
          bottom -= size.height();
          placed[i] = QRect(left, bottom, freeWidth(), size.height());
          break;
        case TAlign::alLeft:
          placed[i] = QRect(left, top, size.width(), freeHeight());
          left += size.width();
          break;
        case TAlign::alRight:
          right -= size.width();
          placed[i] = QRect(right, top, size.width(), freeHeight());
          break;
        // No edge moves here, so several client requests get the same rectangle.
        case TAlign::alClient: placed[i] = QRect(left, top, freeWidth(), freeHeight()); break;
        case TAlign::alNone: break;
      }
    }
  }
  return placed;
}

}  // namespace vcl
