#pragma once
// CNovyVztahDlg: creates or edits one basic card relationship: its subjects, its classes
// (or all classes), its kind with the kind's options, its importance, its active flag and
// its note. It works on the relationship itself: the pickers and an OK change it directly,
// so the caller deletes a new relationship when the dialog is cancelled.

#include <cstdint>

#include "ui/CMLDialog.h"

class CVztah;

inline constexpr int IDD_NOVY_VZTAH = 30747;

inline constexpr int IDC_VZTAH_SUBJECTS_GROUP = 1901;
inline constexpr int IDC_VZTAH_PICK_SUBJECTS = 1166;
inline constexpr int IDC_VZTAH_SUBJECTS_TEXT = 1254;
inline constexpr int IDC_VZTAH_CLASSES_GROUP = 1902;
inline constexpr int IDC_VZTAH_ALL_CLASSES = 1119;
inline constexpr int IDC_VZTAH_THESE_CLASSES = 1256;
inline constexpr int IDC_VZTAH_PICK_CLASSES = 1165;
inline constexpr int IDC_VZTAH_CLASSES_TEXT = 1056;
inline constexpr int IDC_VZTAH_KIND_GROUP = 1903;
inline constexpr int IDC_VZTAH_KIND_NOT_IN_A_ROW = 1252;  ///< kind 0
inline constexpr int IDC_VZTAH_KIND_NOT_SAME_DAY = 1251;  ///< kind 1
inline constexpr int IDC_VZTAH_KIND_OLD2 = 1253;          ///< kind 2 (hidden)
inline constexpr int IDC_VZTAH_KIND_OLD3 = 1255;          ///< kind 3 (hidden)
inline constexpr int IDC_VZTAH_KIND_EVEN = 1257;          ///< kind 4
inline constexpr int IDC_VZTAH_KIND_IN_A_ROW = 1258;      ///< kinds 5 and 6
inline constexpr int IDC_VZTAH_KIND_BREAKS = 1259;        ///< kind 7
inline constexpr int IDC_VZTAH_KIND_SAME_DAY = 1260;      ///< kinds 8 and 9
inline constexpr int IDC_VZTAH_KIND_10 = 1261;
inline constexpr int IDC_VZTAH_KIND_11 = 1262;
inline constexpr int IDC_VZTAH_KIND_12 = 1263;
inline constexpr int IDC_VZTAH_KIND_13 = 1264;
inline constexpr int IDC_VZTAH_KIND_14 = 1265;
inline constexpr int IDC_VZTAH_KIND_15 = 1266;
inline constexpr int IDC_VZTAH_KIND_16 = 1267;
inline constexpr int IDC_VZTAH_KIND_17 = 1268;
inline constexpr int IDC_VZTAH_OPTIONS_GROUP = 1904;
inline constexpr int IDC_VZTAH_IN_ORDER = 1484;   ///< kinds 6 and 9
inline constexpr int IDC_VZTAH_ANY_ORDER = 1485;  ///< kinds 5 and 8
inline constexpr int IDC_VZTAH_ROTATE = 1486;     ///< first subject to the end
inline constexpr int IDC_VZTAH_ONLY_DIVIDED = 1173;
inline constexpr int IDC_VZTAH_EVEN_SETTINGS = 1516;
inline constexpr int IDC_VZTAH_OMAN1 = 2044;
inline constexpr int IDC_VZTAH_OMAN2 = 2043;
inline constexpr int IDC_VZTAH_FIRST_LAST = 2047;
inline constexpr int IDC_VZTAH_IMPORTANCE = 1800;
inline constexpr int IDC_VZTAH_ACTIVE = 2214;
inline constexpr int IDC_VZTAH_NOTE = 1305;

class CNovyVztahDlg : public CMLDialog {
    DECLARE_DYNAMIC(CNovyVztahDlg)
public:
    /// The relationship must have its school year.
    explicit CNovyVztahDlg(CVztah* pVztah, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CVztah* GetRelation() const { return m_pVztah; }
    /// The dialog's copy of the active flag (button 2214 switches it).
    bool GetActiveCopy() const { return m_bEnabled; }

private:
    bool IsOn(int nId) const { return IsDlgButtonChecked(nId) == BST_CHECKED; }
    void RefreshEnabling();
    void OnPickSubjects();
    void OnPickClasses();
    void OnRotateSubjects();
    void OnEvenSettings();
    void OnPairKind();

    CVztah* m_pVztah;  ///< not owned
    bool m_bEnabled;
};
