/*
 * Edits one object of a print design: its text, font, colours, lines, margins, alignment and
 * picture. OnInitDialog loads the object into the controls and OnOK writes them back, while the
 * colours have no control that could hold them and wait in members. The font is the exception, as
 * it is changed in the object itself right away. Choosing a property or a picture only changes a
 * text field, which reaches the object with the rest on OK.
 */
#include "printing/dlg/CPrintTemplateObjDlg.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/Colour.h"
#include "model/CProperty.h"
#include "model/CRokObject.h"
#include "model/RokTypes.h"
#include "platform/CObList.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTemplate.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/PrintFontChoice.h"
#include "printing/dlg/PrintPositionPicker.h"
#include "ui/CPopupMenu.h"
#include "ui/CPositionCtrl.h"

namespace {

// Ties a list control to the line field it edits, so that one loop can load all the lines and
// another can store them.
struct SDesignObjLine {
    int nId;
    int CPrintTemplateObj::*pField;
};
// The template labels these rows from its sides array by the same index, so the order of both must
// match.
const SDesignObjLine kDesignObjLines[] = {{IDC_DESIGNOBJ_LINE_TOP, &CPrintTemplateObj::m_lineTop},
                                          {IDC_DESIGNOBJ_LINE_LEFT, &CPrintTemplateObj::m_lineLeft},
                                          {IDC_DESIGNOBJ_LINE_MIDDLE, &CPrintTemplateObj::m_lineMiddle},
                                          {IDC_DESIGNOBJ_LINE_RIGHT, &CPrintTemplateObj::m_lineRight},
                                          {IDC_DESIGNOBJ_LINE_BOTTOM, &CPrintTemplateObj::m_lineBottom}};

void RegisterDesignObjectTemplate() {
    static const bool bDone = [] {
        // The entry's index is the stored line value, so the entries must not be sorted or
        // reordered. "3" is stored as 3, and the middle line's extra entries "a", "b" and "c" as
        // 10, 11 and 12.
        const std::vector<std::string> lines = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        std::vector<std::string> middle = lines;
        middle.insert(middle.end(), {"a", "b", "c"});
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_DESIGN_OBJECT;
        t.m_strCaption = "#3136";
        // Ids for the group boxes; a control joins a group by naming the box's id as its parent.
        constexpr int nText = 3001, nColours = 3002, nLines = 3003;
        t.m_controls.push_back({nText, EControlKind::GroupBox, "#2542"});
        t.m_controls.push_back({IDC_DESIGNOBJ_TEXT, EControlKind::Edit, "", "", nText, 0, {}, CRect(0, 0, 360, 24)});
        t.m_controls.push_back({IDC_DESIGNOBJ_FONT, EControlKind::Button, "#2864", "", nText});
        t.m_controls.push_back(
            {IDC_DESIGNOBJ_PROPERTY, EControlKind::Button, "#3119", "", nText, DCS_SAMEROW | DCS_NOTRANSLATE});
        t.m_controls.push_back(
            {IDC_DESIGNOBJ_POSITION, EControlKind::OwnerDraw, "", "#2863", nText, 0, {}, kPrintPositionRect});
        t.m_controls.push_back({nColours, EControlKind::GroupBox, "#2219"});
        t.m_controls.push_back({IDC_DESIGNOBJ_FONT_COLOUR, EControlKind::Button, "", "", nColours, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNOBJ_BACK_COLOUR, EControlKind::Button, "", "", nColours, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_DESIGNOBJ_LINE_COLOUR, EControlKind::Button, "", "", nColours, DCS_NOTRANSLATE});
        // The picture under the colours, so that the two columns come out about as tall.
        constexpr int nPicture = 3004;
        t.m_controls.push_back({nPicture, EControlKind::GroupBox, "#3142"});
        t.m_controls.push_back({IDC_DESIGNOBJ_PICTURE, EControlKind::Edit, "", "", nPicture});
        t.m_controls.push_back({IDC_DESIGNOBJ_PICTURE_CHOOSE, EControlKind::Button, "#3105", "", nPicture});
        t.m_controls.push_back(
            {IDC_DESIGNOBJ_PICTURE_REMOVE, EControlKind::Button, "#2823", "", nPicture, DCS_SAMEROW});
        t.m_controls.push_back({nLines, EControlKind::GroupBox, "#3143", "", 0, DCS_NEWCOLUMN});
        const char* const sides[] = {"Hore[e]Top", "Vľavo[e]Left", "Stred[e]Middle", "Vpravo[e]Right", "Dole[e]Bottom"};
        for (std::size_t i = 0; i < std::size(kDesignObjLines); ++i)
            t.m_controls.push_back({kDesignObjLines[i].nId, EControlKind::DropDownList, "", sides[i], nLines, 0,
                                    kDesignObjLines[i].nId == IDC_DESIGNOBJ_LINE_MIDDLE ? middle : lines});
        t.m_controls.push_back({IDC_DESIGNOBJ_PAD_LEFT, EControlKind::Edit, "", "Vľavo %[e]Left %", nLines});
        t.m_controls.push_back({IDC_DESIGNOBJ_PAD_TOP, EControlKind::Edit, "", "Hore %[e]Top %", nLines});
        t.m_controls.push_back({IDC_DESIGNOBJ_PAD_RIGHT, EControlKind::Edit, "", "Vpravo %[e]Right %", nLines});
        t.m_controls.push_back({IDC_DESIGNOBJ_PAD_BOTTOM, EControlKind::Edit, "", "Dole %[e]Bottom %", nLines});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Gives the margin, or -1 for "not set". "15" gives 15, while "", "-5" and "1.5" give -1 because
// only digits are accepted. "1000000" is the largest value; "1000001" gives -1.
int ParseDesignMargin(const std::string& text) {
    // At most seven digits, so n cannot pass 9999999 and the multiplication below cannot overflow
    // an int.
    if (text.empty() || text.size() > 7) return -1;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n <= 1000000 ? n : -1;
}

// pObj must not be null, as its colours are read right here, and it must outlive the dialog. The
// colours are copied so that Cancel leaves the object's own ones unchanged.
CPrintTemplateObjDlg::CPrintTemplateObjDlg(CPrintTemplateObj* pObj, CWnd* pParent)
    : CMLDialog(IDD_PRINT_DESIGN_OBJECT, pParent),
      m_pObj(pObj),
      m_fontColor(pObj->m_fontColor),
      m_bgColor(pObj->m_bgColor),
      m_lineColor(pObj->m_lineColor) {
    RegisterDesignObjectTemplate();
    OnCommandHandler(IDC_DESIGNOBJ_FONT, BN_CLICKED, [this] { OnFont(); });
    OnCommandHandler(IDC_DESIGNOBJ_PROPERTY, BN_CLICKED, [this] { OnProperty(); });
    // The id is captured by value, so each button's handler keeps its own.
    for (int nId : {IDC_DESIGNOBJ_FONT_COLOUR, IDC_DESIGNOBJ_BACK_COLOUR, IDC_DESIGNOBJ_LINE_COLOUR})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { OnColour(nId); });
    OnCommandHandler(IDC_DESIGNOBJ_PICTURE_CHOOSE, BN_CLICKED, [this] { OnChoosePicture(); });
    OnCommandHandler(IDC_DESIGNOBJ_PICTURE_REMOVE, BN_CLICKED, [this] { OnRemovePicture(); });
    // Typing in the field counts too: Remove follows whether the field is empty.
    OnCommandHandler(IDC_DESIGNOBJ_PICTURE, EN_CHANGE, [this] { UpdatePictureButtons(); });
}

CPrintTemplateObjDlg::~CPrintTemplateObjDlg() = default;

bool CPrintTemplateObjDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    // The record comes through the object's design and may be missing. The property button is then
    // disabled, since there are no properties to offer.
    const CRokObject* pRecord = m_pObj->m_pTemplate ? m_pObj->m_pTemplate->m_pRecord : nullptr;
    SetDlgItemText(IDC_DESIGNOBJ_PROPERTY,
                   TranslateText("#3119") + " - " + (pRecord ? pRecord->GetName() : std::string()));
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNOBJ_PROPERTY)) p->EnableWindow(pRecord != nullptr);
    SetDlgItemText(IDC_DESIGNOBJ_TEXT, m_pObj->GetDisplayText());
    SetDlgItemText(IDC_DESIGNOBJ_PICTURE, m_pObj->m_strBmp);
    m_pPosition = CreatePrintPositionPicker(*this, IDC_DESIGNOBJ_POSITION, m_pObj->m_align);
    // A stored value outside the list is pulled to its nearest end: 15 in a list of ten entries
    // selects 9, and -1 selects 0. OnOK then stores the selected index.
    for (const SDesignObjLine& line : kDesignObjLines)
        if (CDialogControl* p = GetDlgItem(line.nId))
            p->SetCurSel(std::max(0, std::min(m_pObj->*line.pField, p->GetCount() - 1)));
    const std::pair<int, int> margins[] = {{IDC_DESIGNOBJ_PAD_LEFT, m_pObj->m_Padding.left},
                                           {IDC_DESIGNOBJ_PAD_TOP, m_pObj->m_Padding.top},
                                           {IDC_DESIGNOBJ_PAD_RIGHT, m_pObj->m_Padding.right},
                                           {IDC_DESIGNOBJ_PAD_BOTTOM, m_pObj->m_Padding.bottom}};
    // A negative margin is shown as an empty field, and ParseDesignMargin turns an empty field
    // back into -1, so an unset margin stays unset through OK.
    for (const auto& [nId, nValue] : margins) SetDlgItemText(nId, nValue < 0 ? std::string() : std::to_string(nValue));
    ShowColours();
    UpdatePictureButtons();
    return bResult;
}

