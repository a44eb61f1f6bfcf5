/*
 * Shows the year's basic and advanced relationships in one grid and runs the commands on them. A
 * row's item data is the relationship object itself, so commands go from the selected rows
 * straight to the year's own objects and change them in place. The grid keeps text, colour and
 * strike-out copies that must be refreshed after a change, and m_bChanged tells the opener that
 * something changed. A test only collects relationships here; RunRelationshipsList generates their
 * cards once the dialog has closed.
 */
#include "lessons/dlg/CVztahyDlg.h"

#include <algorithm>
#include <string>

#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahRovnomerneDlg.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"

IMPLEMENT_DYNAMIC(CVztahyDlg, CMLDialog)

namespace {

// The static's initialiser runs on the first call, so the template is registered once however many
// times the dialog is constructed.
void RegisterVztahyTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_VZTAHY;
        t.m_strCaption = "#1400";
        // "#3543"/"#3544" name moves of a card by a period: the buttons that move
        // relationships say what they do.
        t.m_controls = {
            {IDC_VZTAHY_NEW, EControlKind::Button, "#1401"},
            {IDC_VZTAHY_EDIT, EControlKind::Button, "#1402"},
            {IDC_VZTAHY_DELETE, EControlKind::Button, "#1403"},
            {IDC_VZTAHY_NEW_ADVANCED, EControlKind::Button, "#2929"},
            {IDC_VZTAHY_COPY, EControlKind::Button, "#3139"},
            {IDC_VZTAHY_TEST, EControlKind::Button, "#2047"},
            // An empty text ends the first row of buttons, so the list fits a small screen.
            {-1, EControlKind::Static, "", "", 0, DCS_NOTRANSLATE},
            {IDC_VZTAHY_ACTIVATE, EControlKind::Button, "#3299"},
            {IDC_VZTAHY_DEACTIVATE, EControlKind::Button, "#3300"},
            {IDC_VZTAHY_UP, EControlKind::Button, "#6871"},
            {IDC_VZTAHY_DOWN, EControlKind::Button, "#6872"},
            {IDC_VZTAHY_COLOUR, EControlKind::Button, "#1045"},
            {IDC_VZTAHY_GRID, EControlKind::OwnerDraw, "", "", 0, DCS_NOTRANSLATE, {}, CRect(0, 0, 880, 400)},
            {IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT},
        };
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}

struct SVztahyColumn {
    int nId;
    const char* pszCaption;
    int nWidth;
};
// The position in this table is the grid column and nId is what GetColumnText is asked for. The
// header's kVztahyColumns repeats the same ids in the same order, so both must change together. An
// empty caption is inserted as it is, without translation.
constexpr SVztahyColumn kVztahyColumnInfo[] = {
    {1910, "", 30},       {1907, "", 30},       {1908, "", 30},       {1906, "#1021", 130},
    {1903, "#3061", 130}, {1911, "#1276", 230}, {1904, "#1615", 170}, {1909, "#2099", 130},
};

}  // namespace

