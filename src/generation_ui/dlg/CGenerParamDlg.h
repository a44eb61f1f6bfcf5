#pragma once
// CGenerParamDlg: the school year's global generator settings (template 207):
// randomised generation, the limits on a teacher's consecutive lessons and on
// teachers' gaps, and whether cards may use period zero. OK stores them (a number
// that is not a whole number keeps the dialog open); Cancel leaves the year alone.

#include <functional>

#include "ui/CMLDialog.h"

class CPuxDoc;
class CRok;

inline constexpr int IDD_GENER_PARAM = 207;
inline constexpr int IDC_GPARAM_RANDOM = 1176;
inline constexpr int IDC_GPARAM_CONSECUTIVE = 1179;
inline constexpr int IDC_GPARAM_CONSECUTIVE_EDIT = 1235;
inline constexpr int IDC_GPARAM_CONSECUTIVE_TEXT = 1237;
inline constexpr int IDC_GPARAM_GAPS = 1178;
inline constexpr int IDC_GPARAM_GAPS_EDIT = 1236;
inline constexpr int IDC_GPARAM_GAPS_TEXT = 1238;
inline constexpr int IDC_GPARAM_ZERO = 1173;
inline constexpr int IDC_GPARAM_ZERO_NOTE = 1314;
inline constexpr int IDC_GPARAM_ZERO_GROUP = 1982;
inline constexpr int IDC_GPARAM_SPREAD = 1175;
inline constexpr int IDC_GPARAM_SPREAD_NOTE = 1231;
inline constexpr int IDC_GPARAM_DEFAULTS = 1165;

class CGenerParamDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerParamDlg)
public:
    CGenerParamDlg(CRok* pRok, CPuxDoc* pDoc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    /// The edits follow their check boxes.
    void RefreshEnabled();
    /// The year's generator settings back to their defaults, shown again.
    void OnDefaults();

private:
    void LoadControls();
    CRok* m_pRok;
    CPuxDoc* m_pDoc;
    std::function<void(CDataExchange*)> m_pExchange;  ///< the numbers OK reads
};
