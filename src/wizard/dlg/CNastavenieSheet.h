#pragma once
// CNastavenieSheet: the school settings sheet of a timetable. This build has its basic-data
// page: the school's name and school year, the number of periods per day and the number of
// days of the cycle. OK writes them into the school year and marks the document modified.

#include "ui/CMLDialog.h"

class CPuxDoc;

inline constexpr int IDD_NASTAVENIE_ZAKL = 154;
inline constexpr int IDC_NASTAVENIE_SCHOOL_NAME = 1896;
inline constexpr int IDC_NASTAVENIE_SCHOOL_YEAR = 1085;
inline constexpr int IDC_NASTAVENIE_PERIODS = 1088;
inline constexpr int IDC_NASTAVENIE_DAYS = 1300;
inline constexpr int IDC_NASTAVENIE_DAY_NAMES = 1805;

class CNastavenieSheet : public CMLDialog {
public:
    explicit CNastavenieSheet(CPuxDoc& doc, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CPuxDoc& m_doc;
};
