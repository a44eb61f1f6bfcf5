#pragma once
// CMLDialog: the base of the program's dialogs. Deriving from it gives a dialog its
// texts translated from text ids, a right-to-left layout for right-to-left
// languages, help links for statics that begin with "?", the program's control
// colours, Ctrl+T for the translation editor and its template number in the
// user-action trail; and the number, decimal, label, header and flat-button
// helpers that many dialogs call.
//
// CRATDlg and CMLRATDialog: dialogs in which Enter moves to the next control.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CObject.h"
#include "platform/Colour.h"
#include "platform/DialogModel.h"
#include "ui/CPictureButton.h"

class CRokObject;

/// Control ids that the dialog base knows by number.
inline constexpr int IDC_REF_COMBO = 2019;      ///< hidden reference combo box
inline constexpr int IDC_DIALOG_HEADER = 1987;  ///< static that shows the header markup
inline constexpr int IDC_COMBO_ITEMS = 1655;    ///< combo box filled by AddComboItem
inline constexpr int IDC_CLASS_PICTURE = 1948;  ///< picture button of SetupClassPicture
inline constexpr int IDC_OBJECT_COLOR = 2001;   ///< colour and picture button of a record

/// Control types of the colour rule (the framework's CTLCOLOR_ values).
inline constexpr int CTLCOLOR_MSGBOX = 0;
inline constexpr int CTLCOLOR_EDIT = 1;
inline constexpr int CTLCOLOR_LISTBOX = 2;
inline constexpr int CTLCOLOR_BTN = 3;
inline constexpr int CTLCOLOR_DLG = 4;
inline constexpr int CTLCOLOR_SCROLLBAR = 5;
inline constexpr int CTLCOLOR_STATIC = 6;

/// The application's dialog brush colour and its white brush colour.
inline constexpr COLORREF kDialogBrushColour = RGB(240, 240, 240);
inline constexpr COLORREF kWhiteBrushColour = RGB(255, 255, 255);
/// The system button-face colour that replaces "#FFFFFFFF" in dialog headers.
inline constexpr COLORREF kButtonFaceColour = RGB(240, 240, 240);

/// What the colour rule answers for a control: its background brush colour and whether
/// its text is drawn on a transparent background.
struct CCtlColour {
    COLORREF m_crBrush = kDialogBrushColour;
    bool m_bTransparent = false;
};

/// The control-colour rule of the program's dialogs, sheets and pages: edits and list boxes
/// white; buttons and statics transparent on the dialog's colour; the dialog itself, scroll
/// bars and message boxes white with the white-background flag, else the dialog colour.
CCtlColour GetDialogCtlBrush(bool bWhiteBackground, int nCtlColor);
/// The control type of the colour rule for a control kind.
int GetCtlColorType(EControlKind kind);

/// Text of a control as an integer: -1 when empty or outside nMin..1000000; a text that is
/// not a number reads as 0.
int ParseItemNumber(const std::string& text, int nMin);
/// Decimal text read as GetItemDecimal reads a control.
double ParseItemDecimal(const std::string& text, bool bAllowZero, bool bUseDefault, double dDefault);

/// The owner-drawn flat button of dialogs.
class CButton2 : public IOwnerDrawControl {
public:
    explicit CButton2(CDialogControl* pControl) : m_pControl(pControl) {}
    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;

    static constexpr COLORREF kBorderActive = 0x00FF9933;
    static constexpr COLORREF kFillChecked = 0x00F5CFB4;
    static constexpr COLORREF kFillPushed = 0x00F5F5F5;
    static constexpr COLORREF kBorderNormal = 0x00ACACAC;
    static constexpr COLORREF kFillNormal = 0x00F0F0F0;

    std::string m_strIcon;   ///< picture file of the button's icon, empty for none
    CSize m_iconSize{16, 16};
    bool m_bPushed = false;  ///< the mouse holds the button down

private:
    CDialogControl* m_pControl;
};

/// A control subclassed by a dialog: its id and the object that took it over.
class CSubClasses : public CObject {
    DECLARE_DYNAMIC(CSubClasses)
public:
    CSubClasses(int nId, IOwnerDrawControl* pWnd) : m_nId(nId), m_pWnd(pWnd) {}
    int m_nId;
    IOwnerDrawControl* m_pWnd;  ///< not owned
};

