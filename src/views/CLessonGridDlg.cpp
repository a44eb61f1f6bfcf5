// The lesson grid bar: its controls, its rebuild from the grid's selection, the page buttons.

#include "views/CLessonGridDlg.h"

#include <algorithm>

#include "core/ListUtil.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/dlg/CLessonGridTeacherBox.h"
#include "model/CRok.h"
#include "platform/DialogTemplate.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/dlg/CUvazokDlg.h"
#include "ui/HelpLinks.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"

IMPLEMENT_DYNAMIC(CLessonGridDlg, CDialog)

namespace {

/// "(short) name" of a record, empty for null.
std::string LessonGridCaption(const CRokObject* pRecord) {
    if (!pRecord) return {};
    return "(" + pRecord->GetShortName() + ") " + pRecord->GetName();
}

}  // namespace

// Wires the controls by id range. A change of text, teacher or group ends in Apply, which takes no
// argument and so serves every control alike.
CLessonGridDlg::CLessonGridDlg() : CDialog(IDD_LESSON_GRID) {
    for (int i = 0; i < kLessonGridGroups; ++i) {
        m_cmbUcitel[static_cast<std::size_t>(i)] = std::make_unique<CLessonGridTeacherBox>();
        m_cmbUcitel[static_cast<std::size_t>(i)]->Attach(this, IDC_LG_TEACHER_FIRST + i);
    }
    OnCommandHandler(IDOK, BN_CLICKED, [this] { Apply(); });
    // The empty handler makes the cancel command do nothing in the bar.
    OnCommandHandler(IDCANCEL, BN_CLICKED, [] {});
    OnCommandRangeHandler(IDC_LG_TEACHER_FIRST, IDC_LG_TEACHER_FIRST + kLessonGridGroups - 1, CBN_SELCHANGE,
                          [this](int) { Apply(); });
    OnCommandRangeHandler(IDC_LG_TEACHER_FIRST, IDC_LG_TEACHER_FIRST + kLessonGridGroups - 1, CBN_CLOSEUP,
                          [this](int) { OnUcitelCloseUp(); });
    OnCommandRangeHandler(IDC_LG_GROUP_FIRST, IDC_LG_GROUP_FIRST + kLessonGridGroups - 1, BN_CLICKED,
                          [this](int) { Apply(); });
    OnCommandHandler(IDC_LG_OPTIONS, BN_CLICKED, [this] { ShowOptionsMenu(-1, -1); });
    OnCommandHandler(IDC_LG_HELP, BN_CLICKED, [this] { OnHelp(); });
    OnCommandRangeHandler(IDC_LG_PAGE_FIRST, IDC_LG_PAGE_FIRST + kLessonGridPages - 1, BN_CLICKED,
                          [this](int nId) { OnPageButton(nId - IDC_LG_PAGE_FIRST); });
    // Page -1 stands for all pages, here and in LayoutPageButtons.
    OnCommandHandler(IDC_LG_ALL_PAGES, BN_CLICKED, [this] { OnPageButton(-1); });
}

CLessonGridDlg::~CLessonGridDlg() = default;

