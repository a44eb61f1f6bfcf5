#pragma once
// CTriedyView: the timetable grid. One row per record of the current view
// definition (classes, teachers, rooms, subjects, students or the whole year),
// one column per time slot of the week (or, for the lesson-grid view, per
// subject), a header band with day captions and period numbers above, a title
// column with the rows' names on the left. Rows scroll by whole rows; the header
// stays. A click on a card hands it to the row's record to hold, a click on a
// cell while a lesson is held places it there; each change is one undo step.
//
// Painting is in CTriedyView_Draw.cpp, the mouse, keys and menus in
// CTriedyView_Mouse.cpp.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "platform/CDC.h"
#include "platform/DialogControl.h"
#include "platform/ViewWindow.h"
#include "views/CVRiadokDesign.h"

class CHodina;
class CKarta;
class CUcebna;
class CMHodina;
class CObList;
class CPohlad;
class CPopupMenu;
class CPopupMenuItem;
class CPredmet;
class CRok;
class CRokObject;
class CTTRowRenderer;
class CVPolicko;
class CVRiadok;

/// Height of the grid's header band for a display size (12 normal, 15 large, 21 extra
/// large): 26, 33, 40 or 47.
int GetGridHeaderHeight(int nDisplaySize);
/// The statistic heat colour of a value 0..1: each channel from 0xC0C0C0 toward 0x0044FF
/// by the factor 1 - (1 - v)^4.
COLORREF GetGridHeatColour(double dValue);

/// The workload line of the lesson grid over the year's lessons: "Contract: " and the
/// teachers' periods per week (each lesson's periods once per teacher), "/" and the sum of
/// the teachers' contracts when one is set, then ", Without teacher: " and the periods of
/// the lessons without a teacher when there are any.
std::string GetWorkloadStatusText(const CRok& rok);

/// The row selector's kind of a row's record: 1 classes, 2 teachers, 3 rooms, 4 subjects,
/// 6 students; 0 for the year.
int TriedyRowKind(const CVRiadok* pRow);

/// The lesson grid bar as the grid talks to it (the bar edits the selected subject cells).
class ILessonGridBar {
public:
    virtual ~ILessonGridBar() = default;
    /// Rebuilds the bar from the grid's selection (bReload: the year may have changed).
    virtual void RefreshFromView(bool bReload) = 0;
    /// The options menu at a screen point (-1, -1: under the options button).
    virtual void ShowOptionsMenu(int x, int y) = 0;
    /// The workload list of the selected cells' class.
    virtual void OpenUvazok() = 0;
    /// A character typed in the grid (-46: the Delete key).
    virtual void OnTypedChar(int nChar) = 0;
};

class CTriedyView : public CViewWindow, public IPuxDocView, public ITriedyView {
public:
    CTriedyView();
    ~CTriedyView() override;

    /// Attaches the view to the document (as one of its views) and builds the rows.
    void OnInitialUpdate(CPuxDoc* pDoc);
    /// Detaches from the document.
    void Detach();
    CPuxDoc* GetDocument() const { return m_pDoc; }
    /// The display size (12, 15 or 21) the grid is sized by; the layout follows.
    void SetDisplaySize(int nSize);
    int GetDisplaySize() const { return m_nDisplaySize; }

    // --- IPuxDocView --------------------------------------------------------------------
    void OnUpdate(CPuxDoc* pDoc, int nHint, CObject* pHint) override;

    // --- ITriedyView ---------------------------------------------------------------------
    void RepaintKarta(CKarta* pKarta) override { InvalidateCardRects(pKarta); }
    void RepaintObjectRows(CObject* pObject) override { InvalidateObjectRow(pObject); }
    bool ScrollToHodina(const CMHodina& hodina) override;
    CObject* GetRowObjectOf(const CMHodina& hodina) override;
    int GetLessonFlags() override { return m_nLessonFlags; }
    void RedrawAllRows() override { Invalidate(); }
    bool ShowRecordRows(const std::vector<CObject*>& records) override;
    /// Blinks the held lesson's cursor: timer 12 every 200 ms from phase 0.
    void StartBlink() override;

