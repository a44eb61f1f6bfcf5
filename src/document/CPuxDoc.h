#pragma once
// CPuxDoc: the timetable document. It owns the school year and everything that
// belongs to the timetable but not to the year: print reports and card print
// settings, saved selections, the quick check's error list, the editing times,
// usage counters and questionnaire answers. It reads and writes the ".pux"
// archive (CPuxDoc_Serialize.cpp) and carries the open/save/close hooks
// (CPuxDoc_File.cpp). Backups, undo and the placement state are in their own
// files (Backup*.cpp, CUndo.*, Placement*.cpp).
//
// The program has no GUI framework document class underneath: the few parts of
// one the document needs (path, title, modified flag, views to update) live here.

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CXList.h"
#include "document/CPuxDocServices.h"
#include "document/CRokPohladList.h"
#include "document/CTypPuxvrhuOtazky.h"
#include "lessons/CMHodina.h"
#include "model/IRokDocument.h"
#include "model/RokTypes.h"
#include "platform/CObList.h"
#include "platform/CObject.h"
#include "platform/CTime.h"
#include "printing/IPrintDocument.h"

class CArchive;
class CFastObList;
class CHodina;
class CKarta;
class CPrintKartyManag;
class CFeedback;
class CRok;
class CRokObject;
class CTlacTempData;
class CTlacZostava;
class CFilter;
class CUndo;
class IKeptCheckState;
class CVyberVeci;
class CXmlTimetable;
class IGenerationFrontEnd;
class IPohladList;
class PositionsRecord;
class CPuxDoc;

/// A view of the document: told about every UpdateAllViews hint (0 everything,
/// 12 view settings, 14 held lesson, 15 selector, 26 placement state, 101/102 error
/// pane opened/closed, 110 error item, 121 highlighted lesson, 122 structure, ...).
class IPuxDocView {
public:
    virtual ~IPuxDocView() = default;
    virtual void OnUpdate(CPuxDoc* pDoc, int nHint, CObject* pHint) = 0;
};

/// The card selector by mode: its records' view kind (0 none, 1 classes, 2 teachers,
/// 3 rooms, 4 subjects, 5 lessons, 6 students), a count, seven further values and six
/// record lists (not owning) at fixed places 0..5.
class CRadSelector {
public:
    CPuxDoc* m_pDocument = nullptr;
    int m_nMode = 0;
    int m_nCount = 0;
    std::array<int, 7> m_nValues{};
    std::array<CObList, 6> m_Lists;
    /// The class filter bit set (0: every class passes).
    std::uint64_t m_nClassFilter = 0;
    /// Per mode 0..7: the index of the card pane's first entry shown.
    std::array<int, 8> m_nFirstShown{};

    /// The list of a mode 1..6 (classes, teachers, rooms, subjects, lessons, students); null
    /// for mode 0 and others.
    CObList* GetListOfMode(int nMode);
    const CObList* GetListOfMode(int nMode) const;
    CObList* GetListByMode() { return GetListOfMode(m_nMode); }
    const CObList* GetListByMode() const { return GetListOfMode(m_nMode); }
    /// Empties the six lists and sets mode 0; with the flag the class filter goes too.
    void Clear(bool bFilter);
    /// The selector mode of a record: 1 class, 2 teacher, 3 room, 4 subject, 5 lesson,
    /// 6 student; 0 for anything else.
    static int GetModeOfRecord(const CObject* pRecord);
    /// Adds the record to the list of its kind; a record of another kind than the mode
    /// first clears the selection and switches the mode; a record without a kind clears it.
    void AddObject(CObject* pRecord);
    /// Whether the selector, in the record's kind, holds the record.
    bool Contains(const CObject* pRecord) const;
    /// The list of the mode becomes the one record, and the mode that mode.
    void SelectOnly(int nMode, CObject* pRecord);
    /// Whether the current mode (1 to 4 or 6) has chosen records.
    bool HasObjects() const;
    /// The lessons of the selection: mode 0 every lesson of the year, modes 1 to 4 and 6 the
    /// chosen records' lessons (with the flags), mode 5 the listed lessons; each once.
    void GetLessons(CFastObList& out, int nFlags) const;
    /// The chosen records' names joined with ", ", or, with more than 4, their number and
    /// the kind's plural; empty in mode 0; "???" when the mode has no list.
    std::string GetDescription() const;
};

/// One entry of the online service's timetable list: three texts, no serialisation.
class CXmlTimetable : public CObject {
    DECLARE_DYNCREATE(CXmlTimetable)
public:
    std::string m_strId;
    std::string m_strName;
    std::string m_strDescription;
};

/// A view-update hint (122) naming a structural change.
class CUpdateStructureHint : public CObject {
public:
    explicit CUpdateStructureHint(const std::string& text) : m_strText(text) {}
    const std::string& m_strText;
};

