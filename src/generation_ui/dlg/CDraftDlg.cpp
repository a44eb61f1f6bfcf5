/*
 * Lists the school year's draft groups and switches the selected ones between strict, relaxed and
 * off. FillRows makes one row per entry of the year's m_lstZlava and stores the entry's pointer as
 * the row's item data, so the other methods get from a selected row back to the year's own object.
 * A state command writes to those objects at the click, then rebuilds the rows and refreshes the
 * buttons in that order.
 */
#include "generation_ui/dlg/CDraftDlg.h"

#include "model/CDraftZlavaObject.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CDraftDlg, CMLDialog)

namespace {

// The initialiser of a function-local static runs once, so the first dialog built registers the
// template and later calls do nothing.
void RegisterDraftTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_DRAFT;
        t.m_strCaption = "#3718";
        t.m_controls.push_back({IDC_DRAFT_STRICT, EControlKind::Button, "#3973"});
        t.m_controls.push_back({IDC_DRAFT_RELAX, EControlKind::Button, "#3972"});
        t.m_controls.push_back({IDC_DRAFT_OFF, EControlKind::Button, "#3300"});
        t.m_controls.push_back({IDC_DRAFT_GENERATE, EControlKind::Button, "#1090"});
        t.m_controls.push_back({IDC_DRAFT_LIST, EControlKind::ListBox, "", "#2100", 0, DCS_MULTISELECT, {},
                                CRect(0, 0, 360, 300)});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        // Wide enough for the longest group's name and its state on one line.
        t.m_size = CSize(560, 420);
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CDraftDlg::CDraftDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_DRAFT, pParent), m_pRok(pRok) {
    RegisterDraftTemplate();
    // nId is captured by value because the loop variable is gone by the time a button is clicked.
    for (int nId : {IDC_DRAFT_STRICT, IDC_DRAFT_RELAX, IDC_DRAFT_OFF})
        OnCommandHandler(nId, BN_CLICKED, [this, nId] { ApplyToSelection(nId); });
    OnCommandHandler(IDC_DRAFT_GENERATE, BN_CLICKED, [this] { EndDialog(IDOK); });
    OnCommandHandler(IDC_DRAFT_LIST, LBN_SELCHANGE, [this] { RefreshCommandStates(); });
}

std::string CDraftDlg::FormatRow(const CDraftZlavaObject& entry) {
    // The state in words (its picture's name means nothing to the user): off, strict,
    // relaxed, or both for a group whose members differ.
    std::string state = TranslateText("#3727");
    // An inactive entry reads as off whatever m_nZlavaState holds. For an active one, a state that
    // is neither relaxed nor mixed gets the strict wording.
    if (entry.m_bActive)
        state = entry.m_nZlavaState == ZlavaStateRelax   ? TranslateText("#3072")
                : entry.m_nZlavaState == ZlavaStateMixed ? TranslateText("#3073") + "/" + TranslateText("#3072")
                                                         : TranslateText("#3073");
    // A relaxed child named "Art" becomes six spaces, "Art (", the text of #3072 and ")".
    return (entry.m_bChild ? "      " : "") + entry.GetName() + " (" + state + ")";
}

// ResetContent drops the selection, so it is saved as row numbers and set again afterwards. That
// finds the same entries as long as m_lstZlava keeps its length and order between two calls.
void CDraftDlg::FillRows() {
    CDialogControl* pList = GetDlgItem(IDC_DRAFT_LIST);
    const std::vector<int> selected = pList->GetSelItems();
    pList->ResetContent();
    if (!m_pRok) return;
    for (CDraftZlavaObject* pEntry : m_pRok->m_lstZlava) {
        const int n = pList->AddString(FormatRow(*pEntry));
        // The row borrows the entry, which must stay alive while the dialog can still read the
        // row.
        pList->SetItemDataPtr(n, pEntry);
    }
    for (int n : selected) pList->SetSel(n, true);
}

bool CDraftDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    // The rows come first because RefreshCommandStates reads the first selected one.
    FillRows();
    RefreshCommandStates();
    return true;
}

void CDraftDlg::ApplyToSelection(int nCommand) {
    CDialogControl* pList = GetDlgItem(IDC_DRAFT_LIST);
    const std::vector<int> selected = pList->GetSelItems();
    // The first selected row decides whether the message appears; a later row without an entry is
    // skipped in the loop below.
    if (selected.empty() || !pList->GetItemDataPtr(selected.front())) {
        MessageBoxId(62447, MB_OK);
        return;
    }
    for (int n : selected) {
        auto* pEntry = static_cast<CDraftZlavaObject*>(pList->GetItemDataPtr(n));
        if (!pEntry) continue;
        if (nCommand == IDC_DRAFT_STRICT) pEntry->SetState(true, false);
        if (nCommand == IDC_DRAFT_RELAX) pEntry->SetState(true, true);
        if (nCommand == IDC_DRAFT_OFF) pEntry->SetState(false, false);
    }
    FillRows();
    // Index -1 clears the selection of every row, so the refresh that follows disables all three
    // state buttons.
    if (nCommand == IDC_DRAFT_OFF) pList->SetSel(-1, false);
    RefreshCommandStates();
}

void CDraftDlg::RefreshCommandStates() {
    const CDialogControl* pList = GetDlgItem(IDC_DRAFT_LIST);
    const std::vector<int> selected = pList->GetSelItems();
    const auto* pEntry =
        selected.empty() ? nullptr : static_cast<const CDraftZlavaObject*>(pList->GetItemDataPtr(selected.front()));
    if (!pEntry) {
        for (int nId : {IDC_DRAFT_STRICT, IDC_DRAFT_RELAX, IDC_DRAFT_OFF}) GetDlgItem(nId)->EnableWindow(false);
        return;
    }
    // A mixed group keeps both Strict and Relax open, since either one changes some member.
    // Otherwise the state already in force is disabled: an active strict entry offers Relax and
    // Off.
    const bool bMixed = pEntry->m_nZlavaState == ZlavaStateMixed;
    GetDlgItem(IDC_DRAFT_STRICT)
        ->EnableWindow(bMixed || !(pEntry->m_bActive && pEntry->m_nZlavaState == ZlavaStateStrict));
    GetDlgItem(IDC_DRAFT_RELAX)->EnableWindow(bMixed || !(pEntry->m_bActive && pEntry->m_nZlavaState == ZlavaStateRelax));
    GetDlgItem(IDC_DRAFT_OFF)->EnableWindow(pEntry->m_bActive);
}
