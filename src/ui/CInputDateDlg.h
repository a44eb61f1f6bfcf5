#pragma once
// Asks for a date with three drop-down lists: day, month and year.

#include "platform/CTime.h"
#include "ui/CMLDialog.h"

inline constexpr int IDD_INPUT_DATE = 420;
inline constexpr int IDC_DATE_DAY = 1300;
inline constexpr int IDC_DATE_MONTH = 1301;
inline constexpr int IDC_DATE_YEAR = 1551;
/// The first year offered.
inline constexpr int kInputDateFirstYear = 1994;

/// IDOK stores the chosen day (01:01:01 local time) through the pointer; Esc leaves it.
class CInputDateDlg : public CMLDialog {
public:
    explicit CInputDateDlg(CTime* pDate, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// The last year offered: 2025, or five years after the current year when that is later.
    static int GetLastYear();

private:
    CTime* m_pDate;
};
