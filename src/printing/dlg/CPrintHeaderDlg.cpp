#include "printing/dlg/CPrintHeaderDlg.h"

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "printing/render/CTlacZostava.h"
#include "records/CUcitel.h"
#include "records/dlg/CSettingsNameFormatDlg.h"

namespace {

void RegisterPrintHeaderTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_PRINT_HEADER;
        t.m_strCaption = "#1429";
        t.m_controls.push_back({IDC_HEADER_TITLE, EControlKind::Edit, "", "#2711", 0, 0, {}, CRect(0, 0, 320, 24)});
        t.m_controls.push_back({IDC_HEADER_PREFIX, EControlKind::Check, "#3601"});
        t.m_controls.push_back({IDC_HEADER_NAME_FORMAT, EControlKind::DropDownList, "", "#1048", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_HEADER_PLACEMENT, EControlKind::Check, "#4042"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

int PrintHeaderTeacherFormat(int nChosen, int nYearFormat) { return nChosen == nYearFormat ? -1 : nChosen; }

CPrintHeaderDlg::CPrintHeaderDlg(CPuxDoc* pDoc, CTlacZostava* pReport, CRokObject* pRecord, CWnd* pParent)
    : CMLDialog(IDD_PRINT_HEADER, pParent), m_pDoc(pDoc), m_pReport(pReport), m_pRecord(pRecord) {
    RegisterPrintHeaderTemplate();
    OnCommandHandler(IDC_HEADER_PREFIX, BN_CLICKED, [this] { UpdateNoteControls(); });
}

bool CPrintHeaderDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    if (CDialogControl* pTitle = GetDlgItem(IDC_HEADER_TITLE)) {
        pTitle->LimitText(255);
        if (m_pDoc) pTitle->SetWindowText(m_pDoc->m_strExtraText1.substr(0, 255));
    }
    CDialogControl* pFormat = GetDlgItem(IDC_HEADER_NAME_FORMAT);
    if (pFormat) pFormat->ShowWindow(SW_HIDE);
    if (pFormat && dynamic_cast<CUcitel*>(m_pRecord) && m_pRecord->m_pRok) {
        pFormat->ShowWindow(SW_SHOW);
        FillNameFormatCombo(*pFormat);
        const int nFormat = m_pReport && m_pReport->m_nTeacherNameFormat != -1 ? m_pReport->m_nTeacherNameFormat
                                                                               : m_pRecord->m_pRok->m_nNameFormat;
        pFormat->SetCurSel(nFormat);
    }
    if (m_pReport) {
        CheckDlgButton(IDC_HEADER_PREFIX, m_pReport->m_bPageHeaderPrefix ? 1 : 0);
        CheckDlgButton(IDC_HEADER_PLACEMENT, m_pReport->m_bPlacementOption ? 1 : 0);
    }
    UpdateNoteControls();
    return bResult;
}

void CPrintHeaderDlg::UpdateNoteControls() {
    if (CDialogControl* p = GetDlgItem(IDC_HEADER_PREFIX)) p->ShowWindow(m_pRecord ? SW_SHOW : SW_HIDE);
}

void CPrintHeaderDlg::OnOK() {
    if (m_pReport) {
        if (m_pRecord) m_pReport->m_bPageHeaderPrefix = IsDlgButtonChecked(IDC_HEADER_PREFIX) != 0;
        CDialogControl* pFormat = GetDlgItem(IDC_HEADER_NAME_FORMAT);
        if (pFormat && pFormat->IsWindowVisible() && m_pRecord && m_pRecord->m_pRok && pFormat->GetCurSel() >= 0)
            m_pReport->m_nTeacherNameFormat =
                PrintHeaderTeacherFormat(pFormat->GetCurSel(), m_pRecord->m_pRok->m_nNameFormat);
        m_pReport->m_bPlacementOption = IsDlgButtonChecked(IDC_HEADER_PLACEMENT) != 0;
    }
    if (m_pDoc) {
        const std::string title = GetDlgItemText(IDC_HEADER_TITLE).substr(0, 255);
        if (title != m_pDoc->m_strExtraText1) m_pDoc->m_strExtraText1 = title;
        m_pDoc->SetModifiedFlag(true);
    }
    EndDialog(IDOK);
}
