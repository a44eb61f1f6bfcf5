// The lesson grid bar's options menu: the division commands, rooms, deletion, the workload
// list, generation for the cells and help.

#include <memory>
#include <string>

#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CPopupMenu.h"
#include "ui/CVyberDlg.h"
#include "views/CLessonGridDlg.h"

namespace {

// All divide items share one id, as do all move items, and the division number travels in
// m_nExtra1. Room items take six ids in a row from LessonGridMenuRoomFirst, so 1102 to 1106 must
// stay free.
enum ELessonGridMenu : int {
    LessonGridMenuDelete = 1000,
    LessonGridMenuJoin = 1001,
    LessonGridMenuSplit = 1002,
    LessonGridMenuDivideNew = 1003,
    LessonGridMenuWorkload = 1004,
    LessonGridMenuRemoveDivision = 1005,
    LessonGridMenuHelp = 1006,
    LessonGridMenuMoveNew = 1007,
    LessonGridMenuCombine = 1008,
    LessonGridMenuNewVztah = 1009,
    LessonGridMenuEditVztah = 1010,
    LessonGridMenuEditVztahAdv = 1011,
    LessonGridMenuSeminarGroup = 1012,
    LessonGridMenuSlots = 1013,
    LessonGridMenuRoomFirst = 1101,
    LessonGridMenuDivide = 2000,
    LessonGridMenuMove = 3000,
    LessonGridMenuGenerate = 37955,
};

// Each name is translated before joining; A and B give A|B.
std::string LessonGridJoinNames(const CStringVector& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : "|") + TranslateText(name);
    return out;
}

/// A card relationship's menu caption: its kind, subjects, classes and objects.
std::string LessonGridVztahCaption(const CVztahObject& vztah) {
    return vztah.GetInfoText() + " - " + vztah.GetSubjectsText() + " - " + vztah.GetConditionText() + " - " +
           vztah.GetObjectsText();
}

/// Takes an empty submenu out of the menu again.
void LessonGridRemoveSubmenu(CPopupMenu& menu, const CPopupMenu* pSub) {
    for (CObject* p : menu.m_items)
        if (auto* pItem = static_cast<CPopupMenuItem*>(p); pItem->m_pSubmenu == pSub) {
            // Leaves at once, because the removal changes the list being walked.
            menu.RemoveItem(pItem);
            return;
        }
}

}  // namespace

