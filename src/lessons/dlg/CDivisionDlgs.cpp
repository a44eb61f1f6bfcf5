/*
 * Runs two dialogs that give classes new divisions, a division being the groups of a class that
 * share one division number. The first asks for a number of groups, then for their names, and
 * applies the same names to each class in its list. The second shows up to four existing divisions
 * side by side, lets the user line up their groups by row, and turns each row into one combined
 * group that the lessons are moved to. Both create the groups through AddDivisionWithNames, which
 * picks the division number, and both constructors make sure the dialog templates are registered.
 */
#include "lessons/dlg/CDivisionDlgs.h"

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CAddDivisionDlg, CDialog)
IMPLEMENT_DYNAMIC(CCombineDivisionsDlg, CMLDialog)

namespace {

constexpr int kAddDivisionMaxNames = 12;

void RegisterDivisionTemplates() {
    // The initializer of a function-local static runs once, so the templates are registered by
    // whichever dialog is constructed first and later calls do nothing.
    static const bool bDone = [] {
        CDialogTemplate a;
        a.m_nId = IDD_ADD_DIVISION;
        a.m_strCaption = "Add division";
        a.m_controls = {
            {IDC_AD_LABEL, EControlKind::Static, "Number of groups:"},
            {IDC_AD_COUNT, EControlKind::DropDownList, "", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW},
        };
        // The name fields start hidden and need consecutive ids, because OnOK reaches them as
        // IDC_AD_NAME_FIRST + i. The limit here must not fall below the largest number of groups
        // the dialog offers, which is 6.
        for (int i = 0; i < kAddDivisionMaxNames; ++i)
            a.m_controls.push_back(
                {IDC_AD_NAME_FIRST + i, EControlKind::Edit, "", "", 0, DCS_NOTRANSLATE | DCS_HIDDEN});
        a.m_controls.push_back({IDOK, EControlKind::Button, ">>>", "", 0, DCS_DEFAULT | DCS_NOTRANSLATE});
        a.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(a);

        CDialogTemplate c;
        c.m_nId = IDD_COMBINE_DIVISIONS;
        c.m_strCaption = "Combine divisions";
        for (std::size_t i = 0; i < 4; ++i) {
            c.m_controls.push_back({kCombineStaticIds[i], EControlKind::Static, "", "", 0,
                                    DCS_NOTRANSLATE | (i > 0 ? DCS_NEWCOLUMN : 0u)});
            c.m_controls.push_back(
                {kCombineListIds[i], EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 170, 150)});
            c.m_controls.push_back({kCombineUpIds[i], EControlKind::Button, "\u2191", "", 0, DCS_NOTRANSLATE});
            c.m_controls.push_back(
                {kCombineDownIds[i], EControlKind::Button, "\u2193", "", 0, DCS_NOTRANSLATE | DCS_SAMEROW});
        }
        c.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        c.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        RegisterDialogTemplate(c);
        return true;
    }();
    (void)bDone;
}

/// A new group of the class in the division, added to the class and the year.
CSkupina* AddDivisionNewSkupina(CTrieda* pTrieda, const std::string& name, int nDelenie) {
    auto* pSkupina = new CSkupina;
    pSkupina->m_strNazov = name;
    pSkupina->m_pTrieda = pTrieda;
    pSkupina->m_nDelenie = nDelenie;
    pSkupina->m_bEntireClass = 0;
    pTrieda->AddSkupina(pSkupina);
    // A class that belongs to no year still gets the group in its own list.
    if (CRok* pRok = pTrieda->m_pRok) pRok->AddSkupina(pSkupina);
    return pSkupina;
}

}  // namespace

int AddDivisionWithNames(CTrieda* pTrieda, const CStringVector& names) {
    pTrieda->RenumberSkupina();
    // The new division takes the current count as its number, but never 0. With a count of 3 it
    // becomes division 3 and the count 4; with a count of 0 it becomes division 1 and the count 2.
    const int nDelenie = std::max(pTrieda->m_nDeleniaCount, 1);
    pTrieda->m_nDeleniaCount = nDelenie + 1;
    for (const std::string& name : names) AddDivisionNewSkupina(pTrieda, name, nDelenie);
    pTrieda->RenumberSkupina();
    // This number was chosen before the second RenumberSkupina, and CCombineDivisionsDlg::OnOK
    // finds the new groups by it, so renumbering must leave the new division's number unchanged.
    return nDelenie;
}

// --- CAddDivisionDlg -------------------------------------------------------------------------------

CAddDivisionDlg::CAddDivisionDlg(const CFastObList& classes, CWnd* pParent)
    : CDialog(IDD_ADD_DIVISION, pParent), m_lstTriedy(classes) {
    RegisterDivisionTemplates();
}

