#pragma once
// CLessonGridDlg: the lesson grid bar under the timetable. While the class grid shows its
// subject columns, the bar edits the selected cells (a cell is the lessons one class has in
// one subject): it shows the subject, the class, the lesson-length text and, for a divided
// cell, one check box and one teacher box per group; typing in the grid goes to it. Its
// options button opens the structural commands of the cells (divide, move to another
// division, remove the division, combine divisions, join classes, split shared lessons,
// seminar groups, rooms, the workload list, generation, card relationships).
//
// Editing is in CLessonGridDlg_Edit.cpp, the options menu in CLessonGridDlg_Menu.cpp and the
// division commands in CLessonGridDlg_Division.cpp.

#include <array>
#include <string>

#include "core/CFastObList.h"
#include "platform/Dialog.h"
#include "views/CTriedyView.h"

class CLessonGridTeacherBox;
class CHodina;
class CMHodina;
class CPuxDoc;
class CRok;
class CUcitel;
class CVPolicko;
class CVRiadok;

inline constexpr int IDD_LESSON_GRID = 606;
inline constexpr int IDC_LG_HINT = 1858;
inline constexpr int IDC_LG_HELP = 1857;
inline constexpr int IDC_LG_SUBJECT = 1855;
inline constexpr int IDC_LG_CLASS = 1856;
inline constexpr int IDC_LG_COUNT = 1853;
inline constexpr int IDC_LG_OPTIONS = 1854;
inline constexpr int IDC_LG_GROUP_FIRST = 1173;    ///< group check boxes 1173..1178
inline constexpr int IDC_LG_TEACHER_FIRST = 1306;  ///< teacher boxes 1306..1311
inline constexpr int IDC_LG_PAGE_FIRST = 1995;     ///< page buttons 1995..2004
inline constexpr int IDC_LG_ALL_PAGES = 1994;
inline constexpr int kLessonGridGroups = 6;
inline constexpr int kLessonGridPages = 10;

class CLessonGridDlg : public CDialog, public ILessonGridBar {
    DECLARE_DYNAMIC(CLessonGridDlg)
public:
    CLessonGridDlg();
    ~CLessonGridDlg() override;

    /// Opens the bar's controls (no window of its own: the document window shows them).
    bool CreateBar();
    /// The grid the bar edits (null: none; the bar then hides).
    void SetView(CTriedyView* pView) { m_pGridView = pView; }
    /// Called when the bar's shown state changes (the host lays the window out again).
    void SetShowHandler(std::function<void(bool)> fn) { m_onShow = std::move(fn); }
    bool IsBarShown() const { return m_bShown; }

    // --- the bar (ILessonGridBar) ----------------------------------------------------------------
    void RefreshFromView(bool bReload) override;
    void ShowOptionsMenu(int x, int y) override;
    void OpenUvazok() override;
    void OnTypedChar(int nChar) override;

    void LayoutPageButtons();
    void FillUcitelCombos();
    void ShowSkupinaControls(CMHodina* pCell);
    void RefillCell(CMHodina& cell);
    void OnPageButton(int nPage);
    void OnUcitelCloseUp();
    void OnHelp();

    // --- editing (CLessonGridDlg_Edit.cpp) --------------------------------------------------------
    void Apply();
    bool ApplyToCell(CMHodina& cell, int& nId);
    void MoveCaretToEnd();
    void DeleteSelectedHodiny();
    bool ConfirmDeleteHodiny(CFastObList& lessons);

    // --- options menu (CLessonGridDlg_Menu.cpp) -------------------------------------------------
    /// The status text (query) or the change (kind 1..6) of the cells' first room slot.
    void UcebnaCommand(std::string& out, int nKind, bool bQuery);
    /// The several-rooms dialog on the cells' only lesson.
    void EditSlots();
    /// A new basic card relationship over the cells' subjects and classes; kept on OK only.
    void NewVztah();
    /// The relationship dialog of a basic or an advanced card relationship.
    void EditVztah(CObject* pVztah);
    /// Whether a card relationship concerns every cell of the bar.
    bool VztahCoversCells(const CObject* pVztah) const;

    // --- division commands (CLessonGridDlg_Division.cpp) ---------------------------------------
    bool DivideIntoSkupiny(int nDelenie, bool bTest);
    bool ChangeDelenie(int nDelenie, bool bTest);
    bool RemoveDelenie(bool bTest);
    bool CombineDelenia(bool bTest);
    bool JoinTriedy(bool bTest);
    bool AddSeminarGroup(bool bTest);
    void SplitJoinedHodiny();

    // --- state -------------------------------------------------------------------------------------
    CRok* m_pRok = nullptr;
    CFastObList m_lstUcitel;         ///< the year's teachers behind items 1.. of every teacher box
    CTriedyView* m_pView = nullptr;  ///< the grid being edited (in lesson grid mode), or null
    CFastDObList m_lstCell;          ///< one CMHodina per selected cell, in selection order
    bool m_bBusy = false;            ///< a menu command runs: refreshes wait
    CFastObList m_lstToDelete;       ///< lessons collected for deletion during one apply
    std::array<std::unique_ptr<CLessonGridTeacherBox>, kLessonGridGroups> m_cmbUcitel;
    bool m_bCaretAtEnd = true;  ///< the length box's caret stands after its text
    static constexpr COLORREF kBackColour = RGB(184, 209, 248);

    CPuxDoc* GetDoc() const;
    /// The distinct lessons of all cells in order of first appearance.
    void CollectHodiny(CFastObList& out) const;
    CMHodina& Cell(int i) const;
    int CellCount() const { return m_lstCell.GetCount(); }
    /// The cell's group count as the bar counts it (0 without a class, the seminar group count
    /// in seminar mode, -1 for no single division, else the division's group count).
    static int CellGroupCount(CMHodina& cell);
    /// The group names of a cell in order (seminar groups as their numbers).
    static void CellGroupNames(CMHodina& cell, CStringVector& names);
    void RepaintCell(CMHodina& cell);
    void SetModified();

private:
    void ShowBar(bool bShow);
    bool LoadTemplate() override;
    CTriedyView* m_pGridView = nullptr;
    std::function<void(bool)> m_onShow;
    bool m_bShown = false;
};