void CPrintTemplateObjDlg::ShowColours() {
    // The buttons name what they set and show the colour as "#RRGGBB" ("-": no background).
    SetDlgItemText(IDC_DESIGNOBJ_FONT_COLOUR, TranslateText("#3144") + ": " + ColourToHex(m_fontColor));
    SetDlgItemText(IDC_DESIGNOBJ_BACK_COLOUR,
                   TranslateText("#3145") + ": " + (m_bgColor == kPrintNoFillColor ? "-" : ColourToHex(m_bgColor)));
    SetDlgItemText(IDC_DESIGNOBJ_LINE_COLOUR, TranslateText("#3146") + ": " + ColourToHex(m_lineColor));
}

// The reference picks the member that belongs to the button, so one path serves all three colours.
void CPrintTemplateObjDlg::OnColour(int nId) {
    COLORREF& colour = nId == IDC_DESIGNOBJ_FONT_COLOUR   ? m_fontColor
                       : nId == IDC_DESIGNOBJ_BACK_COLOUR ? m_bgColor
                                                          : m_lineColor;
    // "No background" is not a colour the chooser could start from, so it starts from white. The
    // choice goes into a copy first: after a cancel the member still says "no background" and does
    // not become white.
    COLORREF chosen = colour == kPrintNoFillColor ? RGB(255, 255, 255) : colour;
    if (ChooseColour(chosen, this)) colour = chosen;
    ShowColours();
}

