/*
 * Edits which groups and which seminar classes are joined in one lesson. The constructor copies
 * the lesson's entries into m_lstSkupiny and m_lstTriedy, the handlers change these copies and
 * redraw the list from them, and OnOK alone writes them back, so cancelling leaves the lesson
 * untouched. Automatic groups are not copied from the lesson; OnOK decides about them by their
 * class. The list box shows groups before classes, and the group combo ends with the seminar item;
 * RemoveSelected and OnAdd rely on these positions.
 */
#include "students/dlg/CSpojeneTriedyViacDlg.h"

#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CSpojeneTriedyViacDlg, CMLDialog)

namespace {

void RegisterSpojeneTriedyViacTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SPOJENE_TRIEDY_VIAC;
        t.m_strCaption = "#1108";
        t.m_controls = {
            {IDC_SPOJENE_LIST, EControlKind::ListBox},
            {IDC_SPOJENE_CLASS, EControlKind::DropDownList, "", "#1074", 0, DCS_NEWCOLUMN},
            {IDC_SPOJENE_GROUP, EControlKind::DropDownList, "", "#1076"},
            {IDC_SPOJENE_ADD, EControlKind::Button, "Add"},
            {IDC_SPOJENE_REMOVE, EControlKind::Button, "#1403", "", 0, DCS_SAMEROW},
            {IDC_SPOJENE_TAKE_BACK, EControlKind::Button, "#1402", "", 0, DCS_HIDDEN},
            {IDC_SPOJENE_ALL, EControlKind::Button, "#1297"},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

/// The seminar item's text: the translated "#2609".
std::string SpojeneSeminarText() { return LoadResourceTextOr(63227, "#2609"); }

}  // namespace

// Counts the entries the dialog would start with, leaving out automatic groups: 2 seminar classes
// and 3 groups, one of them automatic, give 4.
int CountJoinedEntries(const CHodina& hodina) {
    int n = hodina.m_lstSeminarTriedy.GetCount();
    for (CObject* p : hodina.m_lstSkupiny)
        if (!static_cast<CSkupina*>(p)->m_bAutomatic) ++n;
    return n;
}

CSpojeneTriedyViacDlg::CSpojeneTriedyViacDlg(CRok* pRok, CHodina* pHodina, CWnd* pParent)
    : CMLDialog(IDD_SPOJENE_TRIEDY_VIAC, pParent), m_pRok(pRok), m_pHodina(pHodina) {
    RegisterSpojeneTriedyViacTemplate();
    if (m_pHodina) {
        for (CObject* p : m_pHodina->m_lstSkupiny)
            if (!static_cast<CSkupina*>(p)->m_bAutomatic) m_lstSkupiny.AddTail(p);
        for (CObject* p : m_pHodina->m_lstSeminarTriedy) m_lstTriedy.AddTail(p);
    }
    OnCommandHandler(IDC_SPOJENE_ADD, BN_CLICKED, [this] { OnAdd(); });
    // RemoveSelected changes the working lists but not the list box, so the refill has to follow
    // it.
    OnCommandHandler(IDC_SPOJENE_REMOVE, BN_CLICKED, [this] {
        RemoveSelected(nullptr);
        FillList();
    });
    OnCommandHandler(IDC_SPOJENE_TAKE_BACK, BN_CLICKED, [this] { OnTakeBack(); });
    OnCommandHandler(IDC_SPOJENE_ALL, BN_CLICKED, [this] { OnAllClasses(); });
    // Picking a class by hand passes no entry to restore. In special modes 1 and 2 the flag makes
    // FillGroupCombo preselect the seminar item; otherwise it preselects the first item.
    OnCommandHandler(IDC_SPOJENE_CLASS, CBN_SELCHANGE,
                     [this] { FillGroupCombo(nullptr, m_pRok->m_nSpecialMode == 1 || m_pRok->m_nSpecialMode == 2); });
}

bool CSpojeneTriedyViacDlg::OnInitDialog() {
    // The handlers and OnOK use both pointers unchecked, so the dialog ends here if either is
    // missing.
    if (!m_pRok || !m_pHodina) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    FillList();
    FillClassCombo(nullptr, false);
    return true;
}

void CSpojeneTriedyViacDlg::FillList() {
    CDialogControl* pList = GetDlgItem(IDC_SPOJENE_LIST);
    pList->ResetContent();
    // Groups must be added before classes, because RemoveSelected tells them apart by row number.
    // With 3 groups and 2 classes, rows 0 to 2 are groups and rows 3 and 4 are classes.
    for (CObject* p : m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        const std::string cls = pSkupina->m_pTrieda ? pSkupina->m_pTrieda->GetShortName() : std::string();
        pList->SetItemDataPtr(pList->AddString(cls + " (" + TranslateText(pSkupina->GetName()) + ")"), pSkupina);
    }
    for (CObject* p : m_lstTriedy) {
        auto* pTrieda = static_cast<CTrieda*>(p);
        pList->SetItemDataPtr(pList->AddString(pTrieda->GetShortName() + " (" + SpojeneSeminarText() + ")"), pTrieda);
    }
}

void CSpojeneTriedyViacDlg::FillClassCombo(CObject* pEntry, bool bClass) {
    CDialogControl* pClass = GetDlgItem(IDC_SPOJENE_CLASS);
    pClass->ResetContent();
    GetDlgItem(IDC_SPOJENE_GROUP)->ResetContent();
    CTrieda* pSelect = nullptr;
    // bClass states the real type behind pEntry and so which cast is valid; a wrong flag would
    // read the object as the wrong type.
    if (pEntry) pSelect = bClass ? static_cast<CTrieda*>(pEntry) : static_cast<CSkupina*>(pEntry)->m_pTrieda;
    int nSelect = -1;
    // The blank item appears when there is no class to restore, including for a group without a
    // class. Its null data makes FillGroupCombo leave the group combo empty.
    if (!pSelect) {
        pClass->SetItemDataPtr(pClass->AddString(""), nullptr);
        nSelect = 0;
    }
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
        const int n = pClass->AddString(pTrieda->GetShortName());
        pClass->SetItemDataPtr(n, pTrieda);
        if (pTrieda == pSelect) nSelect = n;
    }
    pClass->SetCurSel(nSelect);
    // This has to follow SetCurSel, since FillGroupCombo takes the class from the combo's current
    // selection.
    FillGroupCombo(pEntry, bClass);
}

