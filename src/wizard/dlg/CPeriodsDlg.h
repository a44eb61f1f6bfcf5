#pragma once
// CPeriodsDlg: the periods of the school year's day. A list of the periods (number, name,
// short name, start and end); the fields beside it edit the chosen period, and two buttons
// add a period at the end or remove the last one. Everything is written into the year on OK
// (the start and end as the period's own times, the ones the bell-times page edits); Cancel
// changes nothing.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

class CPuxDoc;
class CRok;

inline constexpr int IDD_PERIODS = 719;
inline constexpr int IDC_PERIODS_LIST = 1652;
inline constexpr int IDC_PERIODS_NAME = 1002;
inline constexpr int IDC_PERIODS_SHORT = 1003;
inline constexpr int IDC_PERIODS_START = 1004;
inline constexpr int IDC_PERIODS_END = 1005;
inline constexpr int IDC_PERIODS_ADD = 1544;
inline constexpr int IDC_PERIODS_REMOVE = 1169;

class CPeriodsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPeriodsDlg)
public:
    /// A period as the dialog holds it until OK: its number, names and the times as typed.
    struct SRow {
        int nNumber = 0;
        std::string name;
        std::string shortName;
        std::string start;
        std::string end;
    };

    explicit CPeriodsDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    /// Checks the times (a text that is no time keeps the dialog open and names it), then
    /// writes the count, names and times into the year.
    void OnOK() override;
    void OnAdd();
    void OnRemove();

    const std::vector<SRow>& GetRows() const { return m_rows; }
    /// OK changed the year.
    bool m_bChanged = false;
    /// Cards that OK took off the timetable because their periods are gone.
    int m_nCardsTakenOff = 0;

    /// The list's line of a period: "3. Third (3)  9:50 - 10:35" (the times only when set).
    static std::string RowText(const SRow& row);

private:
    void FillList(int nSelect);
    void LoadFields();
    void OnSelChange();
    void OnFieldChanged();
    void EnableButtons();

    CRok* m_pRok;  ///< not owned
    std::vector<SRow> m_rows;
    int m_nSel = -1;
};

/// Runs the periods dialog on the document's year. A change marks the document modified,
/// starts the undo steps afresh (the steps before it may name periods that are gone) and
/// updates the views and the main window; the user is told of cards taken off. True when the
/// year changed.
bool RunPeriodsDialog(CPuxDoc& doc, CWnd* pParent = nullptr);

/// Tells the user that so many cards no longer fit the days and went off the timetable
/// (nothing for none).
void TellCardsTakenOff(int nTaken);

/// Asks the question of a cut (Yes, No and Cancel), with the number of cards it would take off
/// the timetable after it when there are any; true on Yes.
bool AskBeforeCut(const std::string& question, int nWouldTakeOff);

/// What the definitions dialogs and the periods dialog do after a change: the document
/// modified, the undo steps started afresh, the views (hint 12) and the main window's
/// galleries updated.
void NoteYearDefinitionsChanged(CPuxDoc& doc);