CVztahyDlg::CVztahyDlg(CRok* pRok, CWnd* pParent) : CMLDialog(IDD_VZTAHY, pParent), m_pRok(pRok) {
    RegisterVztahyTemplate();
    OnCommandHandler(IDC_VZTAHY_NEW, BN_CLICKED, [this] { OnNew(); });
    OnCommandHandler(IDC_VZTAHY_EDIT, BN_CLICKED, [this] { OnEdit(); });
    OnCommandHandler(IDC_VZTAHY_DELETE, BN_CLICKED, [this] { OnDelete(); });
    OnCommandHandler(IDC_VZTAHY_NEW_ADVANCED, BN_CLICKED, [this] { OnNewAdvanced(); });
    OnCommandHandler(IDC_VZTAHY_ACTIVATE, BN_CLICKED, [this] { OnActivate(true); });
    OnCommandHandler(IDC_VZTAHY_DEACTIVATE, BN_CLICKED, [this] { OnActivate(false); });
    OnCommandHandler(IDC_VZTAHY_UP, BN_CLICKED, [this] { OnMove(true); });
    OnCommandHandler(IDC_VZTAHY_DOWN, BN_CLICKED, [this] { OnMove(false); });
    OnCommandHandler(IDC_VZTAHY_COPY, BN_CLICKED, [this] { OnCopy(); });
    OnCommandHandler(IDC_VZTAHY_TEST, BN_CLICKED, [this] { OnTest(); });
    OnCommandHandler(IDC_VZTAHY_COLOUR, BN_CLICKED, [this] { OnColour(); });
    // A double-click edits the row named by the notification, not the first selected one as the
    // edit button does. A negative item means that no row was hit.
    OnCommandHandler(IDC_VZTAHY_GRID, NM_DBLCLK, [this] {
        const int nItem = m_grid.GetNotifyItem();
        if (nItem < 0) return;
        if (auto* pVztah = dynamic_cast<CVztahObject*>(m_grid.GetItemData(nItem))) EditRelation(pVztah);
    });
    OnCommandHandler(IDC_VZTAHY_GRID, NM_LIST_SELCHANGED, [this] { UpdateCommandStates(); });
    OnCommandHandler(IDC_VZTAHY_GRID, LVN_ITEMCHANGED, [this] { UpdateCommandStates(); });
}

bool CVztahyDlg::OnInitDialog() {
    // FillGrid uses the year without a check of its own, so a dialog without a year ends before
    // the grid is set up.
    if (!m_pRok) {
        EndDialog(IDCANCEL);
        return false;
    }
    CMLDialog::OnInitDialog();
    m_grid.Attach(this, IDC_VZTAHY_GRID);
    m_grid.m_bShowSelAlways = true;
    for (int i = 0; i < static_cast<int>(std::size(kVztahyColumnInfo)); ++i) {
        const SVztahyColumn& c = kVztahyColumnInfo[i];
        m_grid.InsertColumn(i, c.pszCaption[0] ? TranslateText(c.pszCaption) : std::string(), LVCFMT_LEFT, c.nWidth);
    }
    // Both numbers are positions in kVztahyColumnInfo, here the columns with ids 1907 and 1908;
    // reordering that table means changing them too.
    m_grid.m_nPictureNameColumn = 1;
    m_grid.m_nPictureNameColumn2 = 2;
    FillGrid();
    UpdateCommandStates();
    return true;
}

// A row whose item data is no relationship is skipped, so an index in the result equals the row
// number only while no such row exists.
std::vector<CVztahObject*> CVztahyDlg::GetRows() const {
    std::vector<CVztahObject*> rows;
    for (int i = 0; i < m_grid.GetItemCount(); ++i)
        if (auto* p = dynamic_cast<CVztahObject*>(m_grid.GetItemData(i))) rows.push_back(p);
    return rows;
}

std::vector<CVztahObject*> CVztahyDlg::GetSelected() const {
    std::vector<CVztahObject*> selected;
    for (int i : m_grid.GetSelectedItems())
        if (auto* p = dynamic_cast<CVztahObject*>(m_grid.GetItemData(i))) selected.push_back(p);
    return selected;
}

// Rows are matched by object pointer, so a selection can be restored after FillGrid has rebuilt
// the rows. Relationships without a row are ignored, and an empty list clears the selection.
void CVztahyDlg::Select(const std::vector<CVztahObject*>& relations) {
    std::vector<int> rows;
    for (int i = 0; i < m_grid.GetItemCount(); ++i)
        if (std::find(relations.begin(), relations.end(), m_grid.GetItemData(i)) != relations.end()) rows.push_back(i);
    m_grid.SelectItems(rows);
    m_grid.Invalidate();
    UpdateCommandStates();
}

// The item data must be set before RefreshRow, which reads the relationship back from the row. The
// colour and strike-out arrays must grow first as well, because RefreshRow writes to them only
// within their size.
void CVztahyDlg::AddRow(CVztahObject* pVztah) {
    const int nRow = m_grid.InsertItem(m_grid.GetItemCount(), {});
    m_grid.SetItemData(nRow, pVztah);
    m_grid.m_rowColours.resize(static_cast<std::size_t>(m_grid.GetItemCount()), ListColours::kWindow);
    m_grid.m_rowStruckOut.resize(static_cast<std::size_t>(m_grid.GetItemCount()), 0);
    RefreshRow(nRow);
}

