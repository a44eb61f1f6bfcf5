#pragma once
// The dialogs of one class: CTriedaDlg (names, grade, number, class teachers, look),
// CTriedaDetailyDlg (the class's timetable rules) and CTriedaAdvancedDlg (block mode,
// periods per day, extra limit). What the dialogs' buttons change directly (class teachers,
// colour, custom fields, copies to other classes, the advanced settings) stays changed
// when the dialog is then cancelled; the fields of the dialog itself reach the class on OK.

#include "ui/CMLDialog.h"

class CTrieda;

inline constexpr int IDD_TRIEDA = 132;
inline constexpr int IDC_TRIEDA_NAME = 1002;
inline constexpr int IDC_TRIEDA_SHORT = 1003;
inline constexpr int IDC_TRIEDA_NUMBER = 1005;
inline constexpr int IDC_TRIEDA_NUMBER_LABEL = 1461;
inline constexpr int IDC_TRIEDA_GRADE = 2132;
inline constexpr int IDC_TRIEDA_PICTURES = 633;
inline constexpr int IDC_TRIEDA_CUSTOM = 1865;
inline constexpr int IDC_TRIEDA_COLOUR = 1006;
inline constexpr int IDC_TRIEDA_TEACHERS = 1319;
inline constexpr int IDC_TRIEDA_TEACHERS_TEXT = 1056;

inline constexpr int IDD_TRIEDA_DETAILY = 233;
inline constexpr int IDC_TD_PREPARATION = 1173;
inline constexpr int IDC_TD_PREPARATION_COUNT = 1246;
inline constexpr int IDC_TD_PREPARATION_LABEL = 1248;
inline constexpr int IDC_TD_SECOND_PERIODS = 1247;
inline constexpr int IDC_TD_END_TOGETHER = 1308;
inline constexpr int IDC_TD_LUNCH = 1174;
inline constexpr int IDC_TD_LUNCH_FROM = 1250;
inline constexpr int IDC_TD_LUNCH_TO = 1251;
inline constexpr int IDC_TD_LUNCH_LABEL = 1249;
inline constexpr int IDC_TD_SECOND_LUNCH = 1433;
inline constexpr int IDC_TD_LUNCH_COPY = 1432;
inline constexpr int IDC_TD_QUESTION = 1260;
inline constexpr int IDC_TD_CLASS_TEACHER_GROUP = 1324;
inline constexpr int IDC_TD_CLASS_TEACHER_POS = 1175;
inline constexpr int IDC_TD_CLASS_TEACHER_GRID = 1477;
inline constexpr int IDC_TD_CLASS_TEACHER_COPY = 1188;
inline constexpr int IDC_TD_ADVANCED = 1469;

inline constexpr int IDD_TRIEDA_ADVANCED = 30746;
inline constexpr int IDC_TA_MODE_RUN = 1658;
inline constexpr int IDC_TA_MODE_GAPS = 1659;
inline constexpr int IDC_TA_MODE_LIMITS = 1164;
inline constexpr int IDC_TA_PICTURE = 1660;
inline constexpr int IDC_TA_BLOCK_A = 1641;
inline constexpr int IDC_TA_BLOCK_B = 1642;
inline constexpr int IDC_TA_BLOCK_C = 1643;
inline constexpr int IDC_TA_BLOCK_D = 1644;
inline constexpr int IDC_TA_BLOCK_COPY = 1188;
inline constexpr int IDC_TA_PER_DAY = 1624;
inline constexpr int IDC_TA_PER_DAY_MIN = 1621;
inline constexpr int IDC_TA_PER_DAY_MAX = 1622;
inline constexpr int IDC_TA_PER_DAY_COPY = 1189;
inline constexpr int IDC_TA_EXTRA = 1625;
inline constexpr int IDC_TA_EXTRA_VALUE = 1623;
inline constexpr int IDC_TA_TEXT = 1499;

class CTriedaDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTriedaDlg)
public:
    explicit CTriedaDlg(CTrieda* pTrieda, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// A class opened without a short name takes the typed name as short name.
    void OnNameChange();
    void OnColour();
    void OnCustomFields();
    /// The class teachers: the teachers whose class list holds the class.
    void OnClassTeachers();

private:
    bool UsesNumbers() const;

    CTrieda* m_pTrieda;  ///< not owned
    bool m_bShortWasEmpty = false;
};

class CTriedaDetailyDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTriedaDetailyDlg)
public:
    explicit CTriedaDetailyDlg(CTrieda* pTrieda, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateEnabling();

    void OnClassTeacherPos();
    void OnClassTeacherGrid();
    void OnAdvanced();
    /// Saves the fields, then gives the chosen classes this class's lunch rule.
    void OnCopyLunch();
    /// Gives the chosen classes the class-teacher positions switch and grid.
    void OnCopyClassTeacher();

    /// One of the copy commands changed other classes.
    bool OtherClassesChanged() const { return m_bOtherClassesChanged; }
    /// The advanced settings were opened (they write into the class whatever this dialog's result).
    bool AdvancedOpened() const { return m_bAdvancedOpened; }
    /// The class-teacher positions grid was edited and confirmed (kept whatever this dialog's end).
    bool PositionsChanged() const { return m_bPositionsChanged; }

private:
    CTrieda* m_pTrieda;  ///< not owned
    // Copies of the class's values that the edits and checkboxes exchange.
    int m_nPreparation = 0;
    int m_nLunchFrom = 0;
    int m_nLunchTo = 0;
    int m_bSecondLunch = 0;
    int m_bLunch = 0;
    bool m_bOtherClassesChanged = false;
    bool m_bAdvancedOpened = false;
    bool m_bPositionsChanged = false;
};

class CTriedaAdvancedDlg : public CMLDialog {
    DECLARE_DYNAMIC(CTriedaAdvancedDlg)
public:
    explicit CTriedaAdvancedDlg(CTrieda* pTrieda, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void UpdateEnabling();
    /// Saves the dialog into the class, then gives the chosen classes its block settings
    /// (bBlock) or its periods-per-day settings.
    void OnCopy(bool bBlock);

private:
    CTrieda* m_pTrieda;  ///< not owned
};
