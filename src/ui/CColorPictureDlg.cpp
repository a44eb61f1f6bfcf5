/*
 * Edits one record's colours and picture through handlers that share the record, m_strPicture and
 * two preview controls. Colours and the own-fonts check box go into the record as soon as they
 * change, while the picture name waits in m_strPicture until OnOK copies it over. Changes end in
 * UpdatePreviews, which works out again from that state which buttons show and what both previews
 * draw.
 */
#include "ui/CColorPictureDlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/Defs.h"
#include "model/CRokObject.h"
#include "platform/DialogRunner.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"

namespace {

void RegisterColorPictureTemplate() {
    // The initialiser of a static local runs once, so the template is registered by the first
    // dialog constructed and not again by later ones.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_COLOR_PICTURE;
        t.m_strCaption = "#1045";
        t.m_controls = {
            {IDC_CP_PREVIEW, EControlKind::OwnerDraw, "", "#3750", 0, 0, {}, CRect(0, 0, 160, 60)},
            {IDC_CP_COLOUR, EControlKind::Button, "#1054", "", 0, DCS_SAMEROW},
            {IDC_CP_OWN_FONTS, EControlKind::Check, "#3648"},
            {IDC_CP_PRINT_FONT, EControlKind::Button, "#1440"},
            {IDC_CP_PRINT_FONT2, EControlKind::Button, "#1441", "", 0, DCS_SAMEROW},
            {IDC_CP_SCREEN_PREVIEW, EControlKind::OwnerDraw, "", "#4258", 0, DCS_HIDDEN, {}, CRect(0, 0, 160, 60)},
            {IDC_CP_SCREEN_FONT, EControlKind::Button, "#1054", "", 0, DCS_HIDDEN | DCS_SAMEROW},
            {IDC_CP_PICTURE, EControlKind::DropDownList, "", "#3105", 0, DCS_SORT},
            {IDC_CP_PICTURE_CLEAR, EControlKind::Button, "#2823", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

std::filesystem::path ColorPicturesFolder() { return GetProgramDataFolder() / "pictures"; }

}  // namespace

CColorPictureDlg::CColorPictureDlg(CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_COLOR_PICTURE, pParent), m_pRecord(pRecord) {
    RegisterColorPictureTemplate();
    // A null record is accepted here. The handlers below dereference m_pRecord without a test and
    // rely on OnInitDialog ending the dialog in that case.
    if (m_pRecord) m_strPicture = m_pRecord->m_strPictureName;
    OnCommandHandler(IDC_CP_COLOUR, BN_CLICKED, [this] { ChooseInto(m_pRecord->m_rgbColor); });
    OnCommandHandler(IDC_CP_PRINT_FONT, BN_CLICKED, [this] { ChooseInto(m_pRecord->m_rgbFontPrint); });
    OnCommandHandler(IDC_CP_PRINT_FONT2, BN_CLICKED, [this] { ChooseInto(m_pRecord->m_rgbFontPrint2); });
    OnCommandHandler(IDC_CP_SCREEN_FONT, BN_CLICKED, [this] { ChooseInto(m_pRecord->m_rgbFontScreen); });
    OnCommandHandler(IDC_CP_OWN_FONTS, BN_CLICKED, [this] { OnOwnFonts(); });
    OnCommandHandler(IDC_CP_PICTURE, CBN_SELCHANGE, [this] { OnPictureChosen(); });
    // Name and list selection are emptied together so that they cannot disagree; the refresh then
    // hides this very button, since no picture is left to clear.
    OnCommandHandler(IDC_CP_PICTURE_CLEAR, BN_CLICKED, [this] {
        m_strPicture.clear();
        GetDlgItem(IDC_CP_PICTURE)->SetCurSel(-1);
        UpdatePreviews();
    });
}

bool CColorPictureDlg::OnInitDialog() {
    // Must come first: everything further down, UpdatePreviews included, reads the record.
    if (!m_pRecord) {
        EndDialog(IDCANCEL);
        return false;
    }
    const bool bResult = CMLDialog::OnInitDialog();
    m_preview.Attach(this, IDC_CP_PREVIEW);
    m_screenPreview.Attach(this, IDC_CP_SCREEN_PREVIEW);
    CheckDlgButton(IDC_CP_OWN_FONTS, m_pRecord->m_bOwnFontColor ? BST_CHECKED : BST_UNCHECKED);
    // The pictures offered are the picture files of the pictures folder.
    CDialogControl* pList = GetDlgItem(IDC_CP_PICTURE);
    // With an error_code the iterator reports failure in ec instead of throwing: a missing folder
    // gives an empty list, and an error on the way ends the loop with the names found so far.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(ColorPicturesFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) pList->AddString(it->path().filename().string());
    // A stored name whose file is no longer in the folder is still offered, so that opening the
    // dialog does not lose the record's choice.
    if (!m_strPicture.empty() && pList->FindStringExact(-1, m_strPicture) < 0) pList->AddString(m_strPicture);
    // The index is looked up only after the last insertion, because the list is declared with
    // DCS_SORT and a later name may shift earlier ones.
    pList->SetCurSel(m_strPicture.empty() ? -1 : pList->FindStringExact(-1, m_strPicture));
    UpdatePreviews();
    return bResult;
}

// The reference is one of the record's own colour fields, so an accepted choice is stored there
// directly; a cancelled one leaves the field as it was.
void CColorPictureDlg::ChooseInto(COLORREF& colour) {
    // Only the low 24 bits go to the colour chooser, for example 0x02112233 becomes 0x00112233.
    // The mark is put back when the result is stored.
    COLORREF chosen = colour & 0xFFFFFF;
    if (!ChooseColour(chosen, this)) return;
    colour = (chosen & 0xFFFFFF) | kPaletteRelativeMark;
    UpdatePreviews();
}

void CColorPictureDlg::OnOwnFonts() {
    m_pRecord->m_bOwnFontColor = IsDlgButtonChecked(IDC_CP_OWN_FONTS) == BST_CHECKED;
    // Switching own fonts off resets the screen font colour to 0 but leaves both print font
    // colours in the record, so they are there again when the option is switched back on.
    if (!m_pRecord->m_bOwnFontColor) m_pRecord->m_rgbFontScreen = 0;
    UpdatePreviews();
}

void CColorPictureDlg::OnPictureChosen() {
    const CDialogControl* pList = GetDlgItem(IDC_CP_PICTURE);
    // No selection (-1) gives an empty name, which stands for no picture.
    m_strPicture = pList->GetCurSel() >= 0 ? pList->GetItemText(pList->GetCurSel()) : std::string();
    UpdatePreviews();
}

void CColorPictureDlg::UpdatePreviews() {
    const bool bOwn = m_pRecord->m_bOwnFontColor;
    GetDlgItem(IDC_CP_PRINT_FONT)->ShowWindow(bOwn ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_CP_PRINT_FONT2)->ShowWindow(bOwn ? SW_SHOW : SW_HIDE);
    // The screen preview needs both the caller's EnableScreenPreview and the record's own font
    // colours; either one missing hides it together with its button.
    const bool bScreen = bOwn && m_bScreenPreview;
    GetDlgItem(IDC_CP_SCREEN_PREVIEW)->ShowWindow(bScreen ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_CP_SCREEN_FONT)->ShowWindow(bScreen ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_CP_PICTURE_CLEAR)->ShowWindow(m_strPicture.empty() ? SW_HIDE : SW_SHOW);
    std::string path;
    if (!m_strPicture.empty()) {
        const std::filesystem::path file = ColorPicturesFolder() / m_strPicture;
        // A name such as "../a.png" would lead out of the pictures folder. Unless IsPathInside
        // accepts the joined path, path stays empty and the previews are given no picture.
        if (IsPathInside(ColorPicturesFolder(), file)) path = file.string();
    }
    for (CPicture* p : {&m_preview, &m_screenPreview}) {
        p->m_bColorMode = true;
        p->m_bFitPicture = true;
        p->m_bActualSize = false;
        p->m_crFill = m_pRecord->m_rgbColor;
        p->m_bShowCaptions = bOwn;
    }
    // The two previews differ only in their captions: the first shows both print font colours, the
    // second a single caption in the screen font colour.
    m_preview.m_crCaption1 = m_pRecord->m_rgbFontPrint;
    m_preview.m_crCaption2 = m_pRecord->m_rgbFontPrint2;
    m_screenPreview.m_crCaption1 = m_pRecord->m_rgbFontScreen;
    m_screenPreview.m_bShowSecondCaption = false;
    m_preview.SetPicture(path);
    m_screenPreview.SetPicture(path);
}

void CColorPictureDlg::OnOK() {
    // Only a bare name of the pictures folder is stored.
    const std::filesystem::path name = std::filesystem::path(m_strPicture).filename();
    // A name with folders is cut to its last part, "sub/a.png" to "a.png"; an empty name stays
    // empty and so removes the record's picture.
    m_pRecord->m_strPictureName = name.string();
    EndDialog(IDOK);
}
