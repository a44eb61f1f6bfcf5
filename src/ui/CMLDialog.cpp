/*
 * Implements the base behind the program's dialogs: number and decimal parsing, the control-colour
 * rule, flat buttons, picture buttons and a header drawn from markup. Loading the template sets
 * the layout direction; initialisation then translates the controls and adds the help links.
 * Header text is prepared in one string by replacing placeholders, and reaches the screen only
 * through ShowHeader. Objects that take over controls are referenced by plain pointers, so the
 * dialog's own lists and members keep them alive. The return-as-tab variant changes just what OK
 * does.
 */
#include "ui/CMLDialog.h"

#include <cmath>
#include <cstdlib>

#include "core/Colour.h"
#include "core/Defs.h"
#include "core/StringUtil.h"
#include "model/CRokObject.h"
#include "platform/CDC.h"
#include "platform/FileUtil.h"
#include "platform/NumberText.h"
#include "platform/Translate.h"
#include "ui/DialogServices.h"
#include "ui/HelpLinks.h"
#include "ui/SkinImage.h"

IMPLEMENT_DYNAMIC(CSubClasses, CObject)
IMPLEMENT_DYNAMIC(CMLDialog, CDialog)
IMPLEMENT_DYNAMIC(CRATDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CMLRATDialog, CRATDlg)

namespace {

constexpr int kMaxItemNumber = 1000000;
constexpr double kMaxItemDecimal = 1000000.0;

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. An empty search text would match at every position and never end,
// hence the early return.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    if (what.empty())
        return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

// --- colour rule and number parsing ----------------------------------------------------------------

CCtlColour GetDialogCtlBrush(bool bWhiteBackground, int nCtlColor) {
    switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
        return {kWhiteBrushColour, false};
    case CTLCOLOR_BTN:
    case CTLCOLOR_STATIC:
        return {bWhiteBackground ? kWhiteBrushColour : kDialogBrushColour, true};
    default:
        return {bWhiteBackground ? kWhiteBrushColour : kDialogBrushColour, false};
    }
}

// A combo box with an edit field counts as an edit and a drop-down list as a list box; both end up
// white. Check boxes, radio buttons and group boxes count as buttons, so their text is drawn
// transparently.
int GetCtlColorType(EControlKind kind) {
    switch (kind) {
    case EControlKind::Edit:
    case EControlKind::ComboBox:
        return CTLCOLOR_EDIT;
    case EControlKind::ListBox:
    case EControlKind::DropDownList:
        return CTLCOLOR_LISTBOX;
    case EControlKind::Button:
    case EControlKind::Check:
    case EControlKind::Radio:
    case EControlKind::GroupBox:
        return CTLCOLOR_BTN;
    case EControlKind::Static:
    case EControlKind::Link:
        return CTLCOLOR_STATIC;
    default:
        return CTLCOLOR_DLG;
    }
}

int ParseItemNumber(const std::string& text, int nMin) {
    if (text.empty())
        return -1;
    const int n = TextToInt(text);
    // With nMin 1, a text of "0" gives -1; with nMin 0 it gives 0. The upper limit itself is still
    // accepted.
    return n < nMin || n > kMaxItemNumber ? -1 : n;
}

double ParseItemDecimal(const std::string& text, bool bAllowZero, bool bUseDefault, double dDefault) {
    // Every rejected input below ends in this one value: the caller's default when it asked for
    // one, else kUnsetDecimal.
    const double dFallback = bUseDefault ? dDefault : kUnsetDecimal;
    std::string s = text;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    const auto first = s.find_first_not_of(" \t");
    s.erase(0, first == std::string::npos ? s.size() : first);
    // Separators left at the end are dropped, so "5," reads as 5, and a lone "." becomes empty and
    // takes the fallback.
    while (!s.empty() && (s.back() == '.' || s.back() == ','))
        s.pop_back();
    if (s.empty())
        return dFallback;
    // "," and "." both separate the decimals; the leading number counts, as atof reads it,
    // whatever the process locale says.
    std::size_t nUsed = 0;
    const double d = ParseLeadingDecimal(s, &nUsed);
    if (nUsed == 0)
        return dFallback;
    if (!std::isfinite(d))
        return dFallback;
    if (d == 0.0 && !bAllowZero)
        return dFallback;
    // 1000000 passes; 1000000.5 is not clamped to the limit but takes the fallback.
    if (d > kMaxItemDecimal)
        return dFallback;
    return d;
}

