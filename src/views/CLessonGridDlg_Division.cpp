// The lesson grid bar's division commands: divide whole-class lessons into groups, move group
// lessons to another division, back to whole-class lessons, combine divisions, join the alike
// lessons of several classes, split shared lessons, add a seminar group. Each answers in test
// mode whether it is possible for the selected cells without changing anything.

#include <algorithm>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/dlg/CDivisionDlgs.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "views/CLessonGridDlg.h"

namespace {

/// The group at a position of a division of the class, or null.
CSkupina* LessonGridSkupinaAt(const CTrieda* pTrieda, int nDelenie, int nPosition) {
    // Positions count from 0 in the order CollectSkupinaOfDelenie lists the groups.
    // LessonGridSkupinaPosition counts over the same listing, so a position read in one division
    // can be looked up in another.
    if (!pTrieda || nDelenie < 0 || nPosition < 0) return nullptr;
    CFastObList groups;
    pTrieda->CollectSkupinaOfDelenie(nDelenie, groups);
    return nPosition < groups.GetCount() ? static_cast<CSkupina*>(groups.GetAt(nPosition)) : nullptr;
}

/// The position of the group within its division.
int LessonGridSkupinaPosition(const CSkupina* pSkupina) {
    CFastObList groups;
    pSkupina->m_pTrieda->CollectSkupinaOfDelenie(pSkupina->m_nDelenie, groups);
    return groups.Find(pSkupina);
}

/// A copy of the lesson with no groups (and, unless kept, no seminar classes).
CHodina* LessonGridDuplicate(const CHodina& src, bool bKeepSeminar) {
    CHodina* pCopy = DuplicateHodina(src);
    // The copy starts without groups so that each command can attach its own, and it stays outside
    // the year until LessonGridAddHodina takes it in.
    pCopy->m_lstSkupiny.RemoveAll();
    if (!bKeepSeminar) pCopy->m_lstSeminarTriedy.RemoveAll();
    return pCopy;
}

/// Adds a made lesson to the year with its cards.
void LessonGridAddHodina(CRok* pRok, CHodina* pHodina) {
    // The seminar mark is worked out again because the copy's lists have changed by now. The cards
    // come last, once the lesson is in the year.
    pHodina->m_nSeminar = pHodina->IsSeminar() ? 1 : 0;
    pRok->AddHodina(pHodina);
    pRok->CreateMissingKarta(pHodina);
}

// The four-iterator std::equal also compares lengths, and order counts: A, B matches neither B, A
// nor A, B, C. Callers need this because they pair groups by position.
bool LessonGridSameNames(const CStringVector& a, const CStringVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace

// Makes one copy of each lesson for each group position, then deletes the originals. The division
// is carried as group names from the first cell's class, because its number can differ in another
// class. A negative nDelenie lets the user pick the division in a dialog.
bool CLessonGridDlg::DivideIntoSkupiny(int nDelenie, bool bTest) {
    if (CellCount() == 0 || !m_pRok) return false;
    CFastObList classes;
    for (int i = 0; i < CellCount(); ++i)
        if (Cell(i).m_pTrieda) classes.AddUnique(Cell(i).m_pTrieda);
    CStringVector names;
    if (nDelenie >= 1) GetDelenieSkupinaNames(Cell(0).m_pTrieda, names, nDelenie);
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        cell.Validate(CMHodina::kValidLists);
        if (cell.IsEmpty() || cell.m_nDelenie != 0 || !classes.ContainsAll(cell.m_lstTrieda)) return false;
        if (nDelenie >= 1 && FindDelenieBySkupinaNames(cell.m_pTrieda, names) < 0) return false;
    }
    if (bTest) return true;
    if (nDelenie < 0) {
        CAddDivisionDlg dlg(classes);
        dlg.DoModal();
        if (dlg.m_nResult < 0) return false;
        GetDelenieSkupinaNames(Cell(0).m_pTrieda, names, dlg.m_nResult);
    }
    // Holds one division number per cell, in cell order, so divisions[k] belongs to Cell(k). Every
    // number is resolved before the first lesson is copied.
    std::vector<int> divisions;
    for (int i = 0; i < CellCount(); ++i) {
        const int d = FindDelenieBySkupinaNames(Cell(i).m_pTrieda, names);
        if (d < 0) return false;
        divisions.push_back(d);
        RepaintCell(Cell(i));
    }
    // Originals are gathered here and deleted after the loops, since every position copies from
    // them. With 2 group names and 3 lessons in one cell, 6 copies are made and 3 originals
    // deleted.
    CFastObList doomed;
    for (int nPos = 0; nPos < names.GetCount(); ++nPos) {
        // Started afresh for each position: a lesson that shows up in several cells is copied once
        // per position, not once per cell.
        CFastObList seen;
        for (int e = 0; e < CellCount(); ++e) {
            CMHodina& cellE = Cell(e);
            for (CObject* p : cellE.m_lstHodina) {
                if (!seen.AddUnique(p)) continue;
                doomed.AddUnique(p);
                CHodina* pCopy = LessonGridDuplicate(*static_cast<CHodina*>(p), false);
                for (int k = 0; k < CellCount(); ++k) {
                    CMHodina& cellK = Cell(k);
                    // A joined lesson takes its group from each selected cell of the same subject
                    // whose class is among cellE's classes. For two joined classes, the copy for
                    // position 0 holds the first group of both.
                    if (!cellE.m_lstTrieda.Contains(cellK.m_pTrieda) || cellK.m_pPredmet != cellE.m_pPredmet) continue;
                    if (CSkupina* pSkupina =
                            LessonGridSkupinaAt(cellK.m_pTrieda, divisions[static_cast<std::size_t>(k)], nPos))
                        pCopy->m_lstSkupiny.AddTail(pSkupina);
                }
                // Room kind 2 is switched on in each used slot that lacks it; RemoveDelenie
                // switches the same kind off.
                for (int s = 0; s < pCopy->GetSlotCount(); ++s)
                    if (!pCopy->HasSlotMetaUcebna(2, s)) pCopy->SetSlotSpecialUcebna(2, s, true);
                LessonGridAddHodina(m_pRok, pCopy);
            }
        }
    }
    for (CObject* p : doomed) m_pRok->DeleteHodina(static_cast<CHodina*>(p), true);
    SetModified();
    return true;
}

// Moves lessons by position: the group at position 1 is replaced by the group at position 1 of the
// target division. The first cell is the reference whose group count and ordered names the other
// filled cells must match.
bool CLessonGridDlg::ChangeDelenie(int nDelenie, bool bTest) {
    if (CellCount() == 0 || !m_pRok) return false;
    CMHodina& first = Cell(0);
    first.Validate(CMHodina::kValidLists);
    if (first.m_nDelenie <= 0 || (first.m_bSeminar && first.m_pPredmet)) return false;
    CStringVector reference;
    CellGroupNames(first, reference);
    const int nGroups = first.GetGroupCount();
    CStringVector target;
    if (nDelenie > 0) GetDelenieSkupinaNames(first.m_pTrieda, target, nDelenie);
    CFastObList classes;
    CFastObList lessons;
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        if (cell.IsEmpty()) continue;
        classes.AddUnique(cell.m_pTrieda);
        lessons.AppendUnique(cell.m_lstHodina);
        CStringVector names;
        CellGroupNames(cell, names);
        if (cell.m_nDelenie <= 0 || cell.GetGroupCount() != nGroups || !LessonGridSameNames(names, reference))
            return false;
        // A joined lesson can move only as a whole, so each further class of the cell must be
        // selected too, with the same subject. Selecting one of two joined classes is refused.
        for (CObject* pTrieda : cell.m_lstTrieda) {
            if (pTrieda == cell.m_pTrieda) continue;
            bool bOther = false;
            for (int k = 0; k < CellCount() && !bOther; ++k)
                bOther = k != i && Cell(k).m_pTrieda == pTrieda && Cell(k).m_pPredmet == cell.m_pPredmet;
            if (!bOther) return false;
        }
        if (nDelenie > 0 && FindDelenieBySkupinaNames(cell.m_pTrieda, target) < 0) return false;
    }
    if (bTest) return true;
    if (nDelenie < 0) {
        CAddDivisionDlg dlg(classes);
        dlg.DoModal();
        if (dlg.m_nResult < 0) return false;
        GetDelenieSkupinaNames(first.m_pTrieda, target, dlg.m_nResult);
    }
    // A group at position n or above has no counterpart in the target. Going from 3 groups to 2,
    // lessons at positions 0 and 1 move, while lessons that sit only at position 2 are deleted
    // after a question.
    const int n = target.GetCount();
    CFastObList moved;
    CFastObList doomed;
    for (CObject* p : lessons) {
        bool bMoves = false;
        for (CObject* q : static_cast<CHodina*>(p)->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            if (pSkupina && LessonGridSkupinaPosition(pSkupina) < n) bMoves = true;
        }
        (bMoves ? moved : doomed).Add(p);
    }
    if (!doomed.IsEmpty() && !ConfirmDeleteHodiny(doomed)) return false;
    std::vector<int> divisions;
    for (int i = 0; i < CellCount(); ++i) {
        const int d = FindDelenieBySkupinaNames(Cell(i).m_pTrieda, target);
        if (d < 0) return false;
        divisions.push_back(d);
        RepaintCell(Cell(i));
    }
    for (CObject* p : moved) {
        auto* pHodina = static_cast<CHodina*>(p);
        CHodina* pCopy = LessonGridDuplicate(*pHodina, true);
        for (CObject* q : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            if (!pSkupina) continue;
            const int nPos = LessonGridSkupinaPosition(pSkupina);
            if (nPos >= n) continue;
            for (int k = 0; k < CellCount(); ++k) {
                // Finds the cell of this subject and class, because divisions is indexed by cell.
                // The break keeps a second matching cell from adding the group again.
                if (Cell(k).m_pPredmet != pHodina->m_pPredmet || Cell(k).m_pTrieda != pSkupina->m_pTrieda) continue;
                if (CSkupina* pNew =
                        LessonGridSkupinaAt(pSkupina->m_pTrieda, divisions[static_cast<std::size_t>(k)], nPos))
                    pCopy->m_lstSkupiny.AddTail(pNew);
                break;
            }
        }
        m_pRok->DeleteHodina(pHodina, true);
        LessonGridAddHodina(m_pRok, pCopy);
    }
    SetModified();
    return true;
}

