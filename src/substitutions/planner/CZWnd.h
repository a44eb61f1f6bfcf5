#pragma once
// The substitution planner window: the list of the current mode (absences, the day's
// substitutions, reasons, types, subjects, teachers, print, timetable versions) beside the
// ranked candidates of the selected substitution, its classes' timetables of the day and the
// criteria of the selected candidate. Everything is drawn by the skinned component tree;
// the window hands the user's clicks and the ribbon's commands to ExecuteCommand and its
// handlers, which change the substitution document through its own operations.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ViewWindow.h"
#include "substitutions/SuplPrint.h"
#include "substitutions/SuplRanking.h"
#include "substitutions/planner/ZComponent.h"
#include "substitutions/planner/ZList.h"
#include "substitutions/planner/ZSkin.h"

class CDovodChybania;
class CKarta;
class CHodina;
class CObject;
class CPuxDoc;
struct SZProposedMove;
class CSuplDoc;
class CTlacZostavaSupl;
struct CTlacStlpec;
class CSuplUcitel;
class CTypSuplovania;
class CRurazuriziAbstract;
class CZKtoSuplList;
class CZNazovHodiny;
class CZKriteriaPanel;

/// `PlannerMode`.
enum PlannerMode {
    PlannerAbsences = 0,
    PlannerSubstitutions = 1,
    PlannerReasons = 2,
    PlannerTypes = 3,
    PlannerSubjects = 4,
    PlannerTeachers = 5,
    PlannerPrint = 6,
    PlannerVersions = 7
};

/// What the planner asks of the dialogs and the substitution commands around it (the window
/// itself opens no dialog).
class IZPlannerActions {
public:
    virtual ~IZPlannerActions() = default;
    virtual void NewAbsence() = 0;
    virtual void NewReason() = 0;
    virtual void NewType() = 0;
    virtual void NewVersion() = 0;
    /// The edit dialogs; true when they ended with OK.
    virtual bool EditRecord(CRurazuriziAbstract& record) = 0;
    virtual bool EditReason(CDovodChybania& reason) = 0;
    virtual bool EditType(CTypSuplovania& type) = 0;
    /// The substitution settings (school days, criteria); true when they ended with OK.
    virtual bool EditSettings() = 0;
    /// The backups dialog; true when the data were restored from a backup and must be read
    /// again (the window is then made anew).
    virtual bool ShowBackups() = 0;
    /// The lesson change (the card period preselected, none for no card); true when records
    /// were made.
    virtual bool ChangeLesson(const CKarta* pKarta, int nOffset) = 0;
    /// Asks for a date of the calendar; its day index, or -1 when cancelled or outside.
    virtual int PickDay() = 0;
    virtual void GoToToday() = 0;
    /// Stores the substitution data; a failure is shown and gives false.
    virtual bool Save() = 0;
    /// The other commands of the substitution ribbon (print, export, backup ...); false for
    /// an id that is not one of them.
    virtual bool RunCommand(int nId) = 0;
    /// Prints the current print report over the print range through the system's print
    /// dialog; a failure is shown.
    virtual void PrintDay() = 0;
    /// Asks for the days of the print range (from the first to the last); true after OK, the
    /// range then set in the document.
    virtual bool AskPrintRange() = 0;
    /// The settings of the report's printed table (its title, absence lists and note); true
    /// after OK.
    virtual bool EditPrintGrid(CTlacZostavaSupl& report) = 0;
    /// The settings of one column of a printed table (its caption and alignment); true after
    /// OK.
    virtual bool EditPrintColumn(CTlacStlpec& column) = 0;
    /// The moves advisor on its rows (the move's text and its lesson), the lesson that leaves
    /// first; true when the user carries the moves out.
    virtual bool ConfirmMoves(const std::vector<std::pair<std::string, const CHodina*>>& rows) = 0;
    /// The column dialog of the printed table of the report kind; true after OK.
    virtual bool EditPrintColumns(int nReportKind) = 0;
    /// The exports: 35 the day workbook, 36 the summary workbook, 38 subst.xml and the upload
    /// package, 39 publishing, 2203 the export selection.
    virtual void Export(int nCode) = 0;
    /// The note of the current day; true after OK (the note is then stored in the document).
    virtual bool EditDayNote() = 0;
    /// The teacher's time off for the current day's timetable version; true after OK.
    virtual bool EditTimeOff(CSuplUcitel& ucitel) = 0;
    /// The picture file of a skin image at 16 pixels (empty: none).
    virtual std::string GetImagePath(const std::string& name) = 0;
    /// Asks for a text with the prompt (the text dialog); true after OK, the text then typed.
    virtual bool AskText(const std::string& prompt, std::string& text) = 0;
    /// Writes an automatic backup of the substitution data (before a change that the undo
    /// history cannot take back).
    virtual void SaveAutomaticBackup() = 0;
};

