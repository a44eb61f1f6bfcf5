#pragma once
// CHodinaDlg: edits one lesson: teachers, subject, class and group (or seminar classes),
// seminar group, student range, cards per week with the day set, length, term and week
// definitions, minutes, own subject texts, the allowed rooms of the first room slot and the
// custom fields. It works on the lesson it is given, which the callers pass as a working copy
// (EditLessonOfYear below): several handlers write into it at once, so Cancel returns a
// changed copy that the caller throws away.

#include <string>

#include "ui/CComboBoxLGUcitel.h"
#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"

class CHodina;
class CRok;
class CRokObject;
class CTrieda;

inline constexpr int IDD_HODINA = 136;

inline constexpr int IDC_HODINA_TEACHER = 1023;
inline constexpr int IDC_HODINA_TEACHERS = 1045;
inline constexpr int IDC_HODINA_TEACHERS_TEXT = 1052;
inline constexpr int IDC_HODINA_SUBJECT = 1017;
inline constexpr int IDC_HODINA_SEMINAR_LABEL = 1995;
inline constexpr int IDC_HODINA_SEMINAR = 1655;
inline constexpr int IDC_HODINA_RANGE_LABEL = 1993;
inline constexpr int IDC_HODINA_RANGE = 1025;
inline constexpr int IDC_HODINA_RANGE_ROOM = 1997;
inline constexpr int IDC_HODINA_OWN_TEXT = 1026;
inline constexpr int IDC_HODINA_TEXT1 = 1027;
inline constexpr int IDC_HODINA_TEXT0 = 1028;
inline constexpr int IDC_HODINA_CLASS = 1019;
inline constexpr int IDC_HODINA_GROUP_LABEL = 1953;
inline constexpr int IDC_HODINA_GROUP = 1022;
inline constexpr int IDC_HODINA_JOINED = 1046;
inline constexpr int IDC_HODINA_DIVIDE = 1044;
inline constexpr int IDC_HODINA_GROUPS_TEXT = 1056;
inline constexpr int IDC_HODINA_COUNT_LABEL = 2362;
inline constexpr int IDC_HODINA_COUNT = 2067;
inline constexpr int IDC_HODINA_COUNT_NUMBER = 1024;
inline constexpr int IDC_HODINA_LENGTH = 1018;
inline constexpr int IDC_HODINA_TERM = 2015;
inline constexpr int IDC_HODINA_WEEK = 1265;
inline constexpr int IDC_HODINA_MORE_WEEKS = 2169;
inline constexpr int IDC_HODINA_DAY = 1300;
inline constexpr int IDC_HODINA_MINUTES_LABEL = 1994;
inline constexpr int IDC_HODINA_MINUTES = 2056;
inline constexpr int IDC_HODINA_ROOMS_GROUP = 1316;
inline constexpr int IDC_HODINA_HOME = 1030;
inline constexpr int IDC_HODINA_SHARED = 1039;
inline constexpr int IDC_HODINA_TEACHER_ROOMS = 1031;
inline constexpr int IDC_HODINA_SUBJECT_ROOMS = 1040;
inline constexpr int IDC_HODINA_ROOMS = 1037;
inline constexpr int IDC_HODINA_MORE_ROOMS = 1048;
inline constexpr int IDC_HODINA_DISTRIB = 1032;
inline constexpr int IDC_HODINA_HELP = 1545;
inline constexpr int IDC_HODINA_CUSTOM = 1865;
inline constexpr int IDC_HODINA_REFERENCE = 2019;
/// Posted after an edit of the count field, to strip what the tab of a day set left.
inline constexpr unsigned WM_HODINA_STRIP_COUNT = 42732;
/// The item data of the group combo's seminar entry.
inline constexpr std::uintptr_t kHodinaSeminarEntry = 1;

class CHodinaDlg : public CMLRATDialog {
    DECLARE_DYNAMIC(CHodinaDlg)
public:
    /// The lesson (not owned), the record the dialog is opened for (may be null) and the
    /// new-lesson flag.
    CHodinaDlg(CHodina* pHodina, CRokObject* pRecord, int bNew, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// Focus, "#2906", the data, count, terms and weeks, "#3307", "#3562", "#3231", the room
    /// slot; then IDOK.
    void OnOK() override;

    void FillUcitelCombo();
    void FillTriedaCombo();
    void FillSkupinaCombo();
    void FillPredmetCombo();
    void FillSeminarGroupCombo();
    void FillDlzkaCombo();
    void ShowCountText();
    void UpdateLayout();
    void UpdateUcebnaKindCaptions();
    void UpdateZiakCountVisibility();
    void StorePredmetAndDlzka();
    void StripCountTab();

    void OnTeacherChange();
    void OnTeachers();
    void OnSubjectChange();
    void OnClassChange();
    void OnGroupChange();
    void OnDivide();
    void OnJoinedClasses();
    void OnRooms();
    void OnMoreRooms();
    void OnRoomKind(int nKind);
    void OnSeminarGroupChange();
    void OnCustomFields();

    CHodina* GetHodina() const { return m_pHodina; }
    CComboBoxLGUcitel& GetUcitelCombo() { return m_comboUcitel; }

private:
    /// The class the class combo shows, or null.
    CTrieda* GetSelectedTrieda() const;
    /// The subject's guesses for a new lesson when the group combo shows a group.
    void ApplySubjectGuesses();
    void Reload() { UpdateData(false); }

    CHodina* m_pHodina;     ///< not owned
    CRokObject* m_pRecord;  ///< not owned, may be null
    int m_bNew;
    CRok* m_pRok;
    CComboBoxLGUcitel m_comboUcitel;
    CComboBoxPux m_comboTriedy;
    CComboBoxPux m_comboPredmety;
    CComboBoxPux m_comboTerms;
    CComboBoxPux m_comboWeeks;
    CComboBoxPux m_comboDays;
};

/// Opens the lesson dialog on a working copy of the lesson, or on a new lesson when it is
/// null (the hint, a teacher, class, group, subject or room, fills its first fields and is the
/// record the dialog is opened for), and applies OK: an edited lesson keeps its cards'
/// places (CRok::ModifyHodinaFrom); a new lesson joins the year with its cards and is
/// answered in ppNew. True when the year changed.
bool EditLessonOfYear(CRok& rok, CHodina* pLesson, CRokObject* pHint, CHodina** ppNew = nullptr,
                      CWnd* pParent = nullptr);