// Keeps the lessons of one filled group for each class and subject, deletes those of the other
// groups after a question, and replaces the kept ones with copies that carry the first entry of
// each class's group list instead of the division's groups.
bool CLessonGridDlg::RemoveDelenie(bool bTest) {
    if (CellCount() == 0 || !m_pRok) return false;
    CFastObList classes;
    CFastObList subjects;
    for (int i = 0; i < CellCount(); ++i) {
        classes.AddUnique(Cell(i).m_pTrieda);
        subjects.AddUnique(Cell(i).m_pPredmet);
    }
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        cell.Validate(CMHodina::kValidLists);
        if (cell.IsEmpty() || cell.m_nDelenie <= 0 || (cell.m_bSeminar && cell.m_pPredmet) ||
            cell.GetLengthText().empty() || !classes.ContainsAll(cell.m_lstTrieda))
            return false;
    }
    if (bTest) return true;
    CFastObList chosen;
    for (CObject* pPredmet : subjects) {
        CFastObList covered;
        for (int i = 0; i < CellCount(); ++i) {
            CMHodina& cell = Cell(i);
            // If a joined lesson was already chosen through one class, the cell of the other class
            // must not choose lessons of its own, or that class would end up with both.
            if (cell.m_pPredmet != pPredmet || covered.Contains(cell.m_pTrieda)) continue;
            for (int k = 0; k < cell.GetGroupCount(); ++k) {
                CMHodina group;
                cell.FillForGroup(k, group);
                // Only the first group with lessons counts. With 2 lessons in group 0 and 2 in
                // group 1, those of group 0 are chosen and the other two are put up for deletion.
                if (group.IsEmpty()) continue;
                for (CObject* p : group.m_lstHodina) {
                    chosen.AddUnique(p);
                    for (CObject* q : static_cast<CHodina*>(p)->m_lstSkupiny)
                        if (const auto* pSkupina = DynamicDowncast<CSkupina>(q)) covered.AddUnique(pSkupina->m_pTrieda);
                }
                break;
            }
        }
    }
    CFastObList doomed;
    for (int i = 0; i < CellCount(); ++i)
        for (CObject* p : Cell(i).m_lstHodina)
            if (!chosen.Contains(p)) doomed.AddUnique(p);
    if (!ConfirmDeleteHodiny(doomed)) return false;
    for (CObject* p : chosen) {
        auto* pHodina = static_cast<CHodina*>(p);
        CHodina* pCopy = LessonGridDuplicate(*pHodina, true);
        CFastObList seenClasses;
        for (CObject* q : pHodina->m_lstSkupiny) {
            const auto* pSkupina = DynamicDowncast<CSkupina>(q);
            // A lesson may hold two groups of one class; seenClasses lets that class add its first
            // group just once.
            if (!pSkupina || !seenClasses.AddUnique(pSkupina->m_pTrieda) || pSkupina->m_pTrieda->m_lstSkupiny.IsEmpty())
                continue;
            pCopy->m_lstSkupiny.AddHead(pSkupina->m_pTrieda->m_lstSkupiny.GetHead());
        }
        for (int s = 0; s < CHodina::kMaxSlots; ++s) pCopy->SetSlotSpecialUcebna(2, s, false);
        m_pRok->DeleteHodina(pHodina, true);
        LessonGridAddHodina(m_pRok, pCopy);
    }
    SetModified();
    return true;
}

