#include "window/uMain.h"

#include <string>
#include <vector>

// The window's making: its description, the fields and handlers bound to it,
// and its start. The commands behind its menu are in uMain_commands.cpp.

TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) {
  InitForm(QStringLiteral(":/forms/uMain.dfm"), Bindings());
  // Of several files dropped at once the first opens, as of several on the
  // command line.
  SetOnDropFiles([this](const std::vector<std::string>& files) { OpenPicture(files.front()); });
}

vcl::FormBindings TForm1::Bindings() {
  using vcl::Field;
  using vcl::Handler;
  return {
      "TForm1",
      {
          Field("Memo1", Memo1),
          Field("OpenDialog1", OpenDialog1),
          Field("Panel1", Panel1),
          Field("Image1", Image1),
          Field("Image2", Image2),
          Field("Splitter1", Splitter1),
          Field("MainMenu1", MainMenu1),
          Field("File1", File1),
          Field("Exit1", Exit1),
          Field("LoadBMP1", LoadBMP1),
          Field("Saveas1", Saveas1),
          Field("ActionList1", ActionList1),
          Field("Act_OpenBMP", Act_OpenBMP),
          Field("Act_SaveHex", Act_SaveHex),
          Field("Image3", Image3),
          Field("Convertto1", Convertto1),
          Field("Act_ConvertBMP", Act_ConvertBMP),
          Field("N8bitColor1", N8bitColor1),
          Field("N8bitColor3221", N8bitColor3221),
          Field("N8bitColor3321", N8bitColor3321),
          Field("Splitter2", Splitter2),
          Field("StatusBar1", StatusBar1),
          Field("Panel2", Panel2),
          Field("Label1", Label1),
          Field("Help1", Help1),
          Field("About1", About1),
          Field("SaveDialog1", SaveDialog1),
      },
      {
          Handler("FormCreate", this, &TForm1::FormCreate),
          Handler("Exit1Click", this, &TForm1::Exit1Click),
          Handler("Act_OpenBMPExecute", this, &TForm1::Act_OpenBMPExecute),
          Handler("N8bitColor1Click", this, &TForm1::N8bitColor1Click),
          Handler("N8bitColor3221Click", this, &TForm1::N8bitColor3221Click),
          Handler("N8bitColor3321Click", this, &TForm1::N8bitColor3321Click),
          Handler("Act_ConvertBMPUpdate", this, &TForm1::Act_ConvertBMPUpdate),
          Handler("Act_ConvertBMPExecute", this, &TForm1::Act_ConvertBMPExecute),
          Handler("Act_SaveHexUpdate", this, &TForm1::Act_SaveHexUpdate),
          Handler("Act_SaveHexExecute", this, &TForm1::Act_SaveHexExecute),
          Handler("About1Click", this, &TForm1::About1Click),
      },
  };
}

void TForm1::FormCreate(vcl::TObject*) { BmpFileName = ""; }