/// The skin the planner asks for first.
inline constexpr const char* kPlannerDefaultSkin = "Blue Book";

class CZWnd : public CViewWindow, public IZOwner {
public:
    CZWnd(CSuplDoc& doc, IZPlannerActions& actions);
    ~CZWnd() override;

    /// Loads the skin (the named one, else every installed skin in turn) and builds the
    /// tree. False, with the message shown, when no skin loads.
    bool Initialize(const std::string& skinName = kPlannerDefaultSkin);
    /// Another skin; false (the current one stays) when it does not load.
    bool ChangeSkin(const std::string& skinName);
    void BuildComponentTree();
    void Layout();
    void FillList();
    void Refresh(bool bRedraw);
    void UpdatePanels();
    void OnListSelectionChanged();
    void ShowSubstitutions();
    void SelectNextUnsettled();
    bool AreAllSettled() const;
    /// The nearest school day before (after) the current one; the ends of the calendar wrap
    /// round after the school year's span is shown.
    void PreviousDay();
    void NextDay();
    void GoToDay(int nDay);

    /// The internal command codes of the planner (modes, edits, generation ...).
    bool ExecuteCommand(int nCode, void* pData = nullptr);
    /// A ribbon command while the planner is shown; false for ids it does not know.
    bool OnFrameCommand(int nId);
    /// The enabled and checked state of a ribbon command it knows; false otherwise.
    bool GetCommandState(int nId, bool& bEnabled, bool& bChecked) const;
    void NewItem();
    void RemoveSelectedItem();
    void EditItem(void* pData);
    /// Proposes the best-ranked candidate for the open records of the day (asks first).
    void GenerateSubstitutions();
    /// The candidate of the row becomes the substitute of the selected record; the edit
    /// dialog follows and OK stores the data (Cancel takes the candidate back).
    void AcceptCandidate(int nRow);
    /// A substitution record of its own for the card period of the current day, settled in
    /// the edit dialog (Cancel takes it away again).
    void SubstituteLesson(const CKarta* pKarta, int nOffset);
    /// The moves advisor on the proposed moves of a related grid: the selected lesson leaves
    /// its period (cancelled there) and each later lesson moves into the gap before it, a
    /// record of its own with the type of moved lessons; after the advisor's OK the data are
    /// stored (the records are removed like any other), Cancel changes nothing.
    void ApplyMoveAdvice(const std::vector<SZProposedMove>& moves);
    /// Switches a column of the list between short and full names (after asking).
    void ToggleColumnShortNames(int nKind);
    /// The row's popup menu at the point: cancelling and removing a substitution, ordering
    /// and removing reasons, types and teachers.
    void ShowRowMenu(int nRow, CPoint point);
    /// A candidate row's popup menu: the candidate's lessons at the period under the point
    /// (each substituted in a record of its own) and the candidate's time off.
    void ShowCandidateMenu(int nRow, int nPeriod, CPoint point);
    /// The one-day absences of the previous school day copied to the current day (after asking).
    void CopyAbsencesFromPreviousDay();
    /// The note of the current day.
    void EditDayNote();
    /// Shows the current day's printed sheet in place of the list and the panels (or the
    /// planner again); the print commands, the days and the columns work on it meanwhile.
    void SetPrintPreview(bool bShow);
    bool IsPrintPreviewShown() const { return m_bPrintPreview; }
    /// Told when the print preview is shown (again) or left: the main window shows its print
    /// tab with the galleries below.
    std::function<void(bool)> m_onPrintPreview;
    /// An entry of the preview's galleries: the print reports (entry i is the ribbon command
    /// kReportGalleryFirstId + i) and the print intervals (kIntervalGalleryFirstId + i).
    struct SGalleryEntry {
        std::string m_strCaption;
        bool m_bCurrent = false;
        std::string m_strPicture;
    };
    /// (Clear of the object drop-downs' 42752 to 45752.)
    static constexpr int kReportGalleryFirstId = 46700;
    static constexpr int kIntervalGalleryFirstId = 46720;
    std::vector<SGalleryEntry> GetReportGallery() const;
    std::vector<SGalleryEntry> GetIntervalGallery() const;
    /// The preview of the first report of the kind (0, 1, 2 or 3), over its interval.
    void ShowReportPreview(int nKind);
    /// The preview's sheet shown (0-based) and the pages of the printout shown.
    int m_nPreviewPage = 0;
    /// Where the preview's sheet drew its table at the last paint; a column border dragged
    /// there moves, and the data are stored when it is let go.
    SSuplPrintTableGeometry m_previewTable;
    int m_nDraggedBorder = -1;  ///< the border of m_previewTable being dragged, -1 none
    int m_nDragX = 0;
    int GetPreviewPageCount() const;
    /// The timetable of a teacher (kind 2), class (1) or room (3) of the current day's
    /// timetable version in the floating timetable window, at the current day's week when
    /// the timetable has weeks (else all of them).
    void ShowFloatingTimetable(int nKind, CObject* pRecord);
    /// Asked to show a floating timetable: the timetable document, the kind, the record and
    /// the week (-1 all).
    std::function<void(CPuxDoc& doc, int nKind, CObject* pRecord, int nWeek)> m_onShowTimetable;
    /// The ribbon's object drop-downs (2221 teachers, 2222 classes, 2223 rooms): the names of
    /// the teachers, classes and rooms with a counterpart in the current day's version, entry
    /// i of list k running kObjectListFirstId + 1000 k + i (an empty name: no counterpart).
    static constexpr int kObjectListFirstId = 42752;
    struct SObjectLists {
        std::vector<std::string> m_teachers, m_classes, m_rooms;
        bool operator==(const SObjectLists&) const = default;
    };
    SObjectLists GetObjectLists() const;
    /// Told when the object lists change (at a refresh).
    std::function<void(const SObjectLists&)> m_onObjectLists;
    /// The teacher's time off; a teacher without a time map is reported.
    void EditTimeOff(CSuplUcitel* pUcitel);
    /// The teachers list's merge: asks for the teacher that the selected one joins (by name or
    /// alternative name), writes an automatic backup, merges and stores; a name that finds
    /// no other teacher is told and changes nothing.
    void MergeTeacher(CSuplUcitel* pUcitel);
    /// The teacher's alternative name is emptied, told and stored.
    void ClearAlternativeName(CSuplUcitel* pUcitel);