// Each class is checked by itself: it needs at least two cells spread over 2 to 4 different
// divisions, all with the same group count of 2 to 4. Two cells of 2 groups in divisions 1 and 2
// pass; two cells of division 1 fail, as do cells of 2 and 3 groups.
bool CLessonGridDlg::CombineDelenia(bool bTest) {
    if (CellCount() == 0 || !m_pRok) return false;
    CFastObList classes;
    for (int i = 0; i < CellCount(); ++i) classes.AddUnique(Cell(i).m_pTrieda);
    for (CObject* pTrieda : classes) {
        int nCount = -1;
        int nCells = 0;
        std::vector<int> divisions;
        for (int i = 0; i < CellCount(); ++i) {
            CMHodina& cell = Cell(i);
            if (cell.m_pTrieda != pTrieda) continue;
            cell.Validate(CMHodina::kValidLists);
            const int g = cell.GetGroupCount();
            if (cell.m_nDelenie < 0 || g < 2 || g > 4 || (nCount >= 0 && g != nCount)) return false;
            nCount = g;
            ++nCells;
            if (std::find(divisions.begin(), divisions.end(), cell.m_nDelenie) == divisions.end())
                divisions.push_back(cell.m_nDelenie);
        }
        if (nCells < 2 || divisions.size() < 2 || divisions.size() > 4) return false;
    }
    if (bTest) return true;
    for (CObject* pTrieda : classes) {
        CFastObList subjects;
        for (int i = 0; i < CellCount(); ++i)
            if (Cell(i).m_pTrieda == pTrieda) subjects.AddUnique(Cell(i).m_pPredmet);
        CCombineDivisionsDlg dlg(static_cast<CTrieda*>(pTrieda), subjects);
        // One dialog handles one class. A cancel skips the remaining classes but undoes nothing
        // from earlier dialogs, and the command still returns true.
        if (dlg.DoModal() != IDOK) break;
        SetModified();
    }
    return true;
}

