#include "substitutions/dlg/CSuplExportSuhrnDlg.h"

#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplExportSuhrnDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CSuplVyberChybajucichDlg, CMLDialog)

namespace {

void RegisterSuplSmallTemplates() {
    static const bool bDone = [] {
        CDialogTemplate range;
        range.m_nId = IDD_SUPL_EXPORT_RANGE;
        range.m_strCaption = "Export";
        range.m_controls = {
            {IDC_EXPORT_FIRST, EControlKind::Edit, "", "#1526"},
            {IDC_EXPORT_LAST, EControlKind::Edit, "", "#1527"},
            {IDOK, EControlKind::Button, "Export", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1525"},
        };
        RegisterDialogTemplate(range);
        CDialogTemplate pick;
        pick.m_nId = IDD_SUPL_PICK_ABSENCE;
        pick.m_strCaption = "#3805";
        pick.m_controls = {
            {IDC_PICK_ABSENCE_LIST, EControlKind::ListBox, "", "#1995"},
            {IDOK, EControlKind::Button, "#3793", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(pick);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CSuplExportSuhrnDlg::CSuplExportSuhrnDlg(CSuplDoc& doc, CWnd* pParent)
    : CMLDialog(IDD_SUPL_EXPORT_RANGE, pParent), m_doc(doc) {
    RegisterSuplSmallTemplates();
}

bool CSuplExportSuhrnDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_EXPORT_FIRST, m_doc.DayDateText(m_doc.m_nCurrentDay));
    SetDlgItemText(IDC_EXPORT_LAST, m_doc.DayDateText(m_doc.m_nCurrentDay));
    return true;
}

void CSuplExportSuhrnDlg::OnOK() {
    const int nFirst = m_doc.ParseDayDate(GetDlgItemText(IDC_EXPORT_FIRST));
    const int nLast = m_doc.ParseDayDate(GetDlgItemText(IDC_EXPORT_LAST));
    if (nFirst < 0 || nLast < 0) {
        tyvBox(TranslateText(nFirst < 0 ? "#3907" : "#3908") + " : " +
                   GetDlgItemText(nFirst < 0 ? IDC_EXPORT_FIRST : IDC_EXPORT_LAST),
               "", MB_OK | MB_ICONWARNING);
        return;
    }
    m_nFirst = nFirst;
    m_nLast = nLast;
    CMLDialog::OnOK();
}

CSuplVyberChybajucichDlg::CSuplVyberChybajucichDlg(std::vector<CChybajuci*> absences, CWnd* pParent)
    : CMLDialog(IDD_SUPL_PICK_ABSENCE, pParent), m_absences(std::move(absences)) {
    RegisterSuplSmallTemplates();
    OnCommandHandler(IDC_PICK_ABSENCE_LIST, LBN_DBLCLK, [this] { OnOK(); });
}

bool CSuplVyberChybajucichDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CDialogControl* pList = GetDlgItem(IDC_PICK_ABSENCE_LIST);
    for (CChybajuci* a : m_absences) {
        std::string text = a->GetAbsenteeName();
        if (!a->m_nWholeDay)
            text += " (" + std::to_string(a->m_nFirstPeriod) + "-" + std::to_string(a->m_nLastPeriod) + ")";
        pList->AddString(text);
    }
    if (!m_absences.empty()) pList->SetCurSel(0);
    return true;
}

void CSuplVyberChybajucichDlg::OnOK() {
    const int n = GetDlgItem(IDC_PICK_ABSENCE_LIST)->GetCurSel();
    if (n < 0 || static_cast<std::size_t>(n) >= m_absences.size()) return;
    m_pChosen = m_absences[static_cast<std::size_t>(n)];
    CMLDialog::OnOK();
}