void CVztahyDlg::RefreshRow(int nRow) {
    auto* pVztah = dynamic_cast<CVztahObject*>(m_grid.GetItemData(nRow));
    if (!pVztah) return;
    for (int i = 0; i < static_cast<int>(std::size(kVztahyColumnInfo)); ++i)
        m_grid.SetItemText(nRow, i, pVztah->GetColumnText(kVztahyColumnInfo[i].nId));
    const auto n = static_cast<std::size_t>(nRow);
    if (n < m_grid.m_rowColours.size()) m_grid.m_rowColours[n] = pVztah->GetListColor();
    if (n < m_grid.m_rowStruckOut.size()) m_grid.m_rowStruckOut[n] = pVztah->m_bEnabled ? 0 : 1;
}

// Rebuilds the rows from the year, needed when their order or number may have changed. The two
// arrays are emptied with the rows so that AddRow grows them in step again. Button states are left
// to the caller: OnInitDialog updates them itself, OnMove and OnCopy through Select.
void CVztahyDlg::FillGrid() {
    m_grid.DeleteAllItems();
    m_grid.m_rowColours.clear();
    m_grid.m_rowStruckOut.clear();
    CObList all;
    m_pRok->GetRelationsInOrder(all);
    for (CObject* p : all)
        if (auto* pVztah = dynamic_cast<CVztahObject*>(p)) AddRow(pVztah);
    m_grid.SelectItems({});
    m_grid.Invalidate();
}

// Rereads the existing rows without reordering them. It covers every row because adding or
// deleting one relationship can change the numbers shown for others. The selection is lost, so the
// buttons that need one are disabled afterwards.
void CVztahyDlg::RefreshGrid() {
    for (int i = 0; i < m_grid.GetItemCount(); ++i) RefreshRow(i);
    m_grid.SelectItems({});
    m_grid.Invalidate();
    UpdateCommandStates();
}

void CVztahyDlg::UpdateCommandStates() {
    const std::vector<CVztahObject*> selected = GetSelected();
    const bool bAny = !selected.empty();
    for (int nId : {IDC_VZTAHY_EDIT, IDC_VZTAHY_DELETE, IDC_VZTAHY_UP, IDC_VZTAHY_DOWN, IDC_VZTAHY_COPY,
                    IDC_VZTAHY_TEST, IDC_VZTAHY_COLOUR})
        if (CDialogControl* p = GetDlgItem(nId)) p->EnableWindow(bAny);
    // The first selected row decides for a mixed selection: with an active row above an inactive
    // one, only Deactivate is enabled, though OnActivate then switches both.
    if (CDialogControl* p = GetDlgItem(IDC_VZTAHY_ACTIVATE)) p->EnableWindow(bAny && !selected.front()->m_bEnabled);
    if (CDialogControl* p = GetDlgItem(IDC_VZTAHY_DEACTIVATE)) p->EnableWindow(bAny && selected.front()->m_bEnabled);
}

CVztahObject* CVztahyDlg::FirstSelectedOrTell() {
    const std::vector<CVztahObject*> selected = GetSelected();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return nullptr;
    }
    return selected.front();
}

// Each kind takes its record id from its own list, before the object is added to it. The list
// filled by GetRelationsInOrder is not used here; the call is made for the numbering it does.
void CVztahyDlg::AppendToYear(CVztahObject* pVztah) {
    if (auto* pAdv = dynamic_cast<CVztahAdv*>(pVztah)) {
        pAdv->m_nRecordId = m_pRok->m_lstVztahyAdv.GetNextFreeId();
        m_pRok->m_lstVztahyAdv.Add(pAdv);
    } else if (auto* pBasic = dynamic_cast<CVztah*>(pVztah)) {
        pBasic->m_nRecordId = m_pRok->m_lstVztahy.GetNextFreeId();
        m_pRok->m_lstVztahy.Add(pBasic);
    }
    // The common numbering gives the new relationship the next order, shown in the first column.
    CObList all;
    m_pRok->GetRelationsInOrder(all);
    m_bChanged = true;
    m_pRok->SetModified();
}