/// Shows the dialog header markup (control 1987). Until markup controls paint it, the text
/// of the markup (its tags left out) is drawn on the header's background.
class CHeaderMarkupStatic : public IOwnerDrawControl {
public:
    void OnPaint(CDC& dc, const CRect& client) override;
    /// The markup parsed into the header (what ShowHeader gave it).
    std::string m_strMarkup;
    bool m_bAttached = false;
};

/// The second base of the program's dialogs, sheets and pages.
class CMLDialogBase {
public:
    CMLDialogBase() = default;
    CMLDialogBase(const CMLDialogBase&) = delete;
    CMLDialogBase& operator=(const CMLDialogBase&) = delete;
    ~CMLDialogBase() = default;

    bool m_bWhiteBackground = false;
    /// The hidden reference combo box (control 2019) when the template has one.
    CDialogControl* m_pRefCombo = nullptr;
    std::vector<std::unique_ptr<CSubClasses>> m_listSubclassed;
    std::vector<std::unique_ptr<CButton2>> m_listButtons;
};

class CMLDialog : public CDialog, public CMLDialogBase {
    DECLARE_DYNAMIC(CMLDialog)
public:
    explicit CMLDialog(int nTemplateId, CWnd* pParent = nullptr);
    ~CMLDialog() override;

    bool OnInitDialog() override;
    /// Ctrl+T opens the translation editor and is consumed.
    bool PreTranslateKey(const CControlKeyEvent& event) override;
    /// An importance picture button's command 494; the base does nothing.
    virtual void OnConstraintButtonCommand(int nButtonId);
    /// The colour rule for a control type (CTLCOLOR_).
    CCtlColour OnCtlColor(int nCtlColor) const;

    // helpers for derived dialogs
    std::string GetItemText(int nId) const;
    int GetItemNumber(int nId) const;
    int GetPositiveItemNumber(int nId) const;
    void SetItemNumber(int nId, int n);
    void SetPositiveItemNumber(int nId, int n);
    double GetItemDecimal(int nId, bool bAllowZero, bool bUseDefault, double dDefault) const;
    void SetItemDecimal(int nId, double dValue);
    void SetLabelWithColon(int nId);
    /// Makes the control a picture button showing the picture file.
    void SetupPictureButton(CPicture* pPicture, int nId, const std::string& picturePath);
    void SetupClassPicture(CPicture* pPicture);
    void SetupSubjectPicture(CPicture* pPicture, int nId);
    void SetupTeacherPicture(CPicture* pPicture, int nId);
    void SetupPlainPictureButton(CPicture* pPicture, int nId);
    /// Control 2001 becomes a sample of the record's card: its colour, its font colours when
    /// it has its own, its picture fitted into the button.
    void InitObjectColorButton(const CRokObject* pRecord);
    void SetHeaderTitle(const std::string& title);
    void SetHeaderImage(int n);
    void ShowHeader();
    /// The control made a flat button (CButton2) unless something took it over already; null
    /// when the dialog has no such control.
    CDialogControl* SubclassFlatButton(int nId);
    bool AddSubclassedControl(int nId, IOwnerDrawControl* pObject);
    /// Adds the translated text with its data to combo box 1655.
    void AddComboItem(const std::string& text, std::uintptr_t data);
    bool AcceptNames(const std::string& /*name*/, const std::string& /*shortName*/) { return true; }

    const CHeaderMarkupStatic* GetHeaderStatic() const { return m_pHeaderStatic.get(); }

    std::string m_strHeaderMarkup;
    /// The colour and picture button of a record (control 2001).
    CPicture m_picObject;

protected:
    /// Loads the template and lays the dialog out right to left for such languages.
    bool LoadTemplate() override;

private:
    std::unique_ptr<CHeaderMarkupStatic> m_pHeaderStatic;
    std::vector<std::unique_ptr<IOwnerDrawControl>> m_helpLinks;
};

/// A dialog in which Enter moves to the next control.
class CRATDlg : public CMLDialog {
    DECLARE_DYNAMIC(CRATDlg)
public:
    using CMLDialog::CMLDialog;
};

class CMLRATDialog : public CRATDlg {
    DECLARE_DYNAMIC(CMLRATDialog)
public:
    using CRATDlg::CRATDlg;
    /// With the focus on OK: the normal OK; elsewhere: the focus moves to the next control.
    void OnOK() override;
};
