#pragma once
// The buildings dialogs. CBudovyDlg lists the school year's buildings, makes, edits and
// deletes them at once, and sets on OK the year's two building options (one building per day
// for a class, the periods needed to move between buildings). CBudovaEditDlg edits one
// building's names and look.

#include "ui/CMLDialog.h"

class CBudova;
class CRok;

inline constexpr int IDD_BUDOVY = 473;
inline constexpr int IDD_BUDOVA_EDIT = 474;

inline constexpr int IDC_BUDOVY_LIST = 1652;
inline constexpr int IDC_BUDOVY_NEW = 1544;
inline constexpr int IDC_BUDOVY_EDIT = 1002;
inline constexpr int IDC_BUDOVY_DELETE = 1169;
inline constexpr int IDC_BUDOVY_ONE_PER_DAY = 1173;
inline constexpr int IDC_BUDOVY_TRANSFER = 1830;

inline constexpr int IDC_BUDOVA_NAME = 1002;
inline constexpr int IDC_BUDOVA_SHORT = 1003;
inline constexpr int IDC_BUDOVA_COLOUR = 1006;

class CBudovyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CBudovyDlg)
public:
    explicit CBudovyDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnNew();
    void OnEdit();
    void OnDelete();

    /// Some building was made, edited or deleted (these stay, also on Cancel).
    bool m_bChanged = false;

private:
    void FillList();

    CRok* m_pRok;  ///< not owned
};

class CBudovaEditDlg : public CMLDialog {
    DECLARE_DYNAMIC(CBudovaEditDlg)
public:
    explicit CBudovaEditDlg(CBudova* pBudova, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnColour();

private:
    CBudova* m_pBudova;  ///< not owned
};
