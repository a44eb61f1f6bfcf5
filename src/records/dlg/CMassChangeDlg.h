#pragma once
// The mass change of lessons: three filters (subjects, classes, teachers) narrow the year's
// lessons, and the chosen action (rooms, student limits, term, week or day definition, seminar
// lessons, one subject into another, no teachers, delete, cards per week) is applied to them
// with Apply; the dialog stays open for further changes until it is closed.

#include <vector>

#include "core/CXList.h"
#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"

class CHodina;
class CRok;

inline constexpr int IDD_MASS_CHANGE = 30749;
inline constexpr int IDC_MASS_SUBJECTS_ALL = 1121;
inline constexpr int IDC_MASS_SUBJECTS_CHOSEN = 1258;
inline constexpr int IDC_MASS_SUBJECTS_PICK = 1166;
inline constexpr int IDC_MASS_SUBJECTS_TEXT = 1254;
inline constexpr int IDC_MASS_CLASSES_ALL = 1532;
inline constexpr int IDC_MASS_CLASSES_CHOSEN = 1533;
inline constexpr int IDC_MASS_CLASSES_PICK = 1165;
inline constexpr int IDC_MASS_CLASSES_TEXT = 1056;
inline constexpr int IDC_MASS_TEACHERS_ALL = 1120;
inline constexpr int IDC_MASS_TEACHERS_CHOSEN = 1257;
inline constexpr int IDC_MASS_TEACHERS_PICK = 1169;
inline constexpr int IDC_MASS_TEACHERS_TEXT = 1052;
inline constexpr int IDC_MASS_ACTION = 2149;
inline constexpr int IDC_MASS_ROOMS_SET = 1259;
inline constexpr int IDC_MASS_ROOMS_FILL = 1260;
inline constexpr int IDC_MASS_ROOMS_PICK = 1389;
inline constexpr int IDC_MASS_STUDENTS = 2053;
inline constexpr int IDC_MASS_DEFINITION = 2150;
inline constexpr int IDC_MASS_ONLY_IF = 1390;
inline constexpr int IDC_MASS_ONLY_IF_TERM = 2151;
inline constexpr int IDC_MASS_COUNT = 1024;
inline constexpr int IDC_MASS_APPLY = 1531;

/// The actions, as the item data of the action list.
enum EMassChangeAction : int {
    MassChangeRooms = 0,
    MassChangeStudents = 1,
    MassChangeTerm = 2,
    MassChangeWeek = 3,
    MassChangeDay = 4,
    MassChangeSeminar = 5,
    MassChangeSubject = 6,
    MassChangeNoTeachers = 7,
    MassChangeCount = 8,
    MassChangeDelete = 9,
};

class CMassChangeDlg : public CMLDialog {
    DECLARE_DYNAMIC(CMassChangeDlg)
public:
    explicit CMassChangeDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnApply();
    void OnPick(int nKind);
    void OnPickRooms();
    void OnSpecialRoom(int nKind);
    void UpdateControls();

    /// The lessons of the year that the three filters let through, in list order.
    std::vector<CHodina*> CollectLessons() const;
    /// The dialog's own list of chosen records of a selection kind (subjects, classes, teachers).
    CXList& ChosenList(int nKind) { return nKind == 3 ? m_lstPredmety : nKind == 0 ? m_lstTriedy : m_lstUcitelia; }
    /// Some action changed the year.
    bool m_bChanged = false;

private:
    int SelectedAction() const;
    void ShowPicked(int nKind);
    /// The subject conversion; true when it changed the year.
    bool ConvertSubject(const std::vector<CHodina*>& lessons);

    CRok* m_pRok;  ///< not owned
    CXList m_lstTriedy;
    CXList m_lstPredmety;
    CXList m_lstUcebne;
    CXList m_lstUcitelia;
    CComboBoxPux m_comboDefinition;
    CComboBoxPux m_comboOnlyIf;
    int m_nFilledFor = -1;  ///< the action the definition combo boxes are filled for
};