    // --- the view definition ---------------------------------------------------------------
    /// The document's current view definition, else the view's own class view.
    CPohlad* GetPohlad() const;

    // --- rows and layout ---------------------------------------------------------------------
    /// Rebuilds the columns and (with bReload, when the records changed) the rows from the
    /// current view definition, then the layout and the title width.
    void RebuildRows(bool bReload);
    /// Row height, content height and scroll sizes from the view definition and the client.
    void RecalcLayout();
    /// Sets the title width from the widest row title measured in the context; true when it changed.
    bool UpdateTitleWidth(CDC& dc);
    /// Moves the rows (SB_* code); the position stays a whole number of rows.
    bool OnScroll(int nCode, int nPos);

    // --- geometry (client pixels) --------------------------------------------------------------
    int GetHeaderHeight() const { return GetGridHeaderHeight(m_nDisplaySize); }
    int GetRowTop(int i) const;
    /// The row's span; false when it is not a row of the view or lies outside the rows area.
    bool GetRowSpan(const CVRiadok* pRow, int& top, int& bottom) const;
    void GetCellSpan(const CVPolicko* pCell, int& x0, int& x1) const;
    CVRiadok* RowFromPoint(int y, double* pFraction, bool bCompanion) const;
    /// The first column whose span holds x (a point on a border belongs to the left column).
    CVPolicko* CellFromPoint(const CVRiadok* pRow, int x) const;
    bool HitTest(int x, int y, CVRiadok*& pRow, CVPolicko*& pCell, double* pFraction, bool bCompanion) const;

    // --- repainting ------------------------------------------------------------------------------
    void InvalidateRow(const CVRiadok* pRow);
    void InvalidateObjectRow(const CObject* pObject);
    void InvalidateCell(const CVRiadok* pRow, const CVPolicko* pCell);
    void InvalidateRowTitles();
    /// The column's header; null: the whole header strip.
    void InvalidateColumnHeader(const CVPolicko* pCell);
    /// Appends one rectangle per row and day run that shows the card.
    void CollectCardRects(const CKarta* pKarta, std::vector<CRect>& out) const;
    /// Repaints the card's rectangles; one 1 to 4 pixels high is widened to 10.
    void InvalidateCardRects(const CKarta* pKarta);

    // --- finding and revealing ------------------------------------------------------------------------
    CVRiadok* FindRowByObject(const CObject* pObject) const;
    void EnsureRowVisible(const CVRiadok* pRow);
    void ScrollRowsIntoView(const CFastObList& rows);
    void SelectCard(CKarta* pKarta, CVRiadok* pRow, CVPolicko* pCell);
    void MoveCursorToCell(const CVRiadok* pRow, const CVPolicko* pCell);
    bool ShowPickedLessonRows();
    void ShowColumnPart(int nPart);
    /// Tracks the menu at the client point; the chosen item or null.
    CPopupMenuItem* TrackPopupMenuAt(CPopupMenu* pMenu, int x, int y);

    /// The client area left of the scroll bar (the whole client while no bar is shown).
    CRect GetGridClientRect() const;

    // --- right-to-left layout ---------------------------------------------------------------------------
    /// Lays the grid out right to left (the title column at the right, time running leftward,
    /// texts aligned to the right) or back. The grid draws and hit-tests in its own left-to-right
    /// coordinates; the window's pixels, mouse points, repainted parts and screen points are
    /// mirrored within the grid's client width (the scroll bar stays where the window puts it).
    void SetRightToLeft(bool bRightToLeft);
    bool IsRightToLeft() const { return m_bRightToLeft; }
    /// A window x as the grid's own x, and back (the same mirror both ways).
    int MirrorX(int x) const;
    /// Repaints a part given in the grid's own coordinates (mirrored in right-to-left layout).
    /// It hides the window's InvalidateRect so that every part the grid names is mirrored.
    void InvalidateRect(const CRect& rect);
    /// A point in the grid's own coordinates on the screen (mirrored in right-to-left layout).
    CPoint ClientToScreen(const CPoint& point) const;

