#pragma once
// CSeminareAdvancedDlg: a few seminar numbers of the school year (template 477): the two
// percentages (0..100), the settings' seminar count, the year's third percentage and the
// advanced-statistics switch; the document's seminar mode sits in a hidden radio group.

#include "ui/CMLDialog.h"

class CRok;

inline constexpr int IDD_SEMINARE_ADVANCED = 477;
inline constexpr int IDC_SEMINAR_PERCENT_UPPER = 1657;
inline constexpr int IDC_SEMINAR_PERCENT_LOWER = 1656;
inline constexpr int IDC_SEMINAR_COUNT = 2070;
inline constexpr int IDC_SEMINAR_PERCENT_THIRD = 2218;
inline constexpr int IDC_SEMINAR_ADVANCED_STATS = 1173;
inline constexpr int IDC_SEMINAR_MODE_GROUP = 1664;
inline constexpr int IDC_SEMINAR_MODE_0 = 1661;
inline constexpr int IDC_SEMINAR_MODE_1 = 1662;
inline constexpr int IDC_SEMINAR_MODE_2 = 1663;

class CSeminareAdvancedDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSeminareAdvancedDlg)
public:
    /// The year and the document's seminar mode 0..2 (null: none to edit).
    CSeminareAdvancedDlg(CRok* pRok, int* pSeminarMode, CWnd* pParent = nullptr);
    ~CSeminareAdvancedDlg() override;

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nPercentA;  ///< the year's first percentage (edit 1656)
    int m_nPercentB;  ///< the year's second percentage (edit 1657)

private:
    CRok* m_pRok;        ///< not owned
    int* m_pSeminarMode; ///< not owned
};
