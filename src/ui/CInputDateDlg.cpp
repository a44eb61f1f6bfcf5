/*
 * Lets the user pick a day, month and year from three lists and turns them into a local time. The
 * constructor registers the template, OnInitDialog fills the lists and selects the caller's date,
 * and OnOK turns the selected positions back into a date. The link between the two is that a list
 * position is a fixed offset from its value, so filling and reading must change together.
 */
#include "ui/CInputDateDlg.h"

#include <algorithm>
#include <ctime>

namespace {

void RegisterDateTemplate() {
    // The static initialiser runs once per process, so later dialogs find the template registered
    // already.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_INPUT_DATE;
        t.m_strCaption = "#1167";
        t.m_controls = {
            {-1, EControlKind::Static, "#1136"},
            {IDC_DATE_DAY, EControlKind::DropDownList},
            {IDC_DATE_MONTH, EControlKind::DropDownList, "", "", 0, DCS_SAMEROW},
            {IDC_DATE_YEAR, EControlKind::DropDownList, "", "", 0, DCS_SAMEROW},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

bool ToLocal(const CTime& time, std::tm& out) {
    const std::time_t t = static_cast<std::time_t>(time.GetTime());
    return localtime_r(&t, &out) != nullptr;
}

// nMonth runs from 1 to 12 and is not checked. 2000 and 2024 give 29 days for February, 2100 gives
// 28.
int DaysInMonth(int nYear, int nMonth) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && bLeap ? 29 : kDays[nMonth - 1];
}

}  // namespace

CInputDateDlg::CInputDateDlg(CTime* pDate, CWnd* pParent) : CMLDialog(IDD_INPUT_DATE, pParent), m_pDate(pDate) {
    RegisterDateTemplate();
}

int CInputDateDlg::GetLastYear() {
    std::tm now{};
    // With the current year 2026 the last year is 2031; in 2018 the sum is 2023 and the floor of
    // 2025 wins. The floor also covers a clock that cannot be converted.
    const int nCurrent = ToLocal(CTime::GetCurrentTime(), now) ? now.tm_year + 1900 : 2025;
    return std::max(2025, nCurrent + 5);
}

bool CInputDateDlg::OnInitDialog() {
    const bool bResult = CMLDialog::OnInitDialog();
    CDialogControl* pDay = GetDlgItem(IDC_DATE_DAY);
    CDialogControl* pMonth = GetDlgItem(IDC_DATE_MONTH);
    CDialogControl* pYear = GetDlgItem(IDC_DATE_YEAR);
    // Position = day - 1, month - 1 and year - 1994. The lists must be full before SetCurSel picks
    // positions in them.
    for (int d = 1; d <= 31; ++d)
        pDay->AddString(std::to_string(d));
    for (int m = 1; m <= 12; ++m)
        pMonth->AddString(std::to_string(m));
    for (int y = kInputDateFirstYear; y <= GetLastYear(); ++y)
        pYear->AddString(std::to_string(y));
    std::tm local{};
    if (m_pDate && ToLocal(*m_pDate, local)) {
        pDay->SetCurSel(local.tm_mday - 1);
        pMonth->SetCurSel(local.tm_mon);
        pYear->SetCurSel(local.tm_year + 1900 - kInputDateFirstYear);
    }
    return bResult;
}

void CInputDateDlg::OnOK() {
    const int nDay = GetDlgItem(IDC_DATE_DAY)->GetCurSel();
    const int nMonth = GetDlgItem(IDC_DATE_MONTH)->GetCurSel();
    const int nYear = GetDlgItem(IDC_DATE_YEAR)->GetCurSel();
    // A part not chosen yet: the dialog stays open on it.
    for (const auto& [nSel, nId] : {std::pair{nDay, IDC_DATE_DAY}, {nMonth, IDC_DATE_MONTH}, {nYear, IDC_DATE_YEAR}})
        if (nSel < 0) {
            GotoDlgCtrl(nId);
            return;
        }
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so the month position fits as it is. Year
    // position 30 gives 30 + 1994 - 1900 = 124, which is 2024.
    tm.tm_year = nYear + kInputDateFirstYear - 1900;
    tm.tm_mon = nMonth;
    // A day past the month's end (31 February) becomes its last day.
    tm.tm_mday = std::min(nDay + 1, DaysInMonth(nYear + kInputDateFirstYear, nMonth + 1));
    tm.tm_hour = 1;
    tm.tm_min = 1;
    tm.tm_sec = 1;
    // -1 lets mktime work out itself whether summer time applies on that day.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // A date that mktime cannot represent leaves the dialog open and the caller's time as it was.
    if (t == static_cast<std::time_t>(-1))
        return;
    if (m_pDate)
        *m_pDate = CTime(static_cast<std::int64_t>(t));
    EndDialog(IDOK);
}
