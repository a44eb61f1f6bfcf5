#pragma once
// The print filter dialog: which classes, rooms, teachers, subjects and students the print
// preview and the window's printouts cover, and which day, week and term entry and which
// periods. Each kind shows its choice on a button that opens the record selection; "all"
// makes every kind whole again (and every day and period). OK keeps the choice in the
// document's filter, Cancel leaves the filter as it was.

#include "printing/CFilter.h"
#include "ui/CMLDialog.h"

class CRok;

inline constexpr int IDD_PRINT_FILTER = 713;
inline constexpr int IDC_FILTER_CLASSES = 1165;
inline constexpr int IDC_FILTER_ROOMS = 1166;
inline constexpr int IDC_FILTER_TEACHERS = 1167;
inline constexpr int IDC_FILTER_SUBJECTS = 1168;
inline constexpr int IDC_FILTER_STUDENTS = 1169;
inline constexpr int IDC_FILTER_ALL = 1544;
inline constexpr int IDC_FILTER_CLASSES_COUNT = 2021;
inline constexpr int IDC_FILTER_ROOMS_COUNT = 2040;
inline constexpr int IDC_FILTER_TEACHERS_COUNT = 2023;
inline constexpr int IDC_FILTER_SUBJECTS_COUNT = 2024;
inline constexpr int IDC_FILTER_STUDENTS_COUNT = 1664;
inline constexpr int IDC_FILTER_DAY = 1300;
inline constexpr int IDC_FILTER_WEEK = 1265;
inline constexpr int IDC_FILTER_TERM = 2015;
inline constexpr int IDC_FILTER_FIRST_PERIOD = 2048;
inline constexpr int IDC_FILTER_LAST_PERIOD = 2047;

class CFilterDlg : public CMLDialog {
public:
    CFilterDlg(CRok* pRok, CFilter* pFilter, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    /// The filter being edited (the document's filter takes it on OK).
    const CFilter& GetWorkingFilter() const { return m_working; }
    /// Opens the record selection of the button's kind (the dialog's button does the same).
    void OnPick(int nButton);
    /// Every kind becomes whole again.
    void OnAll();

private:
    CFilterList& ListOfButton(int nButton);
    void ShowTexts();
    void FillEntries();
    /// The day, week and term of the combo boxes and the period range of the two period boxes.
    void ReadEntries();

    CRok* m_pRok;
    CFilter* m_pFilter;
    CFilter m_working;
};
