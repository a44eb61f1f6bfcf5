#pragma once
// CWizardZaklUdaje: the basic-data page of the new-timetable wizard (its first page) and of
// the school settings sheet. It edits the school's name and school year, the number of periods
// and the zeroth period, the number of days (and whether the cycle has more terms or weeks),
// the weekend of the week, and opens the periods, the day, term and week sets, the day names,
// the custom fields and the generator settings. A changed count asks first and applies at
// once; the rest is written when the user goes on (Next) or presses OK.

#include <string>

#include "wizard/dlg/CPuxSheet.h"

class CPuxDoc;
class CRok;

inline constexpr int IDD_WIZARD_ZAKL_UDAJE = 154;
inline constexpr int IDC_ZAKL_SCHOOL_NAME = 1896;
inline constexpr int IDC_ZAKL_SCHOOL_YEAR = 1085;
inline constexpr int IDC_ZAKL_PERIODS = 1088;
inline constexpr int IDC_ZAKL_PERIODS_DLG = 2035;
inline constexpr int IDC_ZAKL_ZERO_PERIOD = 1173;
inline constexpr int IDC_ZAKL_ZERO_OPTION = 1174;
inline constexpr int IDC_ZAKL_DAYS = 1300;
inline constexpr int IDC_ZAKL_DAY_NAMES = 1805;
inline constexpr int IDC_ZAKL_DAYS_DEF = 2031;
inline constexpr int IDC_ZAKL_WEEKEND = 1301;
inline constexpr int IDC_ZAKL_CYCLE = 2032;
inline constexpr int IDC_ZAKL_TERMS_DEF = 2033;
inline constexpr int IDC_ZAKL_WEEKS_DEF = 2034;
inline constexpr int IDC_ZAKL_CUSTOM_FIELDS = 1865;
inline constexpr int IDC_ZAKL_GENER_PARAMS = 1867;
inline constexpr int IDC_ZAKL_SHEET_GROUP = 2294;

class CWizardZaklUdaje : public CPuxPage {
public:
    /// nSheetMode: the sheet's mode (kPuxSheetNewTimetable or kPuxSheetSettings).
    CWizardZaklUdaje(CPuxDoc& doc, int nSheetMode);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// The year's text "Y/Y+1" of the current year when it has none.
    void SetDefaultSchoolYear();
    /// The school's name from its field into the year (and the user's settings).
    void StoreSchoolName();
    /// Days, terms and weeks (one of each without the cycle check, asked first when that takes
    /// cards off), then the periods; the cards that no longer fit go off unless bTakeOff is false.
    void ApplyCounts(bool bTakeOff = true);
    /// ApplyCounts, the zeroth period and its option.
    void ApplyCalendar();
    /// Leaving the page forwards: its data into the year, then the calendar.
    int OnWizardNext() override;
    /// Leaving the page for another: its data into the year.
    bool OnKillActive() override;
    /// OK of the settings sheet: the same as going on.
    void OnSheetOK() override;
    /// Records the page as the sheet's current page; in the wizard only Next is offered.
    bool OnSetActive() override;

    /// The weekend item of a stored week-start offset (0, 6 or 5), and back.
    static int WeekendItemOfOffset(int nOffset);
    static int OffsetOfWeekendItem(int nItem);

private:
    void OnPeriodsChanged();
    void OnDaysChanged();
    void ShowZeroOption();
    /// The term and week buttons are shown while the cycle check is.
    void ShowCycleButtons();
    /// Until the user clicks it, the cycle check follows the year (the questions' links may
    /// have given it more weeks or terms since the page opened).
    void FollowYearCycle();
    /// Cards the new counts cut off go off the timetable; the user is told how many.
    void TakeOffCardsOutside();

    CPuxDoc& m_doc;
    int m_nSheetMode;
    bool m_bCycleClicked = false;  ///< the user clicked the cycle check
};