    // --- painting (CTriedyView_Draw.cpp) ---------------------------------------------------------------
    /// Paints through a mirroring context in right-to-left layout.
    void OnPaint(CDC& dc) override;
    void OnDraw(CDC& dc);
    void DrawRowTitle(CDC& dc, const CVRiadok* pRow);
    void DrawPeriodHeader(CDC& dc, const CVPolicko* pCell);
    void DrawDayBand(CDC& dc, int left, int right, const CVPolicko* pCell);
    void DrawSubjectHeader(CDC& dc, const CVPolicko* pCell);
    /// The card look of the view definition (text lines and colouring).
    static struct CardViewStyle MakeCardStyle(const CPohlad* pPohlad);

    // --- mouse and keys (CTriedyView_Mouse.cpp) ----------------------------------------------------------
    void OnSize(int cx, int cy) override;
    void OnVScroll(int nCode, int nPos) override { OnScroll(nCode, nPos); }
    void OnMouseMove(unsigned nFlags, CPoint point) override;
    /// Over a duty box: its teacher (or "(no teacher)"), its place, and its day with its break
    /// or period and the minutes, one a line.
    std::string GetToolTipText(CPoint point) const override;
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnLButtonUp(unsigned nFlags, CPoint point) override;
    void OnRButtonDown(unsigned nFlags, CPoint point) override;
    /// A double click on a card edits its lesson (the first click's pick-up is taken back); over
    /// the subject columns it opens the workload list of the selected cells.
    void OnLButtonDblClk(unsigned nFlags, CPoint point) override;
    /// The grid's lesson-edit entry point: the lesson dialog through the record editors; on OK
    /// an undo checkpoint and a full update.
    void EditLessonFromGrid(CHodina* pHodina);
    /// "Lessons by subject": the grid turns to the lesson grid (the year's first view of subject
    /// columns) and selects the cells of the given lessons: their subject's column in the rows
    /// of the classes that take part. False when the year has no lesson grid.
    bool ShowLessonsBySubject(const std::vector<CHodina*>& lessons);
    void OnMouseWheel(unsigned nFlags, int nDelta, CPoint point) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    // --- keys over teacher rows (CTriedyView_Keys.cpp) ------------------------------------------------
    /// Delete over a card of a temporary subject in a teacher row deletes the card (one undo step).
    bool OnTeacherRowDelete();
    /// A character typed over a free cell of a teacher row: the last temporary subject whose key
    /// is that character (as stored, upper- or lower-cased) gets a one-card lesson of the teacher
    /// placed in the cell's slot; placing it is one undo step. True when a lesson was made.
    bool OnTeacherRowChar(unsigned nChar);
    /// The last subject of the year whose temporary key is the character; null for none.
    static CPredmet* FindTemporarySubject(const CRok& rok, unsigned nChar);
    /// The mouse pointer's last place over the grid (the grid's own coordinates); the keys
    /// over teacher rows act there.
    CPoint m_ptMouse{-1, -1};
    /// The workload line of the lesson grid into the main window's message pane (only over the
    /// subject columns; bLeft clears the pane once the grid has left them).
    void UpdateWorkloadStatus(bool bLeft = false);
    /// The main window's message pane (the application installs it; empty: no status line).
    std::function<void(const std::string&)> m_fnSetStatusText;
    void SetHover(CVRiadok* pRow, CVPolicko* pCell);
    /// Timer 12 blinks the held lesson's cursor three times; timer 14 writes a local backup
    /// of a document changed and unsaved for more than 25 minutes, every 15 minutes.
    void OnTimer(int nId) override;
    static constexpr int kBlinkTimer = 12;
    static constexpr int kBackupTimer = 14;
    static constexpr int kBackupInterval = 900000;
    /// The card under the point of the row: the only card of the box there (bThin when the
    /// box is thinner than m_nMinPickHeight pixels); null over an empty spot or a box of
    /// several cards.
    CKarta* CardFromPoint(double dFraction, CVRiadok* pRow, CVPolicko* pCell, bool& bThin);
    bool OnCellClick(unsigned nFlags, int x, int y);
    bool OnTitleClick(unsigned nFlags, int x, int y);
    /// The relationships menu over the title column's header corner.
    bool ShowCornerMenu(unsigned nFlags, int x, int y);
    /// Lock or unlock a whole day from its column header.
    bool ShowPeriodHeaderMenu(unsigned nFlags, int x, int y);
    /// The card menu (CTriedyView_Menus.cpp): lock, take off, the room submenu, the lesson's
    /// commands. False when no card is there.
    bool ShowCardMenu(unsigned nFlags, int x, int y);
    /// The menu of a free cell: the record's cards waiting to be placed (one per lesson), taking
    /// its unlocked cards off, its time off in the slot. False outside the cells.
    bool ShowCellMenu(unsigned nFlags, int x, int y);
    /// The menu of a duty box under the point: remove, lock, the generator, its teacher.
    /// False when no duty box is there.
    bool ShowDutyMenu(unsigned nFlags, int x, int y);
    /// The supervision view's menu over an empty duty slot of a place's row (add a duty in the
    /// break or the period there) or over the header band (add or remove them in every row).
    bool ShowEmptyDutySlotMenu(CVRiadok* pRow, int x, int y);
    /// Finds a record in the grid: a view with rows of its kind when the current one has no
    /// row of it, the record alone selected, its row scrolled into view.
    void FindRecordInGrid(CRokObject* pRecord);
    /// The record's timetable in the floating window, centred on the main window.
    void OpenRecordTimetable(CRokObject* pRecord);
    /// The card's room submenu: per room slot the rooms of the four quality sections under
    /// coloured bars; per-slot submenus when several slots offer more than 50 rooms.
    static void AddRoomSubmenu(CPopupMenu& menu, CKarta* pKarta, int nLessonFlags);
    /// The room of a room-submenu entry for the card's slot (a locked colliding card refuses it).
    void ChooseCardRoom(CKarta* pKarta, CUcebna* pUcebna, int nSlot);
    /// The supervision view's place commands for the selected rooms, after a confirmation: add
    /// their duties in every column (break or period slots), remove their unlocked duties, or
    /// take the teachers off them.
    void RunDutyPlaceCommand(int nValue, const std::string& caption, const std::vector<CRokObject*>& selection);
    /// The row's course requests by status (the title menu's report; its entries do nothing).
    void AddRequestSubmenu(CPopupMenu& menu, const CVRiadok* pRow) const;
    /// The star mark the records share, -1 when they differ (0 for none).
    static int GetCommonStarMark(const std::vector<CRokObject*>& records);
    /// Takes off (35918, sent as 35917), locks (35919) or unlocks (35920) the cards of the
    /// selection, or of the whole year when it is empty, in one undo step.
    void RunSelectionCardCommand(int nValue, const std::vector<CRokObject*>& selection);
    /// Command 42470: the supervision-duty generator's dialog and, on OK, the generator over
    /// the year (the application installs it; empty: the command is not offered); then every
    /// duty is redrawn and the document marked modified.
    void OnDozorGenerator();
    std::function<int(CRok& rok)> m_fnDozorGenerator;
    /// The popup of a row title: the record's commands, checks, stars and the card commands
    /// of the selection (an unselected row is selected first).
    bool ShowTitleMenu(unsigned nFlags, int x, int y);
    /// The developer commands of a card (the application installs them: their numbers and
    /// titles, and the call that runs one); the card menu offers them in developer mode only.
    std::vector<std::pair<int, std::string>> m_cardDeveloperCommands;
    std::function<void(int nCommand, CKarta* pKarta, CRok& rok)> m_fnCardDeveloperCommand;
    /// Adds the "Developer" submenu to a card menu (developer mode with commands installed).
    void AddCardDeveloperMenu(CPopupMenu& menu) const;
    /// Runs the chosen entry when it is one of the developer submenu's; false otherwise.
    bool RunCardDeveloperChoice(const CPopupMenuItem& chosen, CKarta* pKarta);

