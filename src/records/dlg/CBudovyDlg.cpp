/*
 * Shows the year's buildings and changes them in place. New, Edit and Delete act on the year at
 * once, set m_bChanged and rebuild the list, while the two options travel through DoDataExchange
 * and reach the year when the dialog saves. Each list item carries a plain pointer to its
 * building, so a removal must be followed by a refill before an item is used again. The second
 * dialog writes the names into the building it was given on OK, and its caller decides whether
 * that building is kept.
 */
#include "records/dlg/CBudovyDlg.h"

#include <string>

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CBudova.h"
#include "records/CUcebna.h"
#include "ui/CColorPictureDlg.h"

IMPLEMENT_DYNAMIC(CBudovyDlg, CMLDialog)
IMPLEMENT_DYNAMIC(CBudovaEditDlg, CMLDialog)

namespace {

// The lambda runs once, when the static is first initialised, so both constructors can call this
// and either dialog may be the first one made.
void RegisterBudovyTemplates() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_BUDOVY;
        t.m_strCaption = "#2968";
        t.m_controls = {
            {IDC_BUDOVY_LIST, EControlKind::ListBox, "", "", 0, DCS_MULTISELECT, {}, CRect(0, 0, 260, 180)},
            {IDC_BUDOVY_NEW, EControlKind::Button, "#1401", "", 0, DCS_NEWCOLUMN},
            {IDC_BUDOVY_EDIT, EControlKind::Button, "#1402"},
            {IDC_BUDOVY_DELETE, EControlKind::Button, "#1403"},
            {IDC_BUDOVY_ONE_PER_DAY, EControlKind::Check, "#3090"},
            {IDC_BUDOVY_TRANSFER, EControlKind::DropDownList, "", "#3091"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);

        CDialogTemplate e;
        e.m_nId = IDD_BUDOVA_EDIT;
        e.m_strCaption = "#2967";
        // Control ids need to be unique within one dialog only: the name edit here and the Edit
        // button of the list dialog are both 1002.
        e.m_controls = {
            {IDC_BUDOVA_NAME, EControlKind::Edit, "", "#1102"},
            {IDC_BUDOVA_SHORT, EControlKind::Edit, "", "#1014"},
            {1051, EControlKind::GroupBox, "#1045"},
            {IDC_BUDOVA_COLOUR, EControlKind::Button, "#1054", "", 1051},
            {IDC_OBJECT_COLOR, EControlKind::Button, "", "", 1051, DCS_NOTRANSLATE | DCS_SAMEROW},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(e);
        return true;
    }();
    (void)bDone;
}

}  // namespace

CBudovyDlg::CBudovyDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_BUDOVY, pParent), m_pRok(pRok) {
    RegisterBudovyTemplates();
    OnCommandHandler(IDC_BUDOVY_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_BUDOVY_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_BUDOVY_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_BUDOVY_LIST, LBN_DBLCLK, [this] { OnEdit(); });
}

bool CBudovyDlg::OnInitDialog() {
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    // The ten strings must be in the box before DoDataExchange selects one by index. They run from
    // 0 to 9 in order, so an item's index is also its number of periods.
    CDialogControl* pCombo = GetDlgItem(IDC_BUDOVY_TRANSFER);
    pCombo->ResetContent();
    for (int i = 0; i <= 9; ++i) pCombo->AddString(std::to_string(i));
    CMLDialog::OnInitDialog();
    FillList();
    return true;
}

void CBudovyDlg::DoDataExchange(CDataExchange* pDX) {
    CMLDialog::DoDataExchange(pDX);
    if (!m_pRok) return;
    if (!pDX->m_bSaveAndValidate) {
        // A stored number outside the list is shown as the nearest entry, 12 as 9 and -2 as 0, and
        // saving then stores the entry shown.
        GetDlgItem(IDC_BUDOVY_TRANSFER)->SetCurSel(std::clamp(m_pRok->m_nBuildingTransfer, 0, 9));
        CheckDlgButton(IDC_BUDOVY_ONE_PER_DAY, m_pRok->m_bOneBuildingPerDay ? BST_CHECKED : BST_UNCHECKED);
        return;
    }
    // GetCurSel is negative when nothing is selected, which is stored as 0 periods.
    const int nSel = GetDlgItem(IDC_BUDOVY_TRANSFER)->GetCurSel();
    m_pRok->m_nBuildingTransfer = nSel >= 0 ? nSel : 0;
    m_pRok->m_bOneBuildingPerDay = IsDlgButtonChecked(IDC_BUDOVY_ONE_PER_DAY) == BST_CHECKED;
}

