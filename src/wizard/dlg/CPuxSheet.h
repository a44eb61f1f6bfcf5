#pragma once
// CPuxSheet and CPuxPage: the program's bases for property sheets and wizards and their
// pages (the new-timetable wizard, the school settings sheet). They stand on the dialog
// layer's sheet (platform/DialogSheet.h) and give it what every dialog of the program has:
// translated texts, the control colours, Ctrl+T for the translation editor and the user-
// action trail.
//
// Writing a page: derive from CPuxPage, pass its template number (a template registered as
// for any dialog; ids may repeat between pages), its caption string and its kind (-1 for a
// page without a record list); register handlers in the constructor; fill the controls in
// OnInitDialog (call CPuxPage::OnInitDialog first); OnSetActive runs each time the page is
// shown (call CPuxPage::OnSetActive first, then set your own wizard buttons with
// GetPuxSheet()->SetWizardButtons); OnKillActive (false keeps the page) and OnWizardNext /
// OnWizardBack / OnSheetOK / OnSheetCancel as the platform's CSheetPage says. A sheet
// creates its pages, adds them with AddPage and deletes them itself.

#include <string>
#include <vector>

#include "platform/DialogSheet.h"
#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CObject;
class CPuxDoc;
class CPuxPage;
class CRok;
class CRokObject;

/// The templates of the record-list pages.
inline constexpr int IDD_RECORDLIST_SUBJECTS = 106;
inline constexpr int IDD_RECORDLIST_CLASSES = 131;
inline constexpr int IDD_RECORDLIST_ROOMS = 138;
inline constexpr int IDD_RECORDLIST_TEACHERS = 133;

/// The controls of the record-list pages.
inline constexpr int IDC_RECORDLIST_LIST = 1994;
inline constexpr int IDC_RECORDLIST_ADD = 1001;
inline constexpr int IDC_RECORDLIST_EDIT = 1002;
inline constexpr int IDC_RECORDLIST_DELETE = 1003;
inline constexpr int IDC_RECORDLIST_LESSONS = 1004;
inline constexpr int IDC_RECORDLIST_CONSTRAINTS = 1946;
inline constexpr int IDC_RECORDLIST_TIMEOFF = 1947;
inline constexpr int IDC_RECORDLIST_DIVISIONS = 1005;     ///< classes
inline constexpr int IDC_RECORDLIST_REMOVE_ROOMS = 1005;  ///< rooms: remove every room
inline constexpr int IDC_RECORDLIST_CLASS_ROOMS = 1071;   ///< rooms: one room for each class
inline constexpr int IDC_RECORDLIST_UP = 1318;
inline constexpr int IDC_RECORDLIST_DOWN = 1319;
inline constexpr int IDC_RECORDLIST_LOCK_SORT = 1320;
inline constexpr int IDC_RECORDLIST_CANCEL_SORT = 1321;
inline constexpr int IDC_RECORDLIST_GO_SUBJECTS = 1166;
inline constexpr int IDC_RECORDLIST_GO_CLASSES = 1165;
inline constexpr int IDC_RECORDLIST_GO_ROOMS = 1037;
inline constexpr int IDC_RECORDLIST_GO_TEACHERS = 1169;

/// The modes of a sheet.
inline constexpr int kPuxSheetNewTimetable = 0;  ///< the new-timetable wizard
inline constexpr int kPuxSheetRecords = 1;       ///< the record-editing wizard: the four record lists
inline constexpr int kPuxSheetSettings = 2;      ///< the school settings sheet

/// The page kinds (the record kinds are those of the record lists).
inline constexpr int kPuxPageNoList = -1;  ///< basic data, bell times
inline constexpr int kPuxPageTimetableType = -3;
inline constexpr int kPuxPageSubjects = 0;
inline constexpr int kPuxPageClasses = 1;
inline constexpr int kPuxPageRooms = 2;
inline constexpr int kPuxPageTeachers = 3;
inline constexpr int kPuxPageGenerate = 4;

/// The message a page posts to itself after it was shown (OnAfterActivate).
inline constexpr unsigned kPuxPageAfterActivate = 0x8000 + 2;

class CPuxSheet : public CPropertySheet, public CMLDialogBase {
    DECLARE_DYNAMIC(CPuxSheet)
public:
    /// nCaptionId: a string resource (or text id number) of the caption; the sheet's runs are
    /// recorded under it.
    CPuxSheet(CRok* pRok, int nCaptionId, int nMode, CWnd* pParent = nullptr);
    ~CPuxSheet() override;

    CRok* GetRok() const { return m_pRok; }
    int GetMode() const { return m_nMode; }
    /// The document whose year the sheet edits (null: the year alone).
    void SetDocument(CPuxDoc* pDoc) { m_pDoc = pDoc; }
    CPuxDoc* GetDocument() const { return m_pDoc; }
    /// Some page changed the school year (the document then takes one undo checkpoint).
    bool Changed() const { return m_bChanged; }
    void NoteChanged();
    /// Shows the record-list page of the kind (0..3): position kind in mode 1, kind + 2 in
    /// mode 0 (where the basic-data and questions pages come first).
    void ShowRecordKind(int nKind);
    /// The record-list page of the kind, null when the sheet has none.
    CPuxPage* FindRecordPage(int nKind) const;
    /// Adds the page and gives it the sheet.
    void AddPuxPage(CPuxPage* pPage);

    /// The window and tab titles: mode 1 the list caption of the record kind shown, mode 0
    /// each page's step text ("#1669": position of 7) and the window the shown page's.
    void UpdateTitles();
    /// Called by the pages after every activation; the base does nothing.
    virtual void OnPageActivated() {}

