#pragma once

#include <cstdint>
#include <string>

#include "core/bgr_layout.h"
#include "vcl/controls/image.h"
#include "vcl/controls/label.h"
#include "vcl/controls/memo.h"
#include "vcl/controls/panel.h"
#include "vcl/controls/splitter.h"
#include "vcl/controls/status_bar.h"
#include "vcl/forms/file_dialogs.h"
#include "vcl/forms/form.h"
#include "vcl/menus/actions.h"
#include "vcl/menus/menus.h"

// The program's window: a picture on top, its hex listing below, and the
// menu that opens, converts and saves. Its components and their settings come
// from uMain.dfm; this class adds the handlers and the window's state.
class TForm1 : public vcl::TForm {
 public:
  vcl::TMemo* Memo1 = nullptr;
  vcl::TOpenDialog* OpenDialog1 = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TImage* Image1 = nullptr;
  vcl::TImage* Image2 = nullptr;
  vcl::TSplitter* Splitter1 = nullptr;
  vcl::TMainMenu* MainMenu1 = nullptr;
  vcl::TMenuItem* File1 = nullptr;
  vcl::TMenuItem* Exit1 = nullptr;
  vcl::TMenuItem* LoadBMP1 = nullptr;
  vcl::TMenuItem* Saveas1 = nullptr;
  vcl::TActionList* ActionList1 = nullptr;
  vcl::TAction* Act_OpenBMP = nullptr;
  vcl::TAction* Act_SaveHex = nullptr;
  vcl::TMenuItem* Image3 = nullptr;
  vcl::TMenuItem* Convertto1 = nullptr;
  vcl::TAction* Act_ConvertBMP = nullptr;
  vcl::TMenuItem* N8bitColor1 = nullptr;
  vcl::TMenuItem* N8bitColor3221 = nullptr;
  vcl::TMenuItem* N8bitColor3321 = nullptr;
  vcl::TSplitter* Splitter2 = nullptr;
  vcl::TStatusBar* StatusBar1 = nullptr;
  vcl::TPanel* Panel2 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TMenuItem* Help1 = nullptr;
  vcl::TMenuItem* About1 = nullptr;
  vcl::TSaveDialog* SaveDialog1 = nullptr;

  // Path of the bitmap last chosen with the open dialog; empty until then.
  std::string BmpFileName;
  // Path of the bitmap whose listing is on show; empty until a conversion.
  std::string ConvertedFileName;
  // Layout code and name of the next conversion.
  std::uint8_t BgrType = core::kNoLayout;
  std::string BgrTypeName;
  // Layout code last chosen from the Convert Into menu; none until then.
  std::int32_t SelectedBgrType = core::kNoLayout;

  explicit TForm1(vcl::TComponent* Owner);

  // Opens `path` as File, Open... opens the file chosen in its dialog: a
  // file named on the command line or dropped on the window.
  void OpenPicture(const std::string& path);

  void FormCreate(vcl::TObject* Sender);
  void Exit1Click(vcl::TObject* Sender);
  void Act_OpenBMPExecute(vcl::TObject* Sender);
  void N8bitColor1Click(vcl::TObject* Sender);
  void N8bitColor3221Click(vcl::TObject* Sender);
  void N8bitColor3321Click(vcl::TObject* Sender);
  void Act_ConvertBMPUpdate(vcl::TObject* Sender);
  void Act_ConvertBMPExecute(vcl::TObject* Sender);
  void Act_SaveHexUpdate(vcl::TObject* Sender);
  void Act_SaveHexExecute(vcl::TObject* Sender);
  void About1Click(vcl::TObject* Sender);

 private:
  vcl::FormBindings Bindings();
  // The layout entries: remember the code the clicked entry carries, then
  // convert with it.
  void LayoutEntryClick(vcl::TObject* Sender);
};

extern TForm1* Form1;
