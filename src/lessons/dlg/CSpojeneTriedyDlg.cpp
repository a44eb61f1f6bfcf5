/*
 * Shows a lesson's classes and groups as pairs of combos and writes the choice back into the same
 * lesson. A change of class refills the group combo beside it, and both OK and the more button go
 * through ApplyRows, while a plain cancel leaves the lesson as it was. The group combo's item data
 * holds 0 for the blank entry, a marker for the seminar entry or a group pointer, so
 * FillGroupCombo and ApplyRows must agree on these values.
 */
#include "lessons/dlg/CSpojeneTriedyDlg.h"

#include <cstddef>
#include <string>

#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "ui/DialogServices.h"

IMPLEMENT_DYNAMIC(CSpojeneTriedyDlg, CMLDialog)

namespace {

/// The group combo's data of the seminar entry (the class itself as a seminar class).
constexpr std::uintptr_t kSeminarEntry = 1;

void RegisterSpojeneTriedyTemplate() {
    // The static's initialiser runs once per process, so later dialogs find the template already
    // registered.
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_SPOJENE_TRIEDY;
        t.m_strCaption = "#1108";
        for (std::size_t i = 0; i < kSpojeneRows; ++i) {
            t.m_controls.push_back({kSpojeneClassIds[i], EControlKind::DropDownList, "", "#1074", 0, DCS_NOTRANSLATE});
            t.m_controls.push_back({-1, EControlKind::Static, "#1076", "", 0, DCS_SAMEROW});
            t.m_controls.push_back(
                {kSpojeneGroupIds[i], EControlKind::DropDownList, "", "", 0, DCS_SAMEROW | DCS_NOTRANSLATE});
        }
        t.m_controls.push_back({IDC_SPOJENE_MORE, EControlKind::Button, "#2525"});
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007", "", 0, DCS_SAMEROW});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

std::string SeminarEntryText() { return LoadResourceTextOr(63227, "#2609"); }

}  // namespace

CSpojeneTriedyDlg::CSpojeneTriedyDlg(CRok* pRok, CHodina* pHodina, CWnd* pParent)
    : CMLDialog(IDD_SPOJENE_TRIEDY, pParent), m_pRok(pRok), m_pHodina(pHodina) {
    RegisterSpojeneTriedyTemplate();
    for (int i = 0; i < kSpojeneRows; ++i)
        OnCommandHandler(kSpojeneClassIds[static_cast<std::size_t>(i)], CBN_SELCHANGE,
                         [this, i] { FillGroupCombo(i, nullptr); });
    OnCommandHandler(IDC_SPOJENE_MORE, BN_CLICKED, [this] {
        // The rows are applied although the dialog then ends with IDCANCEL, so the caller has to
        // ask WantsMoreClasses before it takes a cancel for no change.
        ApplyRows();
        m_bMore = true;
        EndDialog(IDCANCEL);
    });
}

bool CSpojeneTriedyDlg::OnInitDialog() {
    if (!m_pRok || !m_pHodina) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    // The rows from the lesson: its groups first (a class's automatic groups in one row, as the
    // class), then the seminar classes no group row showed.
    CXList shown;
    // A copy, because classes are struck from it below while the lesson's own list must stay whole
    // for FillGroupCombo.
    CXList seminar = m_pHodina->m_lstSeminarTriedy;
    std::array<CTrieda*, kSpojeneRows> classes{};
    std::array<const CSkupina*, kSpojeneRows> groups{};
    int nRow = 0;
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        if (nRow >= kSpojeneRows) break;
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (pSkupina->m_bAutomatic) {
            // Three automatic groups of one class thus give a single row with no group, and an
            // automatic group is also passed over when a named group has already shown its class.
            // Named groups take a row each.
            if (shown.Contains(pSkupina->m_pTrieda)) continue;
            classes[static_cast<std::size_t>(nRow)] = pSkupina->m_pTrieda;
        } else {
            classes[static_cast<std::size_t>(nRow)] = pSkupina->m_pTrieda;
            groups[static_cast<std::size_t>(nRow)] = pSkupina;
        }
        shown.AddUnique(pSkupina->m_pTrieda);
        // The class has its row now and must not come again from the seminar list. FillGroupCombo
        // still finds it in the lesson's list and selects the seminar entry.
        seminar.RemoveAllOf(pSkupina->m_pTrieda);
        ++nRow;
    }
    for (CObject* p : seminar) {
        if (nRow >= kSpojeneRows) break;
        classes[static_cast<std::size_t>(nRow++)] = static_cast<CTrieda*>(p);
    }
    for (std::size_t i = 0; i < kSpojeneRows; ++i) {
        CDialogControl* pClass = GetDlgItem(kSpojeneClassIds[i]);
        pClass->ResetContent();
        pClass->SetItemDataPtr(pClass->AddString(""), nullptr);
        int nSelect = 0;
        for (CTrieda* pTrieda : m_pRok->m_lstTriedy) {
            const int n = pClass->AddString(pTrieda->GetName());
            pClass->SetItemDataPtr(n, pTrieda);
            if (pTrieda == classes[i]) nSelect = n;
        }
        pClass->SetCurSel(nSelect);
        // The class has to be selected first, since FillGroupCombo reads it back from the combo.
        FillGroupCombo(static_cast<int>(i), groups[i]);
    }
    return true;
}

