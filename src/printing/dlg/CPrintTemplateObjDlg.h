#pragma once
// The design object dialog: the text of a print design object (placeholders in their shown
// form), its font, position, colours, lines, margins, picture file and on-top flag. The print
// preview opens it on a double click on an object of a designed page.

#include <memory>

#include "ui/CMLDialog.h"

class CPositionCtrl;
class CPrintTemplateObj;

inline constexpr int IDD_PRINT_DESIGN_OBJECT = 614;
inline constexpr int IDC_DESIGNOBJ_TEXT = 1860;
inline constexpr int IDC_DESIGNOBJ_FONT = 1544;
inline constexpr int IDC_DESIGNOBJ_PROPERTY = 1861;
inline constexpr int IDC_DESIGNOBJ_POSITION = 619;
inline constexpr int IDC_DESIGNOBJ_FONT_COLOUR = 1873;
inline constexpr int IDC_DESIGNOBJ_BACK_COLOUR = 1748;
inline constexpr int IDC_DESIGNOBJ_LINE_COLOUR = 1749;
inline constexpr int IDC_DESIGNOBJ_LINE_TOP = 1875;
inline constexpr int IDC_DESIGNOBJ_LINE_LEFT = 1304;
inline constexpr int IDC_DESIGNOBJ_LINE_MIDDLE = 1876;
inline constexpr int IDC_DESIGNOBJ_LINE_RIGHT = 1303;
inline constexpr int IDC_DESIGNOBJ_LINE_BOTTOM = 1877;
inline constexpr int IDC_DESIGNOBJ_PAD_LEFT = 2330;
inline constexpr int IDC_DESIGNOBJ_PAD_TOP = 2331;
inline constexpr int IDC_DESIGNOBJ_PAD_RIGHT = 2332;
inline constexpr int IDC_DESIGNOBJ_PAD_BOTTOM = 2333;
inline constexpr int IDC_DESIGNOBJ_PICTURE = 1874;
inline constexpr int IDC_DESIGNOBJ_PICTURE_CHOOSE = 1871;
inline constexpr int IDC_DESIGNOBJ_PICTURE_REMOVE = 2322;

/// A margin edit's value: its number in 0 to 1000000, else -1 (the default margin).
int ParseDesignMargin(const std::string& text);

class CPrintTemplateObjDlg : public CMLDialog {
public:
    explicit CPrintTemplateObjDlg(CPrintTemplateObj* pObj, CWnd* pParent = nullptr);
    ~CPrintTemplateObjDlg() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnFont();
    void OnProperty();
    void OnColour(int nId);
    /// Asks for a picture file (image files only) and copies it into the design's folder; a file
    /// that is no readable picture is refused with the reason and changes nothing.
    void OnChoosePicture();
    void OnRemovePicture();

private:
    void ShowColours();
    void UpdatePictureButtons();

    CPrintTemplateObj* m_pObj;
    COLORREF m_fontColor, m_bgColor, m_lineColor;
    std::unique_ptr<CPositionCtrl> m_pPosition;
};
