/*
 * Shows request statistics by importance in a grid: one summary row over all levels, then a row
 * for each importance record of the year. The constructor prepares the template and the summary
 * record, and OnInitDialog builds the columns and rows. Cell texts are asked from the records
 * themselves.
 */
#include "students/dlg/CStudentStatisticsDlg.h"

#include "model/CRok.h"
#include "records/CImportanceObj.h"

IMPLEMENT_DYNAMIC(CStudentStatisticsDlg, CMLDialog)

namespace {

void RegisterStudentStatisticsTemplate() {
    // The static initializer runs once per process, so later dialogs do not register the template
    // again.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_STUDENT_STATISTICS;
        t.m_strCaption = "#4195";
        t.m_controls = {
            {IDC_STUDENT_STATISTICS_GRID, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 520, 220)},
            {-1, EControlKind::Static, "#4197"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CStudentStatisticsDlg::CStudentStatisticsDlg(CRok* pRok, CWnd* pParent)
    : CMLDialog(IDD_STUDENT_STATISTICS, pParent), m_pRok(pRok), m_pSummary(std::make_unique<CImportanceObj>()) {
    RegisterStudentStatisticsTemplate();
    m_pSummary->m_nRecordId = kImportanceAllLevels;
    m_pSummary->AttachOwner(pRok);
}

// Defaulted here, where CImportanceObj is a complete type, as unique_ptr needs that to delete the
// summary.
CStudentStatisticsDlg::~CStudentStatisticsDlg() = default;

bool CStudentStatisticsDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    m_grid.Attach(this, IDC_STUDENT_STATISTICS_GRID);
    m_grid.RemoveAllRows();
    m_grid.DeleteAllColumns();
    m_grid.m_cellText = [](const CObject* pObject, int nId) {
        // An object that is not a CRokObject gives an empty cell.
        const auto* pRecord = dynamic_cast<const CRokObject*>(pObject);
        return pRecord ? pRecord->GetColumnText(nId) : std::string();
    };
    // Wide enough for the longest importance name and the last header on one line.
    m_grid.AddColumn(ImportanceColumnName, "#3067", ReportCellText, false, 130);
    m_grid.AddColumn(ImportanceColumnUnplaced, "#3374", ReportCellText, false, 100);
    m_grid.AddColumn(ImportanceColumnRequests, "#2143", ReportCellText, false, 70);
    m_grid.AddColumn(ImportanceColumnNoSeminar, ">2", ReportCellText, false, 50);
    m_grid.AddColumn(ImportanceColumnOverload, "#4196", ReportCellText, false, 160);
    // The dialog owns the summary, the year's records are only borrowed. Without a year the
    // summary is the only row.
    std::vector<CObject*> rows{m_pSummary.get()};
    if (m_pRok)
        for (CImportanceObj* p : m_pRok->m_lstImportance) rows.push_back(p);
    m_grid.AddRows(rows);
    m_grid.RefreshAllRows();
    return true;
}