    /// Ctrl+T opens the translation editor and is consumed.
    bool PreTranslateKey(const CControlKeyEvent& event) override;
    bool OnInitDialog() override;

    /// The record kind shown in mode 1 (0 subjects, 1 classes, 2 rooms, 3 teachers).
    int m_nRecordKind = kPuxPageSubjects;
    /// The record the list page of its kind selects on its next fill (then cleared).
    CObject* m_pPreselect = nullptr;
    /// The page last set current by a page that asks for it (basic data, questions).
    CPuxPage* m_pCurrentPage = nullptr;

protected:
    CRok* m_pRok;  ///< not owned
    int m_nMode;
    CPuxDoc* m_pDoc = nullptr;  ///< not owned
    bool m_bChanged = false;
};

class CPuxPage : public CMLDialog, public CSheetPage {
    DECLARE_DYNAMIC(CPuxPage)
public:
    CPuxPage(int nTemplateId, int nCaptionId, int nKind);
    ~CPuxPage() override;

    int GetKind() const { return m_nKind; }
    /// The sheet (null before the page was added).
    CPuxSheet* GetPuxSheet() const { return dynamic_cast<CPuxSheet*>(GetSheet()); }
    int GetCaptionId() const { return m_nCaptionId; }

    /// The base's initialisation and "W" with the template number in the user-action trail.
    bool OnInitDialog() override;
    /// Mode 0: Back and Next; the sheet's titles; the rows refreshed; OnAfterActivate posted.
    bool OnSetActive() override;
    /// After an activation: the sheet's OnPageActivated, then the focus to the record list.
    virtual void OnAfterActivate();
    /// Refreshes the texts of the record list's rows (pages without a list: nothing).
    virtual void RefreshRows();
    /// The sort comparison of two records by the list's sort keys in turn (negative: a first;
    /// 0 when every key finds them equal).
    virtual int Compare(const CObject* a, const CObject* b) const;
    /// The comparison of two records by one column of the list (its index): numbers by their
    /// value, workloads by their figures, names and name lists in the language's order, the
    /// flags and limits as the column says; 0 for a column that does not sort.
    int CompareColumn(const CObject* a, const CObject* b, int nColumn) const;

    std::string m_strHeaderTitle;
    std::string m_strHeaderSubTitle;

    // --- the record list (kinds 0..3) ------------------------------------------------------------
    /// The template of the kind's list page, 0 for another kind.
    static int TemplateOfKind(int nKind);
    /// The list columns of the kind: a record column id (ColumnText) and its heading.
    struct SColumn {
        int nId;
        const char* pszHeading;
        int nWidth;
    };
    static std::vector<SColumn> ColumnsOfKind(int nKind);
    /// The text of a record's cell (the time-off column has none: it is drawn).
    static std::string ColumnText(const CRokObject& record, int nColumnId);
    static constexpr int kTimeOffColumn = -100000;
    static constexpr int kCapacityColumn = -100001;
    /// The sort-key slot of the kind in the document (classes 0, rooms 1, teachers 2, subjects 3).
    static int SortSlotOfKind(int nKind);

    /// The report grid of the records; sorted by a heading click, exported from its menu.
    CReport& GetList() { return m_list; }
    /// The records in the school year's order.
    std::vector<CObject*> CollectRecords() const;
    /// Fills the rows; selects the record (or the sheet's record to preselect, then cleared).
    void FillList(const CObject* pSelect = nullptr);
    /// Enables the record buttons while some row is selected.
    void UpdateSelectionButtons();
    /// Up and down without sort keys; keep the order and cancel sorting with them.
    void ShowSortButtons();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnConstraints();
    void OnDivisions();
    void OnTimeOff();
    void OnLessons();
    /// Moves the selected record one place up (-1) or down (1) in the school year's list.
    void OnMove(int nStep);
    /// The sorted order becomes the school year's order.
    void OnLockSort();
    void OnCancelSort();
    /// Deletes every room (rooms page).
    void OnRemoveAllRooms();
    /// Replaces the rooms made for the classes before by one room per class (rooms page).
    void OnCreateClassRooms();
    /// The document's record selector shows the record: the selector's mode is the record's
    /// kind and its list of that mode holds it (such a record is not deleted).
    bool ShownBySelector(const CObject* pRecord) const;
    /// Writes the list as a spreadsheet to a file the user chooses.
    bool OnExport();

protected:
    /// Sets the record list up: the list control, columns, sort keys from the document, rows.
    void SetupRecordPage();
    CRok* GetRok() const;
    CPuxDoc* GetDocument() const;
    /// The record of the first selected row, or null (after telling the user to select one).
    CObject* SelectedRecord();
    void NoteChanged();
    /// Asks about the one record the delete takes (its kind's question); true for Yes.
    bool AskDeleteOne(const CObject* pRecord) const;
    /// The subject's course requests go with it: with more than one student asks first;
    /// true when the delete may go on.
    bool AskDeleteRequests(const CObject* pRecord) const;
    /// The selector no longer holds rooms (its rooms mode is left for mode 0; hint 15).
    void ResetRoomSelector();

    int m_nKind;
    int m_nCaptionId;
    CReport m_list;
    std::vector<SColumn> m_columns;
    bool m_bButtonsEnabled = true;
    bool m_bListSetUp = false;
};

/// "*" when the flag is set, else "".
std::string StarIfSet(int nFlag);