bool CLessonGridDlg::LoadTemplate() {
    // A strip: the hint and help button, or subject, class, length and options, then one
    // column per group (check box over teacher box), then the page buttons at the right.
    CDialogTemplate t;
    t.m_nId = IDD_LESSON_GRID;
    const unsigned kNoText = DCS_NOTRANSLATE;
    t.m_controls = {
        {IDC_LG_HINT, EControlKind::Static, "#3114", "", 0, 0},
        {IDC_LG_HELP, EControlKind::Button, "#3050", "", 0, DCS_SAMEROW},
        {IDC_LG_SUBJECT, EControlKind::Static, "", "", 0, kNoText | DCS_CENTER | DCS_HIDDEN},
        {IDC_LG_CLASS, EControlKind::Static, "", "", 0, kNoText | DCS_CENTER | DCS_HIDDEN},
        {IDC_LG_COUNT, EControlKind::Edit, "", "", 0, kNoText | DCS_NEWCOLUMN | DCS_HIDDEN, {}, CRect(0, 0, 70, 22)},
        {IDC_LG_OPTIONS, EControlKind::Button, "#3108", "", 0, DCS_HIDDEN},
    };
    // Group i uses ids 1173 + i and 1306 + i, the same offsets that the constructor attaches and
    // RefreshFromView reads.
    for (int i = 0; i < kLessonGridGroups; ++i) {
        t.m_controls.push_back(
            {IDC_LG_GROUP_FIRST + i, EControlKind::Check, "", "", 0, kNoText | DCS_NEWCOLUMN | DCS_HIDDEN});
        t.m_controls.push_back({IDC_LG_TEACHER_FIRST + i,
                                EControlKind::DropDownList,
                                "",
                                "",
                                0,
                                kNoText | DCS_HIDDEN,
                                {},
                                CRect(0, 0, 150, 22)});
    }
    for (int i = 0; i < kLessonGridPages; ++i)
        t.m_controls.push_back(
            {IDC_LG_PAGE_FIRST + i, EControlKind::Check, std::to_string(i + 1), "", 0,
             kNoText | DCS_PUSHLIKE | DCS_MANUAL | DCS_HIDDEN | (i == 0 ? DCS_NEWCOLUMN : DCS_SAMEROW)});
    t.m_controls.push_back(
        {IDC_LG_ALL_PAGES, EControlKind::Check, "#1297", "", 0, DCS_PUSHLIKE | DCS_MANUAL | DCS_HIDDEN});
    GetModel().LoadTemplate(t);
    return true;
}

bool CLessonGridDlg::CreateBar() { return CreateEmbedded(); }

CPuxDoc* CLessonGridDlg::GetDoc() const { return m_pView ? m_pView->GetDocument() : nullptr; }

// The index must lie below CellCount(). The reference is good only until the next RefreshFromView,
// which deletes the cells and builds new ones.
CMHodina& CLessonGridDlg::Cell(int i) const { return *static_cast<CMHodina*>(m_lstCell.GetAt(i)); }

void CLessonGridDlg::CollectHodiny(CFastObList& out) const {
    out.RemoveAll();
    for (CObject* p : m_lstCell)
        for (CObject* pHodina : static_cast<CMHodina*>(p)->m_lstHodina) out.AddUnique(pHodina);
}

int CLessonGridDlg::CellGroupCount(CMHodina& cell) { return cell.GetGroupCount(); }

void CLessonGridDlg::CellGroupNames(CMHodina& cell, CStringVector& names) {
    names.RemoveAll();
    const int n = cell.GetGroupCount();
    // Without a subject the seminar flag is ignored and the cell is named by its division's
    // groups.
    const bool bSeminar = cell.m_bSeminar && cell.m_pPredmet;
    for (int i = 0; i < n; ++i) {
        if (bSeminar) {
            names.Add(std::to_string(i + 1));
        } else {
            const CSkupina* pSkupina = cell.GetDivisionGroup(i);
            // A missing group still adds an empty name, so that position i keeps meaning group i.
            names.Add(pSkupina ? pSkupina->GetName() : std::string());
        }
    }
}

void CLessonGridDlg::RepaintCell(CMHodina& /*cell*/) {
    if (m_pView) m_pView->Invalidate();
}

void CLessonGridDlg::SetModified() {
    // The undo history keeps card places only; lesson edits are not steps of it (as the
    // workload list's deletions are not).
    if (CPuxDoc* pDoc = GetDoc()) pDoc->SetModifiedFlag(true);
}

void CLessonGridDlg::ShowBar(bool bShow) {
    // The host hears of real changes only, and the state is stored before the call, so a repeated
    // call from within the handler returns here.
    if (bShow == m_bShown) return;
    m_bShown = bShow;
    if (m_onShow) m_onShow(bShow);
}