/// Writes or reads the whole timetable archive, by the archive's direction. False only
/// when a file of a newer format version was refused (nothing after its magic was read).
/// A damaged archive raises CArchiveException; a wrong magic raises CUserException.
bool SerializeDocument(CPuxDoc* pDoc, CArchive& ar);

/// The framework's silent user exception: the load was refused and the user has already
/// been told (or the refusal was logged); callers fail without a further message.
class CUserException : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

/// What the document takes from the application around it. The application shell fills
/// it at start; tests set it directly. Defaults fit a headless run.
struct SPuxDocEnvironment {
    std::string m_strInstallationId;   ///< the installation identity written into each saved file
    std::int32_t m_nShellValue = 0;    ///< copied into every new document
    /// The activity log, when the application keeps one (a refused file is logged there).
    std::function<void(const std::string&)> m_ActivityLog;
    /// Refreshes the main frame's document controls after a load or save; null headless.
    std::function<void(CPuxDoc*)> m_RefreshControls;
    bool m_bSuppressRefresh = false;   ///< skip that refresh
    /// Told when a document's modified flag changes (the main window's title shows it).
    std::function<void(CPuxDoc*)> m_ModifiedChanged;
    /// Told when a document was saved under a name chosen by the user (Save As from any
    /// window, the new-timetable wizard's included): the title and the recent files follow.
    std::function<void(CPuxDoc*)> m_SavedAs;
    /// Link shown with the newer-version message.
    std::string m_strDownloadUrl;
    /// The two code letters of the interface language ("EN"); null: none known (headless).
    std::function<std::string()> m_LanguageCode;
    /// Switches the interface language to the one of these code letters (the questionnaire's
    /// subject-word answer); null headless.
    std::function<void(const std::string&)> m_SetLanguageCode;
};
SPuxDocEnvironment& GetPuxDocEnvironment();

class CPuxDoc : public CObject, public IRokDocument, public IPrintDocument {
    DECLARE_DYNCREATE(CPuxDoc)
public:
    CPuxDoc();
    ~CPuxDoc() override;
    CPuxDoc(const CPuxDoc&) = delete;
    CPuxDoc& operator=(const CPuxDoc&) = delete;

    static constexpr int kSelectionKinds = 6;   ///< 0 classes, 1 rooms, 2 teachers, 3 subjects, 4 students, 5 rooms
    static constexpr int kSortOrders = 8;
    static constexpr int kAdvisorKinds = 16;
    static constexpr int kAnalysisHeatSize = 960;
    static constexpr int kReportRepairThreshold = 30;  ///< this many print reports or more ask for a reset

    // --- IRokDocument ---------------------------------------------------------------
    int GetFileVersion() const override { return m_nFileVersion; }
    bool IsScratchCopy() const override { return m_bScratchCopy; }
    void SetModifiedFlag(bool bModified = true) override {
        if (bModified) NoteYearChanged();
        if (m_bModified == bModified) return;
        m_bModified = bModified;
        if (const auto& notify = GetPuxDocEnvironment().m_ModifiedChanged) notify(this);
    }
    bool IsWorkerCopy() const override { return m_bWorkerDocument; }
    bool IsMemoryCopy() const override { return m_bScratchCopy; }
    bool TranslatesLegacyNames() const override { return m_nOldSubjectNames != 0; }
    int GetQuestionAnswer(int nItemId) const override;

    // --- IPrintDocument -------------------------------------------------------------
    int GetPrintFileVersion() const override { return m_nFileVersion; }
    CRok* GetPrintRok() const override { return m_pRok; }
    const CXList& GetPrintReportObjects() const override { return m_ZostavaObjects; }
    CPrintKartyManag* GetCardPrintSettings() const override { return m_pCardPrint; }
    std::string GetPrintFooterText() const override { return m_strPrintFooter; }
    void DeletePrintReportCardStyles() override;

    // --- the year's services ----------------------------------------------------------
    /// What the records of the year reach through CRok::GetServices; installed on every
    /// year the document makes or adopts (a working copy has its own).
    CPuxDocServices m_RokServices{*this};

    // --- the generation front end -------------------------------------------------------
    /// The front end the generation commands go to (GenerationFrontEnd.h); not owned. The
    /// program gives it to every document it opens or makes; null: generation is not
    /// available here (the commands say so).
    IGenerationFrontEnd* GetGenerationFrontEnd() const { return m_pGenerationFrontEnd; }
    void SetGenerationFrontEnd(IGenerationFrontEnd* pFrontEnd);

