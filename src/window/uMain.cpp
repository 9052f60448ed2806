#include "window/uMain.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(vcl::TComponent* Owner) : vcl::TForm(Owner) {
  InitForm(QStringLiteral(":/forms/uMain.dfm"), Bindings());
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

void TForm1::Exit1Click(vcl::TObject*) { Close(); }

void TForm1::N8bitColor1Click(vcl::TObject* Sender) { LayoutEntryClick(Sender); }
void TForm1::N8bitColor3221Click(vcl::TObject* Sender) { LayoutEntryClick(Sender); }
void TForm1::N8bitColor3321Click(vcl::TObject* Sender) { LayoutEntryClick(Sender); }

void TForm1::LayoutEntryClick(vcl::TObject* Sender) {
  const auto* entry = dynamic_cast<const vcl::TMenuItem*>(Sender);
  if (entry == nullptr) return;
  SelectedBgrType = entry->ImageIndex();
  Act_ConvertBMP->Execute();
}

void TForm1::Act_ConvertBMPUpdate(vcl::TObject*) {
  Act_ConvertBMP->SetEnabled(!BmpFileName.empty());
}

void TForm1::Act_SaveHexUpdate(vcl::TObject*) {
  // The listing can run to a hundred million characters: ask for its
  // length rather than its text.
  Act_SaveHex->SetEnabled(Memo1->GetTextLen() != 0);
}
