#pragma once
// CSpojeneTriedyDlg: the classes and groups a lesson is taught to, in up to eight rows of a class
// and one of its groups (or the class as a seminar class). The lesson dialog opens it for lessons
// of fewer than nine class units; "More..." hands the rows to the joined-classes list for more.

#include <array>

#include "ui/CMLDialog.h"

class CHodina;
class CRok;
class CTrieda;
class CSkupina;

inline constexpr int IDD_SPOJENE_TRIEDY = 145;
inline constexpr int IDC_SPOJENE_MORE = 1544;
inline constexpr int kSpojeneRows = 8;
inline constexpr std::array<int, kSpojeneRows> kSpojeneClassIds = {1053, 1056, 1059, 1062, 1077, 1079, 1081, 1083};
inline constexpr std::array<int, kSpojeneRows> kSpojeneGroupIds = {1054, 1057, 1060, 1063, 1078, 1080, 1082, 1084};

class CSpojeneTriedyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSpojeneTriedyDlg)
public:
    CSpojeneTriedyDlg(CRok* pRok, CHodina* pHodina, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    /// True after "More...": the rows were applied and the caller opens the joined-classes list.
    bool WantsMoreClasses() const { return m_bMore; }

private:
    /// The row's group combo from its class combo, the group preselected when given.
    void FillGroupCombo(int nRow, const CSkupina* pPreselect);
    /// The rows into the lesson's groups, seminar classes and seminar flag.
    void ApplyRows();
    CTrieda* RowClass(int nRow) const;

    CRok* m_pRok;
    CHodina* m_pHodina;
    bool m_bMore = false;
};