// Offers a division command only when its own test run allows it, so the menu and the commands
// share one set of conditions. The chosen command runs after the menu closes. Two negative
// coordinates mean that the menu belongs under the options button.
void CLessonGridDlg::ShowOptionsMenu(int x, int y) {
    if (!GetDlgItem(IDC_LG_OPTIONS)->IsWindowVisible() || !m_pView) return;
    CPuxDoc* pDoc = GetDoc();
    bool bAllEmpty = true;
    bool bJoined = false;
    bool bClassesDiffer = false;
    // Stays set only while every filled cell has the same subject; after the first difference it
    // remains null.
    CObject* pSubject = nullptr;
    bool bSubjectSet = false;
    CObject* pClass = nullptr;
    CMHodina* pFirstFull = nullptr;
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        if (cell.IsEmpty()) continue;
        cell.Validate(CMHodina::kValidLists);
        if (cell.m_lstTrieda.GetCount() > 1) bJoined = true;
        if (!bSubjectSet) {
            pSubject = cell.m_pPredmet;
            bSubjectSet = true;
        } else if (pSubject != cell.m_pPredmet) {
            pSubject = nullptr;
        }
        // bAllEmpty doubles as the mark for the first filled cell, so it may be cleared only after
        // this test.
        if (bAllEmpty)
            pClass = cell.m_pTrieda;
        else if (pClass != cell.m_pTrieda)
            bClassesDiffer = true;
        if (!pFirstFull) pFirstFull = &cell;
        bAllEmpty = false;
    }
    CPopupMenu menu;
    if (pSubject && bClassesDiffer && JoinTriedy(true)) menu.AddCommand(LessonGridMenuJoin, "#3111");
    if (bJoined) menu.AddCommand(LessonGridMenuSplit, "#3109");
    if (pFirstFull) {
        CTrieda* pTrieda = pFirstFull->m_pTrieda;
        // Division 0 gets the divide submenu, a positive number gets the move submenu, and a
        // negative one gets neither.
        if (pFirstFull->m_nDelenie == 0) {
            CPopupMenu* pSub = menu.AddSubmenu(TranslateText("#3112"));
            bool bAny = false;
            // Numbers are tried from 1, and the first without group names ends the list; a
            // division refused in test mode is only skipped.
            for (int c = 1;; ++c) {
                CStringVector names;
                GetDelenieSkupinaNames(pTrieda, names, c);
                if (names.IsEmpty()) break;
                if (!DivideIntoSkupiny(c, true)) continue;
                CPopupMenuItem* pItem =
                    pSub->AddItem(LessonGridMenuDivide, LessonGridJoinNames(names), nullptr, false, "button");
                pItem->m_nExtra1 = c;
                pItem->SetIcon("division");
                bAny = true;
            }
            // Here -1 means a division still to be picked in the dialog. If that is refused and no
            // division was listed, the empty submenu is taken out.
            if (DivideIntoSkupiny(-1, true)) {
                pSub->AddSeparator();
                pSub->AddCommand(LessonGridMenuDivideNew, "#1065");
            } else if (!bAny) {
                LessonGridRemoveSubmenu(menu, pSub);
            }
        } else if (pFirstFull->m_nDelenie > 0) {
            CPopupMenu* pSub = menu.AddSubmenu(TranslateText("#3172"));
            bool bAny = false;
            for (int c = 1;; ++c) {
                // The division the lessons are already in is no target.
                if (c == pFirstFull->m_nDelenie) continue;
                CStringVector names;
                GetDelenieSkupinaNames(pTrieda, names, c);
                if (names.IsEmpty()) break;
                if (!ChangeDelenie(c, true)) continue;
                CPopupMenuItem* pItem =
                    pSub->AddItem(LessonGridMenuMove, LessonGridJoinNames(names), nullptr, false, "button");
                pItem->m_nExtra1 = c;
                pItem->SetIcon("division");
                bAny = true;
            }
            if (ChangeDelenie(-1, true)) {
                pSub->AddSeparator();
                pSub->AddCommand(LessonGridMenuMoveNew, "#1065");
            } else if (!bAny) {
                LessonGridRemoveSubmenu(menu, pSub);
            }
        }
        if (CombineDelenia(true)) menu.AddCommand(LessonGridMenuCombine, "#3191");
        if (RemoveDelenie(true)) menu.AddCommand(LessonGridMenuRemoveDivision, "#3113");
        if (AddSeminarGroup(true))
            menu.AddCommand(LessonGridMenuSeminarGroup, TranslateText("#3646") + " - " + TranslateText("#1401"));

        CPopupMenu* pRooms = menu.AddSubmenu(TranslateText("#1085"));
        static const char* const kRoomCaptions[6] = {"#1067", "#1068", "#3773", "#3774", "#1069", "#2717 "};
        for (int k = 1; k <= 6; ++k) {
            if (k == 6) pRooms->AddSeparator();
            std::string status;
            // The answer drives the item: empty disables it, - leaves it unticked, + ticks it, and
            // other text is a list of rooms that is added to the caption and ticks it too.
            UcebnaCommand(status, k, true);
            std::string caption = TranslateText(kRoomCaptions[k - 1]);
            const bool bPlain = status == "-" || status == "+" || status.empty();
            if (!bPlain) caption += ": " + status;
            CPopupMenuItem* pItem = pRooms->AddItem(LessonGridMenuRoomFirst + k - 1, caption, nullptr, false, "button");
            if (status.empty()) pItem->Enable(false);
            if (status == "+" || !bPlain) pItem->Check(true);
            if (k <= 5) pItem->SetIcon(GetObjectTypeKeyword(ObjectTypeRoom));
        }
        // A single lesson's room slots one by one.
        CFastObList lessons;
        CollectHodiny(lessons);
        if (lessons.GetCount() == 1) {
            pRooms->AddSeparator();
            pRooms->AddCommand(LessonGridMenuSlots, "#2553");
        }
    }
    menu.AddSeparator();
    if (!bAllEmpty && !bClassesDiffer)
        menu.SetItemIcon(menu.AddCommand(LessonGridMenuWorkload, "#1032")->m_nId, "lessons");
    if (pFirstFull) menu.AddCommand(LessonGridMenuGenerate);
    if (!bAllEmpty) {
        menu.AddSeparator();
        menu.AddCommand(LessonGridMenuDelete, "#4030");
        menu.AddSeparator();
        CPopupMenu* pVztahy = menu.AddSubmenu(TranslateText("#1400"));
        bool bAnyVztah = false;
        // Only relationships that cover every selected cell get an entry. The object travels in
        // m_pData, from where it is handed to EditVztah.
        const auto addVztah = [&](CVztahObject* pVztah, int nValue) {
            if (!VztahCoversCells(pVztah)) return;
            CPopupMenuItem* pItem = pVztahy->AddItem(nValue, LessonGridVztahCaption(*pVztah), nullptr, false, "button");
            pItem->m_pData = pVztah;
            // An inactive relationship goes without the relationships' icon.
            if (pVztah->m_bEnabled) pItem->SetIcon("constraints");
            bAnyVztah = true;
        };
        for (CObject* p : m_pRok->m_lstVztahy) addVztah(static_cast<CVztahObject*>(p), LessonGridMenuEditVztah);
        for (CObject* p : m_pRok->m_lstVztahyAdv) addVztah(static_cast<CVztahObject*>(p), LessonGridMenuEditVztahAdv);
        if (bAnyVztah) pVztahy->AddSeparator();
        pVztahy->SetItemIcon(pVztahy->AddCommand(LessonGridMenuNewVztah, "#1401")->m_nId, "add");
    }
    menu.AddSeparator();
    menu.SetItemIcon(menu.AddCommand(LessonGridMenuHelp, "#3050")->m_nId, "help");

    if (x < 0 && y < 0) {
        // Under the options button: the presenter places the menu at the pointer's screen.
        CPoint point(GetDlgItem(IDC_LG_OPTIONS)->GetWindowRect().left,
                     GetDlgItem(IDC_LG_OPTIONS)->GetWindowRect().bottom - 1);
        ClientToScreen(point);
        x = point.x;
        y = point.y;
    }
    // Stays set while the menu and the chosen command run, and both ways out from here clear it.
    // Generation clears it before it starts and skips the closing refresh.
    m_bBusy = true;
    CPopupMenuItem* pChosen = menu.Track(nullptr, x, y);
    // A menu closed without a choice gives 0, which matches no command, so only the closing steps
    // run.
    const int nValue = pChosen ? pChosen->m_nValue : 0;
    const int nData = pChosen ? pChosen->m_nExtra1 : -1;
    if (nValue == LessonGridMenuGenerate) {
        m_bBusy = false;
        // The list takes the selected lessons plus, for each student of the cells' classes, the
        // first request for the cell's subject.
        CObList objects;
        CFastObList lessons;
        CollectHodiny(lessons);
        for (CObject* p : lessons) objects.AddTail(p);
        for (int i = 0; i < CellCount(); ++i) {
            CMHodina& cell = Cell(i);
            if (!cell.m_pTrieda) continue;
            CFastObList students;
            cell.m_pTrieda->CollectZiak(students);
            for (CObject* pZiak : students)
                for (CObject* pRequest : static_cast<CZiak*>(pZiak)->m_lstZiakPredmety)
                    if (static_cast<CZiakPredmet*>(pRequest)->m_pPredmet == cell.m_pPredmet) {
                        // Two cells of one class and subject would otherwise bring the same
                        // requests twice.
                        if (!objects.Contains(pRequest)) objects.AddTail(pRequest);
                        break;
                    }
        }
        if (!objects.IsEmpty() && pDoc) pDoc->GenerateForObjects(&objects);
        return;
    }
    switch (nValue) {
    case LessonGridMenuDelete: DeleteSelectedHodiny(); break;
    case LessonGridMenuJoin: JoinTriedy(false); break;
    case LessonGridMenuSplit: SplitJoinedHodiny(); break;
    case LessonGridMenuDivideNew: DivideIntoSkupiny(-1, false); break;
    case LessonGridMenuDivide: DivideIntoSkupiny(nData, false); break;
    case LessonGridMenuMoveNew: ChangeDelenie(-1, false); break;
    case LessonGridMenuMove: ChangeDelenie(nData, false); break;
    case LessonGridMenuWorkload: OpenUvazok(); break;
    case LessonGridMenuRemoveDivision: RemoveDelenie(false); break;
    case LessonGridMenuHelp: OnHelp(); break;
    case LessonGridMenuCombine: CombineDelenia(false); break;
    case LessonGridMenuSeminarGroup: AddSeminarGroup(false); break;
    case LessonGridMenuSlots: EditSlots(); break;
    case LessonGridMenuNewVztah: NewVztah(); break;
    case LessonGridMenuEditVztah:
    // pChosen is not null here, since a missing choice gave the value 0.
    case LessonGridMenuEditVztahAdv: EditVztah(pChosen->m_pData); break;
    default:
        // Turns the id back into a kind from 1 to 6: 1103 gives 1103 - 1101 + 1 = 3.
        if (nValue >= LessonGridMenuRoomFirst && nValue < LessonGridMenuRoomFirst + 6) {
            std::string out;
            UcebnaCommand(out, nValue - LessonGridMenuRoomFirst + 1, false);
        }
        break;
    }
    m_bBusy = false;
    RefreshFromView(false);
    if (pDoc) pDoc->ClearHighlightedLesson();
}

