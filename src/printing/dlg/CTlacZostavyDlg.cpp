/*
 * Shows the document's reports in a grid and lets the user mark those to print. The mark is the
 * m_bSelected flag of the report itself: a click flips it at once and OK merely closes the dialog,
 * so there is no pending state to confirm or undo. The grid keeps no copy of the mark; its text
 * callback reads the report, and each change is followed by a refresh.
 */
#include "printing/dlg/CTlacZostavyDlg.h"

#include <vector>

#include "document/CPuxDoc.h"
#include "platform/DialogTemplate.h"
#include "printing/render/CTlacZostava.h"

namespace {

// Column ids that the text callback in OnInitDialog switches on; they must match the ids given to
// AddColumn, as must 1 and 4 there.
constexpr int kPrintReportsFlagColumn = 24001;
constexpr int kPrintReportsPagesColumn = 24000;

void RegisterPrintReportsTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_REPORTS;
        t.m_strCaption = "#1590";
        t.m_controls.push_back({-1, EControlKind::Static, "Click on reports that you want to print:"});
        t.m_controls.push_back(
            {IDC_PRINT_REPORTS_GRID, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 660, 380)});
        t.m_controls.push_back({IDC_PRINT_REPORTS_ALL_OFF, EControlKind::Button, "#2823"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT | DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CTlacZostavyDlg::CTlacZostavyDlg(CPuxDoc* pDoc, CWnd* pParent) : CMLDialog(IDD_PRINT_REPORTS, pParent), m_pDoc(pDoc) {
    RegisterPrintReportsTemplate();
    OnCommandHandler(IDC_PRINT_REPORTS_GRID, NM_CLICK, [this] {
        const int nItem = m_grid.GetNotifyItem();
        // A negative item means the click hit no row. Any cell of a row counts, not just the box.
        if (nItem >= 0) OnCellClicked(m_grid.GetItemData(nItem));
    });
    OnCommandHandler(IDC_PRINT_REPORTS_ALL_OFF, BN_CLICKED, [this] { OnAllOff(); });
}

bool CTlacZostavyDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    m_grid.Attach(this, IDC_PRINT_REPORTS_GRID);
    m_grid.m_bShowSelAlways = true;
    m_grid.m_bSortOnClick = false;
    m_grid.m_nRowHeight = 22;
    // Called for the cells by row object and column id; an object that is not a report gives empty
    // text.
    m_grid.m_cellText = [](const CObject* p, int nId) -> std::string {
        const auto* pReport = dynamic_cast<const CTlacZostava*>(p);
        if (!pReport) return {};
        switch (nId) {
        case kPrintReportsFlagColumn: return pReport->m_bSelected ? "\xE2\x98\x91" : "\xE2\x98\x90";  // ballot boxes
        // A report without a name of its own is listed under the name of its kind.
        case 1: return pReport->GetName().empty() ? pReport->GetKindName() : pReport->GetName();
        case kPrintReportsPagesColumn: return {};
        case 4: return pReport->GetKindName();
        default: return {};
        }
    };
    // The grid is emptied first, so a repeated initialisation does not double the rows and
    // columns.
    m_grid.RemoveAllRows();
    m_grid.DeleteAllColumns();
    m_grid.AddColumn(kPrintReportsFlagColumn, "", ReportCellNoSort, false, 30);
    // Name, pages and description grow to their longest texts and headings (the compact
    // summaries' names need more than 190 pixels in common fonts); the grid has room for them.
    m_grid.AddColumn(1, "Name", ReportCellText, true, 190);
    m_grid.AddColumn(kPrintReportsPagesColumn, "Pages", ReportCellText, true, 60);
    m_grid.AddColumn(4, "Description", ReportCellText, true, 200);
    std::vector<CObject*> reports;
    if (m_pDoc)
        for (CObject* p : m_pDoc->m_Zostavy) reports.push_back(p);
    m_grid.AddRows(reports);
    return bResult;
}

// Ignores null and objects that are not reports. The flag has to change before the refresh, as the
// box is drawn from it.
void CTlacZostavyDlg::OnCellClicked(CObject* pObject) {
    auto* pReport = dynamic_cast<CTlacZostava*>(pObject);
    if (!pReport) return;
    pReport->m_bSelected = !pReport->m_bSelected;
    if (m_pDoc) m_pDoc->SetModifiedFlag(true);
    m_grid.RefreshAllRows();
}

// The static_cast relies on m_Zostavy holding nothing but CTlacZostava objects. The document is
// marked as modified even if no report was selected.
void CTlacZostavyDlg::OnAllOff() {
    if (m_pDoc)
        for (CObject* p : m_pDoc->m_Zostavy) static_cast<CTlacZostava*>(p)->m_bSelected = false;
    if (m_pDoc) m_pDoc->SetModifiedFlag(true);
    m_grid.RefreshAllRows();
}
