#pragma once

#include <string>

namespace vcl {

enum class TMsgDlgType { mtWarning, mtInformation };
// The program's message boxes only ever ask the user to acknowledge.
enum class TMsgDlgBtn { mbOK };

inline constexpr TMsgDlgType mtWarning = TMsgDlgType::mtWarning;
inline constexpr TMsgDlgType mtInformation = TMsgDlgType::mtInformation;
inline constexpr TMsgDlgBtn mbOK = TMsgDlgBtn::mbOK;

// A modal box with `message`, the caption and icon of `type` ("Warning" with
// an exclamation mark, "Information" with an "i") and one OK button, which
// Enter and Esc also press. Centred on the screen.
void MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgBtn buttons);

// A modal box with `message`, no icon, captioned with the application's
// title, and one OK button.
void ShowMessage(const std::string& message);

// The kind of icon a message box shows.
enum class MessageIcon { None, Information, Warning, Error };

// The box behind the functions above: modal, centred on the screen, one OK
// button for Enter and Esc.
void ShowMessageBox(const std::string& caption, const std::string& message, MessageIcon icon);

}  // namespace vcl