bool CAddDivisionDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CDialogControl* pCombo = GetDlgItem(IDC_AD_COUNT);
    pCombo->ResetContent();
    // Row 0 stands for 2 groups; OnOK adds the 2 back to the selected row, so the two places must
    // change together.
    for (int n = 2; n <= 6; ++n) pCombo->AddString(std::to_string(n));
    pCombo->SetCurSel(0);
    GotoDlgCtrl(IDC_AD_COUNT);
    // By the MFC convention, false tells the dialog that the focus has already been set.
    return false;
}

// Looks for an exact, case-sensitive match and stops at the first one, leaving its class and name
// in the members that the warning in OnOK reads. Those members are meaningful only after a true
// result. Classes in pSkip are passed over.
bool CAddDivisionDlg::FindNameConflict(const CStringVector& names, const CFastObList* pSkip) {
    for (CObject* p : m_lstTriedy) {
        auto* pTrieda = static_cast<CTrieda*>(p);
        if (pSkip && pSkip->Contains(pTrieda)) continue;
        for (CObject* q : pTrieda->m_lstSkupiny) {
            const auto* pSkupina = static_cast<CSkupina*>(q);
            for (const std::string& name : names)
                if (pSkupina->m_strNazov == name) {
                    m_pConflictTrieda = pTrieda;
                    m_strConflictName = name;
                    return true;
                }
        }
    }
    return false;
}

void CAddDivisionDlg::OnOK() {
    CDialogControl* pCombo = GetDlgItem(IDC_AD_COUNT);
    // The visibility of the count list is the dialog's only record of its step. The first press
    // finds it visible, switches to the name fields and returns without closing; the second press
    // finds it hidden and creates the divisions.
    if (pCombo->IsWindowVisible()) {
        // Selected row 3 means 5 groups. With no selection GetCurSel gives -1, which the clamp
        // raises from 1 to 2.
        m_nCount = std::clamp(pCombo->GetCurSel() + 2, 2, 6);
        // Default names "Gr 1", "Gr 2" ...; while a class has such a group, "Gr1 1", "Gr2 1" ...
        std::string base = "Gr";
        for (int k = 1;; ++k) {
            m_names.RemoveAll();
            for (int i = 0; i < m_nCount; ++i) m_names.Add(base + " " + std::to_string(i + 1));
            // No class is skipped here, so even a class that already has exactly these names
            // pushes the proposal on to the next base. The loop ends because the classes hold a
            // finite number of groups.
            if (!FindNameConflict(m_names)) break;
            base = "Gr" + std::to_string(k);
        }
        pCombo->ShowWindow(SW_HIDE);
        SetDlgItemText(IDC_AD_LABEL, "Group names:");
        const CRect rect = pCombo->GetWindowRect();
        for (int i = 0; i < m_nCount; ++i) {
            CDialogControl* pEdit = GetDlgItem(IDC_AD_NAME_FIRST + i);
            // Rows are spaced 1.1 list heights apart, starting where the count list was: with a
            // height of 20 the third field sits 44 lower.
            const int dy = static_cast<int>(rect.Height() * 1.1 * i);
            pEdit->MoveWindow(CRect(rect.left, rect.top + dy, rect.right, rect.bottom + dy));
            pEdit->SetWindowText(m_names[i]);
            pEdit->ShowWindow(SW_SHOW);
        }
        SetDlgItemText(IDOK, "OK");
        GotoDlgCtrl(IDC_AD_NAME_FIRST);
        return;
    }
    m_names.RemoveAll();
    for (int i = 0; i < m_nCount; ++i) {
        const std::string name = GetDlgItemText(IDC_AD_NAME_FIRST + i);
        // An empty name keeps the dialog open without a message; the next press reads the fields
        // again from the start.
        if (name.empty()) return;
        m_names.Add(name);
    }
    // Classes that already have a division with these names will reuse it, so their own groups
    // must not count as conflicts. The check covers the whole class list before anything is
    // created, so a conflict leaves all the classes unchanged.
    CFastObList existing;
    for (CObject* p : m_lstTriedy)
        if (FindDelenieBySkupinaNames(static_cast<CTrieda*>(p), m_names) >= 0) existing.Add(p);
    if (FindNameConflict(m_names, &existing)) {
        tyvBox(TranslateText("#2170") + "\r\n\r\n" + m_pConflictTrieda->GetShortName() + "\r\n" + m_strConflictName, "",
               MB_OK | MB_ICONWARNING);
        return;
    }
    for (int i = 0; i < m_lstTriedy.GetCount(); ++i) {
        auto* pTrieda = static_cast<CTrieda*>(m_lstTriedy.GetAt(i));
        int nDelenie = FindDelenieBySkupinaNames(pTrieda, m_names);
        if (nDelenie < 0) nDelenie = AddDivisionWithNames(pTrieda, m_names);
        // Division numbers can differ between classes although the names are the same; the result
        // holds the number in the first class only.
        if (i == 0) m_nResult = nDelenie;
    }
    EndDialog(IDOK);
}

