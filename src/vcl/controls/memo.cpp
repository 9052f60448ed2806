#include "vcl/controls/memo.h"

#include "vcl/components/property_table.h"
#include "vcl/text/memo_view.h"

namespace vcl {

TMemo::TMemo(TComponent* owner, std::unique_ptr<TStrings> lines)
    : TWinControl(owner, new MemoView(*lines, HostOf(owner)), Background::Filled, clWindow),
      Lines(std::move(lines)) {
  SetScrollBars(scrollBars_);
}

TMemo::~TMemo() {
  // The view goes first: it reads the lines until it is gone.
  delete View();
}

const ComponentProperties& TMemo::Properties() const {
  static const ComponentProperties table(TWinControl::Table(),
                                         {
                                             {"ReadOnly", Setter(&TMemo::SetReadOnly)},
                                             {"ScrollBars", Setter(&TMemo::SetScrollBars)},
                                             {"WordWrap", Setter(&TMemo::SetWordWrap)},
                                         });
  return table;
}

MemoView* TMemo::View() const { return static_cast<MemoView*>(Widget()); }

void TMemo::SetScrollBars(TScrollStyle scrollBars) {
  scrollBars_ = scrollBars;
  const bool horizontal =
      scrollBars == TScrollStyle::ssHorizontal || scrollBars == TScrollStyle::ssBoth;
  const bool vertical =
      scrollBars == TScrollStyle::ssVertical || scrollBars == TScrollStyle::ssBoth;
  View()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  View()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::WordWrap() const { return View()->Wrap() == WrapMode::Word; }

void TMemo::SetWordWrap(bool wordWrap) {
  View()->SetWrap(wordWrap ? WrapMode::Word : WrapMode::None);
}

}  // namespace vcl