    // --- framework document part ----------------------------------------------------
    bool IsModified() const { return m_bModified; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }
    std::string GetDocumentTitle() const override { return m_strTitle; }
    /// A checkpoint of the undo history (CUndo::Checkpoint).
    void TakeUndoCheckpoint() override;
    /// Tells every attached view (none in a headless run).
    void UpdateAllViews(int nHint, CObject* pHint = nullptr);
    void AddView(IPuxDocView* pView);
    void RemoveView(IPuxDocView* pView);
    const std::vector<IPuxDocView*>& GetViews() const { return m_Views; }

    // --- the archive (CPuxDoc_Serialize.cpp) -------------------------------------------
    /// Forwards to SerializeDocument and ignores its result.
    void Serialize(CArchive& ar) override;
    /// The whole document as archive bytes (a scratch or backup caller sets its flags first).
    std::vector<std::uint8_t> SaveToBytes();
    /// Reads the document from archive bytes into this (new) document; false when refused
    /// (newer version, wrong magic). A damaged archive raises CArchiveException.
    bool LoadFromBytes(const std::vector<std::uint8_t>& data);
    /// Takes over a year built elsewhere (tests, generated schools) in place of the current one.
    void AdoptRok(std::unique_ptr<CRok> pRok);

    // --- open, save, close (CPuxDoc_File.cpp) -------------------------------------------
    /// New document: keeps what the constructor set up; clears path and modified flag.
    bool OnNewDocument();
    /// Backs up the file, reads it. False (with the reason in GetLastError) when it cannot be
    /// read or is refused; a refused or damaged file leaves no path name behind.
    bool OnOpenDocument(const std::string& path);
    /// The framework's open without the backup: reads the file into this document. False
    /// (reason in GetLastError) when it cannot be read or is refused; the document then has
    /// no path name and refuses to be saved.
    bool ReadDocumentFile(const std::string& path);
    /// How ReadTimetableBytes ended: the whole file was read; only its first bytes were read
    /// because they cannot begin a timetable (the archive reader refuses them with its own
    /// message); or the file cannot be read at all (the reason says why).
    enum class FileReadResult { Read, HeaderOnly, Unreadable };
    /// Reads a timetable file for loading. A folder, pipe or device is named as what it is;
    /// the header is checked before the rest is read, and a file larger than any timetable
    /// (kMaxDocumentBytes) is refused without reading it.
    static FileReadResult ReadTimetableBytes(const std::string& path, std::vector<std::uint8_t>& out,
                                             std::string& reason);
    static constexpr std::size_t kHeaderCheckBytes = 64 * 1024;
    static constexpr std::uint64_t kMaxDocumentBytes = 256ull * 1024 * 1024;
    /// Writes the archive to a temporary file renamed over the path, then backs it up.
    /// False when the save was cancelled or failed; the previous file is then untouched.
    bool OnSaveDocument(const std::string& path);
    /// The framework's save command: saves to the document's path; false without a path
    /// (a save-as needs the file dialog) or when the save fails.
    bool DoFileSave();
    /// Save as: asks for the file (the proposed path first), adds ".pux" to a name without
    /// it and saves there; the document then carries that path. False when cancelled (no
    /// error text) or when the save failed (GetLastError says why).
    bool DoFileSaveAs(const std::string& proposed);
    /// The file name a save-as proposes: the document's path; without one the school's name
    /// (else the title) made fit for a file name, with ".pux".
    std::string GetProposedFileName() const;
    /// True when the caller may go on (close, open another file), false to stop. Saving a
    /// document without a path asks for one.
    bool SaveModified();
    /// Stops a running analysis, detaches the views; the owner then deletes the document.
    void OnCloseDocument();
    /// Loads the file into a scratch document and discards it (the load test command);
    /// the result says whether it loaded.
    static bool OnTestLoadFile(const std::string& path);
    /// Text of the last failed open or save ("" after success).
    const std::string& GetLastError() const { return m_strLastError; }

    // --- local backups (Backup*.cpp) ---------------------------------------------------
    /// Zips the file at the path (bSerialize false) or this document's archive (true) into
    /// the backup folder with the reason text. Never fails the caller.
    void SaveLocalBackup(const std::string& path, bool bSerialize, const std::string& reason);
    /// The backup of a file just written with these bytes (the same archive as SaveLocalBackup
    /// in copy mode gives, without reading the file back). Never fails the caller. The
    /// archive's path, empty when none was made.
    std::string SaveLocalBackupOfWritten(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                         const std::string& reason);

    // --- bulk lesson commands (CPuxDoc_LessonConversions.cpp) ---------------------------
    /// Carries out one command of the lessons menu (LessonMenuCommand) on the given cards and
    /// lessons (either may be null): delete the lessons or the cards, turn single periods into
    /// double periods or back. The conversions report how many lessons changed when asked to,
    /// and always when none changed. False for an id it does not know.
    bool ConvertSingleDoubleLessons(int nCommand, const CObList* pKarty, const CObList* pHodiny, bool bReportAlways);
    /// Places the lesson's unplaced cards at the first free position each, day by day and
    /// period by period; a card with no free position stays unplaced. Always true.
    bool PlaceLessonAutomatically(CHodina* pHodina);

