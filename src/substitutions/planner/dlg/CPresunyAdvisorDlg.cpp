/*
 * Lists proposed lesson moves in a table and leaves carrying them out to the code that opened the
 * dialog. The constructor takes over the rows and sees that the dialog template is registered.
 * OnInitDialog then attaches the list, makes five columns and adds one line per row in the order
 * given. The class has no OK handler of its own and changes no lesson.
 */
#include "substitutions/planner/dlg/CPresunyAdvisorDlg.h"

#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CPresunyAdvisorDlg, CMLDialog)

namespace {

// The static's initialiser runs at the first call alone, so opening the dialog again does not
// register the template twice.
void RegisterMovesAdvisorTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_MOVES_ADVISOR;
        t.m_strCaption = "#3195";
        t.m_controls.push_back({IDC_SUPL_MOVES_LIST, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 600, 200)});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CPresunyAdvisorDlg::CPresunyAdvisorDlg(std::vector<SRow> rows, CWnd* pParent)
    : CMLDialog(IDD_SUPL_MOVES_ADVISOR, pParent), m_rows(std::move(rows)) {
    RegisterMovesAdvisorTemplate();
}

bool CPresunyAdvisorDlg::OnInitDialog() {
    m_list.Attach(this, IDC_SUPL_MOVES_LIST);
    CMLDialog::OnInitDialog();
    m_list.InsertColumn(0, TranslateText("#1144"), LVCFMT_LEFT, 120);
    m_list.InsertColumn(1, TranslateText("#1011"), LVCFMT_LEFT, 75);
    m_list.InsertColumn(2, TranslateText("#1048"), LVCFMT_LEFT, 120);
    m_list.InsertColumn(3, TranslateText("#1035"), LVCFMT_LEFT, 100);
    m_list.InsertColumn(4, TranslateText("#1101"), LVCFMT_LEFT, 150);
    for (const SRow& row : m_rows) {
        const int n = m_list.InsertItem(m_list.GetItemCount(), row.m_strMove);
        // A row without a lesson keeps its move text and leaves the other four columns empty.
        if (!row.m_pHodina) continue;
        const CHodina& h = *row.m_pHodina;
        m_list.SetItemText(n, 1, h.m_pPredmet ? h.m_pPredmet->m_strShortName : std::string());
        m_list.SetItemText(n, 2, h.GetUcitelText(false, true));
        m_list.SetItemText(n, 3, h.GetTriedaShortNames(false));
        m_list.SetItemText(n, 4, h.GetTriedaAndSkupinaText());
    }
    return true;
}