// --- CCombineDivisionsDlg ---------------------------------------------------------------------------

CCombineDivisionsDlg::CCombineDivisionsDlg(CTrieda* pTrieda, const CFastObList& subjects, CWnd* pParent)
    : CMLDialog(IDD_COMBINE_DIVISIONS, pParent), m_pTrieda(pTrieda), m_lstPredmety(subjects) {
    RegisterDivisionTemplates();
    m_pRok = pTrieda ? pTrieda->m_pRok : nullptr;
    if (pTrieda) {
        CFastObList all;
        pTrieda->MakeMHodinaPerPredmet(all);
        for (CObject* p : all) {
            auto* pHodina = static_cast<CMHodina*>(p);
            // The descriptors made for subjects outside the selection are deleted here, since
            // nothing else in this constructor keeps them.
            if (m_lstPredmety.Contains(pHodina->m_pPredmet))
                m_lstMHodina.Add(pHodina);
            else
                delete pHodina;
        }
    }
    m_nDelenie.fill(-1);
    for (CObject* p : m_lstMHodina) {
        auto* pHodina = static_cast<CMHodina*>(p);
        pHodina->Validate(CMHodina::kValidLists);
        const int d = pHodina->m_nDelenie;
        // Collects the distinct division numbers in the order they are met, one per column and
        // four at most. Divisions 1, 2, 1 give two columns. Descriptors of a fifth division stay
        // in the list, but OnOK passes over them.
        if (std::find(m_nDelenie.begin(), m_nDelenie.begin() + m_nColumns, d) == m_nDelenie.begin() + m_nColumns &&
            m_nColumns < 4)
            m_nDelenie[static_cast<std::size_t>(m_nColumns++)] = d;
        // One m_nGroups serves all the columns, so the divisions being combined are taken to have
        // equal numbers of groups.
        m_nGroups = pHodina->GetGroupCount();
    }
    for (std::size_t i = 0; i < 4; ++i) {
        // The index is captured by value; a reference to the loop variable would dangle by the
        // time the button is clicked.
        OnCommandHandler(kCombineUpIds[i], BN_CLICKED, [this, i] { OnArrow(kCombineUpIds[i]); });
        OnCommandHandler(kCombineDownIds[i], BN_CLICKED, [this, i] { OnArrow(kCombineDownIds[i]); });
    }
}

CCombineDivisionsDlg::~CCombineDivisionsDlg() = default;

bool CCombineDivisionsDlg::OnInitDialog() {
    CMLDialog::OnInitDialog();
    if (!m_pTrieda) {
        EndDialog(IDCANCEL);
        return false;
    }
    SetWindowText(TranslateText("#3191") + " - " + m_pTrieda->GetName());
    for (std::size_t c = 0; c < 4; ++c) {
        m_lists[c].Attach(this, kCombineListIds[c]);
        if (static_cast<int>(c) >= m_nColumns) {
            for (int nId : {kCombineListIds[c], kCombineStaticIds[c], kCombineUpIds[c], kCombineDownIds[c]})
                GetDlgItem(nId)->ShowWindow(SW_HIDE);
            continue;
        }
        m_lists[c].InsertColumn(0, TranslateText("#1101"), LVCFMT_LEFT, 150);
        std::string subjects;
        for (CObject* p : m_lstMHodina) {
            auto* pHodina = static_cast<CMHodina*>(p);
            if (pHodina->m_nDelenie != m_nDelenie[c] || !pHodina->m_pPredmet) continue;
            subjects += (subjects.empty() ? "" : ", ") + pHodina->m_pPredmet->GetShortName();
        }
        SetDlgItemText(kCombineStaticIds[c], subjects);
        CFastObList groups;
        m_pTrieda->CollectSkupinaOfDelenie(m_nDelenie[c], groups);
        for (int j = 0; j < groups.GetCount() && j < m_nGroups; ++j) {
            auto* pSkupina = static_cast<CSkupina*>(groups.GetAt(j));
            // The translated text is for display only. The group pointer stored with the row is
            // what GetRowSkupina returns and OnOK works with.
            const int n = m_lists[c].InsertItem(j, TranslateText(pSkupina->GetName()));
            m_lists[c].SetItemData(n, pSkupina);
        }
    }
    return true;
}

