#pragma once
// CRokStatDlg: the statistics of the timetable (template 199): counts of teachers, classes
// and cards, unplaced cards and cards on forbidden time-off positions (shown red when there
// are any), the teachers' gaps (per week and the longest run, read from the generator's
// teacher helpers), the document's save and creation times, and one row per teacher ordered
// by its gaps (equal values keep the year's order).

#include <memory>
#include <string>
#include <vector>

#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CPuxDoc;
class CRok;
class CUcitel;

inline constexpr int IDD_ROK_STAT = 199;
inline constexpr int IDC_ROK_STAT_LIST = 1151;
inline constexpr int IDC_ROK_STAT_FORBIDDEN = 1148;
inline constexpr int IDC_ROK_STAT_FORBIDDEN_LABEL = 1152;

/// The year's figures.
struct SRokStat {
    int nTeachers = 0;
    int nTeachersUnplaced = 0;  ///< teachers with at least one unplaced card
    int nClasses = 0;
    int nCards = 0;
    int nUnplaced = 0;
    int nForbidden = 0;         ///< placed cards on a position whose time-off value is 0
    struct STeacher {
        CUcitel* pUcitel = nullptr;
        int nA = 0;             ///< the longest run of gaps
        int nB = 0;             ///< gaps a week
        int nOddPeriods = 0;    ///< card periods on time-off values other than 0 and 4
    };
    std::vector<STeacher> teachers;  ///< in the year's order
    int nTotalB = 0, nMaxA = 0, nAtMaxA = 0, nMaxB = 0, nAtMaxB = 0;
    double dAverageB = 0;
};

/// Counts the year's figures; the teachers' gaps from a generator over the year (none: 0).
SRokStat ComputeRokStat(CRok& rok, bool bWithGenerator);
/// The teachers ordered by B, smallest first; equal values keep their order.
std::vector<SRokStat::STeacher> SortTeachersByB(const std::vector<SRokStat::STeacher>& teachers);
/// A time in local time as "14:05, Monday, December 21": the clock in the clock format
/// (FormatClockTime), the weekday and month names in the program's language.
std::string FormatStatTime(std::int64_t nSeconds, int nClockFormat = 0);
/// The colour of the forbidden-card count and its label: red (0x020000FF) above 0, else black.
unsigned long GetForbiddenCountColour(int nForbidden);

class CRokStatDlg : public CMLDialog {
    DECLARE_DYNAMIC(CRokStatDlg)
public:
    explicit CRokStatDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

    SRokStat m_stat;
    CListCtrlEx m_list;

private:
    CPuxDoc* m_pDoc;
};