// The year and table type are set before the dialog opens on the new object. Until OK the object
// belongs to this method, which deletes it on cancel; after AppendToYear it stays with the year's
// list.
void CVztahyDlg::OnNew() {
    auto* pVztah = new CVztah();
    pVztah->m_pRok = m_pRok;
    pVztah->m_nTableType = RokTableCardRelationships;
    CNovyVztahDlg dlg(pVztah, this);
    if (dlg.DoModal() != IDOK) {
        delete pVztah;
        return;
    }
    AppendToYear(pVztah);
    AddRow(pVztah);
    RefreshGrid();
}

bool CVztahyDlg::EditRelation(CVztahObject* pVztah) {
    bool bOk = false;
    if (auto* pAdv = dynamic_cast<CVztahAdv*>(pVztah)) {
        CVztahyAdvDlg dlg(pAdv, this);
        bOk = dlg.DoModal() == IDOK;
    } else if (auto* pBasic = dynamic_cast<CVztah*>(pVztah)) {
        // The basic dialog changes the relationship in place, also when it is cancelled.
        CNovyVztahDlg dlg(pBasic, this);
        bOk = dlg.DoModal() == IDOK;
        m_bChanged = true;
    }
    if (!bOk) return false;
    m_bChanged = true;
    // A copy being edited from OnCopy has no row yet; the loop then finds nothing, and OnCopy
    // fills the grid itself.
    for (int i = 0; i < m_grid.GetItemCount(); ++i)
        if (m_grid.GetItemData(i) == pVztah) RefreshRow(i);
    m_grid.Invalidate();
    return true;
}

void CVztahyDlg::OnEdit() {
    if (CVztahObject* pVztah = FirstSelectedOrTell()) EditRelation(pVztah);
}

