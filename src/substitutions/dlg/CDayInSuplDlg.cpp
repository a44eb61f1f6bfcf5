/*
 * Lists the days of the document, one row per day, and lets the user go to a day, shift its
 * timetable day or switch its holiday mark. Fill adds the days from 0 upwards, so a row's index is
 * the day number, and every handler uses it that way. Shifts and holiday marks go straight into
 * the document and are followed by another Fill; there is no cancel that takes them back. Only
 * OnGoTo changes the document's current day and closes the dialog itself.
 */
#include "substitutions/dlg/CDayInSuplDlg.h"

#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

IMPLEMENT_DYNAMIC(CDayInSuplDlg, CMLDialog)

namespace {

void RegisterDayInSuplTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SUPL_DAYS;
        t.m_strCaption = "#2532";
        t.m_controls = {
            {IDC_SUPL_DAYS_LIST, EControlKind::ListBox, "", "#2532"},
            {IDC_SUPL_DAYS_GOTO, EControlKind::Button, "#3812"},
            {IDC_SUPL_DAYS_DAY_UP, EControlKind::Button, "+", "#3796", 0, DCS_NOTRANSLATE},
            {IDC_SUPL_DAYS_DAY_DOWN, EControlKind::Button, "-", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SUPL_DAYS_HOLIDAY, EControlKind::Button, "#3882"},
            {IDOK, EControlKind::Button, "#1200", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Double-clicking a day does the same as the go-to button, and the two shift buttons share
// OnShift, differing only in the sign of the step.
CDayInSuplDlg::CDayInSuplDlg(CSuplDoc& doc, CWnd* pParent) : CMLDialog(IDD_SUPL_DAYS, pParent), m_doc(doc) {
    RegisterDayInSuplTemplate();
    OnCommandHandler(IDC_SUPL_DAYS_GOTO, BN_CLICKED, [this] { OnGoTo(); });
    OnCommandHandler(IDC_SUPL_DAYS_LIST, LBN_DBLCLK, [this] { OnGoTo(); });
    OnCommandHandler(IDC_SUPL_DAYS_DAY_UP, BN_CLICKED, [this] { OnShift(1); });
    OnCommandHandler(IDC_SUPL_DAYS_DAY_DOWN, BN_CLICKED, [this] { OnShift(-1); });
    OnCommandHandler(IDC_SUPL_DAYS_HOLIDAY, BN_CLICKED, [this] { OnHoliday(); });
}

bool CDayInSuplDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    Fill();
    // Needs the rows from Fill, which on this first run finds no selection to restore.
    GetDlgItem(IDC_SUPL_DAYS_LIST)->SetCurSel(m_doc.m_nCurrentDay);
    GotoDlgCtrl(IDC_SUPL_DAYS_LIST);
    return true;
}

// The day indexes the calendar without a check, so callers must pass a number from 0 to below
// m_nDayCount, as Fill does.
std::string CDayInSuplDlg::GetDayText(int nDay) const {
    const CDenInfo& e = m_doc.m_calendar[static_cast<std::size_t>(nDay)];
    std::string text = m_doc.FormatDayLabel(nDay, true, true, true, true);
    // Only school weekdays get a timetable remark. The timetable day is stored from 0 and shown
    // from 1, so 0 appears as [1]; a negative one adds nothing.
    if (m_doc.m_schoolDays[static_cast<std::size_t>(e.m_nWeekday)]) {
        if (!m_doc.GetVersionForDay(nDay))
            text += "   No valid timetable";
        else if (e.m_nTimetableDay >= 0)
            text += "   [" + std::to_string(e.m_nTimetableDay + 1) + "]";
    }
    // Both counts are taken afresh for each row, and a count of zero leaves its part out.
    const std::size_t nAbsences = m_doc.CollectAbsencesForDay(nDay).size();
    const std::size_t nRecords = m_doc.m_records.Day(nDay).size();
    if (nAbsences) text += "   " + TranslateText("#1995") + ": " + std::to_string(nAbsences);
    if (nRecords) text += "   " + TranslateText("#1474") + ": " + std::to_string(nRecords);
    if (e.m_nHoliday) text += "   " + TranslateText("#3882");
    return text;
}

// The selection is read before ResetContent drops it and then restored by index, so the user stays
// on the same day after a shift or a holiday change.
void CDayInSuplDlg::Fill() {
    CDialogControl* pList = GetDlgItem(IDC_SUPL_DAYS_LIST);
    const int nSel = pList->GetCurSel();
    pList->ResetContent();
    for (int d = 0; d < m_doc.m_nDayCount; ++d) pList->AddString(GetDayText(d));
    if (nSel >= 0) pList->SetCurSel(nSel);
}

// Clears the selection within the day, which belonged to the day being left, and rebuilds the new
// day's records before closing.
void CDayInSuplDlg::OnGoTo() {
    const int nDay = GetDlgItem(IDC_SUPL_DAYS_LIST)->GetCurSel();
    if (!m_doc.IsDayValid(nDay)) return;
    m_doc.m_nCurrentDay = nDay;
    m_doc.m_nDaySelection = -1;
    m_doc.RebuildDayRecords(nDay);
    EndDialog(IDOK);
}

// Yes shifts from this day to the end of its timetable version, No shifts this day alone, and
// Cancel stops. A day without a version cannot be shifted. Nothing changes until all questions are
// answered.
void CDayInSuplDlg::OnShift(int nStep) {
    const int nDay = GetDlgItem(IDC_SUPL_DAYS_LIST)->GetCurSel();
    if (!m_doc.IsDayValid(nDay) || !m_doc.GetVersionForDay(nDay)) return;
    const int nAnswer = tyvBox(TranslateText("#2692"), "", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (nAnswer == IDCANCEL) return;
    const bool bOnlyThisDay = nAnswer == IDNO;
    // Substitutions already chosen on the days concerned go with the shift: ask first.
    const CSuplPuxvrh* pVersion = m_doc.GetVersionForDay(nDay);
    // The end is exclusive: for day 10 alone it is 11, and the loop below looks at day 10 only.
    const int nEnd = bOnlyThisDay ? nDay + 1 : m_doc.m_versions.GetVersionEnd(pVersion);
    bool bChosen = false;
    for (int d = nDay; d < nEnd; ++d)
        for (const auto& r : m_doc.m_records.Day(d))
            if (r->m_pSubstitute) bChosen = true;
    // Asked only if some record in the range already has a substitute; No leaves the document as
    // it was.
    if (bChosen && tyvBox(TranslateText("#2939"), "", MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    m_doc.ShiftTimetableDay(nStep, bOnlyThisDay, nDay);
    Fill();
}

void CDayInSuplDlg::OnHoliday() {
    const int nDay = GetDlgItem(IDC_SUPL_DAYS_LIST)->GetCurSel();
    if (!m_doc.IsDayValid(nDay)) {
        tyvBox(TranslateText("#1633"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDenInfo& e = m_doc.m_calendar[static_cast<std::size_t>(nDay)];
    // The question depends on the present mark, as the same button sets and removes it. Only Yes
    // goes on.
    if (tyvBox(TranslateText(e.m_nHoliday ? "#3903" : "#3904"), "", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The reference points into the document's calendar, so the change takes effect at once; the
    // day is also flagged as changed.
    e.m_nHoliday = e.m_nHoliday ? 0 : 1;
    e.m_nChanged = 1;
    Fill();
}
