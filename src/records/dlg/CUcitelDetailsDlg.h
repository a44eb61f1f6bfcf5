#pragma once
// CUcitelDetailyDlg: the generator's limits for one teacher's timetable. Each group
// of limits has a button that copies it to other teachers chosen in the object
// selection; those copies stay whether the dialog ends with OK or Cancel.

#include "ui/CMLDialog.h"

class CUcitel;

inline constexpr int IDD_UCITEL_DETAILY = 191;

inline constexpr int IDC_UD_NAME = 1119;
inline constexpr int IDC_UD_WORKLOAD = 1120;
inline constexpr int IDC_UD_GAPS_WEEK_CHECK = 1125;
inline constexpr int IDC_UD_GAPS_WEEK = 1122;
inline constexpr int IDC_UD_DAYS_CHECK = 1126;
inline constexpr int IDC_UD_DAYS = 1123;
inline constexpr int IDC_UD_PERIODS_CHECK = 1180;
inline constexpr int IDC_UD_PERIODS_MIN = 1134;
inline constexpr int IDC_UD_PERIODS_MAX = 1136;
inline constexpr int IDC_UD_OPTION2745 = 1494;
inline constexpr int IDC_UD_CONSEC_CHECK = 1179;
inline constexpr int IDC_UD_CONSEC = 1124;
inline constexpr int IDC_UD_OPTION2740 = 1490;
inline constexpr int IDC_UD_GAPS_DAY = 1173;
inline constexpr int IDC_UD_GAPS_DAY_STRICT = 1175;
inline constexpr int IDC_UD_QUESTION = 1260;
inline constexpr int IDC_UD_OPTION2743 = 1495;
inline constexpr int IDC_UD_BUILDING_CHECK = 1653;
inline constexpr int IDC_UD_BUILDING_DAY = 1654;
inline constexpr int IDC_UD_BUILDING_WEEK = 1655;
inline constexpr int IDC_UD_DUTY_MIN_COUNT = 1890;
inline constexpr int IDC_UD_DUTY_MIN_MINUTES = 1940;
inline constexpr int IDC_UD_DUTY_MAX_COUNT = 1888;
inline constexpr int IDC_UD_DUTY_MAX_MINUTES = 1386;
inline constexpr int IDC_UD_OPTION1221 = 1174;
inline constexpr int IDC_UD_OPTION2741_CHECK = 1491;
inline constexpr int IDC_UD_OPTION2741 = 1492;
inline constexpr int IDC_UD_COPY_GAPS_WEEK = 1188;
inline constexpr int IDC_UD_COPY_DAYS = 1194;
inline constexpr int IDC_UD_COPY_PERIODS = 1189;
inline constexpr int IDC_UD_COPY_CONSEC = 1192;
inline constexpr int IDC_UD_COPY_GAPS_DAY = 1190;
inline constexpr int IDC_UD_COPY_BUILDING = 1191;
inline constexpr int IDC_UD_COPY_DUTIES = 1193;

class CUcitelDetailyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CUcitelDetailyDlg)
public:
    explicit CUcitelDetailyDlg(CUcitel* pUcitel, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void UpdateEnabling();

    void OnLimitCheck(int nId);
    void OnDailyGapsCheck();
    void OnCopyToTeachers(int nId);
    /// A copy to other teachers was confirmed: the teachers (and this one, whose values the copy
    /// read) changed, whatever the dialog's end.
    bool OtherTeachersChanged() const { return m_bOtherTeachersChanged; }

private:
    bool GapsSwitch() const;
    bool ConsecutiveSwitch() const;
    bool SeveralBuildings() const;
    int DailyGapsCode() const;

    CUcitel* m_pUcitel;   ///< not owned
    bool m_bOtherTeachersChanged = false;
};