    /// Chooses rooms and room groups for the lessons menu's room entries (the application
    /// installs the selection dialog): true with the chosen list when the user confirmed.
    using RoomChooser = std::function<bool(CRok& rok, CObList& selection)>;
    static void SetRoomChooser(RoomChooser fn);
    /// The lessons menu's room entries (LessonMenuRoomsFromSelection, ...SameRoomsForAllSlots)
    /// on the lessons: false when the selection was cancelled (nothing changes).
    bool ChooseRoomsForLessons(int nCommand, const std::vector<CHodina*>& lessons);

    // --- small document commands (CPuxDoc_Utility.cpp) ------------------------------------
    /// Commands 41023 (hide true) and 41141 (hide false): every subject, teacher, room and
    /// class swaps its names with its saved names; names not saved yet are saved and changed
    /// by the pairs of "trans.txt" in the current folder, and with hide, a name no pair
    /// changed becomes its list's code with the running number ("U3" for the third teacher).
    /// Running it again restores the real names.
    void SwapNames(bool bHide);
    void OnAnonymizeNames() { SwapNames(true); }
    void OnTranslateNames() { SwapNames(false); }
    /// Command 41148: the white-cards switch.
    void OnToggleWhiteCards();
    /// Command 41460: the document's display option.
    void OnToggleDisplayOption();
    /// Command 35906: asks, then locks every placed card.
    void OnLockAllCards();
    /// Command 35907: asks, then unlocks every placed card (the modified flag is not set).
    void OnUnlockAllCards();
    /// Turns the ordinary lessons (classes given through groups) into student-based lessons:
    /// each gets one seminar class (the first class whose name has the initial of its first
    /// group's class), the next seminar group number of its former subject and the subject
    /// "FORMER INITIAL" (made when missing). Lessons with seminar classes, without a subject
    /// or without groups stay. No message, no undo step, no modified flag.
    void ConvertStandardToStudentBased();
    /// Students and teachers whose first and last names are both empty lose their
    /// separate-name flag (after an import).
    void ResetNameSplitFlags();

    // --- placement state and error pane (Placement*.cpp) ---------------------------------
    void SetPickedLesson(const CMHodina& hodina);
    void ClearPickedLesson();
    void SetPickedCards(const CObList& cards, bool bBlink);
    /// The held cards were just taken off the grid by a click that picked them up. The pick-up
    /// is no undo step of its own: the hold's end (the put-down, a drop, another pick) takes the
    /// checkpoint, so a move is one step. bPending false: the cards went back where they stood
    /// and nothing is to be recorded.
    void NotePickedOffGrid(bool bPending = true) { m_bPickedOffGrid = bPending; }
    void ShowObject(CObject* pObject, bool bBlink);
    void PickObjectLessons(CObject* pObject, const CObList* pCardFilter = nullptr);
    void PickObjectLessonsForCard(CObject* pObject, CKarta* pKarta);
    void ExtendPickedCardInClass();
    bool RevealPickedLesson();
    void SetHighlightedLesson(const CMHodina& hodina);
    void ClearHighlightedLesson();
    void UpdatePickCursor(bool bHighlight);
    int CreatePickCursor(const CMHodina& hodina, bool bHighlight);
    void ShowErrorPane(int nMode, std::uint8_t nOption);
    int GetCollidingCards(CKarta* pKarta, CObList& out);
    void OnTutorialTeacherFilter();

    /// After a language switch: the year's built-in view definitions, groups and subject types
    /// that still carry a default name of the old language (the ten texts in the switch's
    /// fixed order) get the new language's name.
    void RetranslateDefaultNames(const std::vector<std::string>& oldTexts);

    // --- undo (CUndo.cpp) -----------------------------------------------------------------
    /// Takes an undo checkpoint of the year, then sets the modified flag.
    void SaveUndoAndSetModified();
    void OnEditUndo();
    void OnEditRedo();
    // -- added by the undo helper: the history's home until the year owns it --
    /// Command 57643 / 57644 enabled: the undo (redo) list is not empty.
    bool OnUpdateEditUndo();
    bool OnUpdateEditRedo();
    /// The undo history of m_pRok (a new one when the year was replaced); null without a year.
    CUndo* GetUndo();
    /// Empties the history and takes the present state as its start (after a load, after
    /// the year was replaced, after the settings sheet).
    void ResetUndo();
    std::shared_ptr<CUndo> m_pUndo;  ///< made by GetUndo; shared_ptr so this header needs no CUndo
    // -- end of the undo helper's block --

