#include "window/uMain.h"

// The commands behind File, Open..., the conversion, File, Save as... and
// Help, About. They do nothing yet.

void TForm1::Act_OpenBMPExecute(vcl::TObject*) {}

void TForm1::Act_ConvertBMPExecute(vcl::TObject*) {}

void TForm1::Act_SaveHexExecute(vcl::TObject*) {}

void TForm1::About1Click(vcl::TObject*) {}