// Starts from an empty list, so the selection is lost and the item pointers match the year's
// buildings again.
void CBudovyDlg::FillList() {
    CDialogControl* pList = GetDlgItem(IDC_BUDOVY_LIST);
    pList->ResetContent();
    for (CBudova* pBudova : m_pRok->m_lstBudovy) {
        const int n = pList->AddString(pBudova->GetName());
        pList->SetItemDataPtr(n, pBudova);
    }
}

void CBudovyDlg::OnNew() {
    auto* pBudova = new CBudova;
    // The building knows its year while it is edited but joins the year's list only after OK.
    // Until AddBudova this method owns it and must delete it on each way out.
    pBudova->AttachOwner(m_pRok);
    CBudovaEditDlg dlg(pBudova, this);
    // A building without any name is not kept.
    if (dlg.DoModal() != IDOK || pBudova->IsUnnamed()) {
        delete pBudova;
        return;
    }
    m_pRok->AddBudova(pBudova);
    m_bChanged = true;
    FillList();
}

void CBudovyDlg::OnEdit() {
    CDialogControl* pList = GetDlgItem(IDC_BUDOVY_LIST);
    const std::vector<int> selected = pList->GetSelItems();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    // The list allows several selected rows, but one building is edited: the first of the
    // selection.
    auto* pBudova = static_cast<CBudova*>(pList->GetItemDataPtr(selected.front()));
    CBudovaEditDlg dlg(pBudova, this);
    if (dlg.DoModal() != IDOK) return;
    m_bChanged = true;
    FillList();
}

void CBudovyDlg::OnDelete() {
    CDialogControl* pList = GetDlgItem(IDC_BUDOVY_LIST);
    const std::vector<int> selected = pList->GetSelItems();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    // The pointers are collected from the rows first, so the loop below no longer depends on the
    // list control.
    std::vector<CBudova*> doomed;
    for (int n : selected) doomed.push_back(static_cast<CBudova*>(pList->GetItemDataPtr(n)));
    for (CBudova* pBudova : doomed) {
        // Rooms refer to their building by plain pointer. They are detached before the building
        // leaves the year, or they would go on pointing at a building that is gone.
        for (CUcebna* pUcebna : m_pRok->m_lstUcebne)
            if (pUcebna->m_pBudova == pBudova) pUcebna->m_pBudova = nullptr;
        m_pRok->m_lstBudovy.Delete(pBudova);
    }
    m_bChanged = true;
    FillList();
}

CBudovaEditDlg::CBudovaEditDlg(CBudova* pBudova, CWnd* pParent)
    : CMLDialog(IDD_BUDOVA_EDIT, pParent), m_pBudova(pBudova) {
    RegisterBudovyTemplates();
    OnCommandHandler(IDC_BUDOVA_COLOUR, BN_CLICKED, [this] { OnColour(); });
}

bool CBudovaEditDlg::OnInitDialog() {
    if (!m_pBudova) {
        EndDialog(IDCANCEL);
        return false;
    }
    GetDlgItem(IDC_BUDOVA_NAME)->LimitText(255);
    GetDlgItem(IDC_BUDOVA_SHORT)->LimitText(25);
    CMLDialog::OnInitDialog();
    SetDlgItemText(IDC_BUDOVA_NAME, m_pBudova->m_strName);
    SetDlgItemText(IDC_BUDOVA_SHORT, m_pBudova->m_strShortName);
    InitObjectColorButton(m_pBudova);
    GotoDlgCtrl(IDC_BUDOVA_NAME);
    return true;
}

void CBudovaEditDlg::OnOK() {
    // The cut repeats the limits of the edits, so the stored names keep to 255 and 25 chars
    // whatever the controls return; substr from 0 also accepts shorter and empty text. The setters
    // run before the dialog closes because OnNew asks IsUnnamed right after DoModal.
    m_pBudova->SetName(GetDlgItemText(IDC_BUDOVA_NAME).substr(0, 255));
    m_pBudova->SetShortName(GetDlgItemText(IDC_BUDOVA_SHORT).substr(0, 25));
    CMLDialog::OnOK();
}

void CBudovaEditDlg::OnColour() {
    // The colour dialog works on the building itself and its result is not looked at, so the
    // sample button is redrawn after OK and Cancel alike.
    CColorPictureDlg dlg(m_pBudova);
    dlg.DoModal();
    InitObjectColorButton(m_pBudova);
}
