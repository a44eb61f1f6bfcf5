#pragma once
// CCheckDlg: the timetable check (template 30910). On the right the report of the check's
// error items (importance, kind of place and state as pictures, place, points, description; a
// group of alike items shows how many it holds, "12x"); on the left the description of the selected item. Selecting an
// item shows it in the grid (its cells in fault red, the secondary marks orange, its numbers); the settings button (or
// a double click) opens the editor of the record that fixes the cause, after which the check runs again; the help
// button opens the item's help page.

#include <vector>

#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CErrorItemView;
class CErrorListEntry;
class CObject;
class CPuxDoc;

inline constexpr int IDD_CHECK = 30910;
inline constexpr int IDC_CHECK_REPORT = 4300;
inline constexpr int IDC_CHECK_DESCRIPTION = 3939;
inline constexpr int IDC_CHECK_EMPTY = 4303;
inline constexpr int IDC_CHECK_HELP = 4301;
inline constexpr int IDC_CHECK_SETTINGS = 4302;
/// The window's title as a heading over the panes: the window shows what it is also where
/// no window manager draws its title bar.
inline constexpr int IDC_CHECK_TITLE = 4304;

class CCheckDlg : public CMLDialog {
    DECLARE_DYNAMIC(CCheckDlg)
public:
    explicit CCheckDlg(CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;

    /// The report's columns.
    static constexpr int kImportanceColumn = 0;  ///< the importance's picture ("importance_high")
    static constexpr int kPlaceKindColumn = 1;   ///< the picture of the place's kind ("class", "lessons")
    static constexpr int kPlaceColumn = 2;       ///< where, or how many alike items a group holds
    static constexpr int kStateColumn = 3;       ///< the state's picture ("no", "warning", "ok")
    static constexpr int kPointsColumn = 4;
    static constexpr int kDescriptionColumn = 5;

    /// Runs the check again and fills the report; the first item becomes the current one.
    void FillReport();
    /// Makes the row's item the document's current one and describes it.
    void SelectRow(int nRow);
    void OnHelp();
    /// Opens the editor of the selected item; true when one opened.
    bool OnSettings();
    /// A double click: the item's settings, or, for a rule that has none, the dialog of the
    /// item's record (its lesson for a card); true when a dialog opened.
    bool OnOpenItem();

    /// The items listed, in report order (owned by the document's error list).
    std::vector<CErrorListEntry*> m_rows;
    int m_nSelected = -1;
    /// Place, points and description are auto-size columns: each as wide as its longest text
    /// (the place at most a third of the report), the description the room the others leave;
    /// a cut place or description shows whole in its cell's tooltip.
    CReport m_report;

private:
    CPuxDoc* m_pDoc;  ///< not owned
};

/// The description of an item as plain lines: its text, then its detail lines with their
/// marks spelt out.
std::string DescribeCheckItem(const CErrorItemView& item);
/// The record a double click on an item without settings opens: a teacher, class, subject,
/// room, lesson, card, relation or course group of the item (null when it has none).
CObject* FindCheckItemRecord(const CErrorItemView& item);
