#pragma once
// CGenerEndSuccessDlg: the summary of a generation run (template 394), read as a
// success (every card placed) or as a failure: elapsed time, tries, the teacher and
// the class that gave the generator the most work, relaxations, unplaced cards, the placed
// cards that stand without a room and the wishes the run could not keep.
// CGenerEndRelaxDlg: the notice after a successful run that needed relaxations
// (template 575). The card sums and the counters they come from are in GenerRunCounters.

#include <cstdint>
#include <string>

#include "ui/CMLDialog.h"

class CPuxDoc;

inline constexpr int IDD_GENER_END = 394;
inline constexpr int IDC_GEND_TIME = 1503;
inline constexpr int IDC_GEND_TRIES = 1504;
inline constexpr int IDC_GEND_TEACHER = 1507;
inline constexpr int IDC_GEND_CLASS = 1508;
inline constexpr int IDC_GEND_RELAX_LABEL = 1506;
inline constexpr int IDC_GEND_RELAX = 1513;
inline constexpr int IDC_GEND_UNPLACED_LABEL = 1514;
inline constexpr int IDC_GEND_UNPLACED = 1515;
inline constexpr int IDC_GEND_WISHES = 1518;
inline constexpr int IDC_GEND_NOROOM = 1519;
inline constexpr int IDC_GEND_ANIMATION = 1501;
inline constexpr int IDC_GEND_ICON = 1517;
inline constexpr int IDC_GEND_CLOUD = 1509;
inline constexpr int IDC_GEND_STATISTICS = 1502;
inline constexpr int IDC_GEND_SPARE = 1165;
inline constexpr int IDD_GENER_END_RELAX = 575;
inline constexpr int IDC_GEND_RELAX_HELP = 1775;
/// The document's command that opens the generator statistics.
inline constexpr int kGenerStatisticsCommand = 45773;

class CGenerEndSuccessDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerEndSuccessDlg)
public:
    /// bSuccess: the success form; the elapsed time in seconds; the tries of the run;
    /// nWishes: the rules given as wishes that the result breaks; nWithoutRoom: the placed cards
    /// that stand without a room in a slot that asks for one.
    CGenerEndSuccessDlg(bool bSuccess, CPuxDoc* pDoc, std::int64_t nElapsedSeconds, int nRelaxed, int nUnplaced,
                        std::int64_t nTries, int nWishes = 0, int nWithoutRoom = 0, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

    /// The elapsed time as "%02d:%02d:%02d" (hours of the day only: 25 h 3 min is 01:03:00).
    static std::string FormatElapsed(std::int64_t nSeconds);

private:
    bool m_bSuccess;
    CPuxDoc* m_pDoc;
    std::int64_t m_nElapsed;
    int m_nRelaxed;
    int m_nUnplaced;
    std::int64_t m_nTries;
    int m_nWishes;
    int m_nWithoutRoom;
};

class CGenerEndRelaxDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerEndRelaxDlg)
public:
    explicit CGenerEndRelaxDlg(CWnd* pParent = nullptr);
};