    CZColumnLook* GetColumnLook(int nListType, int nKind);
    int GetPeriodCount() const;
    CRurazuriziAbstract* GetSelectedRecord() const;

    // IZOwner
    const CZSkin* GetSkin() const override { return m_pSkin.get(); }
    void CaptureMouse(bool bCapture) override;
    void InvalidateArea(const CRect& rect) override { InvalidateRect(rect); }

    // window events
    void OnPaint(CDC& dc) override;
    void OnSize(int cx, int cy) override;
    void OnLButtonDown(unsigned nFlags, CPoint point) override;
    void OnLButtonUp(unsigned nFlags, CPoint point) override;
    void OnLButtonDblClk(unsigned nFlags, CPoint point) override;
    void OnRButtonDown(unsigned nFlags, CPoint point) override;
    void OnRButtonUp(unsigned nFlags, CPoint point) override;
    void OnMouseMove(unsigned nFlags, CPoint point) override;
    /// Over a lesson title cut at the panel's width: the whole title.
    std::string GetToolTipText(CPoint point) const override;
    void OnMouseWheel(unsigned nFlags, int nDelta, CPoint point) override;
    void OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) override;

    CSuplDoc& m_doc;
    IZPlannerActions& m_actions;
    int m_nMode = PlannerAbsences;
    int m_nLastFilledMode = -1;
    CZList m_list;
    CZTable* m_pTable = nullptr;
    CZKtoSuplList* m_pCandidates = nullptr;
    CZNazovHodiny* m_pTitle = nullptr;
    CZKriteriaPanel* m_pCriteria = nullptr;
    COLORREF m_crListBackground = 0;
    std::vector<CSuplCandidate> m_candidateRows;
    int m_nCandidate = -1;
    /// Set when the substitution data were restored from a backup: the application reads them
    /// again once the command has returned.
    bool m_bReloadRequested = false;
    std::vector<std::unique_ptr<CZColumnLook>> m_looks;
    /// The sort order of each mode the refresh applies (the user's header clicks last until then).
    std::vector<std::vector<CZSortColumn>> m_sortColumns;

private:
    void FillSubstitutionRows();
    void StoreColumnWidths();
    bool IsSchoolDay(int nDay) const;
    void ShowCalendarSpan();
    bool Save();

    std::unique_ptr<CZSkin> m_pSkin;
    std::unique_ptr<CZComponent> m_pRoot;
    bool m_bClosing = false;
    bool m_bPrintPreview = false;
    SObjectLists m_objectListsShown;
};