// Works on slot 0 of the selected lessons, with the first lesson as the model. A query only fills
// out with the status that ShowOptionsMenu reads; otherwise kinds 1 to 4 toggle a special room, 5
// picks rooms in a dialog and 6 empties the slot. With no lessons out stays empty, which disables
// the item.
void CLessonGridDlg::UcebnaCommand(std::string& out, int nKind, bool bQuery) {
    CFastObList lessons;
    CollectHodiny(lessons);
    out.clear();
    if (lessons.IsEmpty()) return;
    auto* pFirst = static_cast<CHodina*>(lessons.GetAt(0));
    if (bQuery) {
        // Lessons with differing slots have no common status, so kinds 1 to 5 are disabled; 6
        // stays available because emptying works whatever the slots hold.
        for (CObject* p : lessons)
            if (!EqualUcebnaSlots(*pFirst, *static_cast<CHodina*>(p))) {
                out = nKind == 6 ? "-" : "";
                return;
            }
        // This must come before the reads below, which all look at slot 0.
        if (pFirst->GetSlotCount() < 1) {
            out = "-";
            return;
        }
        if (nKind >= 1 && nKind <= 4) {
            out = pFirst->HasSlotMetaUcebna(nKind, 0) ? "+" : "-";
        } else if (nKind == 5) {
            for (CObject* p : pFirst->GetSlotList(0)) {
                const auto* pUcebna = DynamicDowncast<CUcebna>(p);
                if (!pUcebna || pUcebna->IsSpecial()) continue;
                // The length is tested before a name is added, so the text can run past 20. With
                // names of 4 characters it grows 4, 10, 16, 22, and the fifth room becomes three
                // dots.
                if (out.size() >= 20) {
                    out += "...";
                    break;
                }
                out += (out.empty() ? "" : ", ") + pUcebna->GetShortName();
            }
            // A one-character name gets a trailing space, because a bare - or + has a meaning of
            // its own to the menu.
            if (out.empty())
                out = "-";
            else if (out.size() <= 1)
                out += " ";
        } else if (nKind == 6) {
            // A slot that is already empty disables the clearing item.
            out = pFirst->GetSlotList(0).IsEmpty() ? "" : "-";
        }
        return;
    }
    if (m_pView) m_pView->Invalidate();
    if (nKind >= 1 && nKind <= 4) {
        // The new state comes from the first lesson and is given to all, so lessons that differed
        // end up alike.
        const bool bOn = !pFirst->HasSlotMetaUcebna(nKind, 0);
        for (CObject* p : lessons) static_cast<CHodina*>(p)->SetSlotSpecialUcebna(nKind, 0, bOn);
    } else if (nKind == 5) {
        // The dialog works on a copy of the list, so a cancel leaves every lesson's rooms as they
        // were. On OK the whole selection replaces the contents of each lesson's slot.
        CObList working;
        for (CObject* p : pFirst->GetSlotList(0)) working.AddTail(p);
        CVyberDlg dlg(m_pRok, 5, &working);
        if (dlg.DoModal() != IDOK) {
            out = "-";
            return;
        }
        for (CObject* p : lessons) {
            CXList& slot = static_cast<CHodina*>(p)->GetSlotList(0);
            slot.RemoveAll();
            for (CObject* q : working) slot.AddTail(q);
        }
    } else if (nKind == 6) {
        for (CObject* p : lessons) static_cast<CHodina*>(p)->GetSlotList(0).RemoveAll();
    }
    // A lesson without slots must count one now that slot 0 has been edited. The rebuild goes
    // first so that the cards' rooms are checked against the new slots.
    for (CObject* p : lessons) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (pHodina->GetSlotCount() < 1) pHodina->m_nSlotCount = 1;
        pHodina->RebuildSlotUcebna();
        pHodina->DropDisallowedCardUcebna();
    }
    SetModified();
    out = "-";
}