    // --- shared operations (CPuxDoc.cpp) ---------------------------------------------------
    /// Replaces sort order nIndex (0..7) by a copy of the list.
    void SetListSortOrder(const std::vector<int>& order, int nIndex);
    /// Whether the selector's list for its current mode holds records.
    bool HasSelectorItems() const;
    /// The records of the kind's list whose "|" + name + "|" occurs in the selection's key,
    /// in the year's order; kind 4 (students) gives none.
    void MatchSelection(CObList& out, int nKind, const CVyberVeci& selection) const;
    /// Builds the key and display texts of a selection from the records, in the list's order.
    void BuildSelection(CVyberVeci& out, int nKind, const CObList& records) const;
    /// The year's list of a selection kind (0..5: classes, rooms, teachers, subjects,
    /// students, rooms), or null.
    const CFastObList* GetSelectionKindList(int nKind) const;
    /// A new report copying the first report of that kind (or a fresh one of that kind),
    /// bound to the year, with both preview-copy flags set. The caller owns it.
    CTlacZostava* CreateZostavaCopy(int nKind) const;
    /// Makes sure a report of every default kind exists and picks the current one.
    void EnsureDefaultZostavy();
    /// Gives the report of the kind (made when missing) its built-in tables and settings.
    CTlacZostava* CreateDefaultZostavy(int nKind);
    /// The first report of the kind, or null.
    CTlacZostava* FindZostava(int nKind) const;
    /// A copy of the report to print (the caller owns it); a report stored without any table
    /// gets the built-in layout of its kind (`TakeBuiltInLayout`).
    std::unique_ptr<CTlacZostava> MakePrintCopy(const CTlacZostava& report) const;
    /// A report without any row or column table takes the built-in layout of its kind: the
    /// tables and fit flags, each size, orientation and split still at a plain report's value,
    /// and the kind's extra rows and columns when it has none. False (and nothing changed) for
    /// a report with tables.
    bool TakeBuiltInLayout(CTlacZostava& report) const;
    /// The kind's built-in extra rows (the daily attendance sheet) or extra columns (the duty
    /// and class lists) for a report that has none.
    static void AddBuiltInExtras(CTlacZostava& report);
    /// Sets the built-in tables and settings of a kind on a report.
    static void ApplyDefaultZostava(CTlacZostava& report, int nKind);
    /// The first report of the kind becomes current and the only selected one.
    void SetCurrentZostava(int nKind);
    /// The reports that print (the selected ones, in list order; the current one when none is).
    std::vector<CTlacZostava*> GetPrintedZostavy() const;
    /// The print filter of the preview and the window's printouts (made on first use, every
    /// record; kept while the document is open, not stored in the file).
    CFilter& GetPrintFilter();
    /// Deletes every print report (the current one with them).
    void DeleteAllZostavy();
    /// Deletes the error items and empties the list.
    void ClearErrorList();
    /// Resets the pane mode, drops the comparison document and the error items, and closes
    /// the pane (hints 0 and 102) when it was open, remembering the height of its row.
    void CloseErrorPane();
    /// Fills the error list anew from the generator's quick check of the present timetable
    /// (the pane mode when it is 1 or 3, else 0, and the pane option).
    void RebuildErrorList();
    /// The year's change mark: it moves on with every change the document hears of (a
    /// modification, an undo step, another year adopted). The quick check keeps its model of
    /// the year while the mark stands (and the year reads as it did, CKeptCheckModel).
    std::uint64_t GetChangeMark() const { return m_nChangeMark; }
    /// Moves the change mark on and lets the check's kept model go.
    void NoteYearChanged();
    /// What the error item collector keeps for this document between its checks (its model of
    /// the year); let go with every change and before the year goes.
    std::unique_ptr<IKeptCheckState> m_pKeptCheck;
    /// Makes a copy of the error item the current one and shows its rows in the grid view,
    /// switching the view definition to the item's first record's kind when the grid cannot
    /// show them; the views hear hint 110 with the old item (then deleted) and the new one.
    void ShowErrorItem(const CObject* pItem);
    /// Takes the shown error item's marks off the grid (a rebuilt report has none of its items).
    void HideErrorItem();
    /// Makes the view definition current (hint 12 and the main frame's refresh) unless it is.
    void SetActivePohlad(CObject* pPohlad);
    /// Makes the first view definition of that type current unless the current one has the
    /// type; nothing when none has it.
    void SetActivePohladByType(int nType);
    /// Installs another keeper of the view definitions (null: the year's own list again).
    void SetPohladList(IPohladList* pList) { m_pPohladList = pList ? pList : &m_RokPohlady; }
    IPohladList* GetPohladList() const { return m_pPohladList; }