// Copies the first cell's lessons and attaches to each copy the group at the same position from
// every cell. Two classes with 2 groups of one lesson each go from 4 lessons to 2, each holding
// two groups.
bool CLessonGridDlg::JoinTriedy(bool bTest) {
    if (CellCount() < 2 || !m_pRok) return false;
    CMHodina& first = Cell(0);
    first.Validate(CMHodina::kValidLists);
    const int nGroups = first.GetGroupCount();
    const std::string text = first.GetLengthText();
    CStringVector firstNames;
    CellGroupNames(first, firstNames);
    if (text.empty() || nGroups < 1) return false;
    for (int u = 0; u < CellCount(); ++u) {
        CMHodina& cell = Cell(u);
        cell.Validate(CMHodina::kValidLists);
        CStringVector names;
        CellGroupNames(cell, names);
        if (cell.m_pPredmet != first.m_pPredmet || cell.m_lstTrieda.GetCount() > 1 || cell.m_nDelenie < 0 ||
            cell.GetLengthText() != text || cell.GetGroupCount() != nGroups || !LessonGridSameNames(names, firstNames))
            return false;
        if (u == 0) continue;
        for (int i = 0; i < nGroups; ++i) {
            CMHodina mine;
            CMHodina theirs;
            first.FillForGroup(i, theirs);
            cell.FillForGroup(i, mine);
            mine.Validate(CMHodina::kValidLists);
            theirs.Validate(CMHodina::kValidLists);
            if (mine.IsEmpty() != theirs.IsEmpty()) return false;
            if (mine.IsEmpty()) continue;
            if (mine.m_lstSkupinaNames.GetCount() > 1 || !mine.m_lstUcitel.IsEqualOrdered(theirs.m_lstUcitel))
                return false;
        }
    }
    if (bTest) return true;
    // The copies wait here outside the year. They must be made before the cells' lessons are
    // deleted, because the first cell's lessons are their source.
    std::vector<CHodina*> made;
    for (int i = 0; i < nGroups; ++i) {
        CMHodina group;
        first.FillForGroup(i, group);
        for (CObject* p : group.m_lstHodina) {
            CHodina* pCopy = LessonGridDuplicate(*static_cast<CHodina*>(p), false);
            for (int c = 0; c < CellCount(); ++c)
                if (CSkupina* pSkupina = LessonGridSkupinaAt(Cell(c).m_pTrieda, Cell(c).m_nDelenie, i))
                    pCopy->m_lstSkupiny.AddTail(pSkupina);
            made.push_back(pCopy);
        }
    }
    for (int c = 0; c < CellCount(); ++c) {
        RepaintCell(Cell(c));
        Cell(c).DeleteAllHodina();
    }
    for (CHodina* pCopy : made) LessonGridAddHodina(m_pRok, pCopy);
    SetModified();
    return true;
}

