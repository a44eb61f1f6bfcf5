#pragma once
// Sets a school-year record's colour, its font colours and its picture (a file of the
// program's "pictures" folder). Colours are written into the record at once when
// chosen; OK stores the picture name.

#include <string>

#include "ui/CMLDialog.h"
#include "ui/CPictureButton.h"

class CRokObject;

inline constexpr int IDD_COLOR_PICTURE = 184;
inline constexpr int IDC_CP_COLOUR = 1006;
inline constexpr int IDC_CP_PRINT_FONT = 1007;
inline constexpr int IDC_CP_PRINT_FONT2 = 1008;
inline constexpr int IDC_CP_SCREEN_FONT = 1009;
inline constexpr int IDC_CP_OWN_FONTS = 1173;
inline constexpr int IDC_CP_PREVIEW = 1958;
inline constexpr int IDC_CP_SCREEN_PREVIEW = 1959;
inline constexpr int IDC_CP_PICTURE = 1871;
inline constexpr int IDC_CP_PICTURE_CLEAR = 1814;

class CColorPictureDlg : public CMLDialog {
public:
    explicit CColorPictureDlg(CRokObject* pRecord, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// Shows the screen preview and its colour button while the record has its own font colours.
    void EnableScreenPreview(bool bEnable) { m_bScreenPreview = bEnable; }
    /// The picture name chosen so far (a bare file name; empty for none).
    const std::string& GetPictureName() const { return m_strPicture; }

private:
    void ChooseInto(COLORREF& colour);
    void OnOwnFonts();
    void OnPictureChosen();
    void UpdatePreviews();

    CRokObject* m_pRecord;
    std::string m_strPicture;
    bool m_bScreenPreview = false;
    CPicture m_preview;
    CPicture m_screenPreview;
};
