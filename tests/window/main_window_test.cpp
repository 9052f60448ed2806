#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bgr_layout.h"
#include "shown_form.h"
#include "support/modal_answer.h"
#include "vcl/text/memo_view.h"
#include "window/uMain.h"

namespace window_test {
namespace {

using vcl::TAlign;

class MainWindow : public window_test::ShownForm {};

TEST_F(MainWindow, FormHasItsCaptionPlaceSizeColourFontAndMenu) {
  EXPECT_EQ(Form().Name(), "Form1");
  EXPECT_EQ(Form().Widget()->windowTitle(), "Vemro-Bitmap Converter rev1.0");
  // The outer frame, whatever the frame's width, is as laid out.
  EXPECT_EQ(Form().Widget()->frameGeometry(), QRect(192, 107, 952, 874));
  EXPECT_EQ(Form().Color(), vcl::clBtnFace);
  EXPECT_EQ(Form().Font(), (vcl::TFont{"MS Sans Serif", -11, {}, vcl::clWindowText}));
  EXPECT_EQ(Form().Menu(), Form().MainMenu1);
  EXPECT_EQ(static_cast<QMainWindow*>(Form().Widget())->menuBar(), Form().MainMenu1->MenuBar());
  EXPECT_TRUE(Form().BmpFileName.empty());
  EXPECT_EQ(Form().SelectedBgrType, 0);
}

TEST_F(MainWindow, ControlsStackFromTheTopWithTheTextViewInTheRest) {
  const int clientWidth = Form().ClientSize().width();
  const int clientHeight = Form().ClientSize().height();
  EXPECT_EQ(clientWidth, Form().Widget()->width());
  struct Placement {
    const char* name;
    const vcl::TControl* control;
    const vcl::TWinControl* parent;
    TAlign align;
    QRect bounds;
  };
  const Placement placements[] = {
      {"Panel2", Form().Panel2, &Form(), TAlign::alTop, QRect(0, 0, clientWidth, 33)},
      {"Panel1", Form().Panel1, &Form(), TAlign::alTop, QRect(0, 33, clientWidth, 388)},
      {"Splitter2", Form().Splitter2, &Form(), TAlign::alTop, QRect(0, 421, clientWidth, 3)},
      {"Memo1", Form().Memo1, &Form(), TAlign::alClient,
       QRect(0, 424, clientWidth, clientHeight - 424 - 19)},
      {"StatusBar1", Form().StatusBar1, &Form(), TAlign::alBottom,
       QRect(0, clientHeight - 19, clientWidth, 19)},
      // Inside the panel's one-pixel bevel.
      {"Image1", Form().Image1, Form().Panel1, TAlign::alLeft, QRect(1, 1, 464, 386)},
      {"Splitter1", Form().Splitter1, Form().Panel1, TAlign::alLeft, QRect(465, 1, 3, 386)},
      {"Image2", Form().Image2, Form().Panel1, TAlign::alClient,
       QRect(468, 1, clientWidth - 468 - 1, 386)},
      // 436 x 16, twelve pixels from the banner's right edge, as laid out.
      {"Label1", Form().Label1, Form().Panel2, TAlign::alNone,
       QRect(clientWidth - 12 - 436, 8, 436, 16)},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.control->Parent(), p.parent);
    EXPECT_EQ(p.control->Align(), p.align);
    EXPECT_EQ(p.control->BoundsRect(), p.bounds);
    EXPECT_EQ(p.control->Widget()->geometry(), p.bounds);
    EXPECT_TRUE(p.control->Widget()->isVisible());
  }
}

TEST_F(MainWindow, ComponentsHaveTheirSettings) {
  EXPECT_EQ(Form().Panel2->BevelOuter(), vcl::TBevelCut::bvSpace);
  EXPECT_EQ(Form().Panel2->Color(), vcl::clMoneyGreen);
  EXPECT_EQ(Form().Panel2->Font(), (vcl::TFont{"MS Sans Serif", -11, {vcl::TFontStyle::fsBold}}));

  EXPECT_EQ(Form().Label1->Anchors(),
            (vcl::TAnchors{vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight}));
  EXPECT_EQ(Form().Label1->Font(),
            (vcl::TFont{"MS Sans Serif", -13, {vcl::TFontStyle::fsBold}, vcl::clBlue}));
  const std::string credit = Form().Label1->Caption();
  EXPECT_NE(credit.find("Vemro"), std::string::npos);
  EXPECT_NE(credit.find("personal use"), std::string::npos);
  EXPECT_NE(credit.find("www.vemro.example"), std::string::npos);

  EXPECT_TRUE(Form().Image1->Stretch());
  EXPECT_TRUE(Form().Image1->Proportional());
  EXPECT_TRUE(Form().Image1->Center());
  EXPECT_TRUE(Form().Image1->IncrementalDisplay());
  EXPECT_FALSE(Form().Image2->Stretch() || Form().Image2->Proportional() ||
               Form().Image2->Center());
  EXPECT_EQ(Form().Image1->Picture->Graphic(), nullptr);
  EXPECT_EQ(Form().Image2->Picture->Graphic(), nullptr);

  EXPECT_EQ(Form().Splitter1->Cursor(), vcl::TCursor::crHSplit);
  EXPECT_EQ(Form().Splitter1->Widget()->cursor().shape(), Qt::SplitHCursor);
  EXPECT_EQ(Form().Splitter1->Color(), vcl::clBtnFace);
  EXPECT_EQ(Form().Splitter2->Cursor(), vcl::TCursor::crVSplit);
  EXPECT_EQ(Form().Splitter2->Widget()->cursor().shape(), Qt::SplitVCursor);

  EXPECT_TRUE(Form().Memo1->ReadOnly());
  EXPECT_EQ(Form().Memo1->ScrollBars(), vcl::TScrollStyle::ssBoth);
  EXPECT_EQ(Form().Memo1->View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(Form().Memo1->View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_TRUE(Form().Memo1->WordWrap());
  // With a horizontal scroll bar the text view scrolls sideways instead.
  EXPECT_EQ(Form().Memo1->View()->Wrap(), vcl::WrapMode::None);
  EXPECT_EQ(Form().Memo1->Font(), (vcl::TFont{"Arial", -12, {}, vcl::clWindowText}));
  EXPECT_EQ(Form().Memo1->View()->font().family(), "Liberation Sans");
  EXPECT_EQ(Form().Memo1->View()->font().pixelSize(), 12);
  EXPECT_EQ(Form().Memo1->Lines->Count(), 0);
  EXPECT_EQ(Form().Memo1->TabOrder(), 0);
  EXPECT_EQ(QApplication::focusWidget(), Form().Memo1->View());

  ASSERT_EQ(Form().StatusBar1->Panels().size(), 2u);
  EXPECT_EQ(Form().StatusBar1->Panels()[0].Width, 50);
  EXPECT_EQ(Form().StatusBar1->Panels()[1].Width, 50);
  EXPECT_FALSE(Form().StatusBar1->SimplePanel());

  EXPECT_EQ(Form().OpenDialog1->Title(), "Open BMP File...");
  EXPECT_EQ(Form().OpenDialog1->Filter(), "BMP File (*.bmp)|*.bmp");
  EXPECT_EQ(Form().OpenDialog1->DefaultExt(), "*.bmp");
  EXPECT_EQ(Form().OpenDialog1->InitialDir(), ".");
  EXPECT_EQ(Form().OpenDialog1->FileName(), "");
  EXPECT_EQ(Form().SaveDialog1->Title(), "");
  EXPECT_EQ(Form().SaveDialog1->Filter(), "");
  EXPECT_EQ(Form().SaveDialog1->DefaultExt(), "");
}

TEST_F(MainWindow, FontsAreTheInstalledStandIns) {
  const QFont banner = Form().Label1->Widget()->font();
  EXPECT_EQ(banner.family(), "Liberation Sans");
  EXPECT_EQ(banner.pixelSize(), 13);
  EXPECT_TRUE(banner.bold());
  EXPECT_EQ(QFontInfo(banner).family(), "Liberation Sans");
  EXPECT_EQ(Form().Label1->Widget()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(Form().Panel2->Widget()->palette().color(QPalette::Window), QColor(192, 220, 192));
  EXPECT_EQ(Form().ClientWidget()->font().pixelSize(), 11);
}

TEST_F(MainWindow, MenuTreeShowsCaptionsWithTheirAccessKeys) {
  const std::vector<std::pair<std::vector<const vcl::TMenuItem*>, std::vector<const char*>>> menus{
      {{Form().File1, Form().Image3, Form().Help1}, {"&File", "&Image", "&Help"}},
      {{Form().LoadBMP1, Form().Saveas1, Form().Exit1}, {"&Open...", "&Save as...", "E&xit"}},
      {{Form().Convertto1}, {"&Convert Into"}},
      {{Form().N8bitColor1, Form().N8bitColor3221, Form().N8bitColor3321},
       {"&8 bit Color 233", "8 &bit Color 323", "8 b&it Color 332"}},
      {{Form().About1}, {"&About"}},
  };
  const std::vector<const std::vector<vcl::TMenuItem*>*> containers{
      &Form().MainMenu1->Items(), &Form().File1->Items(), &Form().Image3->Items(),
      &Form().Convertto1->Items(), &Form().Help1->Items()};
  for (std::size_t m = 0; m < menus.size(); ++m) {
    const auto& [items, shown] = menus[m];
    ASSERT_EQ(containers[m]->size(), items.size()) << m;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ((*containers[m])[i], items[i]) << m << " " << i;
      EXPECT_EQ(items[i]->MenuAction()->text().toStdString(), shown[i]);
      EXPECT_FALSE(items[i]->MenuAction()->isCheckable());
    }
  }
  // Beside their captions, the shortcuts of a desktop's file commands; none
  // for the rest.
  const std::map<const vcl::TMenuItem*, const char*> shortcuts{
      {Form().LoadBMP1, "Ctrl+O"}, {Form().Saveas1, "Ctrl+S"}, {Form().Exit1, "Ctrl+Q"}};
  for (const auto* container : containers) {
    for (const vcl::TMenuItem* item : *container) {
      const auto found = shortcuts.find(item);
      EXPECT_EQ(item->MenuAction()->shortcut().toString(QKeySequence::PortableText).toStdString(),
                found != shortcuts.end() ? found->second : "")
          << item->Name();
    }
  }
  // The bar's entries and Convert Into open their menus.
  for (const vcl::TMenuItem* submenu :
       {Form().File1, Form().Image3, Form().Help1, Form().Convertto1}) {
    EXPECT_NE(submenu->SubMenu(), nullptr) << submenu->Name();
  }
  const QList<QAction*> bar = Form().MainMenu1->MenuBar()->actions();
  EXPECT_EQ(bar, (QList<QAction*>{Form().File1->MenuAction(), Form().Image3->MenuAction(),
                                  Form().Help1->MenuAction()}));
}

TEST_F(MainWindow, EntriesAreBoundToTheirActionsAndHandlers) {
  EXPECT_EQ(Form().LoadBMP1->Action(), Form().Act_OpenBMP);
  EXPECT_EQ(Form().Saveas1->Action(), Form().Act_SaveHex);
  EXPECT_EQ(Form().Exit1->Action(), nullptr);
  EXPECT_EQ(Form().LoadBMP1->Caption(), "Open...");
  EXPECT_EQ(Form().Saveas1->Caption(), "Save as...");
  EXPECT_EQ(Form().Act_ConvertBMP->Caption(), "Convert BMP");
  const std::vector<vcl::TAction*>& actions = Form().ActionList1->Actions();
  EXPECT_EQ(actions, (std::vector<vcl::TAction*>{Form().Act_OpenBMP, Form().Act_SaveHex,
                                                 Form().Act_ConvertBMP}));
  // Convert BMP has no entry of its own: no menu entry shows its caption.
  for (const auto& component : Form().Components()) {
    if (const auto* item = dynamic_cast<const vcl::TMenuItem*>(component.get())) {
      EXPECT_NE(item->Action(), Form().Act_ConvertBMP) << item->Name();
    }
  }
}

TEST_F(MainWindow, LayoutEntriesCarryTheCodesOfTheLayoutTableAndTheirCaptions) {
  const vcl::TMenuItem* entries[] = {Form().N8bitColor1, Form().N8bitColor3221,
                                     Form().N8bitColor3321};
  const char* captions[] = {"8 bit Color 233", "8 bit Color 323", "8 bit Color 332"};
  ASSERT_EQ(std::size(entries), core::kBgrLayouts.size());
  for (std::size_t i = 0; i < core::kBgrLayouts.size(); ++i) {
    EXPECT_EQ(entries[i]->ImageIndex(), core::kBgrLayouts[i].code);
    EXPECT_EQ(entries[i]->Caption(), captions[i]);
  }
}

TEST_F(MainWindow, AtStartTheFileMenuShowsSaveAsGreyedAndOpenEnabled) {
  // Before the menu drops down nothing has asked the actions yet.
  EXPECT_TRUE(Form().Saveas1->MenuAction()->isEnabled());
  QMenu* file = DropDown(*Form().File1);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->isVisible());
  EXPECT_FALSE(Form().Saveas1->MenuAction()->isEnabled());
  EXPECT_TRUE(Form().LoadBMP1->MenuAction()->isEnabled());
  EXPECT_TRUE(Form().Exit1->MenuAction()->isEnabled());
  file->hide();
}

TEST_F(MainWindow, SaveAsIsEnabledOnceTheTextViewHoldsText) {
  Form().Memo1->Lines->Add("0x00, ");
  QMenu* file = DropDown(*Form().File1);
  EXPECT_TRUE(Form().Saveas1->MenuAction()->isEnabled());
  file->hide();
  Form().Memo1->Clear();
  file = DropDown(*Form().File1);
  EXPECT_FALSE(Form().Saveas1->MenuAction()->isEnabled());
  file->hide();
}

TEST_F(MainWindow, LayoutEntryBeforeAnyFileOnlyRemembersTheCode) {
  const std::pair<vcl::TMenuItem*, int> entries[] = {
      {Form().N8bitColor3321, 3}, {Form().N8bitColor1, 1}, {Form().N8bitColor3221, 2}};
  for (const auto& [entry, code] : entries) {
    testing_support::ModalAnswer answer([](QWidget& box) { box.close(); });
    entry->MenuAction()->trigger();
    EXPECT_EQ(Form().SelectedBgrType, code) << entry->Name();
    EXPECT_FALSE(answer.Answered()) << "a box appeared";
    EXPECT_FALSE(Form().Act_ConvertBMP->Enabled());
    EXPECT_TRUE(Form().BmpFileName.empty());
    EXPECT_EQ(Form().Memo1->Lines->Count(), 0);
  }
}

TEST_F(MainWindow, ConvertIsEnabledExactlyWhenAFileIsChosen) {
  Form().Act_ConvertBMP->Update();
  EXPECT_FALSE(Form().Act_ConvertBMP->Enabled());
  Form().BmpFileName = "/tmp/picture.bmp";
  Form().Act_ConvertBMP->Update();
  EXPECT_TRUE(Form().Act_ConvertBMP->Enabled());
}

TEST_F(MainWindow, BannerTextKeepsItsDistanceFromTheRightEdge) {
  const int before = Form().Label1->Left();
  const int width = Form().ClientSize().width();
  Form().Widget()->resize(Form().Widget()->width() + 148, Form().Widget()->height());
  QApplication::processEvents();
  EXPECT_EQ(Form().ClientSize().width(), width + 148);
  EXPECT_EQ(Form().Label1->Left(), before + 148);
  EXPECT_EQ(Form().Label1->Width(), 436);
  EXPECT_EQ(Form().Memo1->Width(), width + 148);
}

TEST_F(MainWindow, ExitClosesTheWindow) {
  Form().Exit1->MenuAction()->trigger();
  EXPECT_FALSE(Form().Widget()->isVisible());
}

// A drag of a splitter by `delta` pixels with the mouse, released at the
// end; `whileDragging` runs before the release.
void Drag(const vcl::TSplitter& splitter, QPoint delta,
          const std::function<void()>& whileDragging) {
  QWidget* bar = splitter.Widget();
  const QPoint start = bar->rect().center();
  QTest::mousePress(bar, Qt::LeftButton, {}, start);
  QTest::mouseMove(bar, start + delta / 2);
  QTest::mouseMove(bar, start + delta);
  whileDragging();
  QTest::mouseRelease(bar, Qt::LeftButton, {}, start + delta);
}

TEST_F(MainWindow, DraggingTheLowerSplitterSharesTheHeightBetweenPicturesAndText) {
  const int memo = Form().Memo1->Height();
  const int total = 388 + memo;  // the image panel and the text view share this
  struct Case {
    const char* name;
    int delta;
    int panel;
  };
  const Case cases[] = {
      {"Down", 100, 488},
      {"Up", -200, 188},
      {"TextViewKeepsThirty", 2000, total - 30},
      {"JustAboveTheSnap", 31 - 388, 31},
      {"SnapsShut", 30 - 388, 0},
      {"FarUp", -2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Panel1->SetHeight(388);
    Drag(*Form().Splitter2, QPoint(0, c.delta), [&] {
      // Nothing moves yet; a hatched line shows where the splitter will go.
      EXPECT_TRUE(Form().Splitter2->Dragging());
      EXPECT_EQ(Form().Panel1->Height(), 388);
      ASSERT_NE(Form().Splitter2->PatternLine(), nullptr);
      EXPECT_TRUE(Form().Splitter2->PatternLine()->isVisible());
      EXPECT_EQ(Form().Splitter2->PatternLine()->geometry(),
                QRect(0, 33 + c.panel, Form().ClientSize().width(), 3));
    });
    EXPECT_FALSE(Form().Splitter2->Dragging());
    EXPECT_FALSE(Form().Splitter2->PatternLine()->isVisible());
    EXPECT_EQ(Form().Panel1->Height(), c.panel);
    EXPECT_EQ(Form().Splitter2->Top(), 33 + c.panel);
    EXPECT_EQ(Form().Memo1->Height(), total - c.panel);
    EXPECT_EQ(Form().Memo1->Top(), 33 + c.panel + 3);
  }
}

TEST_F(MainWindow, DraggingTheUpperSplitterResizesTheLeftPicture) {
  const int shared = 464 + Form().Image2->Width();
  struct Case {
    const char* name;
    int delta;
    int image;
  };
  const Case cases[] = {
      {"Right", 100, 564},
      {"Left", -300, 164},
      {"RightPictureKeepsThirty", 5000, shared - 30},
      {"SnapsShut", -440, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Form().Image1->SetWidth(464);
    Drag(*Form().Splitter1, QPoint(c.delta, 0), [&] { EXPECT_EQ(Form().Image1->Width(), 464); });
    EXPECT_EQ(Form().Image1->Width(), c.image);
    EXPECT_EQ(Form().Splitter1->Left(), 1 + c.image);
    EXPECT_EQ(Form().Image2->Width(), shared - c.image);
    EXPECT_EQ(Form().Image1->Height(), 386);
  }
}

// A pane dragged shut ends where the control aligned before it ends, at the
// splitter's edge; the splitter still resizes the pane it resized before,
// never that neighbour.
TEST_F(MainWindow, ShutPaneOpensAgainByDraggingItsSplitter) {
  struct Case {
    const char* name;
    const vcl::TSplitter* splitter;
    const vcl::TControl* pane;
    const vcl::TControl* neighbour;  // aligned to the same edge before the pane
    QPoint along;                    // one pixel away from the pane's edge
  };
  const Case cases[] = {
      {"PicturePanel", Form().Splitter2, Form().Panel1, Form().Panel2, QPoint(0, 1)},
      {"LeftPicture", Form().Splitter1, Form().Image1, nullptr, QPoint(1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto size = [&c] { return c.along.y() != 0 ? c.pane->Height() : c.pane->Width(); };
    const QRect neighbour = c.neighbour != nullptr ? c.neighbour->BoundsRect() : QRect();
    for (int round = 0; round < 2; ++round) {
      Drag(*c.splitter, c.along * -1000, [] {});
      ASSERT_EQ(size(), 0);
      Drag(*c.splitter, c.along * 200, [] {});
      EXPECT_EQ(size(), 200);
      if (c.neighbour != nullptr) {
        EXPECT_EQ(c.neighbour->BoundsRect(), neighbour);
      }
    }
  }
}

}  // namespace
}  // namespace window_test