// Rebuilds the bar from the grid in a fixed order: the view, the teacher list when the year
// changed, the cells, the document's highlight, then the controls. Everything shown is derived
// from m_lstCell, so the cells must be filled before any text or group is set. With no selection
// the hint and help button replace the editing controls.
void CLessonGridDlg::RefreshFromView(bool bReload) {
    // The workload line follows every change the bar hears of, open or not.
    if (m_pGridView) m_pGridView->UpdateWorkloadStatus();
    if (m_bBusy || !IsOpen()) return;
    // Forgetting the year makes the comparison below fail, so teachers and page buttons are
    // rebuilt even when the year object is the same.
    if (bReload) m_pRok = nullptr;
    // The view is set again only after the checks, so the other methods see null whenever the grid
    // cannot be edited.
    m_pView = nullptr;
    CTriedyView* pView = m_pGridView;
    if (!pView || !pView->m_bSubjectColumns || !pView->GetDocument() || !pView->GetDocument()->m_pRok) {
        m_lstCell.DeleteAll();
        ShowBar(false);
        return;
    }
    m_pView = pView;
    ShowBar(true);
    CPuxDoc* pDoc = pView->GetDocument();
    // Page buttons are laid out here only for a new year or a reload; OnPageButton does it for its
    // own changes.
    if (pDoc->m_pRok != m_pRok) {
        m_pRok = pDoc->m_pRok;
        m_lstUcitel.RemoveAll();
        for (CObject* p : m_pRok->m_lstUcitelia) m_lstUcitel.Add(p);
        FillUcitelCombos();
        LayoutPageButtons();
    }
    // The list owns its cells, and each refresh replaces them all with freshly filled ones.
    m_lstCell.DeleteAll();
    for (const auto& [pRow, pCol] : pView->m_selectedCells) {
        auto* pCell = new CMHodina;
        pView->FillCellDescriptor(pRow, pCol, *pCell);
        m_lstCell.Add(pCell);
    }

    // The document's highlight follows the cells (kind 5); an empty selection clears only ours.
    CRadSelector& selector = pDoc->m_Selector;
    // Mode 5 marks a highlight set by this bar. An empty selection therefore leaves a highlight of
    // another mode untouched, while a filled one replaces it.
    if (!m_lstCell.IsEmpty() || selector.m_nMode == 5) {
        CFastObList lessons;
        CollectHodiny(lessons);
        for (CObList& list : selector.m_Lists) list.RemoveAll();
        for (CObject* p : lessons) selector.m_Lists[0].AddTail(p);
        selector.m_nMode = m_lstCell.IsEmpty() ? 0 : 5;
        pDoc->UpdateAllViews(15);
    }

    CDialogControl* pCount = GetDlgItem(IDC_LG_COUNT);
    if (m_lstCell.IsEmpty()) {
        pCount->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_LG_OPTIONS)->ShowWindow(SW_HIDE);
        // Null hides all group check boxes and teacher boxes.
        ShowSkupinaControls(nullptr);
        for (int nId : {IDC_LG_SUBJECT, IDC_LG_CLASS}) {
            SetDlgItemText(nId, "");
            GetDlgItem(nId)->ShowWindow(SW_HIDE);
        }
        SetDlgItemText(IDC_LG_HINT, TranslateText("#3114"));
        GetDlgItem(IDC_LG_HINT)->ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_LG_HELP, TranslateText("#3050"));
        GetDlgItem(IDC_LG_HELP)->ShowWindow(SW_SHOW);
        return;
    }
    GetDlgItem(IDC_LG_HINT)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_LG_HELP)->ShowWindow(SW_HIDE);
    CMHodina& first = Cell(0);

    // Subject and class texts.
    std::string subject = LessonGridCaption(first.m_pPredmet);
    std::string klass = LessonGridCaption(first.m_pTrieda);
    // One cell shows "(short) name"; several cells show the distinct short names joined, so three
    // cells of one class name it once.
    if (CellCount() > 1) {
        CFastObList subjects;
        CFastObList classes;
        for (int i = 0; i < CellCount(); ++i) {
            if (Cell(i).m_pPredmet) subjects.AddUnique(Cell(i).m_pPredmet);
            if (Cell(i).m_pTrieda) classes.AddUnique(Cell(i).m_pTrieda);
        }
        subject = JoinFastObListNames(subjects, ListNameShort);
        klass = JoinFastObListNames(classes, ListNameShort);
    }
    SetDlgItemText(IDC_LG_SUBJECT, subject);
    SetDlgItemText(IDC_LG_CLASS, klass);
    GetDlgItem(IDC_LG_SUBJECT)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_LG_CLASS)->ShowWindow(SW_SHOW);

    // The length box: hidden when the cells cannot share one text.
    std::string text = first.GetLengthText();
    bool bShow = true;
    // The cells can disagree in two ways. A mix of empty and filled cells, or lessons within one
    // cell that differ in term, term count, week or day definition, hides the box. Cells that
    // merely have different length texts keep it, but blank: "2" and "3" give an empty box.
    for (int i = 0; i < CellCount() && bShow; ++i) {
        CMHodina& cell = Cell(i);
        if (cell.IsEmpty() != first.IsEmpty()) bShow = false;
        // A null first lesson is never read, because the loop below does not run for an empty
        // cell.
        const CHodina* pFirst = cell.m_lstHodina.IsEmpty() ? nullptr : static_cast<CHodina*>(cell.m_lstHodina.GetAt(0));
        for (CObject* p : cell.m_lstHodina) {
            const auto* pHodina = static_cast<CHodina*>(p);
            if (pHodina->m_pTermDef != pFirst->m_pTermDef || pHodina->m_nTerms != pFirst->m_nTerms ||
                pHodina->m_pTyzdenDef != pFirst->m_pTyzdenDef || pHodina->m_pDenDef != pFirst->m_pDenDef)
                bShow = false;
        }
        if (bShow && cell.GetLengthText() != text) text.clear();
    }
    // Lessons that have no length text of their own cannot be edited as text, so the box is hidden
    // rather than shown blank.
    if (!first.m_lstHodina.IsEmpty() && first.GetLengthText().empty()) bShow = false;
    pCount->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // Setting the text puts the caret before it (after it only for an empty text).
    m_bCaretAtEnd = text.empty();
    pCount->SetWindowText(text);
    SetDlgItemText(IDC_LG_OPTIONS, TranslateText("#3108"));
    GetDlgItem(IDC_LG_OPTIONS)->ShowWindow(SW_SHOW);

    // The groups: shown only when every cell has the same groups covered the same way.
    const int g = CellGroupCount(first);
    // A count of 0 or -1 means there are no groups to compare, and more than 6 would not fit the
    // controls; all of these end as not uniform.
    bool bUniform = g >= 1 && g <= kLessonGridGroups;
    bool bAllEmpty = true;
    CStringVector firstNames;
    CellGroupNames(first, firstNames);
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        if (!cell.IsEmpty()) bAllEmpty = false;
        // The scan goes on after a mismatch only to find out whether any cell has lessons.
        if (!bUniform) continue;
        CStringVector names;
        CellGroupNames(cell, names);
        if (CellGroupCount(cell) != g || cell.m_bSeminar != first.m_bSeminar ||
            !std::equal(names.begin(), names.end(), firstNames.begin(), firstNames.end()))
            bUniform = false;
        for (int k = 0; bUniform && k < g; ++k)
            if (cell.IsGroupUncovered(k) != first.IsGroupUncovered(k)) bUniform = false;
    }
    if (bAllEmpty || !bUniform) {
        ShowSkupinaControls(nullptr);
        return;
    }
    // This has to come before the loop: it shows a teacher box for every group, and the loop then
    // hides those of groups without lessons.
    ShowSkupinaControls(&first);
    for (int i = 0; i < g; ++i) {
        CMHodina group;
        // The temporary cell holds group i's share of the first cell, so its emptiness tells
        // whether the group is covered.
        first.FillForGroup(i, group);
        CheckDlgButton(IDC_LG_GROUP_FIRST + i, group.IsEmpty() ? 0 : 1);
        CLessonGridTeacherBox& combo = *m_cmbUcitel[static_cast<std::size_t>(i)];
        if (group.IsEmpty()) {
            GetDlgItem(IDC_LG_TEACHER_FIRST + i)->ShowWindow(SW_HIDE);
            continue;
        }
        // The box can show a teacher only if every cell agrees. The first cell sets the teacher,
        // the others are compared with it, and a mix inside any one of them is enough to stop.
        bool bMixed = false;
        CUcitel* pUcitel = group.GetCommonUcitel(&bMixed);
        for (int c = 1; c < CellCount() && !bMixed; ++c) {
            CMHodina other;
            Cell(c).FillForGroup(i, other);
            bool bOtherMixed = false;
            if (other.GetCommonUcitel(&bOtherMixed) != pUcitel || bOtherMixed) bMixed = true;
        }
        // Validation comes before the subject list is read below; with no single subject the box
        // gets null.
        group.Validate(CMHodina::kValidLists);
        combo.m_pPredmet =
            group.m_lstPredmet.GetCount() == 1 ? static_cast<CPredmet*>(group.m_lstPredmet.GetAt(0)) : nullptr;
        // Selection -1 means mixed, 0 is the "#3118" item for no common teacher, and a teacher
        // sits one past the list index: the one at index 2 is item 3.
        combo.SetRememberedSelection(bMixed ? -1 : pUcitel ? m_lstUcitel.Find(pUcitel) + 1 : 0);
    }
}

