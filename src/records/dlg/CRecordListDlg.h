#pragma once
// CRecordListDlg: the list of one kind of the school year's records (teachers, classes,
// subjects, rooms), from which the user adds, edits, deletes and sets the constraints of records.
// Every action writes into the year at once; Close ends the dialog. CRecordEditors opens
// it for the document's record commands.

#include "document/RecordEditors.h"
#include "ui/CMLDialog.h"
#include "ui/CReport.h"

#include <string>
#include <vector>

class CObject;
class CRok;
class CRokObject;

/// Templates of the lists, one per kind.
inline constexpr int IDD_RECORDLIST_SUBJECTS = 106;
inline constexpr int IDD_RECORDLIST_ROOMS = 138;
inline constexpr int IDD_RECORDLIST_CLASSES = 131;
inline constexpr int IDD_RECORDLIST_TEACHERS = 133;

inline constexpr int IDC_RECORDLIST_LIST = 1994;
inline constexpr int IDC_RECORDLIST_ADD = 1001;
inline constexpr int IDC_RECORDLIST_EDIT = 1002;
inline constexpr int IDC_RECORDLIST_DELETE = 1003;
inline constexpr int IDC_RECORDLIST_CONSTRAINTS = 1946;
inline constexpr int IDC_RECORDLIST_DIVISIONS = 1947;  ///< classes only
inline constexpr int IDC_RECORDLIST_TIMEOFF = 1996;
inline constexpr int IDC_RECORDLIST_LESSONS = 1997;

class CRecordListDlg : public CMLDialog {
    DECLARE_DYNAMIC(CRecordListDlg)
public:
    /// nKind is an ERecordListKind the dialog has a template for (see TemplateOfKind).
    CRecordListDlg(CPuxDoc* pDoc, int nKind, CWnd* pParent = nullptr);

    /// The template of the kind's list, or 0 for a kind without one.
    static int TemplateOfKind(int nKind);

    bool OnInitDialog() override;
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnConstraints();
    /// The divisions of the selected class.
    void OnDivisions();
    void OnTimeOff();
    void OnLessons();

    /// Some action changed the school year.
    bool Changed() const { return m_bChanged; }
    /// The report grid of the records (a row per record, its columns per kind); sorted by a
    /// heading click, exported from its right-click menu.
    CReport& GetList() { return m_list; }
    /// Writes the list as a spreadsheet to a file the user chooses.
    bool OnExport();
    /// The list columns of the kind: a record column id (GetColumnText) and its heading.
    /// kRecordListTimeOffColumn draws the record's time-off miniature.
    struct SColumn {
        int nId;
        const char* pszHeading;
        int nWidth;
    };
    static std::vector<SColumn> ColumnsOfKind(int nKind);
    /// The text of a record's cell in the column (the time-off column has none: it is drawn).
    static std::string ColumnText(const CRokObject& record, int nColumnId);
    static constexpr int kRecordListTimeOffColumn = -100000;
    static constexpr int kRecordListCapacityColumn = -100001;

private:
    /// The record of the selected row, or null (after telling the user to select one).
    CObject* SelectedRecord();
    /// Fills the rows from the year's list and selects the record's row when it has one.
    void FillList(const CObject* pSelect);

    CReport m_list;
    std::vector<SColumn> m_columns;
    CPuxDoc* m_pDoc;  ///< not owned
    CRok* m_pRok;     ///< not owned
    int m_nKind;
    bool m_bChanged = false;
};

/// The record editors the application installs for the document (SetRecordEditors).
class CRecordEditors final : public IRecordEditors {
public:
    bool EditRecordList(CPuxDoc& doc, int nKind) override;
    bool RunRecordCommand(CPuxDoc& doc, CObject* pRecord, int nCommand) override;
    bool RunYearCommand(CPuxDoc& doc, int nCommand) override;
    bool AskDeleteTimetable(int& nScope, bool& bRoomsOnly) override;
    bool EditLesson(CPuxDoc& doc, CHodina* pLesson, CObject* pHint) override;
};

/// Opens the time-off dialog on the record's grid. True when OK stored it (or the grid was
/// copied to other records).
bool EditRecordTimeOff(CObject* pRecord, CWnd* pParent = nullptr);
/// Opens the workload dialog on the record's lessons. True when lessons were deleted.
bool EditRecordLessons(CObject* pRecord, CWnd* pParent = nullptr);

CRecordEditors& GetDialogRecordEditors();