// Does nothing unless exactly one lesson is selected, the same condition under which the menu
// offers it.
void CLessonGridDlg::EditSlots() {
    CFastObList lessons;
    CollectHodiny(lessons);
    if (lessons.GetCount() != 1) return;
    auto* pHodina = static_cast<CHodina*>(lessons.GetAt(0));
    // The dialog edits the lesson's slots in place; a cancel puts them back as they were.
    const int nSlotCount = pHodina->m_nSlotCount;
    const auto slots = pHodina->m_aSlotUcebne;
    CViacUcebniDlg dlg;
    dlg.m_pHodina = pHodina;
    if (dlg.DoModal() != IDOK) {
        pHodina->m_nSlotCount = nSlotCount;
        pHodina->m_aSlotUcebne = slots;
        // Brings whatever is derived from the slots back in line with the restored values.
        pHodina->RebuildSlotUcebna();
        return;
    }
    pHodina->RebuildSlotUcebna();
    pHodina->DropDisallowedCardUcebna();
    SetModified();
}

// The object must be a CVztahObject, as the cast is not checked; the menu passes entries of the
// year's two relationship lists. With no cells the answer is false.
bool CLessonGridDlg::VztahCoversCells(const CObject* pVztah) const {
    const auto* pObject = static_cast<const CVztahObject*>(pVztah);
    if (CellCount() == 0) return false;
    for (int i = 0; i < CellCount(); ++i)
        if (!pObject->Contains(Cell(i))) return false;
    return true;
}