// --- CButton2 --------------------------------------------------------------------------------------

void CButton2::OnPaint(CDC& dc, const CRect& client) {
    const bool bChecked = m_pControl->GetCheck() != BST_UNCHECKED;
    const bool bPushed = m_bPushed;
    COLORREF crBorder = kBorderNormal;
    COLORREF crFill = kFillNormal;
    if (bChecked) {
        crBorder = kBorderActive;
        crFill = kFillChecked;
    } else if (bPushed) {
        crBorder = kBorderActive;
        crFill = kFillPushed;
    }
    // The pen is a local object. RestoreDC at the end takes it out of the device context before it
    // is destroyed, and also undoes the brush and background mode.
    const int nSaved = dc.SaveDC();
    CRect rect = client;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, crBorder);
    dc.SelectObject(&pen);
    // With the null brush, Rectangle draws just the outline; the fill follows on the rectangle
    // shrunk by that one pixel.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(rect);
    rect.DeflateRect(1, 1);
    dc.FillSolidRect(rect, crFill);
    rect.DeflateRect(3, 3);

    dc.SetBkMode(TRANSPARENT);
    const std::string text = m_pControl->GetWindowText();
    const CSize extent = dc.GetTextExtent(text);
    int x = rect.left;
    // For a client area starting at 0 the content starts at 4. A 16 pixel wide icon then sits at
    // 12 and the text at 36; without an icon the text starts at 4.
    if (!m_strIcon.empty()) {
        const int iconX = rect.left + 8;
        const int iconY = rect.top + (rect.Height() - m_iconSize.cy) / 2;
        DrawPictureFileInto(dc, m_strIcon, CRect(CPoint(iconX, iconY), m_iconSize), true, false);
        x = iconX + m_iconSize.cx + 8;
    }
    dc.TextOut(x, rect.top + (rect.Height() - extent.cy) / 2, text);
    dc.RestoreDC(nSaved);
}

bool CButton2::OnMouse(const CControlMouseEvent& event) {
    // The button stays pushed only while moves arrive with the left button still held. Any other
    // event clears the state, and a repaint is asked for only when it changes.
    const bool bPushed = event.m_kind == EMouseEvent::LButtonDown ||
                         (event.m_kind == EMouseEvent::MouseMove && m_bPushed && (event.m_nFlags & MK_LBUTTON));
    if (bPushed != m_bPushed) {
        m_bPushed = bPushed;
        m_pControl->Invalidate();
    }
    return false;  // the click itself reaches the dialog as a click
}

// --- header ---------------------------------------------------------------------------------------

