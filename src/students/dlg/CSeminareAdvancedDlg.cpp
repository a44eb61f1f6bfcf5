/*
 * Edits a school year's seminar percentages, seminar count and statistics switch. The constructor
 * copies the first two percentages into members, and DoDataExchange moves them between members and
 * edits and, when saving, on into the year. The count, the third percentage and the switch have no
 * members: OnInitDialog puts them straight into the controls, and the saving pass reads them back
 * from there. A count or third percentage that is not set is kept as -1 and shown as an empty
 * edit.
 */
#include "students/dlg/CSeminareAdvancedDlg.h"

#include "core/StringUtil.h"
#include "model/CRok.h"
#include "model/CSettings.h"

IMPLEMENT_DYNAMIC(CSeminareAdvancedDlg, CMLDialog)

namespace {
/// Largest seminar count or third percentage the dialog takes.
constexpr int kSeminarAdvancedMax = 1000000;

// The static's initialiser runs on the first call alone, so constructing the dialog again does not
// register the template twice.
void RegisterSeminareAdvancedTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SEMINARE_ADVANCED;
        t.m_strCaption = "#2713";
        t.m_controls = {
            {-1, EControlKind::Static, "#3040"},
            {IDC_SEMINAR_PERCENT_UPPER, EControlKind::Edit, "", "#2974", 0, DCS_NUMBER},
            {-1, EControlKind::Static, "%", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SEMINAR_PERCENT_LOWER, EControlKind::Edit, "", "#2975", 0, DCS_NUMBER},
            {-1, EControlKind::Static, "%", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SEMINAR_COUNT, EControlKind::Edit, "", "#3440"},
            {IDC_SEMINAR_PERCENT_THIRD, EControlKind::Edit, "", "#3837"},
            {-1, EControlKind::Static, "%", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDC_SEMINAR_ADVANCED_STATS, EControlKind::Check, "Show advanced stats"},
            {IDC_SEMINAR_MODE_GROUP, EControlKind::GroupBox, "#2979"},
            {IDC_SEMINAR_MODE_0, EControlKind::Radio, "#1635", "", IDC_SEMINAR_MODE_GROUP, DCS_GROUPSTART},
            {IDC_SEMINAR_MODE_1, EControlKind::Radio, "#2980", "", IDC_SEMINAR_MODE_GROUP},
            {IDC_SEMINAR_MODE_2, EControlKind::Radio, "#2981", "", IDC_SEMINAR_MODE_GROUP},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// A whole number from nMin to kSeminarAdvancedMax; -1 for an empty text or one outside.
int SeminarAdvancedNumber(const std::string& text, int nMin) {
    std::string trimmed = text;
    TrimSpaces(trimmed);
    if (trimmed.empty()) return -1;
    const int n = TextToInt(trimmed);
    // With nMin 1 a typed 0 becomes -1, while with nMin 0 it stays 0; 1000001 is above the limit
    // and becomes -1 either way.
    return n >= nMin && n <= kSeminarAdvancedMax ? n : -1;
}
}  // namespace

// The percentages are initialised from the parameter, not from m_pRok, because they are declared
// before m_pRok and so are set first. Without a year they fall back to 30 and 10.
CSeminareAdvancedDlg::CSeminareAdvancedDlg(CRok* pRok, int* pSeminarMode, CWnd* pParent)
    : CMLDialog(IDD_SEMINARE_ADVANCED, pParent),
      m_nPercentA(pRok ? pRok->m_nSeminarPercentA : 30),
      m_nPercentB(pRok ? pRok->m_nSeminarPercentB : 10),
      m_pRok(pRok),
      m_pSeminarMode(pSeminarMode) {
    RegisterSeminareAdvancedTemplate();
}

CSeminareAdvancedDlg::~CSeminareAdvancedDlg() = default;

bool CSeminareAdvancedDlg::OnInitDialog() {
    // The saving pass uses m_pRok unchecked, so a dialog without a year must end here.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    const bool bResult = CMLDialog::OnInitDialog();
    // Hidden radios keep their check state, so saving still reads the mode from them and stores
    // the one that was loaded.
    for (int nId : {IDC_SEMINAR_MODE_GROUP, IDC_SEMINAR_MODE_0, IDC_SEMINAR_MODE_1, IDC_SEMINAR_MODE_2})
        GetDlgItem(nId)->ShowWindow(SW_HIDE);
    const int nCount = m_pRok->m_pSettings->m_nSeminarCount;
    if (nCount > 0) SetDlgItemText(IDC_SEMINAR_COUNT, IntToStr(nCount));
    if (m_pRok->m_nSeminarPercentC >= 0) SetDlgItemText(IDC_SEMINAR_PERCENT_THIRD, IntToStr(m_pRok->m_nSeminarPercentC));
    CheckDlgButton(IDC_SEMINAR_ADVANCED_STATS, m_pRok->m_pSettings->m_bShowAdvancedStats ? BST_CHECKED : BST_UNCHECKED);
    return bResult;
}

void CSeminareAdvancedDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SEMINAR_PERCENT_LOWER, m_nPercentA);
    DDV_MinMaxInt(pDX, m_nPercentA, 0, 100);
    DDX_Text(pDX, IDC_SEMINAR_PERCENT_UPPER, m_nPercentB);
    DDV_MinMaxInt(pDX, m_nPercentB, 0, 100);
    if (!pDX->m_bSaveAndValidate) {
        const int nMode = m_pSeminarMode ? *m_pSeminarMode : 0;
        // A missing mode pointer, or a value other than 1 and 2, checks the first radio.
        CheckRadioButton(IDC_SEMINAR_MODE_0, IDC_SEMINAR_MODE_2,
                         nMode == 1 ? IDC_SEMINAR_MODE_1 : nMode == 2 ? IDC_SEMINAR_MODE_2 : IDC_SEMINAR_MODE_0);
        return;
    }
    m_pRok->m_nSeminarPercentA = m_nPercentA;
    m_pRok->m_nSeminarPercentB = m_nPercentB;
    if (m_pSeminarMode) {
        *m_pSeminarMode = IsDlgButtonChecked(IDC_SEMINAR_MODE_1) ? 1 : IsDlgButtonChecked(IDC_SEMINAR_MODE_2) ? 2 : 0;
    }
    // The least values differ: a count of 0 is stored as -1, whereas 0 is a valid third
    // percentage.
    m_pRok->m_pSettings->m_nSeminarCount = SeminarAdvancedNumber(GetDlgItemText(IDC_SEMINAR_COUNT), 1);
    m_pRok->m_nSeminarPercentC = SeminarAdvancedNumber(GetDlgItemText(IDC_SEMINAR_PERCENT_THIRD), 0);
    m_pRok->m_pSettings->m_bShowAdvancedStats = IsDlgButtonChecked(IDC_SEMINAR_ADVANCED_STATS) == BST_CHECKED;
}