    // --- commands (CPuxDoc_Commands.cpp) -------------------------------------------------------
    /// The state a command shows: enabled, checked.
    struct SCommandState {
        bool bEnabled = true;
        bool bChecked = false;
    };
    /// Runs the document's command of that id; false when the document has no such command.
    bool OnCommand(int nId);
    /// The ribbon galleries' commands: view definition 35790 + its place in the year's list,
    /// term 37969 + place, week 38801 + place, day 40284 + place. The chosen one becomes
    /// current (a term, week or day entry that stands for all of them shows them all) and the
    /// views follow; false for other ids. A place past the list's end changes nothing.
    bool OnGalleryCommand(int nId);
    /// The state of the document's command of that id; false when it has none.
    bool GetCommandState(int nId, SCommandState& state);
    /// Commands 41340 (the preview-rows switch), 41342-41354 (row counts 1 to 13) and 42499
    /// (the second option); 41341 only updates the views.
    void OnPreviewRowsOption(int nId);
    void OnUpdatePreviewRowsOption(int nId, SCommandState& state) const;
    /// The ids the document's command table holds, in table order.
    static std::vector<int> GetCommandIds();
    /// Command 32774: the teachers list of the record editors (RecordEditors.h).
    void OnEditTeachers();
    /// Command 32775: the subjects list.
    void OnEditSubjects();
    /// Command 32777: the classrooms list.
    void OnEditRooms();
    /// Command 32776: the classes list.
    void OnEditClasses();
    /// Opens the record list of the kind (ERecordListKind) through the record editors; a
    /// change takes an undo checkpoint, sets the modified flag and updates the views.
    void EditRecordList(int nKind);
    /// The new-timetable wizard on the year (File New, command 36942); the views are updated
    /// after it.
    void RunNewTimetableWizard();
    /// How the new-timetable wizard ended: left with Close or Esc, and whether anything the
    /// user entered in it reached the year.
    struct SWizardEnd {
        bool bCancelled = false;
        bool bChanged = false;
    };
    /// RunNewTimetableWizard, telling how the wizard ended (File New closes the new timetable
    /// again when the user closed the wizard).
    SWizardEnd RunNewTimetableWizardToItsEnd();
    /// The record-editing wizard at the list of the record's kind (code 1 teacher, 2 class,
    /// 4 room, else subject) with the record selected; students (5) and lessons (8) open their
    /// own dialogs instead.
    void EditInWizard(int nCode, CObject* pRecord);
    /// Runs a command of one record (kRecordCommand*, RecordEditors.h) through the installed
    /// editors; a change takes one undo checkpoint, marks the document and updates the views.
    void RunRecordCommand(CObject* pRecord, int nCommand);
    /// Runs a dialog of the whole year (kYearCommand*) the same way.
    void RunYearCommand(int nCommand);
    void OnEditBuildings();
    /// The view definitions list (35782) and the current view definition's dialog (35783).
    void OnDefineViews();
    void OnEditCurrentView();
    void OnMassChange();
    /// The import of a table pasted from the clipboard (command 41154).
    void OnImportClipboard();
    void OnYearWorkload();
    /// Command 38961: the card relationships list (a test in it generates their cards).
    void OnRelationships();
    /// Command 41008: the students dialog.
    void OnStudents();
    /// Takes the placed cards (or only their classrooms) off the timetable, as the user chose.
    void OnDeleteTimetable();
    /// Command 32772: generation through the front end (GenerationFrontEnd.h).
    void OnGenerate();
    /// The full generation; true when it was not cancelled and no card stayed unplaced.
    bool RunGeneration();
    /// Generation limited to the records of the list (may be null), through the front end.
    void GenerateForObjects(const CObList* pObjects);
    /// Command 36940: the generator parameters dialog.
    void OnGeneratorParameters();
    /// Command 37958: improve the present timetable (front end).
    void OnImproveTimetable();
    /// Command 45773: the generator statistics of the last run.
    void OnGeneratorStatistics();
    /// Command 35935: opens the error pane in mode 0 and counts a check.
    void OnCheckTimetable();
    /// Command 38993: as 35935, unless the tutorial player runs a ".pxq" file.
    void OnCheckTimetableOutsideTutorial();
    /// Command 35935 is shown checked while the error pane is open in a mode other than 2.
    bool OnUpdateCheckTimetable() const { return m_bErrorPaneOpen && m_nErrorPaneMode != 2; }
    /// Command 42732 (Ctrl+I): the error pane in mode 3 (the selection display).
    void OnShowSelectionPane();
    /// Command 42501 ("Constraints of the record"): the error pane in mode 1. With no record
    /// chosen in the grid it opens nothing and says kChooseRecordFirst.
    void OnShowErrorListPane();
    static constexpr const char* kChooseRecordFirst = "#6042";
    /// Command 45772 (developer mode only): this document's and its last saver's usage
    /// counters and the feedback counters in a message box.
    void OnDeveloperStatistics();
    /// The text command 45772 shows.
    std::string FormatDeveloperStatistics() const;
    /// Counts one action in the application's usage record and, unless this is a working
    /// copy, in this document's.
    void CountAction(int nCounter);
    /// The tutorial player's file name (a check command is skipped while it holds ".pxq").
    static std::string& TutorialFileName();
    /// Gives building n the palette colour n (beyond the palette: the colour of n modulo its size).
    void ApplyBuildingColours();
    /// Repair of class divisions after a load. For every class with a group of division -1: every group's division and the class's
    /// division count go up by 1; then a class with one group and a count of -1 gets 1.
    void RepairClassDivisions();
    /// Number of placed cards of the year.
    int GetPlacedCardCount() const;
    /// Deletes every print report and creates the defaults again (the report-settings repair).
    void ResetPrintReports();

