#pragma once
// CGenerStartDlg: how the next generation runs (template 563): the size level, the
// strictness (strict, relaxed, relaxed with points, draft), the generation mode and the
// multi-core options, with a reminder to test the input first. OK and Cancel both store
// the choices in the school year (and the multi-core options in the application's
// settings) and set the document's modified flag; the dialog starts nothing itself.
// Answers IDOK to generate, IDCANCEL to stop, 4 to run the test instead.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"
#include "ui/CSliderCtrlEx.h"

class CPuxDoc;
class CRok;

inline constexpr int IDD_GENER_START = 563;
inline constexpr int IDC_GSTART_TEST = 1764;
inline constexpr int IDC_GSTART_DEFAULTS = 1165;
inline constexpr int IDC_GSTART_HELP = 1545;
inline constexpr int IDC_GSTART_REMINDER = 1767;
inline constexpr int IDC_GSTART_LEVEL = 1189;
inline constexpr int IDC_GSTART_PIC1 = 1277;
inline constexpr int IDC_GSTART_PIC2 = 2353;
inline constexpr int IDC_GSTART_PIC3 = 1955;
inline constexpr int IDC_GSTART_LABEL1 = 1773;
inline constexpr int IDC_GSTART_LABEL2 = 1772;
inline constexpr int IDC_GSTART_LABEL3 = 1770;
inline constexpr int IDC_GSTART_DRAFT = 1278;
inline constexpr int IDC_GSTART_POINTS = 1279;
inline constexpr int IDC_GSTART_RELAX = 1276;
inline constexpr int IDC_GSTART_STRICT = 1763;
inline constexpr int IDC_GSTART_MODE = 2020;
inline constexpr int IDC_GSTART_MULTICORE = 1890;
inline constexpr int IDC_GSTART_MULTICORE_LIMIT = 1891;
inline constexpr int IDC_GSTART_OPTIMIZE_ONLY = 1173;
/// The start dialog's answer that runs the test generation.
inline constexpr int kGenerStartTest = 4;

/// One generation mode of the combo box.
struct SGenerModeEntry {
    int nId;
    std::string strName;
};
/// The generation modes in the order the combo box offers them.
std::vector<SGenerModeEntry> GetGenerModeEntries();

class CGenerStartDlg : public CMLDialog {
    DECLARE_DYNAMIC(CGenerStartDlg)
public:
    CGenerStartDlg(CPuxDoc* pDoc, bool bShowTest, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    /// The choices into the school year and the application's settings; the modified flag.
    void StoreChoices();
    /// Relaxed with points, level 1 (draft is not touched).
    void OnDefaults();
    void SetLevel(int nLevel);

    CSliderCtrlEx m_slider;

private:
    CPuxDoc* m_pDoc;
    CRok* m_pRok;
    bool m_bShowTest;
};