    // --- subject columns (CTriedyView_Subjects.cpp) ------------------------------------------------------
    bool IsCellSelected(const CVRiadok* pRow, const CVPolicko* pCell) const;
    void SelectCell(CVRiadok* pRow, CVPolicko* pCell, bool bSelect);
    void ClearCellSelection();
    /// The last selected cell, else the first row and column (null when there are none).
    void GetSelectionAnchor(CVRiadok*& pRow, CVPolicko*& pCell) const;
    /// Arrow, Home, End and page keys over the subject columns: move or (Shift with Up and
    /// Down) grow or shrink the selection from the anchor. True when the key was used.
    bool OnSubjectKey(unsigned nChar, bool bShift);
    /// The lessons of the row's class in the column's subject (every lesson of the class in
    /// the summary column) as a descriptor seen from the class and subject; false when empty.
    bool GetCellLessons(const CVRiadok* pRow, const CVPolicko* pCell, CMHodina& hodina) const;
    /// The same from the row's lessons as its class gives them (GetLessons with the view's
    /// lesson flags), read once for all the cells of a row.
    bool GetCellLessonsFrom(const CFastObList& rowLessons, const CVRiadok* pRow, const CVPolicko* pCell,
                            CMHodina& hodina) const;
    /// The lesson grid bar's fill of a cell: GetCellLessons with the year's current term and
    /// week as context; true when the cell has lessons.
    bool FillCellDescriptor(const CVRiadok* pRow, const CVPolicko* pCell, CMHodina& hodina) const;
    /// The column of the subject (null: the summary column), or null.
    CVPolicko* FindSubjectColumn(const CObject* pPredmet) const;
    /// The page of subject columns shown (-1 all) and the page count.
    int GetSubjectPage() const { return m_nColumnPart; }
    int GetSubjectPageCount() const { return m_nColumnParts; }
    /// Shows a page of subject columns (-1 all); the selection is kept where its columns stay.
    void SetSubjectPage(int nPage);
    /// Tells the lesson grid bar that the selection changed.
    void NotifyLessonGridBar(bool bReload = false);
    void OnChar(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;
    ILessonGridBar* m_pLessonGridBar = nullptr;  ///< the bar under the grid (not owned), or null
    /// Paints the subject cells of a row.
    void DrawSubjectCells(CDC& dc, const CVRiadok* pRow, int top, int bottom);
    /// The document's current error item over the row: its marked cells filled, its numbers
    /// written (bNumbers: the second pass, over the cards).
    void DrawErrorMarks(CDC& dc, const CVRiadok* pRow, int top, int bottom, bool bNumbers);
    /// A black bar joining the cell to the nearest rows above and below that show another
    /// class of the same lessons (reaching the cell's edge when that row is adjacent).
    void DrawJoinedClassBars(CDC& dc, const CVRiadok* pRow, const CMHodina& hodina, const CRect& rect);
    /// A triangle in the lower right corner when a card relationship involves the lessons:
    /// orange for an enabled one of type 15, blue of type 4, grey when none is enabled, else green.
    void DrawRelationMark(CDC& dc, const CMHodina& hodina, const CRect& rect);

    // --- state -------------------------------------------------------------------------------------------
    CPuxDoc* m_pDoc = nullptr;
    std::unique_ptr<CTTRowRenderer> m_pRenderer;
    bool m_bSubjectColumns = false;
    int m_nLessonFlags = 0;
    int m_nColumnParts = 1;          ///< subject columns split into this many parts (1..10)
    int m_nColumnPart = -1;          ///< the part shown; -1 all
    int m_nMinPickHeight = 4;
    int m_nBlinkPhase = 0;
    int m_nContentHeight = 0;
    /// Where the card the last click picked up stood, so that a double click can put it back.
    struct PickedPlace {
        CKarta* pKarta = nullptr;
        int nDays = 0, nPeriod = -1, nTerms = 0, nWeeks = 0, nLocked = 0;
        std::vector<CUcebna*> rooms;
    } m_lastPicked;
    /// The last left button down picked or placed a card or opened a menu: its release opens
    /// no duty menu.
    bool m_bLeftDownActed = false;
    CVPolicko* m_pHoverCell = nullptr;
    CVRiadok* m_pHoverRow = nullptr;
    std::vector<std::pair<CVRiadok*, CVPolicko*>> m_selectedCells;  ///< subject columns only
    CVRiadokDesign m_design;
    CFastDObList m_rows;             ///< CVRiadok, owned, in the view definition's order
    int m_nRowHeight = 26;
    int m_nTitleWidth = 28;
    int m_nCompanionHeight = 0;      ///< the companion band is not shown (no companion rows)
    int m_nCompanionRowHeight = 20;
    int m_nCompanionRowCount = 0;
    /// The companion band between the header and the rows (CTriedyView_Companion.cpp): the
    /// records of the held lesson, pinned records first, one row each.
    CFastDObList m_companionRows;  ///< CVRiadok, owned
    CFastObList m_pinnedSubjects;
    CFastObList m_pinnedClasses;
    CFastObList m_pinnedTeachers;
    CFastObList m_pinnedRooms;
    /// The band's height for a row count: 0 for none, else count x row height + 8.
    static int GetCompanionBandHeight(int nCount, int nRowHeight) { return nCount <= 0 ? 0 : nCount * nRowHeight + 8; }
    /// The count from the year's settings (1 in the supervision view, 0 with subject columns);
    /// rebuilds the rows.
    void UpdateCompanionRowCount();
    /// The held lesson (the highlighted one when following), without subjects in views of
    /// teachers and classes.
    void GetCompanionDescriptor(CMHodina& out) const;
    /// The rows for the descriptor (null: the held lesson). Without one and with nothing
    /// held the rows stay as they are.
    void RebuildCompanionRows(const CMHodina* pDescriptor);
    /// A pinned record the year no longer lists empties all pins and the band; a row of
    /// such a record empties the band.
    void PrunePinned();
    /// Pins or unpins the record of a companion row.
    void TogglePinned(const CVRiadok* pRow);
    bool IsPinned(const CVRiadok* pRow) const;
    void InvalidateCompanionRows();
    void DrawCompanionRows(CDC& dc);
    /// The band follows the highlighted lesson (the one under the mouse) instead of the held
    /// one while Shift is down and always in the supervision view.
    bool m_bFollowHighlight = false;
    /// Reads Shift and the view type again; rebuilds the band when the follow mode changed.
    void UpdateFollowMode();
    int m_nDisplaySize = 12;
    bool m_bRightToLeft = false;
    COLORREF m_crBack = RGB(255, 255, 255);   ///< background of the grid
    COLORREF m_crPanel = RGB(240, 240, 240);  ///< panel colour shown while the document blanks the grid
    bool m_bStatistics = false;      ///< header and titles coloured by the analysis values
    bool m_bCardShadows = true;      ///< stored card-shadow setting
    bool m_bCardShadowsNow = true;   ///< in force for the paint under way
    CFont m_headerFont;
    CFont m_uiFont;

private:
    int GetRowIndex(const CVRiadok* pRow) const;
    void CreateHeaderFont();
    std::unique_ptr<CPohlad> m_pOwnPohlad;  ///< used when the document has no view definitions
};
