#pragma once
// CZiakDlg: one student (template 482): the name fields, class, number, e-mail, mobile and
// gender, applied on OK, and the student's course requests, which change the year at once.
// CZiakPredmetDlg: one course request (template 705): subject, importance, alternative,
// seminar group and lock, applied on OK.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"
#include "ui/CReport.h"

class CPredmet;
class CRok;
class CZiak;
class CZiakPredmet;

inline constexpr int IDD_ZIAK = 482;
inline constexpr int IDC_ZIAK_NAME = 1003;
inline constexpr int IDC_ZIAK_NAME_LABEL = 1015;
inline constexpr int IDC_ZIAK_FIRST = 2284;
inline constexpr int IDC_ZIAK_FIRST_LABEL = 2285;
inline constexpr int IDC_ZIAK_LAST = 1008;
inline constexpr int IDC_ZIAK_LAST_LABEL = 2286;
inline constexpr int IDC_ZIAK_CLASS = 1019;
inline constexpr int IDC_ZIAK_NUMBER = 1385;
inline constexpr int IDC_ZIAK_EMAIL = 1717;
inline constexpr int IDC_ZIAK_MOBILE = 5216;
inline constexpr int IDC_ZIAK_MALE = 1173;
inline constexpr int IDC_ZIAK_CUSTOM = 1865;
inline constexpr int IDC_ZIAK_REQUESTS = 1992;
inline constexpr int IDC_ZIAK_ADD = 1544;
inline constexpr int IDC_ZIAK_EDIT = 1002;
inline constexpr int IDC_ZIAK_DELETE = 1837;
inline constexpr int IDC_ZIAK_SUGGEST = 1838;
inline constexpr int IDC_ZIAK_OTHER_CLASSES = 1174;

inline constexpr int IDD_ZIAK_CHANGES = 797;
inline constexpr int IDC_ZIAK_CHANGES_LIST = 1200;

/// Request menu commands of the student dialog.
inline constexpr int kZiakMenuMoveToBox = 1000;
inline constexpr int kZiakMenuImportance = 1001;  ///< + importance
inline constexpr int kZiakMenuLock = 1101;
inline constexpr int kZiakMenuUnlock = 1102;
inline constexpr int kZiakMenuNoGroup = 1201;
inline constexpr int kZiakMenuEditLesson = 1202;
inline constexpr int kZiakMenuFindGroup = 1203;
inline constexpr int kZiakMenuMoveAndRearrange = 1204;
inline constexpr int kZiakMenuGroup = 100000;  ///< + group number (any number, no collision)

/// The lock message of a request the student is locked in.
inline constexpr const char* kZiakLockedMessage = "The student is locked in this group. Please unlock him first.";

inline constexpr int IDD_ZIAK_PREDMET = 705;
inline constexpr int IDC_ZP_SUBJECT = 1017;
inline constexpr int IDC_ZP_IMPORTANCE = 1800;
inline constexpr int IDC_ZP_ALTERNATIVE = 1018;
inline constexpr int IDC_ZP_ALTERNATIVE_LABEL = 2016;
inline constexpr int IDC_ZP_GROUP = 1997;
inline constexpr int IDC_ZP_GROUP_LABEL = 1476;
inline constexpr int IDC_ZP_LOCKED = 1173;
inline constexpr int IDC_ZP_GROUP_TEXT = 2000;

/// The request list: its width in the template, the subject column, the timetable column's
/// least width (it takes what the subject column leaves of the list's client area), rows and
/// heading.
inline constexpr int kZiakDlgListWidth = 720;
inline constexpr int kZiakDlgSubjectColumnWidth = 200;
inline constexpr int kZiakDlgGroupsColumnWidth = 300;
inline constexpr int kZiakDlgRowHeight = 60;
inline constexpr int kZiakDlgSeparatorHeight = 10;
inline constexpr int kZiakDlgHeaderHeight = 24;

/// The settings name of the student dialog's window rectangle.
inline constexpr const char* kZiakDlgRectName = "ZiakDlgRect";

/// The rectangle a stored "left,top,right,bottom" text gives; none for a malformed text or an
/// empty rectangle (width or height 0 or less).
std::optional<CRect> ParseZiakDlgRect(const std::string& text);
/// The stored form of a rectangle.
std::string FormatZiakDlgRect(const CRect& rect);
/// The enlarged placement for a student with nRequests requests: more than 9 give a margin of a
/// tenth of the desktop height (a twentieth with more than 12) above and below, horizontally
/// centred with the width kept; none when that is not higher than the current rectangle.
std::optional<CRect> ZiakDlgEnlargedRect(int nRequests, const CRect& current, const CRect& desktop);

