#pragma once
// CStudentsDlg: the students of the school year (template 703): the student pane (columns by
// the current seminar view), the class pane and the subject pane (summary rows first, their
// selection filters the students), with add (one student, or several from a list of names),
// edit, delete, search, context menus on every pane and exports. Every change goes into the year
// at once; closing rebuilds the automatic student groups.
// CZiakAddMoreDlg: several students of one class from a list of names (template 707).

#include <string>
#include <vector>

#include "core/CXList.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CObject;
struct CControlDesc;
class CPohladSeminar;
class CPredmet;
class CZiakPredmet;
class CRok;
class CTrieda;
class CZiak;

inline constexpr int IDD_STUDENTS = 703;
inline constexpr int IDC_STUDENTS_LIST = 1988;
inline constexpr int IDC_STUDENTS_CLASSES = 1989;
inline constexpr int IDC_STUDENTS_ADD = 1000;
inline constexpr int IDC_STUDENTS_EDIT = 1001;
inline constexpr int IDC_STUDENTS_DELETE = 1002;
inline constexpr int IDC_STUDENTS_STATUS = 2027;
inline constexpr int IDC_STUDENTS_SUBJECTS = 1990;
inline constexpr int IDC_STUDENTS_EXPORT = 1012;
inline constexpr int IDC_STUDENTS_HIDE = 1021;
inline constexpr int IDC_STUDENTS_SEARCH = 1028;
inline constexpr int IDC_STUDENTS_CO_REQUESTS = 1041;
// The seminar tools (CStudentsDlg_Seminars.cpp).
inline constexpr int IDC_STUDENTS_ADD_COURSE = 1027;
inline constexpr int IDC_STUDENTS_SECTIONS = 1042;
inline constexpr int IDC_STUDENTS_COURSE_GROUPS = 1037;
inline constexpr int IDC_STUDENTS_COMBINATIONS = 1036;
inline constexpr int IDC_STUDENTS_SEMINAR_SETTINGS = 1022;
inline constexpr int IDC_STUDENTS_STATISTICS = 1039;
// The import and the random assignment (CStudentsDlg_Import.cpp, CStudentsRandomAssign.cpp).
inline constexpr int IDC_STUDENTS_IMPORT = 1013;
inline constexpr int IDC_STUDENTS_ASSIGN_RANDOMLY = 1032;
/// Adds the import and random-assignment buttons to the students dialog's controls.
void StudentsInsertCommandTools(std::vector<CControlDesc>& controls);
// The seminar views (CStudentsDlg_Views.cpp).
inline constexpr int IDC_STUDENTS_VIEWS = 1023;
inline constexpr int IDC_STUDENTS_VIEW_CUSTOMIZE = 1024;
inline constexpr int IDC_STUDENTS_VIEW_REDERIVE = 1025;
inline constexpr int IDC_STUDENTS_COLUMN_FORM = 1033;
/// Gallery item ids of the seminar views: this base plus the view's position.
inline constexpr int kStudentsViewGalleryBase = 35790;

inline constexpr int IDD_ZIAK_ADD_MORE = 707;
inline constexpr int IDC_ADD_MORE_CLASS = 1019;
inline constexpr int IDC_ADD_MORE_NAMES = 2005;

/// The status line: "#3400" with the rows, or with two or more selected "#3401" with both.
std::string StudentsStatusText(int nRows, int nSelected);
/// Adds the seminar tools' buttons to the students dialog's controls: a row of their own below
/// the command row's check boxes and status.
void StudentsInsertSeminarTools(std::vector<CControlDesc>& controls);
/// Adds the seminar view controls (view list, customise, re-derive, narrow columns) after the
/// seminar tools.
void StudentsInsertViewTools(std::vector<CControlDesc>& controls);
/// A column width that shows the whole caption (the given width when that is wider).
int StudentsCaptionWidth(const std::string& caption, int nWidth);

/// Saved layout names of the three panes.
inline constexpr const char* kStudentsLayoutReport = "StudentDlg::Report";
inline constexpr const char* kStudentsLayoutClasses = "StudentDlg::ReportTriedy";
inline constexpr const char* kStudentsLayoutSubjects = "StudentDlg::ReportPredmety";
/// The student pane's fixed columns (their widths are saved; the view columns follow the form).
inline constexpr int kStudentsFixedColumns = 5;

/// The add choice's answers: one student, several students.
inline constexpr int kStudentsAddOne = 102;
inline constexpr int kStudentsAddMore = 202;

class CZiakAddMoreDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakAddMoreDlg)
public:
    /// The year and the caller's list that receives the new students (the caller owns both).
    CZiakAddMoreDlg(CRok* pRok, CXList* pResult, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    /// Makes one student of the chosen class per non-blank line of the names (trimmed, split-name
    /// flag cleared) into the result, after deleting an earlier attempt's; answers their number.
    int CreateStudentsFromText();

private:
    void DeleteCreated();

    CRok* m_pRok;
    CXList* m_pResult;
};