void CSpojeneTriedyViacDlg::FillGroupCombo(CObject* pEntry, bool bClass) {
    CDialogControl* pGroup = GetDlgItem(IDC_SPOJENE_GROUP);
    pGroup->ResetContent();
    const CDialogControl* pClass = GetDlgItem(IDC_SPOJENE_CLASS);
    const int nClass = pClass->GetCurSel();
    auto* pTrieda = nClass >= 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(nClass)) : nullptr;
    // With no class the combo stays empty and without a selection, so OnAdd returns without adding
    // anything.
    if (!pTrieda) return;
    int nSelect = -1;
    for (CObject* p : pTrieda->m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_bAutomatic) continue;
        const int n = pGroup->AddString(TranslateText(pSkupina->GetName()));
        pGroup->SetItemDataPtr(n, pSkupina);
        if (!bClass && pSkupina == pEntry) nSelect = n;
    }
    // The seminar item must stay last and carry the class instead of a group, because OnAdd
    // recognises it by its position.
    const int nSeminar = pGroup->AddString(SpojeneSeminarText());
    pGroup->SetItemDataPtr(nSeminar, pTrieda);
    // With no group to restore the first item is selected, which is the seminar item itself if the
    // class has only automatic groups. The next line overrides this when a class entry is restored
    // or the seminar item is asked for.
    if (nSelect < 0) nSelect = 0;
    if (bClass && (!pEntry || pEntry == pTrieda)) nSelect = nSeminar;
    pGroup->SetCurSel(nSelect);
}