CTrieda* CSpojeneTriedyDlg::RowClass(int nRow) const {
    const CDialogControl* pClass = GetDlgItem(kSpojeneClassIds[static_cast<std::size_t>(nRow)]);
    const int n = pClass->GetCurSel();
    return n > 0 ? static_cast<CTrieda*>(pClass->GetItemDataPtr(n)) : nullptr;
}

void CSpojeneTriedyDlg::FillGroupCombo(int nRow, const CSkupina* pPreselect) {
    CDialogControl* pGroup = GetDlgItem(kSpojeneGroupIds[static_cast<std::size_t>(nRow)]);
    pGroup->ResetContent();
    pGroup->SetItemData(pGroup->AddString(""), 0);
    CTrieda* pTrieda = RowClass(nRow);
    if (!pTrieda) {
        pGroup->SetCurSel(0);
        pGroup->EnableWindow(false);
        return;
    }
    pGroup->EnableWindow(true);
    // The seminar entry is preselected for a class in the lesson's seminar list, even if a group
    // was passed in, or when no group was passed and mode feature 1 is on.
    const bool bSeminar =
        m_pHodina->m_lstSeminarTriedy.Contains(pTrieda) || (!pPreselect && m_pRok->TestModeFeature(1));
    int nPreselect = -1;
    for (CObject* p : pTrieda->m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        // Automatic groups get no entry of their own; ApplyRows takes them over from the lesson
        // when the seminar entry is chosen.
        if (pSkupina->m_bAutomatic) continue;
        const int n = pGroup->AddString(TranslateText(pSkupina->GetName()));
        pGroup->SetItemDataPtr(n, pSkupina);
        if (pSkupina == pPreselect) nPreselect = n;
    }
    const int nSeminar = pGroup->AddString(SeminarEntryText());
    pGroup->SetItemData(nSeminar, kSeminarEntry);
    // Index 1 exists in any case, because the seminar entry was just added: it is the first named
    // group, or the seminar entry itself for a class without named groups.
    int nSelect = 1;
    if (bSeminar) {
        nSelect = nSeminar;
    } else if (nPreselect >= 0) {
        nSelect = nPreselect;
    } else if (nRow > 0) {
        // A class chosen in a further row takes the group of the first row's name, when it has one.
        const CDialogControl* pFirst = GetDlgItem(kSpojeneGroupIds[0]);
        if (const int nFirst = pFirst->GetCurSel(); nFirst > 0) {
            const std::string text = pFirst->GetItemText(nFirst);
            // The search starts after the blank and includes the seminar entry, so a first row set
            // to seminar makes this row seminar too. Without a match index 1 stays.
            for (int n = 1; n < pGroup->GetCount(); ++n)
                if (pGroup->GetItemText(n) == text) {
                    nSelect = n;
                    break;
                }
        }
    }
    pGroup->SetCurSel(nSelect);
}

void CSpojeneTriedyDlg::ApplyRows() {
    CHodina& h = *m_pHodina;
    // The groups from before the rewrite, needed by the seminar rows to find the automatic groups
    // the lesson already had.
    const CXList before = h.m_lstSkupiny;
    h.m_nSeminar = 0;
    h.m_lstSeminarTriedy.RemoveAll();
    CXList groups;
    for (int i = 0; i < kSpojeneRows; ++i) {
        const CDialogControl* pGroup = GetDlgItem(kSpojeneGroupIds[static_cast<std::size_t>(i)]);
        const int n = pGroup->GetCurSel();
        // Covers both no selection (-1) and the blank entry (0), which is also what a row without
        // a class shows.
        if (n <= 0) continue;
        // The marker is tested before the data is read as a pointer, since the value 1 does not
        // point to a group.
        if (pGroup->GetItemData(n) == kSeminarEntry) {
            h.m_nSeminar = 1;
            if (CTrieda* pTrieda = RowClass(i)) {
                h.m_lstSeminarTriedy.AddUnique(pTrieda);
                for (CObject* p : before) {
                    const auto* pSkupina = static_cast<CSkupina*>(p);
                    if (pSkupina->m_pTrieda == pTrieda && pSkupina->m_bAutomatic) groups.AddTail(p);
                }
            }
            continue;
        }
        auto* pSkupina = static_cast<CSkupina*>(pGroup->GetItemDataPtr(n));
        // Earlier rows win. With a group of division 1 in the first row, a group of division 2 of
        // the same class is dropped in the second, while another group of division 1 is added.
        bool bDrop = false;
        for (CObject* p : groups) {
            const auto* q = static_cast<CSkupina*>(p);
            // The same group twice, or a group of another division of a class already taught.
            if (q == pSkupina || (q->m_pTrieda == pSkupina->m_pTrieda && q->m_nDelenie != pSkupina->m_nDelenie))
                bDrop = true;
        }
        if (!bDrop) groups.AddTail(pSkupina);
    }
    h.m_lstSkupiny = groups;
}

void CSpojeneTriedyDlg::OnOK() {
    ApplyRows();
    EndDialog(IDOK);
}