void CHeaderMarkupStatic::OnPaint(CDC& dc, const CRect& client) {
    dc.FillSolidRect(client, kButtonFaceColour);
    // The visible text of the markup: everything outside tags, blanks collapsed.
    std::string text;
    // A closing ">" adds one space unless the text is empty or already ends in one, so words of
    // neighbouring tags stay apart: "<b>Class</b><i>7a</i>" gives "Class 7a" after trimming.
    bool bInTag = false;
    for (const char c : m_strMarkup) {
        if (c == '<')
            bInTag = true;
        else if (c == '>') {
            bInTag = false;
            if (!text.empty() && text.back() != ' ')
                text += ' ';
        } else if (!bInTag)
            text += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    TrimSpaces(text);
    if (text.empty())
        return;
    const int nSaved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    CRect rect = client;
    rect.DeflateRect(8, 4);
    dc.DrawText(text, rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    dc.RestoreDC(nSaved);
}

// --- CMLDialog --------------------------------------------------------------------------------------

CMLDialog::CMLDialog(int nTemplateId, CWnd* pParent) : CDialog(nTemplateId, pParent) {
    // The header object exists only when there is a header template; ShowHeader takes a null
    // pointer as "no header".
    if (HasDialogHeaderTemplate()) {
        m_strHeaderMarkup = GetDialogHeaderTemplate();
        m_pHeaderStatic = std::make_unique<CHeaderMarkupStatic>();
    }
    OnCommandRangeHandler(kHelpLinkIdFirst, kHelpLinkIdLast, STN_CLICKED,
                          [this](int nId) { OpenHelpLink(GetDlgItemText(nId)); });
}

CMLDialog::~CMLDialog() = default;

bool CMLDialog::LoadTemplate() {
    if (!CDialog::LoadTemplate())
        return false;
    GetModel().SetRightToLeft(IsRightToLeftLayout());
    // Makes the next ShowHeader attach the header object again, to the control of the template
    // just loaded.
    if (m_pHeaderStatic)
        m_pHeaderStatic->m_bAttached = false;
    return true;
}

// The controls are translated before the base initialisation and before the help links are added,
// so both work on the translated texts. The link list is emptied first, so a repeated
// initialisation does not pile up objects.
bool CMLDialog::OnInitDialog() {
    TranslateDialogControls(*this);
    const bool bResult = CDialog::OnInitDialog();
    AppendActionTrailId(m_nTemplateId);
    m_helpLinks.clear();
    AddDialogHelpLinks(*this, m_helpLinks);
    m_pRefCombo = GetDlgItem(IDC_REF_COMBO);
    return bResult;
}

bool CMLDialog::PreTranslateKey(const CControlKeyEvent& event) {
    if (event.m_kind == EKeyEvent::KeyDown && (event.m_nChar == 'T' || event.m_nChar == 't') &&
        (event.m_nFlags & MK_CONTROL)) {
        ShowTranslateDialog();
        return true;
    }
    return CDialog::PreTranslateKey(event);
}

void CMLDialog::OnConstraintButtonCommand(int /*nButtonId*/) {}

CCtlColour CMLDialog::OnCtlColor(int nCtlColor) const {
    return GetDialogCtlBrush(m_bWhiteBackground, nCtlColor);
}

std::string CMLDialog::GetItemText(int nId) const {
    return GetDlgItemText(nId);
}

int CMLDialog::GetItemNumber(int nId) const {
    return ParseItemNumber(GetItemText(nId), 0);
}

int CMLDialog::GetPositiveItemNumber(int nId) const {
    return ParseItemNumber(GetItemText(nId), 1);
}

// A negative number is written as an empty text, which GetItemNumber reads back as -1.
void CMLDialog::SetItemNumber(int nId, int n) {
    SetDlgItemText(nId, n < 0 ? std::string() : std::to_string(n));
}

// Zero is shown as blank too, and GetPositiveItemNumber then returns -1, not 0.
void CMLDialog::SetPositiveItemNumber(int nId, int n) {
    SetDlgItemText(nId, n > 0 ? std::to_string(n) : std::string());
}

double CMLDialog::GetItemDecimal(int nId, bool bAllowZero, bool bUseDefault, double dDefault) const {
    return ParseItemDecimal(GetItemText(nId), bAllowZero, bUseDefault, dDefault);
}

void CMLDialog::SetItemDecimal(int nId, double dValue) {
    SetDlgItemText(nId, FormatDecimal2(dValue));
}

void CMLDialog::SetLabelWithColon(int nId) {
    SetDlgItemText(nId, TrimLabel(TranslateText(GetItemText(nId))) + " :");
}

void CMLDialog::SetupPictureButton(CPicture* pPicture, int nId, const std::string& picturePath) {
    if (!pPicture || !pPicture->Attach(this, nId))
        return;
    pPicture->SetPictureButton(picturePath);
}

void CMLDialog::SetupClassPicture(CPicture* pPicture) {
    SetupPictureButton(pPicture, IDC_CLASS_PICTURE, ResolveSkinImage("class", 48));
}

void CMLDialog::SetupSubjectPicture(CPicture* pPicture, int nId) {
    SetupPictureButton(pPicture, nId, ResolveSkinImage("subject", 48));
}

void CMLDialog::SetupTeacherPicture(CPicture* pPicture, int nId) {
    SetupPictureButton(pPicture, nId, ResolveSkinImage("teacher", 48));
}

void CMLDialog::SetupPlainPictureButton(CPicture* pPicture, int nId) {
    SetupPictureButton(pPicture, nId, std::string());
}

void CMLDialog::InitObjectColorButton(const CRokObject* pRecord) {
    CDialogControl* c = GetDlgItem(IDC_OBJECT_COLOR);
    if (!pRecord || !c)
        return;
    // When m_picObject already holds the control it is not attached again, so the method can be
    // called repeatedly to show another record.
    if (c->GetOwnerDraw() != &m_picObject && !m_picObject.Attach(this, IDC_OBJECT_COLOR))
        return;
    m_picObject.m_bFitPicture = true;
    m_picObject.m_bActualSize = false;
    m_picObject.m_crFill = pRecord->m_rgbColor;
    const bool bOwn = pRecord->m_bOwnFontColor;
    m_picObject.m_crCaption1 = bOwn ? pRecord->m_rgbFontScreen : 0;
    m_picObject.m_crCaption2 = bOwn ? pRecord->m_rgbFontPrint : 0;
    m_picObject.m_bShowCaptions = bOwn;
    m_picObject.m_bColorMode = true;
    std::string picture;
    if (!pRecord->m_strPictureName.empty()) {
        // The name is a bare file name of the pictures folder; one that leads elsewhere is not shown.
        const std::filesystem::path folder = GetProgramDataFolder() / "pictures";
        // Joining with "/" lets an absolute name replace the folder altogether, so the test is
        // made on the joined path and not on the name.
        const std::filesystem::path path = folder / pRecord->m_strPictureName;
        if (IsPathInside(folder, path))
            picture = path.string();
    }
    // Called with an empty path as well, so the picture of a record shown earlier does not remain.
    m_picObject.SetPicture(picture);
}

// Changes only the markup string; the header shows the title after the next ShowHeader. The
// placeholder is used up by the first call.
void CMLDialog::SetHeaderTitle(const std::string& title) {
    ReplaceAll(m_strHeaderMarkup, "DialogName", TranslateText(title));
}

void CMLDialog::SetHeaderImage(int n) {
    ReplaceAll(m_strHeaderMarkup, "DialogImage", std::to_string(n));
}

void CMLDialog::ShowHeader() {
    if (!m_pHeaderStatic)
        return;
    if (!m_pHeaderStatic->m_bAttached) {
        if (!SubclassDlgItem(IDC_DIALOG_HEADER, m_pHeaderStatic.get()))
            return;  // the template has no header static
        m_pHeaderStatic->m_bAttached = true;
    }
    ReplaceAll(m_strHeaderMarkup, "#FFFFFFFF", FormatColorHex(kButtonFaceColour));
    // The header paints from its own copy of the markup, so it needs both this assignment and the
    // repaint below.
    m_pHeaderStatic->m_strMarkup = m_strHeaderMarkup;
    if (CDialogControl* c = GetDlgItem(IDC_DIALOG_HEADER))
        c->Invalidate();
}

CDialogControl* CMLDialog::SubclassFlatButton(int nId) {
    CDialogControl* c = GetDlgItem(nId);
    if (!c)
        return nullptr;
    // A control already taken over is returned as it is, so a second call creates no second
    // button.
    if (c->GetOwnerDraw())
        return c;
    auto button = std::make_unique<CButton2>(c);
    // The subclass list keeps a plain pointer while m_listButtons owns the button. Moving the
    // unique_ptr does not move the object, so that pointer stays valid.
    AddSubclassedControl(nId, button.get());
    m_listButtons.push_back(std::move(button));
    return c;
}

// The object is referenced, not owned: the caller must keep it alive for as long as the control
// uses it.
bool CMLDialog::AddSubclassedControl(int nId, IOwnerDrawControl* pObject) {
    m_listSubclassed.push_back(std::make_unique<CSubClasses>(nId, pObject));
    SubclassDlgItem(nId, pObject);
    return true;
}

void CMLDialog::AddComboItem(const std::string& text, std::uintptr_t data) {
    CDialogControl* c = GetDlgItem(IDC_COMBO_ITEMS);
    if (!c)
        return;
    // The data goes to the index AddString returns, so it lands on the right entry even when the
    // combo box sorts its items.
    c->SetItemData(c->AddString(TranslateText(text)), data);
}

// --- return-as-tab dialogs ------------------------------------------------------------------------

void CMLRATDialog::OnOK() {
    // Enter reaches a dialog as its OK command whichever control has the focus, so the focus
    // decides whether OK was meant.
    if (GetModel().GetFocusId() == IDOK)
        CMLDialog::OnOK();
    else
        NextDlgCtrl();
}
