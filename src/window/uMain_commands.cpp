#include <cstdint>
#include <string_view>
#include <utility>

#include "core/bgr_layout.h"
#include "core/hex_listing.h"
#include "files/file_key.h"
#include "vcl/forms/message_dialogs.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/text/strings.h"
#include "window/uMain.h"

// The commands behind the menu: File, Open...; the layout entries and the
// conversion they start; File, Save as...; File, Exit; Help, About. Each
// action's update handler stands before its execute handler.

namespace {

constexpr const char* kAboutText =
    "Vemro-Bitmap Converter rev1.0\r\n"
    " Made by Vemro for personal use only\r\n"
    "             www.vemro.example";

}  // namespace

void TForm1::Act_OpenBMPExecute(vcl::TObject*) {
  if (!OpenDialog1->Execute()) return;
  OpenPicture(OpenDialog1->FileName());
}

void TForm1::OpenPicture(const std::string& path) {
  // Stored before the picture is read: a picture the view cannot show may
  // still be a bitmap the conversion can read.
  BmpFileName = path;
  Image1->Picture->LoadFromFile(BmpFileName);
}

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

void TForm1::Act_ConvertBMPExecute(vcl::TObject*) {
  if (std::in_range<std::uint8_t>(SelectedBgrType)) {
    if (const core::BgrLayout* layout =
            core::FindBgrLayout(static_cast<std::uint8_t>(SelectedBgrType))) {
      BgrType = layout->code;
      BgrTypeName = layout->name;
    }
  }
  if (BmpFileName.empty()) {
    vcl::MessageDlg("No bmp file loaded", vcl::mtWarning, vcl::mbOK);
    return;
  }
  try {
    // Read from disk every time: the file may have changed since it was
    // opened, and the picture on show is not necessarily a bitmap.
    vcl::TBitmap bitmap;
    bitmap.LoadFromFile(BmpFileName);
    // The whole listing is built aside, so that a failure part of the way
    // leaves the one on show complete and untouched.
    vcl::TStrings listing;
    core::BuildHexListing(BmpFileName, BgrType, BgrTypeName, bitmap,
                          [&listing](std::string_view line) { listing.Add(line); });
    Memo1->Lines->BeginUpdate();
    Memo1->Lines->TakeFrom(listing);
    Memo1->Lines->EndUpdate();
    ConvertedFileName = BmpFileName;
  } catch (...) {
    vcl::ShowMessage("Could not load or alter bitmap");
  }
}

void TForm1::Act_SaveHexUpdate(vcl::TObject*) {
  // The listing can run to a hundred million characters: ask for its
  // length rather than its text.
  Act_SaveHex->SetEnabled(Memo1->GetTextLen() != 0);
}

void TForm1::Act_SaveHexExecute(vcl::TObject*) {
  if (Memo1->GetTextLen() == 0) {
    vcl::ShowMessage("No converted data found.");
    return;
  }
  if (!SaveDialog1->Execute()) return;
  const std::string& target = SaveDialog1->FileName();
  // Compared as files, not names: a link to the picture, or the picture
  // under another name, would lose it just the same.
  if (!ConvertedFileName.empty() && files::WouldWrite(target, ConvertedFileName)) {
    throw vcl::EFCreateError(vcl::Format("Cannot create file %s", target.c_str()) +
                             ": it is the picture the listing was converted from, which is "
                             "left as it is");
  }
  Memo1->Lines->SaveToFile(target);
}

void TForm1::Exit1Click(vcl::TObject*) { Close(); }

void TForm1::About1Click(vcl::TObject*) {
  vcl::MessageDlg(kAboutText, vcl::mtInformation, vcl::mbOK);
}
