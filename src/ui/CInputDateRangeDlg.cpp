/*
 * Asks for a first and last day, or one day, with a big calendar and two text fields that follow
 * each other. The calendar's selection is the working value: typing and the drop-down pickers
 * write into it, a change in it is written back to the texts, and OnOK reads the result from it
 * alone. The caller's times are read in the constructor and written in OnOK, so both pointers must
 * stay valid until the dialog ends.
 */
#include "ui/CInputDateRangeDlg.h"

#include "platform/Translate.h"

namespace {

void RegisterDateRangeTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_INPUT_DATE_RANGE;
        t.m_strCaption = "#3818";
        t.m_controls = {
            {IDC_DATE_RANGE_START_LABEL, EControlKind::Static, "#1457"},
            {IDC_DATE_RANGE_START, EControlKind::ComboBox},
            {IDC_DATE_RANGE_END_LABEL, EControlKind::Static, "#1458"},
            {IDC_DATE_RANGE_END, EControlKind::ComboBox},
            {IDC_DATE_RANGE_CALENDAR, EControlKind::OwnerDraw},
            {IDC_DATE_RANGE_HINT, EControlKind::Static, "#3813"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

// Times become whole days here, so later comparisons ignore the time of day. A null pointer leaves
// that end without a date. The handlers capture this and run while the dialog lives.
CInputDateRangeDlg::CInputDateRangeDlg(CTime* pStart, CTime* pEnd, CTime earliest, CTime latest, bool bSingleDate,
                                       CWnd* pParent)
    : CMLDialog(IDD_INPUT_DATE_RANGE, pParent),
      m_pStart(pStart),
      m_pEnd(pEnd),
      m_earliest(LocalDayOf(earliest)),
      m_latest(LocalDayOf(latest)),
      m_bSingle(bSingleDate) {
    RegisterDateRangeTemplate();
    if (m_pStart) m_start = LocalDayOf(*m_pStart);
    if (m_pEnd) m_end = LocalDayOf(*m_pEnd);
    OnCommandHandler(IDC_DATE_RANGE_START, CBN_EDITCHANGE, [this] { OnDateTyped(IDC_DATE_RANGE_START); });
    OnCommandHandler(IDC_DATE_RANGE_END, CBN_EDITCHANGE, [this] { OnDateTyped(IDC_DATE_RANGE_END); });
    OnCommandHandler(IDC_DATE_RANGE_START, CBN_KILLFOCUS, [this] { OnDateFieldLeft(IDC_DATE_RANGE_START); });
    OnCommandHandler(IDC_DATE_RANGE_END, CBN_KILLFOCUS, [this] { OnDateFieldLeft(IDC_DATE_RANGE_END); });
    OnCommandHandler(IDC_DATE_RANGE_CALENDAR, MCN_SELCHANGE, [this] { OnCalendarChanged(); });
    OnMessageHandler(WM_DATE_PICKER_CHANGED, [this](std::uintptr_t, std::intptr_t) {
        OnDatePicked();
        return std::intptr_t{0};
    });
}

// The controls are attached before the calendar is set up. The visible month comes from the lower
// bound when there is one, else from the start day; with neither, none is asked for.
bool CInputDateRangeDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    m_calendar.Attach(this, IDC_DATE_RANGE_CALENDAR);
    m_startPicker.Attach(this, IDC_DATE_RANGE_START);
    m_endPicker.Attach(this, IDC_DATE_RANGE_END);
    m_calendar.SetMonthGrid(3, 5);
    m_calendar.SetRange(m_earliest, m_latest);
    m_calendar.SetSingleSelection(m_bSingle);
    if (m_earliest) m_calendar.ShowMonthOf(*m_earliest);
    else if (m_start) m_calendar.ShowMonthOf(*m_start);
    // A single date is held as a range whose two ends are the same day.
    m_calendar.SetSelection(m_start, m_bSingle ? m_start : m_end);
    if (m_bSingle) {
        GetDlgItem(IDC_DATE_RANGE_END)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_DATE_RANGE_END_LABEL)->ShowWindow(SW_HIDE);
        SetWindowText(TranslateText("#3785"));
        SetDlgItemText(IDC_DATE_RANGE_START_LABEL, TranslateText("#3785"));
    }
    SetDlgItemText(IDC_DATE_RANGE_HINT, TranslateText("#3813"));
    ShowSelection();
    return bResult;
}

// Writes the calendar's ends into the fields, an empty text for an end that is not set. In
// single-date mode the hidden end field is left alone.
void CInputDateRangeDlg::ShowSelection() {
    const auto text = [](const std::optional<Day>& day) { return day ? FormatCalendarDay(*day) : std::string(); };
    SetDlgItemText(IDC_DATE_RANGE_START, text(m_calendar.GetSelectionStart()));
    if (!m_bSingle) SetDlgItemText(IDC_DATE_RANGE_END, text(m_calendar.GetSelectionEnd()));
}

// Puts the typed day into the calendar but does not touch the text, so the user's typing is not
// rewritten under the cursor; OnDateFieldLeft tidies it later.
void CInputDateRangeDlg::OnDateTyped(int nId) {
    std::optional<Day> typed = ParseCalendarDay(GetDlgItemText(nId));
    // An unreadable or half-typed text falls back to the current day, so typed holds a value from
    // here on and may be dereferenced below.
    if (!typed) typed = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // The end that was not edited keeps what the calendar has. The conditional below yields the
    // variable itself, so the assignment changes either start or end.
    std::optional<Day> start = m_calendar.GetSelectionStart();
    std::optional<Day> end = m_calendar.GetSelectionEnd();
    (nId == IDC_DATE_RANGE_START ? start : end) = typed;
    m_calendar.SetSelection(start, end);
    m_calendar.ShowMonthOf(m_earliest && *typed >= *m_earliest ? *m_earliest : *typed);
}

void CInputDateRangeDlg::OnDateFieldLeft(int nId) {
    // A typed date ("2026-09-08", "8/9/2026") is written again in the program's form, so the
    // two fields show one form; a text that is no date is left for the user to mend.
    const std::string text = GetDlgItemText(nId);
    if (const std::optional<Day> day = ParseCalendarDay(text)) {
        const std::string shown = FormatCalendarDay(*day);
        // A text already in the program's form is not written again.
        if (shown != text) SetDlgItemText(nId, shown);
    }
}

// Reads both fields anew and makes a valid range of them. In single-date mode the start stands for
// both ends, so an empty field clears the selection.
void CInputDateRangeDlg::OnDatePicked() {
    std::optional<Day> start = m_startPicker.ParseText();
    std::optional<Day> end = m_bSingle ? start : m_endPicker.ParseText();
    if (!start && !end) {
        m_calendar.SetSelection(std::nullopt, std::nullopt);
    } else {
        // One filled field gives a one-day range. An end before the start is moved up to it: start
        // 10 May and end 3 May select 10 May alone. The start must be filled first, because the
        // next line dereferences it.
        if (!start) start = end;
        if (!end || *end < *start) end = start;
        m_calendar.SetSelection(start, end);
        m_calendar.ShowMonthOf(m_earliest && *start >= *m_earliest ? *m_earliest : *start);
    }
    if (CDialogControl* c = GetDlgItem(IDC_DATE_RANGE_CALENDAR)) c->Invalidate();
}

void CInputDateRangeDlg::OnCalendarChanged() { ShowSelection(); }

void CInputDateRangeDlg::OnOK() {
    std::optional<Day> start = m_calendar.GetSelectionStart();
    std::optional<Day> end = m_bSingle ? start : m_calendar.GetSelectionEnd();
    if (start && end) {
        // The limits cut a range that reaches past them: with an earliest day of 1 September, 28
        // August to 5 September is stored as 1 to 5 September.
        if (m_earliest && *start < *m_earliest) start = m_earliest;
        if (m_latest && *end > *m_latest) end = m_latest;
    }
    // A missing day is stored as CTime(), the "no date" value. In single-date mode the caller's
    // end time is not written even when a pointer was given.
    if (m_pStart) *m_pStart = start ? LocalTimeOfDay(*start) : CTime();
    if (m_pEnd && !m_bSingle) *m_pEnd = end ? LocalTimeOfDay(*end) : CTime();
    EndDialog(IDOK);
}
