/*
 * Lets the user choose how pages are placed on a printed sheet: one, two by two or a free grid,
 * plus the orientation and one option. OnInitDialog loads the report's settings into the controls
 * and OnOK writes them back, so closing the dialog any other way leaves the report unchanged.
 * UpdateControls keeps the two grid lists enabled only while the grid is chosen.
 */
#include "printing/dlg/CTlacUmiestDlg.h"

#include <algorithm>

#include "platform/DialogTemplate.h"
#include "printing/render/CTlacZostava.h"

namespace {

// Registers the template once, on the first call. The two group starts separate the orientation
// radios from the placement radios, so that each group has its own choice.
void RegisterPlacementTemplate() {
    static const bool bDone = [] {
        std::vector<std::string> counts;
        // The counts start at 1, so a list index is always the count less one: index 3 is 4 pages.
        for (int i = 1; i <= 10; ++i) counts.push_back(std::to_string(i));
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_PLACEMENT;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({IDC_PLACEMENT_TITLE, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back(
            {IDC_PLACEMENT_LANDSCAPE, EControlKind::Radio, "Na šírku[e]Landscape", "", 0, DCS_GROUPSTART});
        t.m_controls.push_back(
            {IDC_PLACEMENT_PORTRAIT, EControlKind::Radio, "Na výšku[e]Portrait", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_PLACEMENT_ONE, EControlKind::Radio, "#1349", "", 0, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_PLACEMENT_TWO_BY_TWO, EControlKind::Radio, "#1319"});
        t.m_controls.push_back({IDC_PLACEMENT_GRID, EControlKind::Radio, "#3332"});
        t.m_controls.push_back(
            {IDC_PLACEMENT_ACROSS, EControlKind::DropDownList, "", "#3335", 0, DCS_NOTRANSLATE, counts});
        t.m_controls.push_back(
            {IDC_PLACEMENT_DOWN, EControlKind::DropDownList, "", "#3334", 0, DCS_NOTRANSLATE, counts});
        t.m_controls.push_back({IDC_PLACEMENT_OPTION, EControlKind::Check, "#4042"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// The report is not owned and may be null; the dialog then shows only its title and stores
// nothing.
CTlacUmiestDlg::CTlacUmiestDlg(CTlacZostava* pReport, const std::string& title, CWnd* pParent)
    : CMLDialog(IDD_PRINT_PLACEMENT, pParent), m_pReport(pReport), m_strTitle(title) {
    RegisterPlacementTemplate();
    for (int nId : {IDC_PLACEMENT_ONE, IDC_PLACEMENT_TWO_BY_TWO, IDC_PLACEMENT_GRID})
        OnCommandHandler(nId, BN_CLICKED, [this] { UpdateControls(); });
}

bool CTlacUmiestDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_PLACEMENT_TITLE, m_strTitle);
    if (m_pReport) {
        // The count is clamped before it becomes an index: 4 selects index 3, 0 selects index 0
        // and 25 selects index 9.
        if (CDialogControl* p = GetDlgItem(IDC_PLACEMENT_ACROSS))
            p->SetCurSel(std::clamp(m_pReport->m_nPagesAcross, 1, 10) - 1);
        if (CDialogControl* p = GetDlgItem(IDC_PLACEMENT_DOWN))
            p->SetCurSel(std::clamp(m_pReport->m_nPagesDown, 1, 10) - 1);
        const int nMode = m_pReport->m_nSheetMode;
        // Modes 0 and 2 both show as one page, and OnOK stores 0 for either. A mode outside 0 to 3
        // leaves all three radios off.
        CheckDlgButton(IDC_PLACEMENT_ONE, nMode == 0 || nMode == 2);
        CheckDlgButton(IDC_PLACEMENT_TWO_BY_TWO, nMode == 1);
        CheckDlgButton(IDC_PLACEMENT_GRID, nMode == 3);
        CheckDlgButton(IDC_PLACEMENT_OPTION, m_pReport->m_bPlacementOption);
        CheckDlgButton(IDC_PLACEMENT_LANDSCAPE, m_pReport->m_bLandscape);
        CheckDlgButton(IDC_PLACEMENT_PORTRAIT, !m_pReport->m_bLandscape);
    }
    // Runs after the radios are set, because it reads the grid radio to decide on the lists.
    UpdateControls();
    return bResult;
}

void CTlacUmiestDlg::UpdateControls() {
    const bool bGrid = IsDlgButtonChecked(IDC_PLACEMENT_GRID) != 0;
    for (int nId : {IDC_PLACEMENT_ACROSS, IDC_PLACEMENT_DOWN})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bGrid);
}

// Mode and page counts are written together so that they agree: mode 0 with 1 by 1, mode 1 with 2
// by 2, mode 3 with the chosen grid. If no placement radio is on, all three keep their values.
void CTlacUmiestDlg::OnOK() {
    if (m_pReport) {
        if (IsDlgButtonChecked(IDC_PLACEMENT_ONE)) {
            m_pReport->m_nSheetMode = 0;
            m_pReport->m_nPagesAcross = m_pReport->m_nPagesDown = 1;
        } else if (IsDlgButtonChecked(IDC_PLACEMENT_TWO_BY_TWO)) {
            m_pReport->m_nSheetMode = 1;
            m_pReport->m_nPagesAcross = m_pReport->m_nPagesDown = 2;
        } else if (IsDlgButtonChecked(IDC_PLACEMENT_GRID)) {
            m_pReport->m_nSheetMode = 3;
            const CDialogControl* pAcross = GetDlgItem(IDC_PLACEMENT_ACROSS);
            const CDialogControl* pDown = GetDlgItem(IDC_PLACEMENT_DOWN);
            // A list without a selection gives -1, which becomes 0 and is raised to 1, so the grid
            // has at least one page each way.
            m_pReport->m_nPagesAcross = std::clamp((pAcross ? pAcross->GetCurSel() : 0) + 1, 1, 10);
            m_pReport->m_nPagesDown = std::clamp((pDown ? pDown->GetCurSel() : 0) + 1, 1, 10);
        }
        m_pReport->m_bPlacementOption = IsDlgButtonChecked(IDC_PLACEMENT_OPTION) != 0;
        // Landscape is taken as "not portrait", so it also results when neither radio is on.
        m_pReport->m_bLandscape = IsDlgButtonChecked(IDC_PLACEMENT_PORTRAIT) == 0;
    }
    EndDialog(IDOK);
}