void CSpojeneTriedyViacDlg::OnAdd() {
    const CDialogControl* pGroup = GetDlgItem(IDC_SPOJENE_GROUP);
    const int nSel = pGroup->GetCurSel();
    if (nSel < 0) return;
    auto* pData = static_cast<CObject*>(pGroup->GetItemDataPtr(nSel));
    if (!pData) return;
    // The last item stands for the class itself (its seminar item).
    if (nSel == pGroup->GetCount() - 1) {
        m_lstTriedy.AddUnique(pData);
    } else {
        auto* pSkupina = static_cast<CSkupina*>(pData);
        // Groups of one class can be joined together only if they share m_nDelenie. Adding a group
        // with value 2 drops that class's groups with value 1, while groups of other classes stay.
        // They are collected first so that the list is not changed while it is being walked.
        std::vector<CObject*> others;
        for (CObject* p : m_lstSkupiny) {
            const auto* q = static_cast<CSkupina*>(p);
            if (q->m_pTrieda == pSkupina->m_pTrieda && q->m_nDelenie != pSkupina->m_nDelenie) others.push_back(p);
        }
        for (CObject* p : others) m_lstSkupiny.RemoveAllOf(p);
        m_lstSkupiny.AddUnique(pSkupina);
    }
    FillList();
    // Both combos go back to their blank state, so a second click on the add button does nothing
    // until a class is picked again.
    FillClassCombo(nullptr, false);
}

CObject* CSpojeneTriedyViacDlg::RemoveSelected(bool* pIsClass) {
    const CDialogControl* pList = GetDlgItem(IDC_SPOJENE_LIST);
    const int nSel = pList->GetCurSel();
    // Without a selection *pIsClass is left as it was, which is why OnTakeBack sets its flag
    // beforehand.
    if (nSel < 0) return nullptr;
    auto* pEntry = static_cast<CObject*>(pList->GetItemDataPtr(nSel));
    // This must be worked out before the removal, which changes the group count the row number is
    // compared with.
    const bool bClass = nSel >= m_lstSkupiny.GetCount();
    if (bClass)
        m_lstTriedy.RemoveAllOf(pEntry);
    else
        m_lstSkupiny.RemoveAllOf(pEntry);
    if (pIsClass) *pIsClass = bClass;
    return pEntry;
}

// Takes the selected entry out of the list and sets both combos to it, so that it can be altered
// and added again.
void CSpojeneTriedyViacDlg::OnTakeBack() {
    bool bClass = false;
    CObject* pEntry = RemoveSelected(&bClass);
    FillList();
    if (pEntry) FillClassCombo(pEntry, bClass);
}

void CSpojeneTriedyViacDlg::OnAllClasses() {
    for (CTrieda* pTrieda : m_pRok->m_lstTriedy)
        for (CObject* p : pTrieda->m_lstSkupiny)
            if (static_cast<CSkupina*>(p)->m_bEntireClass) {
                if (m_lstSkupiny.AddUnique(p)) FillList();
                // One group per class is enough: the search stops at the first group marked as the
                // entire class, even if it was already in the list.
                break;
            }
}

void CSpojeneTriedyViacDlg::OnOK() {
    m_pHodina->m_lstSeminarTriedy = m_lstTriedy;
    std::vector<CObject*> gone;
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        const auto* pSkupina = static_cast<CSkupina*>(p);
        if (m_lstSkupiny.Contains(p)) continue;
        // An automatic group is normally absent from the working copy, so that absence alone must
        // not remove it. It stays while its class is still among the seminar classes and goes once
        // that class has been taken out.
        if (pSkupina->m_bAutomatic && m_lstTriedy.Contains(pSkupina->m_pTrieda)) continue;
        gone.push_back(p);
    }
    // Removal waits until the walk over the lesson's groups is finished. Adding uniquely
    // afterwards keeps groups that were already in the lesson from being entered twice.
    for (CObject* p : gone) m_pHodina->m_lstSkupiny.RemoveAllOf(p);
    for (CObject* p : m_lstSkupiny) m_pHodina->m_lstSkupiny.AddUnique(p);
    EndDialog(IDOK);
}