CSkupina* CCombineDivisionsDlg::GetRowSkupina(int nColumn, int nRow) const {
    const CListCtrlEx& list = m_lists[static_cast<std::size_t>(nColumn)];
    // A column can have fewer rows than m_nGroups, so a row past its end yields null and callers
    // must allow for that.
    return nRow < list.GetItemCount() ? static_cast<CSkupina*>(list.GetItemData(nRow)) : nullptr;
}

void CCombineDivisionsDlg::OnArrow(int nId) {
    for (std::size_t c = 0; c < 4; ++c) {
        const bool bUp = nId == kCombineUpIds[c];
        if (!bUp && nId != kCombineDownIds[c]) continue;
        CListCtrlEx& list = m_lists[c];
        const std::vector<int> selected = list.GetSelectedItems();
        if (selected.empty()) return;
        // Only the first selected row moves, even if several are selected.
        const int n = selected.front();
        const int m = bUp ? n - 1 : n + 1;
        // The ends do not wrap: moving row 0 up gives -1 and changes nothing.
        if (m < 0 || m >= std::min(m_nGroups, list.GetItemCount())) return;
        CObject* pA = list.GetItemData(n);
        CObject* pB = list.GetItemData(m);
        const std::string a = list.GetItemText(n, 0);
        const std::string b = list.GetItemText(m, 0);
        // Text and group pointer have to be swapped together, or the screen would show a different
        // pairing from the one OnOK combines.
        list.SetItemText(n, 0, b);
        list.SetItemData(n, pB);
        list.SetItemText(m, 0, a);
        list.SetItemData(m, pA);
        // The selection follows the moved group, so repeated clicks keep moving the same one.
        list.SelectItems({m});
        list.Invalidate();
        return;
    }
}

void CCombineDivisionsDlg::OnOK() {
    if (m_nGroups > 100 || !m_pTrieda || !m_pRok) return;
    CStringVector names;
    for (int j = 0; j < m_nGroups; ++j) {
        std::string name;
        for (int c = 0; c < m_nColumns; ++c) {
            const CSkupina* pSkupina = GetRowSkupina(c, j);
            // A row with "Boys" in the first column and "A" in the second becomes "Boys+A". A
            // missing group adds an empty part but keeps the plus sign.
            name += (c > 0 ? "+" : "") + (pSkupina ? pSkupina->GetName() : std::string());
        }
        names.Add(name);
    }
    const int nNew = AddDivisionWithNames(m_pTrieda, names);
    CFastObList newGroups;
    // The replacement below pairs row j with newGroups entry j, so the groups must come back in
    // the order in which their names were passed.
    m_pTrieda->CollectSkupinaOfDelenie(nNew, newGroups);
    for (CObject* p : m_lstMHodina) {
        auto* pHodina = static_cast<CMHodina*>(p);
        const auto* pColumn = std::find(m_nDelenie.begin(), m_nDelenie.begin() + m_nColumns, pHodina->m_nDelenie);
        const int c = static_cast<int>(pColumn - m_nDelenie.begin());
        if (c >= m_nColumns) continue;
        // Iterates over a copy of the list, because the lessons in it are deleted from the year
        // during the loop.
        const CFastObList lessons = pHodina->m_lstHodina;
        for (CObject* q : lessons) {
            auto* pOld = static_cast<CHodina*>(q);
            // The duplicate must be taken while the old lesson still exists. Its groups are then
            // changed before it is added to the year, so the year receives the lesson with its
            // final groups.
            CHodina* pCopy = DuplicateHodina(*pOld);
            m_pRok->DeleteHodina(pOld, true);
            for (int j = 0; j < m_nGroups && j < newGroups.GetCount(); ++j) {
                CSkupina* pOldGroup = GetRowSkupina(c, j);
                // Replaces the group in place and leaves entries that are not in this column, such
                // as groups of other classes, as they were. A replaced entry cannot match a later
                // row, because the new groups were only just created.
                for (int k = 0; k < pCopy->m_lstSkupiny.GetCount(); ++k)
                    if (pCopy->m_lstSkupiny.GetAt(k) == pOldGroup) pCopy->m_lstSkupiny.SetAt(k, newGroups.GetAt(j));
            }
            // Worked out again here because IsSeminar should see the new groups, not the ones
            // copied from the old lesson.
            pCopy->m_nSeminar = pCopy->IsSeminar() ? 1 : 0;
            m_pRok->AddHodina(pCopy);
            m_pRok->CreateMissingKarta(pCopy);
        }
    }
    EndDialog(IDOK);
}
