/*
 * Fills a combo box with the format labels and redraws a two-column teacher list whenever the
 * selection changes. Opening the dialog selects the year's stored code and builds the first
 * preview. Later changes read the combo box alone, so the year keeps its old format until the save
 * pass of DoDataExchange. Combo index and format code are the same number throughout, which ties
 * together the labels, the preview and the stored value.
 */
#include "records/dlg/CSettingsNameFormatDlg.h"

#include "core/PersonName.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CSettingsNameFormatDlg, CMLDialog)

namespace {

// The function-local static runs its lambda once, on the first call, so building further dialogs
// does not register the template again.
void RegisterNameFormatTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SETTINGS_NAME_FORMAT;
        t.m_strCaption = "#3656";
        t.m_controls = {
            {-1, EControlKind::Static, "#4016"},
            {IDC_NAME_FORMAT_COMBO, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE},
            {IDC_NAME_FORMAT_EXAMPLE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {-1, EControlKind::Static, "#4017"},
            {IDC_NAME_FORMAT_PREVIEW, EControlKind::OwnerDraw},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

constexpr int kPreviewColumnWidth = 110;

}  // namespace

// Words in brackets stand for name parts: with F and L as the translated first and last words,
// code 2 gives "[L] [F]". The patterns with a comma, codes 1, 4 and 6, also carry the note.
std::string GetNameFormatLabel(int nFormat) {
    const std::string first = TranslateText("#3657");
    const std::string last = TranslateText("#3658");
    const std::string note = TranslateText("#3840");
    switch (nFormat) {
        case 0: return "[" + first + "] [" + last + "]";
        case 1: return "[" + last + "], [" + first + "]   (" + note + ")";
        case 2: return "[" + last + "] [" + first + "]";
        case 3: return "[Prefix] [" + first + "] [" + last + "] [Suffix]";
        case 4: return "[" + last + "], [" + first + "] [Prefix]   (" + note + ")";
        case 5: return "[" + last + "] [" + first + "] [Prefix]";
        case 6: return "[" + last + "] [" + first + "], [Prefix]   (" + note + ")";
        case 7: return "[Prefix] [" + last + "] [" + first + "] [Suffix]";
        default: return {};
    }
}

void FillNameFormatCombo(CDialogControl& combo) {
    combo.ResetContent();
    for (int n = 0; n < kNameFormatCount; ++n) combo.AddString(GetNameFormatLabel(n));
}

CSettingsNameFormatDlg::CSettingsNameFormatDlg(CRok* pRok, CWnd* pParent)
    : CMLDialog(IDD_SETTINGS_NAME_FORMAT, pParent), m_pRok(pRok) {
    RegisterNameFormatTemplate();
    OnCommandHandler(IDC_NAME_FORMAT_COMBO, CBN_SELCHANGE, [this] { UpdatePreview(); });
}

CSettingsNameFormatDlg::~CSettingsNameFormatDlg() = default;

bool CSettingsNameFormatDlg::OnInitDialog() {
    // Without a year the dialog cancels itself here, since the code below dereferences m_pRok.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    m_preview.Attach(this, IDC_NAME_FORMAT_PREVIEW);
    CMLDialog::OnInitDialog();
    CDialogControl* pCombo = GetDlgItem(IDC_NAME_FORMAT_COMBO);
    FillNameFormatCombo(*pCombo);
    // A code outside the list (only a damaged file holds one) composes as code 0, so
    // code 0 is what the list shows for it.
    const int nFormat = m_pRok->m_nNameFormat;
    pCombo->SetCurSel(nFormat >= 0 && nFormat < kNameFormatCount ? nFormat : 0);
    UpdatePreview();
    const CUcitel* pFirst = m_pRok->m_lstUcitelia.IsEmpty() ? nullptr : m_pRok->m_lstUcitelia.GetAt(0);
    SetDlgItemText(IDC_NAME_FORMAT_EXAMPLE, pFirst ? pFirst->m_strName : std::string());
    return true;
}

void CSettingsNameFormatDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    const int nSel = GetDlgItem(IDC_NAME_FORMAT_COMBO)->GetCurSel();
    // With nothing selected the index is negative and the stored code stays, yet the format is
    // still marked as chosen.
    if (nSel >= 0 && nSel < kNameFormatCount) m_pRok->m_nNameFormat = nSel;
    m_pRok->m_bNameFormatChosen = true;
}

void CSettingsNameFormatDlg::UpdatePreview() {
    // Rows and columns are rebuilt from scratch; otherwise a second call would add two more
    // columns and repeat the teachers.
    m_preview.DeleteAllItems();
    m_preview.DeleteAllColumns();
    m_preview.InsertColumn(0, TranslateText("#3657"), LVCFMT_LEFT, kPreviewColumnWidth);
    m_preview.InsertColumn(1, TranslateText("#3658"), LVCFMT_LEFT, kPreviewColumnWidth);
    for (int nCol = 0; nCol < 2; ++nCol)
        m_preview.SetHeaderFormat(nCol, m_preview.GetHeaderFormat(nCol) | HDF_OWNERDRAW);
    // Read from the combo box, not from the year, so the preview follows a choice that is not
    // saved yet. No selection is shown as code 0.
    int nFormat = GetDlgItem(IDC_NAME_FORMAT_COMBO)->GetCurSel();
    if (nFormat < 0) nFormat = 0;
    for (const CUcitel* pUcitel : m_pRok->m_lstUcitelia) {
        if (!pUcitel) continue;
        std::string first, last, prefix, suffix;
        SplitPersonName(nFormat, pUcitel->m_strName, first, last, prefix, suffix);
        const int nRow = m_preview.InsertItem(m_preview.GetItemCount(), first);
        m_preview.SetItemText(nRow, 1, last);
    }
    m_preview.Invalidate();
}
