#pragma once
// The substitution settings: the school days, the day shown after opening, the hints, the
// school year, the printouts' orientation, line width, time of printing in the footer and the
// texts printed for cancelled and moved lessons, and the settings of the criteria
// that rank substitute teachers (each shown with the weight it gives). The settings are
// written into the document when OK is pressed.

#include <array>

#include "ui/CMLDialog.h"

class CSuplDoc;

inline constexpr int IDD_SUPL_SETTINGS = 30760;
inline constexpr int IDC_SUPL_SETTINGS_MONDAY = 1072;  ///< 1072 to 1078, Monday to Sunday
inline constexpr int IDC_SUPL_SETTINGS_KEEP_DAY = 1364;
inline constexpr int IDC_SUPL_SETTINGS_TODAY = 1365;
inline constexpr int IDC_SUPL_SETTINGS_HINTS = 1173;
inline constexpr int IDC_SUPL_SETTINGS_RESET = 1363;
inline constexpr int IDC_SUPL_SETTINGS_YEAR = 2261;
inline constexpr int IDC_SUPL_SETTINGS_PORTRAIT = 1534;
inline constexpr int IDC_SUPL_SETTINGS_LANDSCAPE = 1535;
inline constexpr int IDC_SUPL_SETTINGS_LINE_WIDTH = 1945;
inline constexpr int IDC_SUPL_SETTINGS_PRINT_DATE = 1931;   ///< the footer's time of printing
inline constexpr int IDC_SUPL_SETTINGS_PRINT_LABEL = 1930;  ///< the text of a cancelled lesson
inline constexpr int IDC_SUPL_SETTINGS_PRINT_TEXT = 1929;   ///< the text of a moved lesson

class CSuplNastavenieDlg : public CMLDialog {
    DECLARE_DYNAMIC(CSuplNastavenieDlg)
public:
    /// The criteria shown (9 and 12 have no setting here; 6 is "may not substitute", fixed).
    static constexpr std::array<int, 10> kCriteria{0, 1, 2, 3, 4, 5, 7, 8, 10, 11};
    /// The field and the weight label of a criterion's row.
    static int FieldId(int nCriterion) { return 1345 + nCriterion; }
    static int LabelId(int nCriterion) { return 1700 + nCriterion; }
    /// The weight a setting gives, as the page shows it ("#2173" for 0).
    static std::string WeightText(int nSetting);
    /// The first year of the school years offered: 2012/2013 on, to the year after the
    /// document's (its school-year number, else the year of its first day) and at least to
    /// 2018/2019.
    static constexpr int kFirstSchoolYear = 2012;
    static int LastSchoolYear(const CSuplDoc& doc);
    /// The document's school year: its number, else the year of its first day.
    static int SchoolYearOf(const CSuplDoc& doc);

    CSuplNastavenieDlg(CSuplDoc& doc, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowWeight(int nCriterion);
    void Reset();

    CSuplDoc& m_doc;
};