/// The top of the pane area below the dialog's command bar for the display font size:
/// 80, 98, 120 and 146 pixels for sizes 12, 15, 18 and 21 (the nearest smaller size otherwise).
int StudentsDlgPaneTop(int nFontSize);

/// Kinds of the students dialog's seminar views (`CPohlad::m_nType`).
inline constexpr int kStudentsViewSubjects = 9;
inline constexpr int kStudentsViewPicks = 10;
inline constexpr int kStudentsViewDivisions = 12;

/// Id of the student pane's view columns (a division column adds its index).
inline constexpr int kStudentsViewColumnId = 10000;

/// Fills every subject's co-requested subjects: the other subjects its students request,
/// most common students first (ties in the year's subject order), with their counts.
void BuildStudentCoRequestLists(CRok& rok);

class CStudentsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CStudentsDlg)
public:
    explicit CStudentsDlg(CRok* pRok, CWnd* pParent = nullptr);
    ~CStudentsDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    CReport& GetStudentList() { return m_report; }
    CReport& GetClassList() { return m_reportTriedy; }
    CReport& GetSubjectList() { return m_reportPredmety; }
    /// The current seminar view's kind (0 without a view).
    int GetViewKind() const;
    void SetViewKind(int nKind);
    CPohladSeminar* GetCurrentView() const { return m_pPohlad; }

    // --- seminar views, filters and layout (CStudentsDlg_Views.cpp) ------------------------------
    /// Makes the view current; with rebuild the side panes are filled again too, without it
    /// the student pane is filtered by the side panes' selection.
    void SelectSeminarView(CPohladSeminar* pPohlad, bool bRebuild);
    /// The view list 1023: one item per seminar view (the views renumbered by position).
    void FillSeminarViewGallery();
    /// A choice in the view list by gallery item id; false when no view has that id.
    bool OnSeminarViewChosen(int nItemId);
    /// Customises the current view's texts, then makes it current again with a rebuild.
    void OnCustomizeView();
    /// Re-derives the current view's text kinds, then makes it current again with a rebuild.
    void OnRederiveView();
    /// Toggles the alternative column form of the current view kind, then applies the forms.
    void OnToggleColumnForm();
    /// The stored alternative-form flag of a view kind (10, 9, 12); null for other kinds.
    bool* ColumnFormFlag(int nKind) const;
    /// Every view column takes the width and caption of the current kind's form; hidden
    /// columns stay hidden.
    void ApplyColumnForms();
    /// Re-fills the student rows that the side panes' selection lets through (kinds 9, 10, 12).
    void FilterStudentRows();
    /// Shows the view columns that the side panes' selection asks for (kinds 9 and 12).
    void FilterStudentColumns();
    /// Kind 9 with only the summary subject selected: the subject columns of the selected
    /// classes' subjects (every one without the hide flag).
    void ShowSubjectColumnsForClasses();
    /// The selection of the class pane changed.
    void OnClassSelectionChanged();
    /// Window size, split ratios and the three panes' column widths into the year's settings.
    void SaveLayout();
    /// Saves the widths of the pane's first columns as its layout (a pane without columns keeps
    /// the saved one), so a rebuilt pane keeps what the user set.
    void KeepPaneLayout(const CReport& pane, const char* pszName, int nColumns);
    /// The saved layout as text (window, ratios, the three panes' widths), to tell a change.
    std::string LayoutFingerprint() const;
    /// Applies the saved column widths of a pane (fixed columns only for the student pane).
    void RestorePaneLayout(CReport& pane, const char* pszName);

    // --- the panes --------------------------------------------------------------------------------
    void FillClassPane();
    void FillSubjectPane();
    /// The fixed columns and the columns of the view's kind, then the rows.
    void BuildStudentPane();
    /// One row per student that the side panes' selection lets through.
    void FillStudentRows();
    /// The students the side panes' selection lets through (in the year's order).
    bool IsStudentVisible(const CZiak& z) const;
    void RefreshStudentRow(int nRow);
    void RefreshAllStudentRows();
    /// Refills the side panes keeping their selection, then the student rows.
    void RefreshSidePanes();
    void UpdateStatusText();
    /// Edits the student, then refreshes the panes.
    void EditStudent(CZiak* pZiak);
    void OnDeleteStudents();
    /// Selects the student rows whose name holds the name text or whose number holds the
    /// number text (lowercased; an empty text matches nothing); answers the number of matches.
    int SearchStudents(const std::string& name, const std::string& number);

    /// What a view column of the student pane shows.
    struct SViewColumn {
        int nKind = 0;                 ///< 0: a fixed column
        CPredmet* pPredmet = nullptr;  ///< kind 9
        int nIndex = -1;               ///< kind 10: pick index; kind 12: division text index
        std::string strDivision;       ///< kind 12
        std::string strCaption[2];     ///< normal and alternative (narrow) form
        int nWidth[2] = {0, 0};
        bool bShown = true;  ///< false: hidden by a filter (width 0)
    };
    const SViewColumn& GetViewColumn(int nCol) const { return m_viewColumns[static_cast<std::size_t>(nCol)]; }
    /// The request a student-pane cell stands for (kind 9 and 10 columns), or null.
    CZiakPredmet* RequestOfCell(int nRow, int nCol) const;

    // --- menus (CStudentsDlg_Menus.cpp) ----------------------------------------------------------------
    void OnStudentContextMenu(int nRow, int nCol);
    /// The column-header menu of a subject column: the requests' hint values to filter by, and
    /// with a filter set, the entry that clears it.
    void ShowColumnFilterMenu(int nCol);
    const std::string& GetFilterText1() const { return m_strFilterText1; }
    const std::string& GetFilterText2() const { return m_strFilterText2; }
    /// The subject whose requests' hint values filter the student rows; null without a filter
    /// (or when the subject left the year).
    CPredmet* GetFilterSubject() const;
    /// Lists only the students whose request for the subject has the hint values (an empty
    /// value filters nothing; both empty clear the filter); re-fills the student rows.
    void SetColumnFilter(CPredmet* pPredmet, const std::string& text1, const std::string& text2);
    /// The student passes the column-header filter.
    bool PassesColumnFilter(const CZiak& z) const;
    void OnClassContextMenu(int nRow);
    void OnSubjectContextMenu(int nRow);
    /// Runs a student-pane command on the selected students with the context subject.
    void RunStudentCommand(int nCommand, CPredmet* pContext);
    /// Runs a subject-pane command on the selected subjects.
    void RunSubjectCommand(int nCommand, CPredmet* pClicked);
    std::vector<CZiak*> SelectedStudents() const;
    std::vector<CPredmet*> SelectedSubjects() const;

    // --- exports (CStudentsDlg_Export.cpp) ---------------------------------------------------------
    /// The pane's visible rows and columns, in display order, as a SpreadsheetML workbook.
    std::string ExportPaneXml(const CReport& pane, const std::string& sheetName, bool bStudentPane) const;
    /// The students' sections (long or short form) and the sections' timetable, as workbooks.
    std::string ExportStudentsSectionsXml(bool bShortForm) const;
    std::string ExportSectionsScheduleXml() const;
    void OnExportMenu();
    /// A template export ("students_in_subjects", "students_in_groups", "students_in_seminars",
    /// "oman_attendance_report") as a workbook; empty with the reason in error when refused.
    std::string ExportTemplateXml(const std::string& name, std::string& error) const;

    // --- commands (CStudentsDlg_Menus.cpp, CStudentsDlg_Import.cpp, CStudentsRandomAssign.cpp) ---
    /// Highlights (or clears) every subject row; every student-pane column shows (or the first alone).
    void HighlightAllSubjects(bool bOn);
    /// Highlights (or clears) every class row; every student is listed (or none).
    void HighlightAllClasses(bool bOn);
    /// Lists only the students who request both subjects.
    void ShowStudentsRequestingBoth(CPredmet* pA, CPredmet* pB);
    /// Requests without a section into random sections with room; asks first, tells the result.
    void OnAssignRandomly();
    /// Students and their requests from the clipboard's text; 2 when cancelled or refused.
    int ImportFromClipboard();

