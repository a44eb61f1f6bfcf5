#pragma once
// The days dialog: every day of the school year with its place in the timetable cycle and its
// numbers of absences and substitutions; the user goes to a day, shifts the day's timetable
// day, and marks days as holidays.

#include <string>

#include "ui/CMLDialog.h"

class CSuplDoc;

inline constexpr int IDD_SUPL_DAYS = 764;
inline constexpr int IDC_SUPL_DAYS_LIST = 2181;
inline constexpr int IDC_SUPL_DAYS_GOTO = 1544;
inline constexpr int IDC_SUPL_DAYS_DAY_UP = 2183;
inline constexpr int IDC_SUPL_DAYS_DAY_DOWN = 2184;
inline constexpr int IDC_SUPL_DAYS_HOLIDAY = 2240;

class CDayInSuplDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDayInSuplDlg)
public:
    explicit CDayInSuplDlg(CSuplDoc& doc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    /// The list's text of a day: its label, timetable day (school days), absences,
    /// substitutions and the holiday mark.
    std::string GetDayText(int nDay) const;

private:
    void Fill();
    void OnGoTo();
    void OnShift(int nStep);
    void OnHoliday();
    CSuplDoc& m_doc;
};