    // --- data ---------------------------------------------------------------------------
    bool m_bScratchCopy = false;     ///< a working copy, or being copied through memory
    bool m_bWorkerDocument = false;  ///< set with m_bScratchCopy by the generator's master and workers
    CRok* m_pRok = nullptr;          ///< the school year; owned
    int m_nFileVersion = kCurrentFileVersion;  ///< format version of the file the document came from
    int m_hPickCursor = 104;         ///< cursor for manual placement (resource id until one is built)
    std::int32_t m_bViewOption = 0;  ///< display option of command 41460; stored in the file
    int m_nCellWidth = 32;
    int m_nCellHeight = 32;
    bool m_bFloatingShown = false;  ///< a floating timetable window of the document is open
    std::uint8_t m_bPickedByProblem = 0;
    bool m_bPickedOffGrid = false;   ///< the held cards' pick-up awaits its undo checkpoint
    CMHodina m_PickedHodina;         ///< lesson descriptor held for manual placement
    CMHodina m_HighlightedHodina;
    CPuxDoc* m_pCompareDoc = nullptr;  ///< comparison document; owned
    CObList m_CompareTeachers, m_CompareRooms, m_CompareClasses;
    int m_nErrorPaneMode = 0;
    std::uint8_t m_bErrorPaneOption = 0;
    CXList m_Zostavy{true};          ///< print reports (CTlacZostava); owning
    CXList m_ZostavaObjects{true};   ///< the nine print-report object slots (CTlacDefObject)
    CTlacZostava* m_pCurrentZostava = nullptr;
    std::unique_ptr<CFilter> m_pPrintFilter;  ///< see GetPrintFilter
    CRadSelector m_Selector;
    CTime m_timeCreated;
    CTime m_timeOpened;
    CTime m_timeSaved;
    CTimeSpan m_spanEditing;
    std::int32_t m_nLegacyA = 0;
    std::int32_t m_nLegacyB = 0;
    std::int32_t m_nLegacyC = 0;
    std::string m_strLegacyText;
    std::array<std::vector<int>, kSortOrders> m_SortOrders;
    std::string m_strResultFile;
    int m_nResultFileValue = 0;      ///< the int after m_strResultFile; generation sets it to -1
    std::int32_t m_bBackupCopy = 0;  ///< set while a backup or emergency copy is written
    std::int32_t m_nLegacyD = 1;
    std::int32_t m_bWhiteCards = 0;
    std::array<CXList, kSelectionKinds> m_Selections;  ///< saved selections (CVyberVeci); owning
    std::int32_t m_bErrorPaneOpen = 0;
    CXList m_ErrorList{true};        ///< error items of the quick check; owning
    CObject* m_pCurrentError = nullptr;  ///< the error item shown in the grid; owned
    std::uint64_t m_nChangeMark = 0;     ///< GetChangeMark
    std::int32_t m_nErrorPaneOpenHeight = -1;
    std::int32_t m_nErrorPaneHeight = -1;
    /// The work the last generation of this document spent on each card of its year (the
    /// generator's run counters); emptied when the year is replaced, gone with the document.
    std::map<const CKarta*, std::int64_t> m_lastGenerCardCounters;
    CPrintKartyManag* m_pCardPrint = nullptr;  ///< owned
    CXmlTimetable* m_pServerEntry = nullptr;   ///< owned
    CTlacTempData* m_pPrintTemp = nullptr;     ///< owned
    CFeedback* m_pFeedback = nullptr;          ///< owned, stored in the file
    std::int32_t m_nOldSubjectNames = 0;       ///< header value; non-zero: subjects translate legacy names
    int m_nTutorialTeacher = -1;  ///< teacher index of the tutorial player; -1 none
    std::atomic<bool> m_bGenerating{false};
    /// While a generation of this timetable runs: asks it to stop at its next step, as its Stop
    /// does (user-interface thread; the run's window then ends as after a stop).
    std::function<void()> m_fnStopGenerating;
    bool m_bResetEditingTime = true;  ///< the next save stores only the time since opening
    std::string m_strServerId;
    /// Open password. The file format keeps it in the clear; it is never logged or shown.
    std::string m_strPassword;
    /// The open password was given, or none is needed; a load clears it until the
    /// application has asked.
    bool m_bUnlocked = true;
    /// A password protects the document and was not given: nothing of it may be shown.
    bool IsLockedByPassword() const { return !m_strPassword.empty() && !m_bUnlocked; }
    /// The school's location, as the school-location page stores it: the country's and the
    /// region's key names of the location tables (document/CLocationObject.h), or empty.
    std::string m_strTypeChoice1, m_strTypeChoice2;
    std::string m_strExtraText1;
    std::string m_strPrintFooter;
    std::string m_strExtraText3;
    bool m_bShowAnalysis = false;
    std::array<float, kAnalysisHeatSize> m_AnalysisHeat;  ///< all -1.0 when new
    std::thread m_hAnalysisThread;            ///< running analysis thread
    std::atomic<bool> m_bStopAnalysis{false};  ///< asks the analysis thread to stop
    std::string m_strSavedBy;
    CXList m_Advisors{true};                   ///< advisor tasks; owning
    std::array<bool, kAdvisorKinds> m_bAdvisorKindOff{};
    CXList m_QuestionAnswers{true};  ///< CTypPuxvrhuOtazky, in the order offered; owning

