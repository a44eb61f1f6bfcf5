#pragma once
// CPredmetDetailsDlg: the planning rules of one subject: preparation, the question-marked
// limit, double lessons over breaks, lunch, the student range, the contract weight, the
// distribution level, the per-student parts, the temporary marker and the grade. Everything
// is written on OK; Cancel changes nothing.

#include <string>

#include "ui/CComboBoxPux.h"
#include "ui/CMLDialog.h"
#include "ui/CSliderCtrlEx.h"

class CPredmet;

inline constexpr int IDD_PREDMET_DETAILS = 30751;

inline constexpr int IDC_PREDMET_DETAILS_PREPARATION = 1173;
inline constexpr int IDC_PREDMET_DETAILS_QUESTION = 1260;
inline constexpr int IDC_PREDMET_DETAILS_QUESTION_LABEL = 1983;
inline constexpr int IDC_PREDMET_DETAILS_BREAK = 1496;
inline constexpr int IDC_PREDMET_DETAILS_LUNCH = 1497;
inline constexpr int IDC_PREDMET_DETAILS_WEIGHT = 2092;
inline constexpr int IDC_PREDMET_DETAILS_STUDENTS = 2055;
inline constexpr int IDC_PREDMET_DETAILS_STUDENTS_LABEL = 1993;
inline constexpr int IDC_PREDMET_DETAILS_DISTRIBUTE = 1174;
inline constexpr int IDC_PREDMET_DETAILS_LEVEL = 2164;
inline constexpr int IDC_PREDMET_DETAILS_LEVEL_TEXT = 2165;
inline constexpr int IDC_PREDMET_DETAILS_PARTS = 2121;
inline constexpr int IDC_PREDMET_DETAILS_TEMPORARY = 2122;
inline constexpr int IDC_PREDMET_DETAILS_KEY = 2056;
inline constexpr int IDC_PREDMET_DETAILS_KEY_LABEL = 1994;

/// The text that describes a distribution level (-1..4); empty for other values.
std::string GetDistributionLevelDescription(int nLevel);

class CPredmetDetailsDlg : public CMLDialog {
    DECLARE_DYNAMIC(CPredmetDetailsDlg)
public:
    explicit CPredmetDetailsDlg(CPredmet* pPredmet, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void UpdateDistributionControls();
    void OnTemporaryClick();
    /// The slider moved: its description follows.
    void OnLevelChange();

private:
    CPredmet* m_pPredmet;  ///< not owned
    CSliderCtrlEx m_level;
    CComboBoxPux m_grade;
};
