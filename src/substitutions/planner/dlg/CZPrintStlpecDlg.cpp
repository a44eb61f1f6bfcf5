/*
 * Edits the caption and alignment of one print column through a dialog template that is built in
 * code. The constructor registers the template, OnInitDialog copies the column's values into the
 * controls, and OnOK copies them back into the same CTlacStlpec. The column is held by reference
 * and not written before OK, so it has to outlive the dialog.
 */
#include "substitutions/planner/dlg/CZPrintStlpecDlg.h"

#include "platform/Translate.h"
#include "substitutions/SuplPrintColumns.h"

IMPLEMENT_DYNAMIC(CZPrintStlpecDlg, CMLDialog)

namespace {

// The function-local static runs the lambda on the first call and skips it afterwards, so opening
// the dialog again does not register the template a second time.
void RegisterSuplColumnTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_PRINT_COLUMN;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({IDC_SUPL_COLUMN_HEADING, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE});
        t.m_controls.push_back({IDC_SUPL_COLUMN_CAPTION, EControlKind::Edit, "", "#3363"});
        constexpr int nGroup = 1035;
        t.m_controls.push_back({nGroup, EControlKind::GroupBox, "#6031"});
        t.m_controls.push_back({IDC_SUPL_COLUMN_LEFT, EControlKind::Radio, "#6032", "", nGroup});
        t.m_controls.push_back({IDC_SUPL_COLUMN_CENTRE, EControlKind::Radio, "#6033", "", nGroup, DCS_SAMEROW});
        t.m_controls.push_back({IDC_SUPL_COLUMN_RIGHT, EControlKind::Radio, "#6034", "", nGroup, DCS_SAMEROW});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CZPrintStlpecDlg::CZPrintStlpecDlg(CTlacStlpec& column, CWnd* pParent)
    : CMLDialog(IDD_SUPL_PRINT_COLUMN, pParent), m_column(column) {
    RegisterSuplColumnTemplate();
}

bool CZPrintStlpecDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_SUPL_COLUMN_HEADING, TranslateText("#6030") + " " + m_column.m_strTitle);
    SetDlgItemText(IDC_SUPL_COLUMN_CAPTION, m_column.m_strTitle);
    CheckRadioButton(IDC_SUPL_COLUMN_LEFT, IDC_SUPL_COLUMN_RIGHT,
                     m_column.m_nAlign == 7   ? IDC_SUPL_COLUMN_LEFT
                     : m_column.m_nAlign == 8 ? IDC_SUPL_COLUMN_RIGHT
                                              : IDC_SUPL_COLUMN_CENTRE);
    return true;
}

void CZPrintStlpecDlg::OnOK() {
    m_column.m_strTitle = GetDlgItemText(IDC_SUPL_COLUMN_CAPTION);
    // Left gives 7, right gives 8 and anything else 0. No other code survives OK: a column that
    // came in with 5 leaves with 7, 8 or 0.
    m_column.m_nAlign = IsDlgButtonChecked(IDC_SUPL_COLUMN_LEFT)    ? 7
                        : IsDlgButtonChecked(IDC_SUPL_COLUMN_RIGHT) ? 8
                                                                    : 0;
    CMLDialog::OnOK();
}
