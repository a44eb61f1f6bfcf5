#pragma once
// The division dialogs of the lesson grid bar.
// CAddDivisionDlg adds a division with 2 to 6 named groups to each of several classes (or
// finds the division with the same group names that a class has already): first the number
// of groups, then their names.
// CCombineDivisionsDlg combines two to four divisions of one class into a new division whose
// groups are the row-by-row combinations of their groups ("A+Y"), and moves the lessons of the
// chosen subjects onto the new groups.

#include <array>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/CStringVector.h"
#include "platform/Dialog.h"
#include "ui/CListCtrlEx.h"
#include "ui/CMLDialog.h"

class CRok;
class CSkupina;
class CTrieda;

inline constexpr int IDD_ADD_DIVISION = 609;
inline constexpr int IDC_AD_LABEL = 1299;
inline constexpr int IDC_AD_COUNT = 1300;
inline constexpr int IDC_AD_NAME_FIRST = 1857;  ///< group name edits 1857..1868

class CAddDivisionDlg : public CDialog {
    DECLARE_DYNAMIC(CAddDivisionDlg)
public:
    explicit CAddDivisionDlg(const CFastObList& classes, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    /// First the number of groups, then the names; the dialog ends only after the names.
    void OnOK() override;

    /// The first class in the list that has a group of one of the names (exact); sets the
    /// conflict members. Classes in skip are not looked at.
    bool FindNameConflict(const CStringVector& names, const CFastObList* pSkip = nullptr);

    CFastObList m_lstTriedy;
    CStringVector m_names;
    int m_nResult = -1;  ///< the division of the first class, -1 until OK
    int m_nCount = 2;
    CTrieda* m_pConflictTrieda = nullptr;
    std::string m_strConflictName;
};

/// Adds a new division with groups of these names to the class (its number is answered).
int AddDivisionWithNames(CTrieda* pTrieda, const CStringVector& names);

inline constexpr int IDD_COMBINE_DIVISIONS = 646;
inline constexpr std::array<int, 4> kCombineStaticIds = {1231, 1232, 1315, 1316};
inline constexpr std::array<int, 4> kCombineListIds = {1203, 1893, 1201, 1202};
inline constexpr std::array<int, 4> kCombineUpIds = {1894, 1324, 1326, 1328};
inline constexpr std::array<int, 4> kCombineDownIds = {1895, 1325, 1327, 1329};

class CCombineDivisionsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CCombineDivisionsDlg)
public:
    CCombineDivisionsDlg(CTrieda* pTrieda, const CFastObList& subjects, CWnd* pParent = nullptr);
    ~CCombineDivisionsDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    /// Moves the selected row of the button's column up or down.
    void OnArrow(int nId);

    /// The group in row j of column c.
    CSkupina* GetRowSkupina(int nColumn, int nRow) const;

    CRok* m_pRok = nullptr;
    CTrieda* m_pTrieda = nullptr;
    CFastObList m_lstPredmety;
    CFastDObList m_lstMHodina;  ///< CMHodina of the class per chosen subject
    int m_nColumns = 0;
    int m_nGroups = 0;
    std::array<int, 4> m_nDelenie{};
    std::array<CListCtrlEx, 4> m_lists;
};