// Deletes one relationship, the first selected, even when several rows are selected; the question
// shows its name. Any answer but Yes keeps it.
void CVztahyDlg::OnDelete() {
    CVztahObject* pVztah = FirstSelectedOrTell();
    if (!pVztah) return;
    const std::string text = TranslateText("#3611") + "\r\n\r\n" + pVztah->GetName();
    if (tyvBox(text, "", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES) return;
    m_bChanged = true;
    m_pRok->SetModified();
    // The row goes before the object is deleted, because the RefreshGrid at the end reads each
    // row's object through its item data. The arrays lose the same index to stay aligned: after
    // deleting row 2 of 5, the colours of rows 3 and 4 serve rows 2 and 3.
    for (int i = 0; i < m_grid.GetItemCount(); ++i)
        if (m_grid.GetItemData(i) == pVztah) {
            m_grid.DeleteItem(i);
            m_grid.m_rowColours.erase(m_grid.m_rowColours.begin() + i);
            m_grid.m_rowStruckOut.erase(m_grid.m_rowStruckOut.begin() + i);
            break;
        }
    if (auto* pAdv = dynamic_cast<CVztahAdv*>(pVztah))
        m_pRok->m_lstVztahyAdv.Delete(pAdv);
    else if (auto* pBasic = dynamic_cast<CVztah*>(pVztah))
        m_pRok->m_lstVztahy.Delete(pBasic);
    RefreshGrid();
}

void CVztahyDlg::OnNewAdvanced() {
    auto* pVztah = new CVztahAdv();
    pVztah->SetOwner(m_pRok);
    CVztahyAdvDlg dlg(pVztah, this);
    if (dlg.DoModal() != IDOK) {
        delete pVztah;
        return;
    }
    AppendToYear(pVztah);
    AddRow(pVztah);
    // AddRow has already read the column texts by now, so the RefreshGrid that follows is what
    // brings a text changed by the new caption into the row.
    pVztah->BuildCaption();
    RefreshGrid();
}

void CVztahyDlg::OnActivate(bool bActive) {
    const std::vector<CVztahObject*> selected = GetSelected();
    if (selected.empty()) {
        tyvBox(TranslateText("#1633"), "", MB_OK);
        return;
    }
    // Applies to the whole selection, including rows that already have the wanted state.
    // RefreshRow then turns the flag into the strike-out of the row.
    for (CVztahObject* p : selected) p->m_bEnabled = bActive;
    m_bChanged = true;
    for (int i = 0; i < m_grid.GetItemCount(); ++i) RefreshRow(i);
    // Switching off clears the selection; switching on keeps it.
    if (!bActive) m_grid.SelectItems({});
    m_grid.Invalidate();
    UpdateCommandStates();
}

// Moves each selected relationship one place by exchanging order numbers with its neighbour. With
// A, B, C, D and B, C selected, moving up first swaps B with A (B, A, C, D), then C with A (B, C,
// A, D), so the block stays together.
void CVztahyDlg::OnMove(bool bUp) {
    std::vector<CVztahObject*> selected = GetSelected();
    if (selected.empty()) return;
    // The relationship nearest the target end goes first. In the opposite order, C would swap with
    // B and B would then swap back with C, leaving the block where it was.
    std::stable_sort(selected.begin(), selected.end(), [bUp](const CVztahObject* a, const CVztahObject* b) {
        return bUp ? a->m_nPoradie < b->m_nPoradie : a->m_nPoradie > b->m_nPoradie;
    });
    CObList all;
    m_pRok->GetRelationsInOrder(all);
    const CVztahObject* pHandled = nullptr;
    for (CVztahObject* pSelected : selected) {
        std::vector<CVztahObject*> order;
        for (CObject* p : all) order.push_back(static_cast<CVztahObject*>(p));
        const auto it = std::find(order.begin(), order.end(), pSelected);
        if (it != order.end()) {
            const auto nPlace = it - order.begin();
            const auto nNeighbour = bUp ? nPlace - 1 : nPlace + 1;
            // A relationship at the end has no neighbour and stays. The next selected one must not
            // jump over it: with A, B selected at the top, A cannot move up, and B finds A as
            // pHandled and stays too.
            if (nNeighbour >= 0 && nNeighbour < static_cast<long>(order.size()) &&
                order[static_cast<std::size_t>(nNeighbour)] != pHandled) {
                CVztahObject* pNeighbour = order[static_cast<std::size_t>(nNeighbour)];
                // Changing both numbers by one is an exchange only while neighbours have
                // consecutive numbers, for example 3 and 4 becoming 4 and 3.
                pNeighbour->m_nPoradie += bUp ? 1 : -1;
                pSelected->m_nPoradie += bUp ? -1 : 1;
                // The list is read again so that the next selected relationship finds its
                // neighbour in the new order.
                m_pRok->GetRelationsInOrder(all);
                m_bChanged = true;
            }
        }
        pHandled = pSelected;
    }
    FillGrid();
    Select(selected);
}

// Copies the first selected relationship into a new object of the same kind and opens its dialog.
// The copy joins the year only after OK and is deleted otherwise. In both cases the source, not
// the copy, ends up selected.
void CVztahyDlg::OnCopy() {
    CVztahObject* pSource = FirstSelectedOrTell();
    if (!pSource) return;
    CVztahObject* pCopy = nullptr;
    if (dynamic_cast<CVztahAdv*>(pSource)) {
        auto* pAdv = new CVztahAdv();
        pAdv->SetOwner(m_pRok);
        pCopy = pAdv;
    } else {
        auto* pBasic = new CVztah();
        pBasic->m_pRok = m_pRok;
        pBasic->m_nTableType = RokTableCardRelationships;
        pCopy = pBasic;
    }
    pCopy->CopyFrom(*pSource);
    if (EditRelation(pCopy)) {
        AppendToYear(pCopy);
        if (auto* pAdv = dynamic_cast<CVztahAdv*>(pCopy)) pAdv->BuildCaption();
    } else {
        delete pCopy;
    }
    FillGrid();
    Select({pSource});
}

void CVztahyDlg::OnTest() {
    const std::vector<CVztahObject*> selected = GetSelected();
    if (selected.empty()) return;
    for (CVztahObject* p : selected) m_result.Add(p);
    // Yes closes the dialog with the result that makes RunRelationshipsList generate; any other
    // answer leaves the list open.
    if (tyvBox(TranslateText("#4433"), "", MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) EndDialog(kVztahyTestResult);
}

void CVztahyDlg::OnColour() {
    const std::vector<CVztahObject*> selected = GetSelected();
    if (selected.empty()) return;
    // The chooser starts from the first selected relationship's colour, and the colour it leaves
    // in this variable goes to the whole selection. When it returns false, nothing is changed.
    COLORREF colour = selected.front()->m_rgbColor;
    if (!ChooseColour(colour, this)) return;
    for (CVztahObject* p : selected) p->m_rgbColor = colour;
    m_bChanged = true;
    RefreshGrid();
}

// --- the document's entry points ------------------------------------------------------------------

void CollectRelationshipTestObjects(const CFastObList& relations, CObList& out) {
    CFastObList objects;
    // Gathers each object once, in the order first met: a lesson covered by two relationships is
    // generated a single time. Null entries are dropped.
    const auto add = [&objects](CObject* p) {
        if (p && !objects.Contains(p)) objects.Add(p);
    };
    for (CObject* p : relations) {
        if (auto* pAdv = dynamic_cast<CVztahAdv*>(p)) {
            CFastObList subjects;
            // Side A is taken for every advanced relationship, side B only when the type has one.
            // A subject met on both sides adds its lessons once, thanks to the check in add.
            for (bool bSideB : {false, true}) {
                if (bSideB && !CVztahAdv::HasSideB(pAdv->m_nType)) continue;
                pAdv->GetSubjects(subjects, bSideB);
                for (CObject* pSubject : subjects)
                    if (auto* pPredmet = dynamic_cast<CPredmet*>(pSubject))
                        for (CObject* pHodina : pPredmet->m_lstHodiny) add(pHodina);
            }
        } else if (auto* pBasic = dynamic_cast<CVztah*>(p)) {
            CFastObList covered;
            pBasic->CollectGenerateObjects(covered);
            for (CObject* pObject : covered) add(pObject);
        }
    }
    for (CObject* p : objects) out.AddTail(p);
}

bool RunRelationshipsList(CPuxDoc& doc) {
    if (!doc.m_pRok) return false;
    doc.ClearPickedLesson();
    CVztahyDlg dlg(doc.m_pRok);
    const int nResult = dlg.DoModal();
    // The dialog object is still alive here, so its result list can be read after the window has
    // closed. The views are updated whatever the result, since the commands change the year
    // directly.
    if (nResult == kVztahyTestResult) {
        CObList objects;
        CollectRelationshipTestObjects(dlg.m_result, objects);
        doc.GenerateForObjects(&objects);
    }
    doc.UpdateAllViews(0);
    return dlg.m_bChanged;
}

bool RunRelationshipCommand(CPuxDoc& /*doc*/, CObject* pRecord, int nCommand) {
    // An advanced relationship counts as changed only after OK, and the even-distribution command
    // is refused for it. A basic one reports true even after Cancel, because its dialog edits in
    // place.
    if (auto* pAdv = dynamic_cast<CVztahAdv*>(pRecord)) {
        if (nCommand != kRecordCommandEdit) return false;
        CVztahyAdvDlg dlg(pAdv);
        return dlg.DoModal() == IDOK;
    }
    auto* pBasic = dynamic_cast<CVztah*>(pRecord);
    if (!pBasic || !pBasic->m_pRok) return false;
    if (nCommand == kRecordCommandEvenDistribution) {
        // The even-distribution dialog requires the record to exist, so it is ensured before the
        // dialog is constructed. The answer is not examined: the relationship dialog follows after
        // Cancel too.
        pBasic->EnsureRovnomerne();
        CVztahRovnomerneDlg even(pBasic);
        even.DoModal();
    } else if (nCommand != kRecordCommandEdit) {
        return false;
    }
    // The dialog changes the relationship in place, also when it is cancelled.
    CNovyVztahDlg dlg(pBasic);
    dlg.DoModal();
    return true;
}