void CPrintTemplateObjDlg::UpdatePictureButtons() {
    // A picture is copied into the design's folder: an object without a design has none.
    const bool bDesign = m_pObj->m_pTemplate && !m_pObj->m_pTemplate->m_strName.empty();
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNOBJ_PICTURE_CHOOSE)) p->EnableWindow(bDesign);
    if (CDialogControl* p = GetDlgItem(IDC_DESIGNOBJ_PICTURE_REMOVE))
        p->EnableWindow(!GetDlgItemText(IDC_DESIGNOBJ_PICTURE).empty());
}

// The file is copied into the design's folder at once, but the object only takes its name on OK.
void CPrintTemplateObjDlg::OnChoosePicture() {
    const CPrintTemplate* pDesign = m_pObj->m_pTemplate;
    if (!pDesign || pDesign->m_strName.empty()) return;
    if (IsBuiltInPrintDesignName(pDesign->m_strName)) {
        // The folder of a design that comes with the program is not changed.
        AfxMessageBox(TranslateText("#3173"));
        return;
    }
    const std::optional<std::string> path =
        AskOpenFileName(TranslateText("#3142"), {}, "Pictures (*.png *.jpg *.jpeg *.bmp *.gif)");
    if (!path || path->empty()) return;
    std::string name, error;
    // The name put into the field is the one the copy reports back, not the path the user chose.
    if (!CopyPictureIntoPrintDesign(pDesign->m_strName, *path, name, &error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return;
    }
    SetDlgItemText(IDC_DESIGNOBJ_PICTURE, name);
    UpdatePictureButtons();
}

// Clears only the field; the picture file stays in the design's folder.
void CPrintTemplateObjDlg::OnRemovePicture() {
    SetDlgItemText(IDC_DESIGNOBJ_PICTURE, {});
    UpdatePictureButtons();
}

// Works on the object's font directly, not on a copy as the colours do, so a font chosen here does
// not wait for OK.
void CPrintTemplateObjDlg::OnFont() {
    m_pObj->CreateTextFont();  // gives the object a font of the program's face when it has none
    // The page height is the reference for the font size. An object without a page rectangle uses
    // 1000, so the reference is at least 1.
    const int nRef = std::max(1, m_pObj->m_rectPage.Height() > 0 ? m_pObj->m_rectPage.Height() : 1000);
    ChoosePrintFont(m_pObj->m_font, nRef, this, true);
}

// Offers the record's properties in a menu and appends the chosen one to the text as a
// placeholder.
void CPrintTemplateObjDlg::OnProperty() {
    const CRokObject* pRecord = m_pObj->m_pTemplate ? m_pObj->m_pTemplate->m_pRecord : nullptr;
    if (!pRecord) return;
    CObList props;
    pRecord->GetProperties(props);
    CPopupMenu menu;
    // Maps menu entries back to property ids. Properties without a caption get no entry, so the
    // position in the menu differs from the one in props: if the second of three has no caption,
    // the third gets command 1001 and index 1 here.
    std::vector<int> ids;
    for (int i = 0; i < props.GetCount(); ++i) {
        auto* pProp = static_cast<CProperty*>(props.GetAt(i));
        if (!pProp->m_strCaption.empty()) {
            menu.AddCommand(1000 + static_cast<int>(ids.size()), pProp->m_strCaption);
            ids.push_back(pProp->m_nId);
        }
        // The list holds plain pointers and this loop is responsible for deleting them. Only the
        // ids are kept, which is why the caption is asked from the record again below.
        delete pProp;
    }
    CDialogControl* pButton = GetDlgItem(IDC_DESIGNOBJ_PROPERTY);
    const CRect rect = pButton ? pButton->GetWindowRect() : CRect();
    CPoint at(rect.left, rect.top);
    // The menu is placed in screen coordinates, so the button's corner has to be converted first.
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    // Null means that the menu was closed without a choice. The range check keeps the index below
    // within ids.
    if (!pChosen || pChosen->m_nValue < 1000 || pChosen->m_nValue - 1000 >= static_cast<int>(ids.size())) return;
    const std::string caption = pRecord->GetPropertyCaption(ids[static_cast<std::size_t>(pChosen->m_nValue - 1000)]);
    if (caption.empty()) return;
    // The kind caption of the record's table: the placeholder names it by its translation.
    std::string kind;
    switch (pRecord->m_nTableType) {
    case RokTableClasses: kind = "#1035"; break;
    case RokTableTeachers: kind = "#1048"; break;
    case RokTableSubjects: kind = "#1011"; break;
    case RokTableClassrooms: kind = "#1092"; break;
    case RokTableStudents: kind = "#2604"; break;
    default: break;
    }
    // Added at the end of the current text as "{kind:caption}", or as "{caption}" when the table
    // has no kind listed above.
    std::string text =
        GetDlgItemText(IDC_DESIGNOBJ_TEXT) + "{" + (kind.empty() ? "" : TranslateText(kind) + ":") + caption + "}";
    // Runs the text through a temporary object, so that the field shows it just as an object would
    // give it back and the edited object stays untouched until OK.
    CPrintTemplateObj probe;
    probe.SetTextFromDisplay(text);
    SetDlgItemText(IDC_DESIGNOBJ_TEXT, probe.GetDisplayText());
}

// The place where the controls are written to the object; closing the dialog another way skips it.
void CPrintTemplateObjDlg::OnOK() {
    m_pObj->m_fontColor = m_fontColor;
    m_pObj->m_bgColor = m_bgColor;
    m_pObj->m_lineColor = m_lineColor;
    if (m_pPosition) m_pObj->m_align = m_pPosition->m_nPosition;
    // A list without a selection keeps the old line value, as -1 would not be a valid entry.
    for (const SDesignObjLine& line : kDesignObjLines)
        if (const CDialogControl* p = GetDlgItem(line.nId); p && p->GetCurSel() >= 0)
            m_pObj->*line.pField = p->GetCurSel();
    m_pObj->m_strBmp = GetDlgItemText(IDC_DESIGNOBJ_PICTURE);
    m_pObj->SetTextFromDisplay(GetDlgItemText(IDC_DESIGNOBJ_TEXT));
    // The values follow CRect's order: left, top, right, bottom. Invalid input is not reported but
    // stored as -1.
    m_pObj->m_Padding = CRect(ParseDesignMargin(GetDlgItemText(IDC_DESIGNOBJ_PAD_LEFT)),
                              ParseDesignMargin(GetDlgItemText(IDC_DESIGNOBJ_PAD_TOP)),
                              ParseDesignMargin(GetDlgItemText(IDC_DESIGNOBJ_PAD_RIGHT)),
                              ParseDesignMargin(GetDlgItemText(IDC_DESIGNOBJ_PAD_BOTTOM)));
    EndDialog(IDOK);
}