// Decides how many groups the cell offers, then shows that many controls. No class, or no single
// division, counts as one group; a seminar uses its own group count and a division the number of
// its groups.
void CLessonGridDlg::ShowSkupinaControls(CMHodina* pCell) {
    int n = 0;
    if (pCell) {
        if (!pCell->m_pTrieda) {
            n = 1;
        } else {
            pCell->Validate(CMHodina::kValidLists);
            if (pCell->m_bSeminar && pCell->m_pPredmet)
                n = pCell->GetSeminarGroup();
            else if (pCell->m_nDelenie < 0)
                n = 1;
            else
                n = pCell->m_pTrieda->CountSkupinaInDelenie(pCell->m_nDelenie);
        }
        // A cell keeps at least one teacher box even when the count comes out as 0.
        n = std::max(n, 1);
    }
    for (int i = 0; i < kLessonGridGroups; ++i) {
        CDialogControl* pCheck = GetDlgItem(IDC_LG_GROUP_FIRST + i);
        // A lone group needs no check box: 1 gives a teacher box alone, 3 gives three of each, and
        // 8 is cut to the six columns. Since n is 0 for a null cell, pCell is valid inside this
        // branch.
        if (n > 1 && i < n) {
            std::string name;
            if (pCell->m_bSeminar && pCell->m_pPredmet) {
                name = std::to_string(i + 1);
            } else if (const CSkupina* pSkupina = pCell->GetDivisionGroup(i)) {
                name = TranslateText(pSkupina->GetName());
            }
            pCheck->SetWindowText(name);
            pCheck->ShowWindow(SW_SHOW);
        } else {
            pCheck->ShowWindow(SW_HIDE);
        }
        GetDlgItem(IDC_LG_TEACHER_FIRST + i)->ShowWindow(i < n ? SW_SHOW : SW_HIDE);
    }
}

