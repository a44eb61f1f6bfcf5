#pragma once
// The day names dialog: the school year's ten custom day names, each a name and a short name
// (stored as name ";" short name). A day with a name needs a short name; Clear empties all.

#include "ui/CMLDialog.h"

class CRok;

inline constexpr int IDD_DAY_NAMES = 584;
inline constexpr int IDC_DAY_NAMES_NAME0 = 1804;   ///< day i's name: 1804 + i
inline constexpr int IDC_DAY_NAMES_SHORT0 = 1815;  ///< day i's short name: 1815 + i
inline constexpr int IDC_DAY_NAMES_CLEAR = 1814;

class CDayNamesDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDayNamesDlg)
public:
    static constexpr int kDays = 10;

    explicit CDayNamesDlg(CRok* pRok, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnClear();

private:
    CRok* m_pRok;  ///< not owned
};
