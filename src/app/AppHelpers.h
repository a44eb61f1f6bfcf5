#pragma once
// Small services of the application shell: menu texts, folder removal and the pictures
// of dialog headers.

#include <string>

class CPictureButton;

/// The text up to its first tab (a menu text without its shortcut), without trailing " ",
/// ".", ":" and ">": "Open...\tCtrl+O" gives "Open".
std::string StripMenuShortcut(const std::string& text);
/// Deletes every file directly in the folder (subfolders stay), then the folder itself when it
/// is empty then. Failures are silent.
void DeleteFolder(const std::string& folder);
/// Puts the dialog picture into the control: a name holding the program folder is a full
/// path, any other name is looked up in "skins/dialogs/" of the program folder; ".png" is
/// added when missing. A picture that cannot be read shows "Missing picture." and leaves the
/// control as it was; an empty name does nothing. True when the picture was set.
bool SetDialogSkinPicture(const std::string& programFolder, const std::string& name, CPictureButton& control);