// Item 0 is the "#3118" entry with a null teacher, and teacher k is item k + 1. RefreshFromView
// relies on this offset, so both must change together.
void CLessonGridDlg::FillUcitelCombos() {
    for (auto& pCombo : m_cmbUcitel) {
        pCombo->SetItem(0, TranslateText("#3118"), nullptr);
        for (int k = 0; k < m_lstUcitel.GetCount(); ++k) {
            const auto* pUcitel = static_cast<CUcitel*>(m_lstUcitel.GetAt(k));
            pCombo->SetItem(k + 1, pUcitel->GetShortName() + " - " + pUcitel->GetName(),
                            static_cast<CUcitel*>(m_lstUcitel.GetAt(k)));
        }
        // Items are overwritten in place, so those left from a longer list are cut off at the end:
        // 40 teachers leave 41 items.
        pCombo->TrimItems(m_lstUcitel.GetCount() + 1);
    }
}

void CLessonGridDlg::LayoutPageButtons() {
    // Without a view this counts as one page, which hides every page button.
    const int nCount = m_pView ? m_pView->GetSubjectPageCount() : 1;
    const int nCurrent = m_pView ? m_pView->GetSubjectPage() : 0;
    // The automatic layout places the buttons; each shown page button is pressed when current.
    for (int i = 0; i < kLessonGridPages; ++i) {
        CDialogControl* pButton = GetDlgItem(IDC_LG_PAGE_FIRST + i);
        pButton->SetCheck(i == nCurrent ? 1 : 0);
        // At most ten page buttons exist, so with 12 pages the last two can be reached only
        // through the all-pages button.
        pButton->ShowWindow(nCount > 1 && i < nCount ? SW_SHOW : SW_HIDE);
    }
    CDialogControl* pAll = GetDlgItem(IDC_LG_ALL_PAGES);
    if (nCount > 1) {
        pAll->SetWindowText(TranslateText("#1297"));
        pAll->SetCheck(nCurrent == -1 ? 1 : 0);
        pAll->ShowWindow(SW_SHOW);
    } else {
        pAll->ShowWindow(SW_HIDE);
    }
}