    // --- the timetable-type questionnaire (CPuxDoc_TypeQuestions.cpp) --------------------
    /// The seventeen questions in their first order; the constructor builds them.
    void CreateTypeQuestions();
    /// A new question (unanswered, shown, with the answers "Yes", "No", "I don't know")
    /// appended to the list.
    CTypPuxvrhuOtazky* AddTypeQuestion(const std::string& text, const std::string& picture, int nId);
    CTypPuxvrhuOtazky* FindTypeQuestion(int nId) const;
    /// The questions' texts and their standard answers again in the interface's language now
    /// (the list is built in the language of the document's start; the answers chosen stay).
    void TranslateTypeQuestions();
    /// The school-type question offers the school types of the document's location; hidden
    /// when there are none. Its chosen answer stays.
    void UpdateSchoolTypeQuestion();
    /// The school-type question first, then those whose ids the list holds, then the rest,
    /// each group in its present order.
    void OrderTypeQuestions(const std::vector<int>& priorityIds);
    /// Carries the answers over into the settings (after every answer the user picks).
    void ApplyTypeAnswers();
    /// The school year's special mode; a change re-initialises the standard views, and modes
    /// 1 and 2 let every class have free periods in its day.
    void SetSpecialMode(int nMode);
    std::string m_strStampCreated, m_strStampSaved;
    PositionsRecord* m_Positions = nullptr;    ///< usage counters; owned
    std::string m_strSaverPositions;
    std::int32_t m_nShellValue = 0;

private:
    IGenerationFrontEnd* m_pGenerationFrontEnd = nullptr;

    friend bool SerializeDocument(CPuxDoc* pDoc, CArchive& ar);
    void SerializeStore(CArchive& ar);
    bool SerializeLoad(CArchive& ar);
    void AfterSerialize();
    void RefuseWrongMagic();
    void AskReportSettingsRepair();
    void ReadQuestionAnswers(CArchive& ar);
    void SerializeAdvisorFlags(CArchive& ar, int nCount);
    /// Recomputes the saved stamp before a save (not for scratch copies).
    void RefreshSavedStamp();
    void StopAnalysisThread();

    bool m_bModified = false;
    bool m_bLoadFailed = false;  ///< an open failed: the contents are not a timetable to save
    std::size_t m_nFileBytes = 0;  ///< the size of the file last read or written (a save's first guess)
    std::string m_strPathName;
    std::string m_strTitle;
    std::string m_strLastError;
    std::vector<IPuxDocView*> m_Views;
    CRokPohladList m_RokPohlady{&m_pRok};  ///< the year's own view definitions
    IPohladList* m_pPohladList = &m_RokPohlady;
};

/// Applies the word pairs of the translation file (one "from to" pair a line, words without
/// blanks) to the text: each pair replaces the first occurrence of its from-word in the text
/// as the earlier pairs left it. False when the file does not exist or no pair changed the
/// text. Texts are cut to 999 characters.
bool ApplyNameTranslations(std::string& text, const std::string& path = "trans.txt");
