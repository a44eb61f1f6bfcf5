#pragma once
// CPictureFileRenderer: the program's picture renderer. Dialogs, lists and buttons name
// their pictures by an absolute path or by a path inside the program folder
// ("skins/dialogs/welcome.png"); the renderer finds the file, refuses what is no file,
// and has the device context's back-end draw it (Qt's image readers on screen, in print
// and in PNG export; a headless context draws nothing and says so).

#include <string>

#include "ui/SkinImage.h"

class CPictureFileRenderer final : public IPictureRenderer {
public:
    /// programFolder ends with "/" (or is empty: relative paths stay as given).
    explicit CPictureFileRenderer(std::string programFolder) : m_strProgramFolder(std::move(programFolder)) {}

    CPictureDrawResult DrawPicture(CDC& dc, const std::string& path, const CRect& rect, bool bFit,
                                   bool bActualSize) override;
    /// The file the path names: an absolute path as it is, a relative one inside the program
    /// folder when it is there, else as given; empty when there is no such file.
    std::string FindPictureFile(const std::string& path) const;

private:
    std::string m_strProgramFolder;
};
