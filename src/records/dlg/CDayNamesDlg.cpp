/*
 * Edits ten day names as pairs of fields and keeps each pair in the year as one text. OnInitDialog
 * splits the stored texts into the fields, and OnOK joins them again after checking the whole set.
 * Clear touches the fields alone, so the year keeps its names until OK.
 */
#include "records/dlg/CDayNamesDlg.h"

#include <string>

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CDayNamesDlg, CMLDialog)

namespace {

void RegisterDayNamesTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_DAY_NAMES;
        t.m_strCaption = "Day names";
        t.m_controls.push_back({-1, EControlKind::Static, "#1050", "", 0, DCS_FIELDCOLUMN});
        t.m_controls.push_back({-1, EControlKind::Static, "#1014", "", 0, DCS_SAMEROW});
        // Each pass adds one row: the name edit and, beside it, the short name edit. The ids count
        // up from two bases, which lets the other methods reach a day's fields by adding i.
        for (int i = 0; i < CDayNamesDlg::kDays; ++i) {
            t.m_controls.push_back(
                {IDC_DAY_NAMES_NAME0 + i, EControlKind::Edit, "", "Day " + std::to_string(i + 1) + ":"});
            t.m_controls.push_back({IDC_DAY_NAMES_SHORT0 + i, EControlKind::Edit, "", "", 0, DCS_SAMEROW});
        }
        t.m_controls.push_back({IDC_DAY_NAMES_CLEAR, EControlKind::Button, "#1345"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007 "});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// Cuts blanks and tabs at both ends: "  Mon " has its first other character at 2 and its last at
// 4, so three characters from 2 are kept. Text of blanks alone gives an empty string.
std::string DayNamesTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CDayNamesDlg::CDayNamesDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_DAY_NAMES, pParent), m_pRok(pRok) {
    RegisterDayNamesTemplate();
    OnCommandHandler(IDC_DAY_NAMES_CLEAR, BN_CLICKED, [this] { OnClear(); });
}

bool CDayNamesDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    for (int i = 0; i < kDays; ++i) {
        const std::string& stored = m_pRok->m_strDayNames[static_cast<std::size_t>(i)];
        // "Monday;Mo" fills the fields with "Monday" and "Mo"; a text without a semicolon is taken
        // as a name with no short name.
        const auto nSemicolon = stored.find(';');
        SetDlgItemText(IDC_DAY_NAMES_NAME0 + i,
                       nSemicolon == std::string::npos ? stored : stored.substr(0, nSemicolon));
        SetDlgItemText(IDC_DAY_NAMES_SHORT0 + i, nSemicolon == std::string::npos ? "" : stored.substr(nSemicolon + 1));
    }
    return true;
}

void CDayNamesDlg::OnClear() {
    for (int i = 0; i < kDays; ++i) {
        SetDlgItemText(IDC_DAY_NAMES_NAME0 + i, "");
        SetDlgItemText(IDC_DAY_NAMES_SHORT0 + i, "");
    }
}

void CDayNamesDlg::OnOK() {
    // The check covers the ten days before anything is written, so a refusal leaves the year as it
    // was and the dialog open.
    std::string missing;
    for (int i = 0; i < kDays; ++i) {
        const std::string name = GetDlgItemText(IDC_DAY_NAMES_NAME0 + i);
        if (!name.empty() && DayNamesTrim(GetDlgItemText(IDC_DAY_NAMES_SHORT0 + i)).empty()) missing += name + " ";
    }
    if (!missing.empty()) {
        tyvBox(TranslateText("#3247") + "\n\n" + missing, "", MB_OK | MB_ICONWARNING);
        return;
    }
    for (int i = 0; i < kDays; ++i) {
        const std::string name = DayNamesTrim(GetDlgItemText(IDC_DAY_NAMES_NAME0 + i));
        const std::string shortName = DayNamesTrim(GetDlgItemText(IDC_DAY_NAMES_SHORT0 + i));
        // A day without a name is stored as empty text, and a short name typed for it is dropped.
        const std::string text = name.empty() ? std::string() : name + ";" + shortName;
        // A changed text renames its day in the grids and prints; the days left as they were
        // keep the names they have (an imported school's own, say).
        if (text != m_pRok->m_strDayNames[static_cast<std::size_t>(i)]) m_pRok->SetDayNameText(i, text);
    }
    CMLDialog::OnOK();
}
