/*
 * Lets the user set how the next generation runs and writes the choices back to the school year
 * and the application settings. The constructor registers the control template and the button
 * handlers, OnInitDialog fills the controls from the stored values, and StoreChoices reads them
 * back on OK and on Cancel. In between, clicks change only the controls, except that the test
 * button clears the year's draft flag at once and leaves without StoreChoices.
 */
#include "generation_ui/dlg/CGenerStartDlg.h"

#include <thread>

#include "document/CPuxDoc.h"
#include "generation_ui/dlg/GenerAppSettings.h"
#include "model/CRok.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CGenerStartDlg, CMLDialog)

namespace {

// The static's initialiser runs once per process, so the template is registered by the first
// dialog constructed and later constructions skip it. Controls that name 9001 or 9002 belong to
// the group box with that id.
void RegisterGenerStartTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_GENER_START;
        t.m_strCaption = "#3052";
        t.m_controls.push_back({IDC_GSTART_REMINDER, EControlKind::Static, "#3074"});
        t.m_controls.push_back({9001, EControlKind::GroupBox, "#3071"});
        t.m_controls.push_back({IDC_GSTART_PIC1, EControlKind::Button, "", "", 9001, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GSTART_PIC2, EControlKind::Button, "", "", 9001, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GSTART_PIC3, EControlKind::Button, "", "", 9001, DCS_HIDDEN});
        t.m_controls.push_back({IDC_GSTART_LEVEL, EControlKind::OwnerDraw, "", "", 9001, 0, {}, CRect(0, 0, 300, 28)});
        // The levels' names: the slider draws them under its ticks (texts in a row of their
        // own would not line up with the ticks).
        t.m_controls.push_back({IDC_GSTART_LABEL1, EControlKind::Static, "#1349", "", 9001, DCS_CENTER | DCS_HIDDEN});
        t.m_controls.push_back({IDC_GSTART_LABEL2, EControlKind::Static, "#1350", "", 9001, DCS_CENTER | DCS_SAMEROW | DCS_HIDDEN});
        t.m_controls.push_back({IDC_GSTART_LABEL3, EControlKind::Static, "#1351", "", 9001, DCS_CENTER | DCS_SAMEROW | DCS_HIDDEN});
        t.m_controls.push_back({-1, EControlKind::Static, "?complexity_of_generation", "", 9001});
        t.m_controls.push_back({9002, EControlKind::GroupBox, "#1336"});
        t.m_controls.push_back({IDC_GSTART_STRICT, EControlKind::Radio, "#3073", "", 9002, DCS_GROUPSTART});
        t.m_controls.push_back({IDC_GSTART_RELAX, EControlKind::Radio, "#3072", "", 9002});
        t.m_controls.push_back({IDC_GSTART_POINTS, EControlKind::Radio, "#4441", "", 9002});
        t.m_controls.push_back({IDC_GSTART_DRAFT, EControlKind::Radio, "#3744", "", 9002});
        t.m_controls.push_back({-1, EControlKind::Static, "?relaxation", "", 9002});
        t.m_controls.push_back({IDC_GSTART_MODE, EControlKind::DropDownList, "", "#3607"});
        t.m_controls.push_back({IDC_GSTART_MULTICORE, EControlKind::Check, "#3164"});
        t.m_controls.push_back({IDC_GSTART_MULTICORE_LIMIT, EControlKind::Check, "#4417"});
        t.m_controls.push_back({IDC_GSTART_OPTIMIZE_ONLY, EControlKind::Check, "Only optimize", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3051", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDC_GSTART_TEST, EControlKind::Button, "#1611"});
        t.m_controls.push_back({IDC_GSTART_DEFAULTS, EControlKind::Button, "#1345", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({IDC_GSTART_HELP, EControlKind::Button, "#3050", "", 0, DCS_HIDDEN});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

// A positive core count in the settings wins over the machine's. hardware_concurrency may return 0
// when the count is unknown; the caller's "> 1" test then hides the multi-core options, as on a
// single core.
int GenerStartCoreCount() {
    const int n = LoadGenerAppSettings().nCores;
    return n > 0 ? n : static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

// The ids are the values kept in m_nGenerMode, so they must stay stable, while the order may
// change: the second entry has id 5, and the dialog finds it by id, not by position.
std::vector<SGenerModeEntry> GetGenerModeEntries() {
    return {{0, "#3557"},
            {5, "#3558"},
            {3, "#3952"},
            {4, "#3953"},
            {8, "#3559"},
            {1, "#3560"},
            {2, TranslateText("#3560") + " - Remove cards"},
            {6, "#3561"},
            {11, TranslateText("#2647") + ": 1"},
            {12, TranslateText("#2647") + ": 2"}};
}

// A null document gives a null year, which OnInitDialog answers by cancelling the dialog.
CGenerStartDlg::CGenerStartDlg(CPuxDoc* pDoc, bool bShowTest, CWnd* pParent)
    : CMLDialog(IDD_GENER_START, pParent), m_pDoc(pDoc), m_pRok(pDoc ? pDoc->m_pRok : nullptr), m_bShowTest(bShowTest) {
    RegisterGenerStartTemplate();
    // The draft flag is cleared because CGenerationCommands::OnGenerate opens the draft panel
    // whenever it is set, even for a test.
    OnCommandHandler(IDC_GSTART_TEST, BN_CLICKED, [this] {
        if (m_pRok) m_pRok->m_bDraftMode = false;
        EndDialog(kGenerStartTest);
    });
    OnCommandHandler(IDC_GSTART_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
    OnCommandHandler(IDC_GSTART_HELP, BN_CLICKED, [] { ShellOpen("?dlg_start_gener"); });
    for (int nLevel = 1; nLevel <= 3; ++nLevel) {
        const int nPicture = nLevel == 1 ? IDC_GSTART_PIC1 : nLevel == 2 ? IDC_GSTART_PIC2 : IDC_GSTART_PIC3;
        const int nLabel = nLevel == 1 ? IDC_GSTART_LABEL1 : nLevel == 2 ? IDC_GSTART_LABEL2 : IDC_GSTART_LABEL3;
        // nLevel is captured by value: each handler needs its own number, and the loop variable is
        // gone by the time a click arrives.
        OnCommandHandler(nPicture, BN_CLICKED, [this, nLevel] { SetLevel(nLevel); });
        OnCommandHandler(nLabel, BN_CLICKED, [this, nLevel] { SetLevel(nLevel); });
    }
}

bool CGenerStartDlg::OnInitDialog() {
    // Without a school year there is nothing to show, so the dialog ends before any control is
    // filled.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    m_slider.Attach(this, IDC_GSTART_LEVEL);
    m_slider.m_valueLabels = {TranslateText("#1349"), TranslateText("#1350"), TranslateText("#1351")};
    m_slider.SetRange(1, 3);
    m_slider.SetPos(m_pRok->m_nGenerLevel);
    GetDlgItem(IDC_GSTART_OPTIMIZE_ONLY)->ShowWindow(SW_HIDE);

    // Any value other than 1 or 2 shows as strict; a stored 7, for example, checks strict and is
    // saved as 0 by StoreChoices.
    const int nRelax = m_pRok->m_nRelaxMode;
    CheckDlgButton(IDC_GSTART_POINTS, nRelax == 2);
    CheckDlgButton(IDC_GSTART_RELAX, nRelax == 1);
    CheckDlgButton(IDC_GSTART_STRICT, nRelax != 1 && nRelax != 2);
    CheckDlgButton(IDC_GSTART_DRAFT, 0);
    // Draft is a flag of its own beside the relax mode, yet it shares the radio group, so it
    // replaces the button checked above.
    if (m_pRok->m_bDraftMode) {
        CheckDlgButton(IDC_GSTART_DRAFT, 1);
        for (int nId : {IDC_GSTART_POINTS, IDC_GSTART_RELAX, IDC_GSTART_STRICT}) CheckDlgButton(nId, 0);
    }

    CDialogControl* pCombo = GetDlgItem(IDC_GSTART_MODE);
    pCombo->ResetContent();
    // Stays -1 when the year's mode is not in the list; the combo box then has no selection, and
    // StoreChoices saves mode 0.
    int nSelect = -1;
    for (const SGenerModeEntry& e : GetGenerModeEntries()) {
        const int nIndex = pCombo->AddString(TranslateText(e.strName));
        pCombo->SetItemData(nIndex, static_cast<std::uintptr_t>(e.nId));
        if (e.nId == m_pRok->m_nGenerMode) nSelect = nIndex;
    }
    pCombo->SetCurSel(nSelect);

    const SGenerAppSettings app = LoadGenerAppSettings();
    CheckDlgButton(IDC_GSTART_MULTICORE, app.bMultiCore);
    CheckDlgButton(IDC_GSTART_MULTICORE_LIMIT, app.bMultiCoreLimit);
    // The check boxes are only hidden, not cleared, so StoreChoices writes their loaded values
    // back unchanged.
    const bool bSeveralCores = GenerStartCoreCount() > 1;
    GetDlgItem(IDC_GSTART_MULTICORE)->ShowWindow(bSeveralCores ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_GSTART_MULTICORE_LIMIT)->ShowWindow(bSeveralCores ? SW_SHOW : SW_HIDE);

    // The year counts as tested only while the handover count equals the card count: 120 of 120
    // shows #3075, and one more card brings back #3074. The first condition keeps an empty year, 0
    // of 0, from passing.
    const bool bTested = m_pRok->m_nHandoverCards > 0 && m_pRok->m_nHandoverCards == m_pRok->m_lstKarty.GetCount();
    SetDlgItemText(IDC_GSTART_REMINDER, bTested ? "#3075" : "#3074");
    if (!m_bShowTest) {
        GetDlgItem(IDC_GSTART_REMINDER)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_GSTART_TEST)->ShowWindow(SW_HIDE);
    }
    // Hiding the strict button could leave a hidden choice checked, so relax mode 0 moves to
    // relaxed here. In draft mode strict is already unchecked and nothing moves.
    if (!m_pRok->m_bStrictAllowed) {
        GetDlgItem(IDC_GSTART_STRICT)->ShowWindow(SW_HIDE);
        if (!m_pRok->m_bDraftMode && nRelax != 1 && nRelax != 2) {
            CheckDlgButton(IDC_GSTART_RELAX, 1);
            CheckDlgButton(IDC_GSTART_STRICT, 0);
        }
    }
    // Test, Defaults and Cancel stay push buttons like Start: flat framed boxes beside it
    // looked like fields, not like buttons of one row.
    GetDlgItem(IDC_GSTART_HELP)->ShowWindow(SW_HIDE);
    return true;
}

void CGenerStartDlg::SetLevel(int nLevel) { m_slider.SetPos(nLevel); }

// Changes controls only; the mode and the multi-core options keep their settings.
void CGenerStartDlg::OnDefaults() {
    CheckDlgButton(IDC_GSTART_POINTS, 1);
    CheckDlgButton(IDC_GSTART_RELAX, 0);
    CheckDlgButton(IDC_GSTART_STRICT, 0);
    m_slider.SetPos(1);
}

// Must run while the controls can still be read, hence before EndDialog in both callers. With
// draft checked, neither of the first two tests matches, so the relax mode becomes 0 and the draft
// flag carries the choice.
void CGenerStartDlg::StoreChoices() {
    if (!m_pRok) return;
    if (IsDlgButtonChecked(IDC_GSTART_RELAX))
        m_pRok->m_nRelaxMode = 1;
    else if (IsDlgButtonChecked(IDC_GSTART_POINTS))
        m_pRok->m_nRelaxMode = 2;
    else
        m_pRok->m_nRelaxMode = 0;
    m_pRok->m_bDraftMode = IsDlgButtonChecked(IDC_GSTART_DRAFT) != 0;
    // Loads the settings afresh and changes two fields, so the others, such as nCores, are stored
    // back as they were.
    SGenerAppSettings app = LoadGenerAppSettings();
    app.bMultiCore = IsDlgButtonChecked(IDC_GSTART_MULTICORE) != 0;
    app.bMultiCoreLimit = IsDlgButtonChecked(IDC_GSTART_MULTICORE_LIMIT) != 0;
    StoreGenerAppSettings(app);
    // The window's generator host (CGenerWindowHost) reads the choices from there.
    const int nLevel = m_slider.GetPos();
    // A position outside 1 to 3 leaves the year's former level in place.
    if (nLevel >= 1 && nLevel <= 3) m_pRok->m_nGenerLevel = nLevel;
    if (m_pDoc) m_pDoc->SetModifiedFlag();
    const CDialogControl* pCombo = GetDlgItem(IDC_GSTART_MODE);
    const int nSel = pCombo->GetCurSel();
    m_pRok->m_nGenerMode = nSel >= 0 ? static_cast<int>(pCombo->GetItemData(nSel)) : 0;
}

void CGenerStartDlg::OnOK() {
    StoreChoices();
    EndDialog(IDOK);
}

void CGenerStartDlg::OnCancel() {
    StoreChoices();
    EndDialog(IDCANCEL);
}