private:
    void RegisterCommandTools();
    std::vector<CTrieda*> SelectedClasses(bool* pSummary) const;
    void OnAddStudent();
    void OnEditStudent();
    void OnSearch();
    void SortStudents();
    void SaveExport(const std::string& xml, const std::string& sheetName);
    void Close(int nResult);
    // The seminar tools (CStudentsDlg_Seminars.cpp).
    void RegisterSeminarTools();
    void OnSectionsMenu();
    void RunSectionCommand(int nCommand);
    /// Rebuilds the three panes after a seminar tool changed lessons, requests or subjects.
    void RefreshAfterSeminarTool();
    void SelectStudents(const CObList& students);
    /// The subjects selected in the subject pane; with none (or only the summary row), the
    /// subjects the user picks.
    std::vector<CPredmet*> PickSubjects();

    CRok* m_pRok;  ///< not owned
    CPohladSeminar* m_pPohlad = nullptr;  ///< the current seminar view (the year's)
    int m_nViewKind = 0;
    CReport m_report;
    CReport m_reportTriedy;
    CReport m_reportPredmety;
    std::vector<SViewColumn> m_viewColumns;
    std::vector<std::string> m_divisionTexts;
    // The seminar views (CStudentsDlg_Views.cpp).
    void RegisterViewTools();
    /// Adds a view column with its two forms.
    void AddViewColumn(SViewColumn column, int nId, const std::string& caption, int nWidth,
                       const std::string& narrowCaption, int nNarrowWidth);
    bool IsAlternativeForm() const;
    std::string m_strFilterText1;  ///< a first hint value chosen in the column-header menu
    std::string m_strFilterText2;  ///< a second hint value
    CPredmet* m_pFilterPredmet = nullptr;  ///< the subject column the two hint values filter by
    std::string m_strLayoutAtOpen;         ///< the saved layout when the dialog opened
};
