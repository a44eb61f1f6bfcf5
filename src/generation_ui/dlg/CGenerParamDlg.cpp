/*
 * Edits the generator settings that are stored in the school year. LoadControls copies the year's
 * fields into the controls and OnOK copies them back, after both numbers have been read
 * successfully. RefreshEnabled must run after each load and each click on a limit's check box, so
 * that a number can be edited only while its limit is switched on.
 */
#include "generation_ui/dlg/CGenerParamDlg.h"

#include "document/CPuxDoc.h"
#include "model/CRok.h"

IMPLEMENT_DYNAMIC(CGenerParamDlg, CMLDialog)

namespace {

void RegisterGenerParamTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GENER_PARAM;
        t.m_strCaption = "#1335";
        t.m_controls.push_back({IDC_GPARAM_RANDOM, EControlKind::Check, "#1340"});
        t.m_controls.push_back({-1, EControlKind::Static, "#1346"});
        t.m_controls.push_back({IDC_GPARAM_CONSECUTIVE, EControlKind::Check, "#1342"});
        t.m_controls.push_back({IDC_GPARAM_CONSECUTIVE_EDIT, EControlKind::Edit, "", "#1352", 0, DCS_NUMBER});
        t.m_controls.push_back({IDC_GPARAM_GAPS, EControlKind::Check, "#1343"});
        t.m_controls.push_back({IDC_GPARAM_GAPS_EDIT, EControlKind::Edit, "", "#2526", 0, DCS_NUMBER});
        t.m_controls.push_back({IDC_GPARAM_ZERO_GROUP, EControlKind::GroupBox, ""});
        t.m_controls.push_back({IDC_GPARAM_ZERO, EControlKind::Check, "#1338", "", IDC_GPARAM_ZERO_GROUP});
        t.m_controls.push_back({IDC_GPARAM_ZERO_NOTE, EControlKind::Static, "", "", IDC_GPARAM_ZERO_GROUP});
        // This box is hidden but still takes part: LoadControls sets it from m_bSpreadEvenly and
        // OnOK reads it back, so the year's value survives an OK.
        t.m_controls.push_back({IDC_GPARAM_SPREAD, EControlKind::Check, "#1341", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GPARAM_SPREAD_NOTE, EControlKind::Static, "", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1344"});
        t.m_controls.push_back({IDC_GPARAM_DEFAULTS, EControlKind::Button, "#1345", "", 0, DCS_HIDDEN});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CGenerParamDlg::CGenerParamDlg(CRok* pRok, CPuxDoc* pDoc, CWnd* pParent)
    : CMLDialog(IDD_GENER_PARAM, pParent), m_pRok(pRok), m_pDoc(pDoc) {
    RegisterGenerParamTemplate();
    OnCommandHandler(IDC_GPARAM_CONSECUTIVE, BN_CLICKED, [this] { RefreshEnabled(); });
    OnCommandHandler(IDC_GPARAM_GAPS, BN_CLICKED, [this] { RefreshEnabled(); });
    OnCommandHandler(IDC_GPARAM_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
}

// Needs a year. The numbers are loaded even when their limits are off, so switching a limit on
// brings back its last number.
void CGenerParamDlg::LoadControls() {
    SetDlgItemText(IDC_GPARAM_CONSECUTIVE_EDIT, std::to_string(m_pRok->m_nUcitelZaSebou));
    SetDlgItemText(IDC_GPARAM_GAPS_EDIT, std::to_string(m_pRok->m_nUcitelDiery));
    CheckDlgButton(IDC_GPARAM_RANDOM, m_pRok->m_bNahodneGener);
    CheckDlgButton(IDC_GPARAM_CONSECUTIVE, m_pRok->m_bUcitelZaSebou);
    CheckDlgButton(IDC_GPARAM_GAPS, m_pRok->m_bUcitelDiery);
    CheckDlgButton(IDC_GPARAM_ZERO, m_pRok->m_bAllowZeroPeriod);
    CheckDlgButton(IDC_GPARAM_SPREAD, m_pRok->m_bSpreadEvenly);
    SetDlgItemText(IDC_GPARAM_ZERO_NOTE, "#2026");
    SetDlgItemText(IDC_GPARAM_SPREAD_NOTE, "#2027");
}

bool CGenerParamDlg::OnInitDialog() {
    // LoadControls and the test below read the year without checking it, so a dialog without one
    // ends before either runs.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    LoadControls();
    RefreshEnabled();
    // The value 1 locks the period-zero controls. Another nonzero value leaves them usable, and
    // OnOK sets it to 0 when the box is ticked.
    if (m_pRok->m_nZeroPeriodOff == 1)
        for (int nId : {IDC_GPARAM_ZERO, IDC_GPARAM_ZERO_NOTE, IDC_GPARAM_ZERO_GROUP}) GetDlgItem(nId)->EnableWindow(false);
    return CMLDialog::OnInitDialog();
}

// Numbers are exchanged only while OnOK has a function in m_pExchange; an exchange at another time
// moves nothing.
void CGenerParamDlg::DoDataExchange(CDataExchange* pDX) {
    if (m_pExchange) m_pExchange(pDX);
}

void CGenerParamDlg::RefreshEnabled() {
    const bool bConsecutive = IsDlgButtonChecked(IDC_GPARAM_CONSECUTIVE) != 0;
    const bool bGaps = IsDlgButtonChecked(IDC_GPARAM_GAPS) != 0;
    GetDlgItem(IDC_GPARAM_CONSECUTIVE_EDIT)->EnableWindow(bConsecutive);
    GetDlgItem(IDC_GPARAM_GAPS_EDIT)->EnableWindow(bGaps);
}

void CGenerParamDlg::OnDefaults() {
    // The year resets its own fields first and the controls are then loaded from it, so the
    // default values are not repeated here.
    m_pRok->ResetGeneratorSettings();
    LoadControls();
    RefreshEnabled();
}

void CGenerParamDlg::OnOK() {
    int nConsecutive = 0;
    int nGaps = 0;
    // UpdateData calls DoDataExchange, which runs this function. The numbers go into locals first,
    // so if one of them cannot be read the year keeps all its old settings.
    m_pExchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_GPARAM_CONSECUTIVE_EDIT, nConsecutive);
        DDX_Text(pDX, IDC_GPARAM_GAPS_EDIT, nGaps);
    };
    const bool bRead = UpdateData(true);
    // The function refers to locals of this call and must be removed before the method returns on
    // either path.
    m_pExchange = nullptr;
    if (!bRead) return;  // the exchange has told the user; the dialog stays open
    m_pRok->m_nUcitelZaSebou = nConsecutive;
    m_pRok->m_nUcitelDiery = nGaps;
    m_pRok->m_bNahodneGener = IsDlgButtonChecked(IDC_GPARAM_RANDOM) != 0;
    m_pRok->m_bUcitelZaSebou = IsDlgButtonChecked(IDC_GPARAM_CONSECUTIVE) != 0;
    m_pRok->m_bUcitelDiery = IsDlgButtonChecked(IDC_GPARAM_GAPS) != 0;
    m_pRok->m_bAllowZeroPeriod = IsDlgButtonChecked(IDC_GPARAM_ZERO) != 0;
    m_pRok->m_bSpreadEvenly = IsDlgButtonChecked(IDC_GPARAM_SPREAD) != 0;
    // Allowing period zero also lifts the year's block on it. The views and the modified flag are
    // touched here only if the value really changes, for example from 2 to 0.
    if (m_pRok->m_bAllowZeroPeriod && m_pRok->m_nZeroPeriodOff != 0) {
        m_pRok->m_nZeroPeriodOff = 0;
        if (m_pDoc) {
            m_pDoc->UpdateAllViews(12);
            m_pDoc->SetModifiedFlag();
        }
    }
    EndDialog(IDOK);
}