void CLessonGridDlg::OnPageButton(int nPage) {
    if (!m_pView) {
        // Laying out again resets the pressed state, so a click without a view does not leave its
        // button pressed.
        LayoutPageButtons();
        return;
    }
    // The buttons are laid out after the switch, because they read the current page back from the
    // grid.
    m_pView->SetSubjectPage(nPage);
    LayoutPageButtons();
}

void CLessonGridDlg::OnUcitelCloseUp() {
    // The handler does not know which box closed, so each one is put back to its remembered
    // selection.
    for (auto& pCombo : m_cmbUcitel) pCombo->RestoreSelection();
}

void CLessonGridDlg::OnHelp() { OpenHelpLink("?lessongrid"); }

// Fills one cell again from the current lessons, keeping its class and subject. Without a class or
// a view nothing can be looked up, and the cell is just cleared.
void CLessonGridDlg::RefillCell(CMHodina& cell) {
    if (!cell.m_pTrieda || !m_pView) {
        cell.Clear(true);
        return;
    }
    // Both pointers are copied because the cell is cleared below while they are still needed.
    CPredmet* pPredmet = cell.m_pPredmet;
    CTrieda* pTrieda = cell.m_pTrieda;
    const CVRiadok* pRow = m_pView->FindRowByObject(pTrieda);
    const CVPolicko* pCol = m_pView->FindSubjectColumn(pPredmet);
    if (!pRow || !pCol) {
        // The class or the subject is not shown (another page): the cell is filled as the
        // grid would fill it, from the class's lessons of the subject.
        cell.Clear(true);
        cell.SetContextObject(pTrieda);
        if (pPredmet) cell.SetContextObject(pPredmet);
        CFastObList lessons;
        pTrieda->GetLessons(lessons, m_pView->GetLessonFlags());
        // A cell without a subject takes all of the class's lessons, otherwise only those of its
        // subject.
        for (CObject* p : lessons)
            if (!pPredmet || static_cast<CHodina*>(p)->m_pPredmet == pPredmet) cell.AddHodina(static_cast<CHodina*>(p));
        cell.Validate(CMHodina::kValidLists | CMHodina::kValidPeriods);
        return;
    }
    m_pView->FillCellDescriptor(pRow, pCol, cell);
}

// Opens the workload dialog for one class, with the cells' lessons as its selection. Nothing opens
// when no cell is selected, when the cells belong to different classes, or when the class or the
// year is missing.
void CLessonGridDlg::OpenUvazok() {
    if (CellCount() == 0) return;
    CTrieda* pTrieda = Cell(0).m_pTrieda;
    for (int i = 1; i < CellCount(); ++i)
        if (Cell(i).m_pTrieda != pTrieda) return;
    if (!pTrieda || !m_pRok) return;
    CUvazokDlg dlg(pTrieda, UvazokClass, m_pRok);
    // The selection must be filled before DoModal, which returns only once the dialog has closed.
    CollectHodiny(dlg.m_lstSelect);
    dlg.DoModal();
    // The view is tested after the dialog, since a refresh in the meantime can have set it to null
    // or the grid can have left its subject columns.
    if (m_pView && m_pView->m_bSubjectColumns) m_pView->Invalidate();
}
