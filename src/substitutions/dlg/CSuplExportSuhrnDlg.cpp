/*
 * Two modal dialogs that turn user input into members the caller reads after OK: a pair of day
 * indexes, and a pointer to one absence. Both constructors see to it that the templates are
 * registered, OnInitDialog fills the controls, and OnOK checks the input and stores the result
 * before the base class's OnOK is called. When a check fails, OnOK returns without calling the
 * base, so the dialog stays open and the result members keep their values.
 */
#include "substitutions/dlg/CSuplExportSuhrnDlg.h"

#include <ctime>

#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CSuplExportSuhrnDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CSuplVyberChybajucichDlg, CMLDialog)

namespace {

// The static's initializer runs on the first call, so creating further dialogs of either kind
// registers nothing again.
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
    // From the first of this month to today (the document's fixed today when it has one).
    int y = m_doc.m_today[0], m = m_doc.m_today[1], d = m_doc.m_today[2];
    // Year 0 marks a document without a fixed today; the system clock is read instead.
    if (y == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (localtime_r(&now, &local)) {
            // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become year 2024 and month
            // 3.
            y = local.tm_year + 1900;
            m = local.tm_mon + 1;
            d = local.tm_mday;
        }
    }
    std::string first, last;
    if (y != 0) {
        // No zero padding: d = 15 and m = 3 give a first day starting "1.3." and a last day
        // starting "15.3.".
        first = "1." + std::to_string(m) + "." + std::to_string(y);
        last = std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
    }
    // Outside the school year: the current day.
    if (m_doc.ParseDayDate(first) < 0 || m_doc.ParseDayDate(last) < 0)
        first = last = m_doc.DayDateText(m_doc.m_nCurrentDay);
    SetDlgItemText(IDC_EXPORT_FIRST, first);
    SetDlgItemText(IDC_EXPORT_LAST, last);
    return true;
}

void CSuplExportSuhrnDlg::OnOK() {
    const int nFirst = m_doc.ParseDayDate(GetDlgItemText(IDC_EXPORT_FIRST));
    const int nLast = m_doc.ParseDayDate(GetDlgItemText(IDC_EXPORT_LAST));
    // A negative index means the text is no day of the document. If both fields are bad, the first
    // one is reported.
    if (nFirst < 0 || nLast < 0) {
        tyvBox(TranslateText(nFirst < 0 ? "#3907" : "#3908") + " : " +
                   GetDlgItemText(nFirst < 0 ? IDC_EXPORT_FIRST : IDC_EXPORT_LAST),
               "", MB_OK | MB_ICONWARNING);
        return;
    }
    // Equal days pass, which gives a range of a single day.
    if (nLast < nFirst) {
        tyvBox(TranslateText("#3909"), "", MB_OK | MB_ICONWARNING);
        return;
    }
    m_nFirst = nFirst;
    m_nLast = nLast;
    CMLDialog::OnOK();
}

CSuplVyberChybajucichDlg::CSuplVyberChybajucichDlg(std::vector<CChybajuci*> absences, CWnd* pParent)
    : CMLDialog(IDD_SUPL_PICK_ABSENCE, pParent), m_absences(std::move(absences)) {
    RegisterSuplSmallTemplates();
    // A double click on a row goes through the same check as the OK button.
    OnCommandHandler(IDC_PICK_ABSENCE_LIST, LBN_DBLCLK, [this] { OnOK(); });
}

bool CSuplVyberChybajucichDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    CDialogControl* pList = GetDlgItem(IDC_PICK_ABSENCE_LIST);
    // Rows are added in the order of m_absences, because OnOK uses the selected row as an index
    // into it.
    for (CChybajuci* a : m_absences) {
        std::string text = a->GetAbsenteeName();
        // A partial absence also shows its periods: first 2 and last 4 append " (2-4)".
        if (!a->m_nWholeDay)
            text += " (" + std::to_string(a->m_nFirstPeriod) + "-" + std::to_string(a->m_nLastPeriod) + ")";
        pList->AddString(text);
    }
    // With the first row selected, OK works without a click; an empty list has nothing to select.
    if (!m_absences.empty()) pList->SetCurSel(0);
    return true;
}

void CSuplVyberChybajucichDlg::OnOK() {
    const int n = GetDlgItem(IDC_PICK_ABSENCE_LIST)->GetCurSel();
    // Without a selection OK does nothing, so an empty list can only be left by cancelling.
    if (n < 0 || static_cast<std::size_t>(n) >= m_absences.size()) return;
    m_pChosen = m_absences[static_cast<std::size_t>(n)];
    CMLDialog::OnOK();
}
