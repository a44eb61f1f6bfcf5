#pragma once
// CVztahyAdvDlg: edits one advanced card relationship on a working copy: the rule type and
// its parameters, the apply-to unit, the teachers, classes (or single students), subjects
// and rooms of both sides, the positions of both sides, the importance, the active flag and
// a note. The controls show and hide with the chosen type and apply-to value. OK writes the
// copy back into the relationship; Cancel leaves the relationship as it was.

#include <memory>
#include <string>

#include "lessons/CVztahAdv.h"
#include "ui/CMLDialog.h"

class CVolnoCtrl;

/// The class-filter text: the chosen kinds of lessons joined by ", "; empty for no filter.
std::string GetAdvClassFilterText(int nFilter);
/// A class-filter menu choice applied to the bit set: -1 (or 0) clears it, a bit is switched.
int ApplyAdvClassFilterChoice(int nFilter, int nChoice);

inline constexpr int IDD_VZTAH_ADV = 441;

inline constexpr int IDC_ADV_TYPE_GROUP = 2362;
inline constexpr int IDC_ADV_TYPE = 1300;
inline constexpr int IDC_ADV_PARAM1_LABEL = 1563;
inline constexpr int IDC_ADV_PARAM1 = 1301;
inline constexpr int IDC_ADV_PARAM2 = 1302;
inline constexpr int IDC_ADV_DESCRIPTION = 1564;
inline constexpr int IDC_ADV_APPLY_GROUP = 2360;
inline constexpr int IDC_ADV_APPLY_TO = 1303;
inline constexpr int IDC_ADV_STUDENTS = 1173;
inline constexpr int IDC_ADV_IMPORTANCE_GROUP = 1801;
inline constexpr int IDC_ADV_IMPORTANCE = 1800;
inline constexpr int IDC_ADV_ACTIVE = 2214;
inline constexpr int IDC_ADV_NOTE_GROUP = 2242;
inline constexpr int IDC_ADV_NOTE = 1305;
inline constexpr int IDC_ADV_OBJECTS_GROUP = 2361;
inline constexpr int IDC_ADV_TEACHERS_A = 1544;
inline constexpr int IDC_ADV_TEACHERS_A_TEXT = 1570;
inline constexpr int IDC_ADV_TEACHERS_B = 1549;
inline constexpr int IDC_ADV_TEACHERS_B_TEXT = 1571;
inline constexpr int IDC_ADV_CLASSES_A = 1546;
inline constexpr int IDC_ADV_CLASSES_A_TEXT = 1568;
inline constexpr int IDC_ADV_CLASSES_B = 1545;
inline constexpr int IDC_ADV_CLASSES_B_TEXT = 1565;
inline constexpr int IDC_ADV_SUBJECTS_A = 1548;
inline constexpr int IDC_ADV_SUBJECTS_A_TEXT = 1569;
inline constexpr int IDC_ADV_SUBJECTS_B = 1547;
inline constexpr int IDC_ADV_SUBJECTS_B_TEXT = 1567;
inline constexpr int IDC_ADV_ROOMS = 1550;
inline constexpr int IDC_ADV_ROOMS_TEXT = 1572;
inline constexpr int IDC_ADV_FILTER_A = 1551;
inline constexpr int IDC_ADV_FILTER_A_TEXT = 1573;
inline constexpr int IDC_ADV_FILTER_B = 1552;
inline constexpr int IDC_ADV_FILTER_B_TEXT = 1574;
inline constexpr int IDC_ADV_POSITIONS_A = 1554;
inline constexpr int IDC_ADV_POSITIONS_B = 1555;

class CVztahyAdvDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVztahyAdvDlg)
public:
    /// The relationship must belong to a school year (SetOwner).
    explicit CVztahyAdvDlg(CVztahAdv* pVztah, CWnd* pParent = nullptr);
    ~CVztahyAdvDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    /// The rule types in the order of the type list (81, the empty entry, first).
    static const int* GetTypeOrder(int& nCount);
    /// The working copy the controls edit.
    const CVztahAdv& GetWorkingCopy() const { return m_copy; }

private:
    void OnTypeChanged();
    void OnPick(int nButton);
    /// The class-filter menu of side A or B.
    void OnClassFilter(bool bSideB);
    void RefreshVisibility();
    void RefreshStudentControls();
    void RefreshSelectionTexts();

    CVztahAdv* m_pVztah;  ///< not owned
    CVztahAdv m_copy;
    std::unique_ptr<CVolnoCtrl> m_pGridA;
    std::unique_ptr<CVolnoCtrl> m_pGridB;
};
