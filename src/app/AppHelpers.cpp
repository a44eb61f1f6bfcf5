/*
 * Helpers for the application shell that clean menu texts, empty and remove a flat folder, and
 * load a checked PNG into a dialog's picture button.
 */
#include "app/AppHelpers.h"

#include <filesystem>
#include <system_error>

#include "core/StringUtil.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "ui/CPictureButton.h"

std::string StripMenuShortcut(const std::string& text) {
    // Without a tab, find gives npos and substr keeps the whole text.
    return TrimTrailingPunctuation(text.substr(0, text.find('\t')));
}

void DeleteFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code fileError;
        // A link is removed itself, never its target, even when it points to a folder.
        if (entry.is_regular_file(fileError) || entry.is_symlink(fileError)) std::filesystem::remove(entry.path(), fileError);
    }
    std::filesystem::remove(folder, ec);  // only when nothing is left in it
}

bool SetDialogSkinPicture(const std::string& programFolder, const std::string& name, CPictureButton& control) {
    if (name.empty()) return false;
    // The empty check matters: find of an empty text matches at 0 and would make every name a full
    // path.
    std::string path = !programFolder.empty() && name.find(programFolder) != std::string::npos
                           ? name
                           : programFolder + "skins/dialogs/" + name;
    if (path.find(".png") == std::string::npos) path += ".png";
    bool bRead = false;
    const std::string bytes = ReadFileToString(path, &bRead);
    // A PNG file begins with its eight-byte signature.
    if (!bRead || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        tyvBox("Missing picture.");
        return false;
    }
    control.SetPictureButton(path);
    return true;
}