/// Runs the generator for one student while every other placement is fixed; true on success.
using StudentPlacementRun = std::function<bool(CRok&, CZiak&)>;
/// The real run: the generator over the year in student mode for the student alone.
bool RunGeneratorForStudent(CRok& rok, CZiak& z);
/// Lets the run place the student with every other student's requests and every card locked,
/// takes the student out of the groups of requests left unplaced, and then puts every lock
/// (each student's locked lessons, each card's lock) back exactly as it was.
bool PlaceStudentWithGenerator(CRok& rok, CZiak& z, const StudentPlacementRun& run);
/// When the request is locked: the lock message, and true (the caller stops).
bool CheckRequestNotLocked(CWnd* pOwner, const CZiakPredmet& request);

class CZiakPredmetDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakPredmetDlg)
public:
    explicit CZiakPredmetDlg(CZiakPredmet* pRequest, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSubjectChanged();
    void UpdateGroupText();
    CObject* SelectedData(int nId) const;
    int SelectedGroup() const;

    CZiakPredmet* m_pRequest;  ///< not owned
};

class CZiakDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakDlg)
public:
    explicit CZiakDlg(CZiak* pZiak, CWnd* pParent = nullptr);
    ~CZiakDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CReport& GetRequestList() { return m_list; }
    /// Shows the student's requests again, one row each (the request's name cell and its week
    /// timetable cell), sorted by the timetable cells, with a thin separator row (the
    /// placeholder request, no subject) when one of them needs no lesson (importance 4..7).
    void RefillRequestList();
    /// The rectangle the dialog opens at: the stored one, else the enlarged one (or none).
    std::optional<CRect> GetOpeningRect(const CRect& current, const CRect& desktop) const;

    // --- the request menu and the generator's suggestions (CZiakDlg_Menu.cpp) ---------------------
    /// The groups the row's cell shows as boxes: those open to the student's class (every group
    /// of the subject with "Show also lessons for other classes").
    std::vector<int> GetBoxGroups(const CZiakPredmet& request) const;
    /// The request menu of a row; nBoxGroup is the group of the box under the click (-1: none).
    void OnRequestRClick(int nRow, int nBoxGroup);
    void RunRequestCommand(CZiakPredmet* pRequest, int nCommand, int nBoxGroup);
    void SaveSeminarGroups();
    void RestoreSeminarGroups();
    void OnSuggest();
    /// The placement the commands use (the generator unless a test gives another).
    void SetPlacementRun(StudentPlacementRun run) { m_placementRun = std::move(run); }
    /// The subjects the last suggestion found, in order (at most 6), and how many it tried.
    const std::vector<std::pair<CPredmet*, int>>& GetSuggestionsFound() const { return m_found; }
    int GetSuggestionTrials() const { return m_nTrials; }

private:
    void OnAddRequest();
    void OnEditRequest();
    void EditRequest(CZiakPredmet* pRequest);
    void OnDeleteRequest();
    void OnCustomFields();
    CZiakPredmet* SelectedRequest() const;
    void AfterGroupChange();

    bool PlaceStudent();

    CRok* m_pRok;
    CZiak* m_pZiak;  ///< not owned
    std::vector<std::pair<CPredmet*, int>> m_snapshot;  ///< subject and group of each request
    std::vector<std::pair<CPredmet*, int>> m_found;
    int m_nTrials = 0;
    StudentPlacementRun m_placementRun;
    std::string m_strOldName;
    std::string m_strOldShortName;
    std::unique_ptr<CZiakPredmet> m_pPlaceholder;  ///< the separator row's request (no subject)
    CReport m_list;
};

/// "Apply student changes" (template 797): each request's group before and now; Yes (6)
/// accepts.
class CZiakChangesDlg : public CMLDialog {
    DECLARE_DYNAMIC(CZiakChangesDlg)
public:
    CZiakChangesDlg(CZiak* pZiak, std::vector<std::pair<CPredmet*, int>> snapshot, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    CListCtrlEx& GetList() { return m_list; }

private:
    void FillList();

    CZiak* m_pZiak;
    std::vector<std::pair<CPredmet*, int>> m_snapshot;
    CListCtrlEx m_list;
};