// Prefills a relationship with the distinct subjects and classes of the cells and lets the dialog
// edit it. Until OK it belongs to the unique_ptr, so a cancel frees it; after the release the
// year's list holds it.
void CLessonGridDlg::NewVztah() {
    auto pVztah = std::make_unique<CVztah>();
    pVztah->m_pRok = m_pRok;
    pVztah->m_nTableType = RokTableCardRelationships;
    pVztah->m_bVsetkyTriedy = 0;
    for (int i = 0; i < CellCount(); ++i) {
        CMHodina& cell = Cell(i);
        if (cell.m_pPredmet && !pVztah->m_lstPredmety.Contains(cell.m_pPredmet))
            pVztah->m_lstPredmety.AddTail(cell.m_pPredmet);
        if (cell.m_pTrieda && !pVztah->m_lstTriedy.Contains(cell.m_pTrieda))
            pVztah->m_lstTriedy.AddTail(cell.m_pTrieda);
    }
    CNovyVztahDlg dlg(pVztah.get(), this);
    if (dlg.DoModal() != IDOK) return;
    CVztah* pAdded = pVztah.release();
    // The id is asked for before the record joins the list.
    pAdded->m_nRecordId = m_pRok->m_lstVztahy.GetNextFreeId();
    m_pRok->m_lstVztahy.Add(pAdded);
    m_pRok->SetModified();
    SetModified();
    if (CPuxDoc* pDoc = GetDoc()) pDoc->UpdateAllViews(0);
}

// Picks the dialog by the object's actual type; for any other type nothing happens. The year is
// marked modified only on OK, but the views are updated after a cancel as well.
void CLessonGridDlg::EditVztah(CObject* pVztah) {
    bool bOk = false;
    if (auto* pAdv = DynamicDowncast<CVztahAdv>(pVztah)) {
        CVztahyAdvDlg dlg(pAdv, nullptr);
        bOk = dlg.DoModal() == IDOK;
    } else if (auto* pBasic = DynamicDowncast<CVztah>(pVztah)) {
        CNovyVztahDlg dlg(pBasic, this);
        bOk = dlg.DoModal() == IDOK;
    } else {
        return;
    }
    if (bOk) {
        m_pRok->SetModified();
        SetModified();
    }
    if (CPuxDoc* pDoc = GetDoc()) pDoc->UpdateAllViews(0);
}