// Copies the lessons of the lowest seminar group that has any and gives them number g + 1. With g
// = 2, group 1 empty and 3 lessons in group 2, three copies get number 3.
bool CLessonGridDlg::AddSeminarGroup(bool bTest) {
    if (CellCount() != 1 || !m_pRok) return false;
    CMHodina& cell = Cell(0);
    cell.Validate(CMHodina::kValidLists);
    if (!cell.m_bSeminar || !cell.m_pPredmet) return false;
    const int g = cell.GetSeminarGroup();
    if (g < 0) return false;
    if (bTest) return true;
    for (int s = 1; s <= g; ++s) {
        CMHodina group;
        // FillForGroup counts groups from 0, while seminar groups count from 1.
        cell.FillForGroup(s - 1, group);
        if (group.IsEmpty()) continue;
        for (CObject* p : group.m_lstHodina) {
            CHodina* pCopy = DuplicateHodina(*static_cast<CHodina*>(p));
            pCopy->m_nSeminarGroup = g + 1;
            LessonGridAddHodina(m_pRok, pCopy);
        }
        RepaintCell(cell);
        SetModified();
        return true;
    }
    return false;
}

void CLessonGridDlg::SplitJoinedHodiny() {
    const std::string text = TranslateText("#3109") + ": " + TranslateText("#2755");
    if (tyvBox(text, "", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    for (int i = 0; i < CellCount(); ++i) {
        // Refilled just before its split, since splitting an earlier cell may have changed lessons
        // that this cell shows too.
        RefillCell(Cell(i));
        RepaintCell(Cell(i));
        Cell(i).SplitOffContextTrieda();
    }
    SetModified();
}
