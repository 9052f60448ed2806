/*
 * Connects a list of text lines to the scrolling view that shows them. The memo owns the lines and
 * the view reads them, so the lines are made before the view and outlive it. Scroll bars and word
 * wrap are stored here and combined in ApplyWrap, since a horizontal bar rules out wrapping.
 */
#include "vcl/controls/memo.h"

#include "vcl/components/property_table.h"
#include "vcl/text/memo_view.h"

namespace vcl {

namespace {

bool Horizontal(TScrollStyle bars) {
  return bars == TScrollStyle::ssHorizontal || bars == TScrollStyle::ssBoth;
}

bool Vertical(TScrollStyle bars) {
  return bars == TScrollStyle::ssVertical || bars == TScrollStyle::ssBoth;
}

}  // namespace

// The base class is initialised before Lines, so the view is built while the parameter still owns
// the strings. The later move hands over the pointer, not the object, and the view's reference
// stays valid.
TMemo::TMemo(TComponent* owner, std::unique_ptr<TStrings> lines)
    : TWinControl(owner, new MemoView(*lines, HostOf(owner)), Background::Filled, clWindow),
      Lines(std::move(lines)) {
  SetScrollBars(scrollBars_);
}

// Members are destroyed before the base destructor runs, so leaving the view to TControl would
// free the lines first.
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
  View()->setHorizontalScrollBarPolicy(Horizontal(scrollBars) ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
  View()->setVerticalScrollBarPolicy(Vertical(scrollBars) ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
  ApplyWrap();
}

void TMemo::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  ApplyWrap();
}

// With WordWrap on, ssBoth gives no wrapping; the flag is kept, so changing to ssVertical wraps
// again.
void TMemo::ApplyWrap() {
  View()->SetWrap(wordWrap_ && !Horizontal(scrollBars_) ? WrapMode::Word : WrapMode::None);
}

}  // namespace vcl
