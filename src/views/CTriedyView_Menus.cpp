// The grid's context menus: the row-title menu, the supervision-duty menu and the card menu
// with its room submenu, and the free-cell menu. OnRButtonDown (CTriedyView_Mouse.cpp) asks them in turn.

#include <algorithm>
#include <string>
#include <vector>

#include "core/Importance.h"
#include "document/CPuxDoc.h"
#include "document/CUndo.h"
#include "document/LessonMenu.h"
#include "document/RecordEditors.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CMHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CPopupMenu.h"
#include "ui/DialogServices.h"
#include "views/CPuxView.h"
#include "views/CPuxvrhWnd.h"
#include "views/CTriedyView.h"
#include "views/CVPolicko.h"
#include "views/CVRiadok.h"
#include "views/GridPlacement.h"

namespace {

// The menu functions below give these ids to their entries, and the id of the chosen entry comes
// back as m_nValue for the switch that follows the menu. An id needs to be unique only within one
// menu.
constexpr int kTriedyMenusTest = 37955;
constexpr int kTriedyMenusRelated = 41340;
constexpr int kTriedyMenusCheck = 35935;
constexpr int kTriedyMenusCheckConstraints = 42501;
constexpr int kTriedyMenusStar = 35921;
constexpr int kTriedyMenusStarsClear = 35922;
constexpr int kTriedyMenusDozorTeacherOff = 42465;
constexpr int kTriedyMenusDozorAddBreaks = 42466;
constexpr int kTriedyMenusDozorAddPeriods = 42467;
constexpr int kTriedyMenusDozorCount = 1930;
constexpr int kTriedyMenusDozorRemove = 42468;
constexpr int kTriedyMenusDozorGenerator = 42470;
constexpr int kTriedyMenusDozorAllTeachersOff = 42472;
constexpr int kTriedyMenusDozorUnlock = 42489;
constexpr int kTriedyMenusDozorLock = 42490;
constexpr int kTriedyMenusDozorTeacher = 41464;
// The same number, 35917, has two meanings. In the title menu it takes the selected classroom from
// its unlocked cards. In the card and free-cell menus it reaches RunSelectionCardCommand, which
// takes the row record's unlocked cards off the timetable.
constexpr int kTriedyMenusRoomOffCards = 35917;
constexpr int kTriedyMenusEditLesson = 42740;
constexpr int kTriedyMenusPlaceAutomatically = 63450;
constexpr int kTriedyMenusRoomsOff = 118;
constexpr int kTriedyMenusRecordEdit = kRecordCommandEdit;
constexpr int kTriedyMenusFind = 42706;
constexpr int kTriedyMenusTimetable = 41030;
constexpr int kTriedyMenusRecordTimeOff = 40081;
constexpr int kTriedyMenusRecordTest = 42744;
constexpr int kTriedyMenusDozorRemovePeriods = 42469;
/// More teachers than this make the duty menu's columns 30 entries long instead of 20.
constexpr int kTriedyMenusManyTeachers = 60;

/// The time-off icon of a lowest time-off value: 0 "no", 2 "question", 4 "ok", else none.
const char* TriedyMenusTimeOffIcon(int nValue) {
    switch (nValue) {
    case 0: return "no";
    case 2: return "question";
    case 4: return "ok";
    // An odd value such as 1 or 3 ends here as well, so a caller has to cope with an empty icon
    // name.
    default: return "";
    }
}

/// The records selected in the document's row selector, in list order.
std::vector<CRokObject*> TriedyMenusSelection(const CPuxDoc& doc) {
    // The selector keeps several lists, which are walked one after the other and flattened into
    // one vector. An entry that is not a record is dropped, so the result can be shorter than the
    // lists together.
    std::vector<CRokObject*> out;
    for (const CObList& list : doc.m_Selector.m_Lists)
        for (CObject* p : list)
            if (auto* pRecord = DynamicDowncast<CRokObject>(p)) out.push_back(pRecord);
    return out;
}

/// Locks (35919), unlocks (35920) or takes off the timetable (35917, unlocked only) the cards.
void TriedyMenusApplyToCards(const CFastObList& cards, int nValue, CPuxDoc& doc) {
    for (CObject* p : cards) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (nValue == 35919 || nValue == 35920) {
            const int nLock = nValue == 35919 ? 1 : 0;
            // Unplaced cards and cards already in the wanted state are skipped. A card reached
            // twice, through two selected records for example, is therefore changed and announced
            // to the views once.
            if (!pKarta->IsPlaced() || pKarta->m_nLocked == nLock) continue;
            pKarta->m_nLocked = nLock;
            doc.UpdateAllViews(104, pKarta);
        } else if (nValue == 35917) {
            if (!pKarta->IsPlaced() || pKarta->IsLocked()) continue;
            // The views are told before UnplaceKarta runs, while the card still has its position.
            // Elsewhere in these menus the same order is kept, with update 104 first, then the
            // change, then update 26 at the end.
            doc.UpdateAllViews(104, pKarta);
            UnplaceKarta(pKarta);
        }
    }
}

/// The duty slot under x: mode 0 as duties are drawn (a period's middle half, a break across
/// the border before it), mode 1 breaks only (from the middle of the period before to the
/// middle of the one after), mode 2 periods only (the whole cell). The slot takes the cell's
/// term, week, day and period; false (and the slot left alone) when none is there.
bool TriedyMenusDutySlotAt(const CTriedyView& view, int x, int nMode, CDozor& slot) {
    // b and c are the fractions of a cell where its period slot starts and ends. Take a cell from
    // 0.2 to 0.3 after one from 0.1 to 0.2 on the same day. Mode 0 gives the period 0.225 to 0.275
    // and the break 0.175 to 0.225. Mode 1 shrinks the period to nothing and stretches the break
    // from 0.15 to 0.25. Mode 2 gives the period the whole cell and leaves the break no width.
    const double b = nMode == 0 ? 0.25 : nMode == 1 ? 0.5 : 0.0;
    const double c = 1.0 - b;
    // Cell positions are fractions of the area to the right of the title column, so the title
    // width is taken off before scaling and added back in toX.
    const int nWidth = view.GetGridClientRect().right - view.m_nTitleWidth;
    const auto toX = [&](double f) { return static_cast<int>(nWidth * f) + view.m_nTitleWidth; };
    for (int i = 0; i < view.m_design.GetCount(); ++i) {
        const CVPolicko* pCell = view.m_design.GetCell(i);
        // Summary cells and cells without a day hold no duty, so a point over one of them finds no
        // period slot there.
        if (pCell->m_bSummary || pCell->m_nDay < 0) continue;
        const CVPolicko* pPrev = i > 0 ? view.m_design.GetCell(i - 1) : nullptr;
        const double w = pCell->m_dEnd - pCell->m_dStart;
        for (const bool bBreak : {false, true}) {
            double f0 = pCell->m_dStart + b * w;
            double f1 = pCell->m_dStart + c * w;
            if (bBreak) {
                // The break reaches back into the cell before only when that cell belongs to the
                // same day. Before the first period of a day it starts at the cell's own left
                // edge, so it cannot spill into the previous day.
                f0 = pPrev && pPrev->m_nDay == pCell->m_nDay ? pPrev->m_dStart + c * (pPrev->m_dEnd - pPrev->m_dStart)
                                                             : pCell->m_dStart;
                f1 = pCell->m_dStart + b * w;
            }
            // The left edge counts as inside and the right edge as outside, so a point on the
            // border between a period and the break beside it matches one of them and not both.
            if (x < toX(f0) || x >= toX(f1)) continue;
            slot.m_nTerm = pCell->m_nTerm;
            slot.m_nWeek = pCell->m_nWeek;
            slot.m_nDay = pCell->m_nDay;
            // A break is stored under the number of the period that follows it, with m_bBreak
            // telling it apart from that period's own duty.
            slot.m_nIndex = pCell->m_nPeriod;
            slot.m_bBreak = bBreak;
            return true;
        }
    }
    // A miss resets the day and the index to -1. ShowEmptyDutySlotMenu ignores the result for two
    // of its three slots and asks IsPositioned afterwards, so these values must not be left as
    // they were. In mode 1 the second half of a day's last period is such a miss.
    slot.m_nDay = -1;
    slot.m_nIndex = -1;
    return false;
}

constexpr int kTriedyMenusTermSection = 63447;

/// A student's request: the term section override submenu. One submenu per term that one of
/// the subject's sections for the student's class uses, its entries the sections' groups,
/// "no section" (0) and, with an override, "none" (-1); each entry carries the term in
/// m_nExtra1 and the value in m_nExtra2.
void TriedyMenusAddTermSectionMenu(CPopupMenu& menu, const CZiakPredmet& request, const CRok& rok) {
    // Builds the submenu only. The chosen entry is stored by ShowCardMenu, which writes m_nExtra2
    // into the request's m_aTermSection at index m_nExtra1.
    CPopupMenu* pSub = menu.AddSubmenu("Term section override");
    pSub->AddItem(0, TranslateText("#3646") + ": " + std::to_string(request.GetSeminarGroup()), nullptr, false,
                  "button");
    pSub->AddSeparator();
    CFastDObList descriptors;
    request.CollectGroupDescriptors(descriptors);
    std::vector<CMHodina*> sorted;
    for (CObject* p : descriptors) sorted.push_back(static_cast<CMHodina*>(p));
    // A descriptor is known by the group of its first lesson; one without lessons yields -1 and so
    // sorts to the front.
    const auto groupOf = [](const CMHodina* p) {
        return p->m_lstHodina.IsEmpty() ? -1 : static_cast<CHodina*>(p->m_lstHodina.GetAt(0))->m_nSeminarGroup;
    };
    std::sort(sorted.begin(), sorted.end(),
              [&](const CMHodina* a, const CMHodina* b) { return groupOf(a) < groupOf(b); });
    bool bAnyOverride = false;
    // The limit keeps t inside m_aTermSection when the year has more terms than the request can
    // hold overrides for.
    const int nTerms = std::min(rok.GetTermCount(), CZiakPredmet::kMaxTermSections);
    for (int t = 0; t < nTerms; ++t) {
        bool bUsed = false;
        // Bit t of m_nTermsUsed stands for term t. A value of 5, binary 101, means the terms with
        // index 0 and 2, so the term with index 1 gets no submenu unless another descriptor uses
        // it.
        for (const CMHodina* p : sorted) bUsed = bUsed || (p->m_nTermsUsed >> t & 1U) != 0;
        if (!bUsed) continue;
        // F is the stored override: negative for none, 0 for no section in this term, and a
        // positive number for the group chosen. This is why the tests below are F >= 0 and not F >
        // 0.
        const int F = request.m_aTermSection[static_cast<std::size_t>(t)];
        bAnyOverride = bAnyOverride || F >= 0;
        const CTerm* pTerm = rok.FindTermByIndex(t);
        std::string caption = pTerm ? pTerm->GetName() : std::to_string(t + 1);
        if (F >= 0) caption += ": " + std::to_string(F);
        CPopupMenu* pTermMenu = pSub->AddSubmenu(caption);
        if (pTermMenu->m_pOwnerItem) pTermMenu->m_pOwnerItem->Check(F >= 0);
        // Every entry shares one command id, so the term and the value travel in the two extra
        // fields. The tick goes to the entry whose value equals the stored override.
        const auto add = [&](const std::string& text, int nValue) {
            CPopupMenuItem* pItem = pTermMenu->AddItem(kTriedyMenusTermSection, text, nullptr, false, "button");
            pItem->m_nExtra1 = t;
            pItem->m_nExtra2 = nValue;
            pItem->Check(F == nValue);
        };
        for (const CMHodina* p : sorted) add(std::to_string(groupOf(p)), groupOf(p));
        pTermMenu->AddSeparator();
        add(TranslateText("#2918"), 0);
        // Removing an override makes sense only where there is one, so the entry with -1 is left
        // out otherwise.
        if (F >= 0) {
            pTermMenu->AddSeparator();
            add(TranslateText("#2823"), -1);
        }
    }
    // The tick on the outer entry shows that at least one of the listed terms has an override,
    // without the submenu being opened.
    if (pSub->m_pOwnerItem) pSub->m_pOwnerItem->Check(bAnyOverride);
}

}  // namespace

// Finds the mark to tick in the star submenu. Marks 2 and 2 give 2; marks 2 and 3 give -1, which
// matches none of the entries 0 to 4, so nothing is ticked. An empty list counts as unmarked and
// gives 0.
int CTriedyView::GetCommonStarMark(const std::vector<CRokObject*>& records) {
    if (records.empty()) return 0;
    const int nMark = records.front()->m_nStarMark;
    for (const CRokObject* p : records)
        if (p->m_nStarMark != nMark) return -1;
    return nMark;
}

// Runs a card command over the cards of the given records. An empty selection does not mean
// nothing here: it means the cards of every lesson in the year, so a caller that wants no effect
// must not call it with an empty list.
void CTriedyView::RunSelectionCardCommand(int nValue, const std::vector<CRokObject*>& selection) {
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    // The whole change is one undo step: checkpoints are held back during the loop.
    CUndo* pUndo = m_pDoc->GetUndo();
    // The old value is kept and put back instead of being set to 0, so a caller that had already
    // disabled undo finds it still disabled afterwards.
    const std::uint8_t bWasDisabled = pUndo->m_bDisabled;
    pUndo->m_bDisabled = 1;
    // 35918 is the title menu's id for taking cards off the timetable; the helper knows that
    // action as 35917.
    const int nSent = nValue == 35918 ? 35917 : nValue;
    CFastObList cards;
    if (selection.empty()) {
        for (CHodina* pHodina : m_pDoc->m_pRok->m_lstHodiny)
            for (CObject* p : pHodina->m_lstKarty) cards.Add(p);
        TriedyMenusApplyToCards(cards, nSent, *m_pDoc);
    } else {
        // A lesson shared by two selected records brings its cards up twice. The second pass does
        // no harm, because the helper skips cards that are already in the wanted state or no
        // longer placed.
        for (CRokObject* pRecord : selection) {
            cards.RemoveAll();
            // Bit 0 of the lesson flags is cleared here. ShowCellMenu sets the same bit when it
            // gathers the cards still waiting to be placed, and this command acts on placed cards
            // alone.
            pRecord->GetCards(cards, m_nLessonFlags & ~1);
            TriedyMenusApplyToCards(cards, nSent, *m_pDoc);
        }
    }
    // The flag has to be back before SaveUndoAndSetModified, which stores the finished loop as a
    // single step.
    pUndo->m_bDisabled = bWasDisabled;
    m_pDoc->UpdateAllViews(26);
    m_pDoc->SaveUndoAndSetModified();
}

// Returns false when the point is not on a record's title, so that another menu can be tried. Once
// the menu has been shown the result is true, even if nothing was chosen.
bool CTriedyView::ShowTitleMenu(unsigned nFlags, int x, int y) {
    if (x < 0 || x >= m_nTitleWidth || y < GetHeaderHeight() || !m_pDoc || !m_pDoc->m_pRok) return false;
    CVRiadok* pRow = RowFromPoint(y, nullptr, true);
    auto* pRecord = pRow ? DynamicDowncast<CRokObject>(pRow->GetObject()) : nullptr;
    if (!pRecord) return false;
    // An unselected row is selected first, as a click on its title would.
    std::vector<CRokObject*> selection = TriedyMenusSelection(*m_pDoc);
    if (std::find(selection.begin(), selection.end(), pRecord) == selection.end()) {
        // Shift and Control are masked out so that the click counts as a plain one. The selection
        // is then read again, because the vector taken earlier does not follow the change.
        OnTitleClick(nFlags & ~(MK_SHIFT | MK_CONTROL), x, y);
        selection = TriedyMenusSelection(*m_pDoc);
        if (selection.empty()) return false;
    }
    // pSingle is set only for exactly one selected record. Edit, time off and the other record
    // commands depend on it, and with several records selected they are left out of the menu. The
    // header then names the row under the pointer.
    CRokObject* pSingle = selection.size() == 1 ? selection.front() : nullptr;
    CRokObject* pFirst = selection.empty() ? nullptr : selection.front();
    const CPohlad* pPohlad = GetPohlad();
    const bool bSupervision = pPohlad && pPohlad->m_nType == PohladSupervision;

    CPopupMenu menu;
    menu.AddHeader(pSingle ? pSingle->GetName() : pRecord->GetName(), "#e3efff");
    if (!m_bSubjectColumns) menu.AddCommand(kTriedyMenusTest);
    if (m_nCompanionRowCount >= 1) {
        menu.AddSeparator();
        menu.AddCommand(kTriedyMenusRelated);
    }
    auto* pUcebna = DynamicDowncast<CUcebna>(pSingle);
    if (pSingle) {
        // The record's own commands: edit (with its kind's icon), time off, constraints, lessons.
        menu.AddSeparator();
        CPopupMenuItem* pEdit = menu.AddCommand(kRecordCommandEdit);
        if (const char* pszIcon = GetObjectTypeKeyword(GetObjectTypeCode(pSingle)); pszIcon && *pszIcon)
            menu.SetItemIcon(pEdit->m_nId, pszIcon);
        menu.AddCommand(kRecordCommandTimeOff);
        menu.AddCommand(kRecordCommandDetails);
        menu.AddCommand(kRecordCommandWorkload);
        if (DynamicDowncast<CTrieda>(pSingle)) menu.AddCommand(kRecordCommandDivisions);
        if (pUcebna) menu.AddCommand(kTriedyMenusRoomOffCards, "Remove the classroom from the unlocked cards");
    }
    if (!m_bSubjectColumns) {
        if (!bSupervision) {
            menu.AddSeparator();
            menu.AddCommand(kTriedyMenusCheck);
            menu.AddCommand(kTriedyMenusCheckConstraints);
            // pUcebna covers a single selected room. The row under the pointer is tested as well,
            // so the duty entries also appear when several places are selected.
            if (m_pDoc->m_pRok->TestModeFeature(1)) AddRequestSubmenu(menu, pRow);
        } else if (pUcebna || DynamicDowncast<CUcebna>(pRecord)) {
            // The places of the supervision view: add or remove their duties in every column.
            bool bUnlocked = false;
            bool bTeacher = false;
            // Looks for what the remove entries could work on. Locked duties are passed over
            // because RunDutyPlaceCommand leaves them alone, so a place with nothing but locked
            // duties gets no remove entry.
            for (const CDozor* pDozor : m_pDoc->m_pRok->m_lstDozory)
                if (!pDozor->m_bLocked &&
                    std::find(selection.begin(), selection.end(), pDozor->m_pUcebna) != selection.end()) {
                    bUnlocked = true;
                    bTeacher = bTeacher || pDozor->m_pUcitel != nullptr;
                }
            menu.AddSeparator();
            menu.AddCommand(kTriedyMenusDozorAddBreaks, TranslateText("#3122") + " (" + TranslateText("#1063") + ")");
            menu.AddCommand(kTriedyMenusDozorAddPeriods, TranslateText("#3122") + " (" + TranslateText("#2707") + ")");
            if (bUnlocked) {
                menu.AddSeparator();
                menu.AddCommand(kTriedyMenusDozorRemove, "#3123");
            }
            if (bTeacher)
                menu.AddCommand(kTriedyMenusDozorTeacherOff, TranslateText("#3123") + " - " + TranslateText("#1038"));
        }
        menu.AddSeparator();
        if (pFirst) {
            // Entries 0 to 4 of the star submenu share one command id and carry their mark in
            // m_nExtra1, where 0 is no star. With mixed marks the common value is -1 and no entry
            // is ticked.
            const int nMark = GetCommonStarMark(selection);
            CPopupMenu* pStars = menu.AddSubmenu("#4431");
            CPopupMenuItem* pNone = pStars->AddItem(kTriedyMenusStar, "#2823", nullptr, false, "button");
            pNone->m_nExtra1 = 0;
            pNone->Check(nMark == 0);
            pStars->AddCommand(kTriedyMenusStarsClear, "#4432");
            pStars->AddSeparator();
            static const char* const kStarIcons[] = {"star", "star_red", "star_green", "star_blue"};
            for (int i = 1; i <= 4; ++i) {
                CPopupMenuItem* pItem = pStars->AddItem(kTriedyMenusStar, "#4431", nullptr, false, "button");
                pItem->m_nExtra1 = i;
                pStars->SetItemIcon(pItem->m_nId, kStarIcons[i - 1]);
                pItem->Check(nMark == i);
            }
        }
    }
    menu.AddSeparator();
    // This menu cannot use 35917 for taking cards off, since that id already belongs to the
    // classroom entry above. The separate id 35918 is translated in RunSelectionCardCommand.
    menu.AddCommand(35918);
    menu.SetItemIcon(menu.AddCommand(35919, "#1713")->m_nId, "lock");
    menu.SetItemIcon(menu.AddCommand(35920, "#1729")->m_nId, "unlock");

    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    // Closing the menu without a choice still counts as handled. An entry with value 0 has no
    // command behind it and must not reach the default case, which would pass it on as a record
    // command.
    if (!pChosen || pChosen->m_nValue == 0) return true;
    const int nValue = pChosen->m_nValue;
    switch (nValue) {
    case kTriedyMenusCheck: m_pDoc->OnCheckTimetable(); return true;
    case kTriedyMenusCheckConstraints: m_pDoc->OnShowErrorListPane(); return true;
    case 35918:
    case 35919:
    case 35920: RunSelectionCardCommand(nValue, selection); return true;
    // Star changes mark the document as modified without storing an undo step, unlike the card
    // commands above.
    case kTriedyMenusStar:
        for (CRokObject* p : selection) {
            p->m_nStarMark = pChosen->m_nExtra1;
            InvalidateObjectRow(p);
        }
        m_pDoc->SetModifiedFlag();
        return true;
    case kTriedyMenusStarsClear:
        // Clearing covers each record row of the current view, whether it is selected or not.
        // Records that have no row here keep their star.
        for (CObject* p : m_rows)
            if (auto* pRowRecord = DynamicDowncast<CRokObject>(static_cast<CVRiadok*>(p)->GetObject())) {
                pRowRecord->m_nStarMark = 0;
                InvalidateObjectRow(pRowRecord);
            }
        m_pDoc->SetModifiedFlag();
        return true;
    case kTriedyMenusTest: {
        CObList records;
        for (CRokObject* p : selection) records.AddTail(p);
        if (!records.IsEmpty()) m_pDoc->GenerateForObjects(&records);
        return true;
    }
    case kTriedyMenusRelated: {
        // The lessons of all selected records are joined into one temporary lesson, and the
        // companion rows are rebuilt from it. It lives only until the end of this block, so the
        // pointer passed to RebuildCompanionRows must not be used later.
        CMHodina hodina;
        hodina.SetContextObject(reinterpret_cast<CObject*>(m_pDoc->m_pRok));
        CFastObList lessons;
        for (CRokObject* p : selection) p->AppendLessons(lessons, m_nLessonFlags);
        for (CObject* p : lessons) hodina.AddHodina(static_cast<CHodina*>(p));
        RebuildCompanionRows(&hodina);
        return true;
    }
    case kTriedyMenusDozorAddBreaks:
    case kTriedyMenusDozorAddPeriods:
    case kTriedyMenusDozorRemove:
    case kTriedyMenusDozorTeacherOff:
        // The caption of the chosen entry becomes the start of the confirmation question. Without
        // a control behind the entry the question starts with an empty caption.
        RunDutyPlaceCommand(nValue, pChosen->m_pControl ? pChosen->m_pControl->m_strCaption : std::string(), selection);
        return true;
    case kTriedyMenusRoomOffCards:
        if (pUcebna) {
            CFastObList cards;
            // The cards are collected before the loop takes the room from them, so the loop walks
            // a list of its own.
            pUcebna->GetCards(cards, m_nLessonFlags & ~1);
            for (CObject* p : cards) {
                auto* pKarta = static_cast<CKarta*>(p);
                // A locked card keeps its classroom, and the rest of the room's cards are still
                // handled.
                if (pKarta->IsLocked()) continue;
                m_pDoc->UpdateAllViews(104, pKarta);
                pKarta->RemoveUcebna(pUcebna);
            }
            m_pDoc->UpdateAllViews(26);
            m_pDoc->SaveUndoAndSetModified();
        }
        return true;
    default:
        // Ids without a case of their own are the record commands added above. They are passed on
        // for the single selected record; with several selected nothing is run.
        if (pSingle) m_pDoc->RunRecordCommand(pSingle, nValue);
        return true;
    }
}

// Handles a click on an existing duty, in a room row or in a teacher row. If no duty lies under
// the point, the request passes to ShowEmptyDutySlotMenu, whose result then decides whether the
// click was handled.
bool CTriedyView::ShowDutyMenu(unsigned /*nFlags*/, int x, int y) {
    if (!m_pDoc || !m_pDoc->m_pRok || m_bSubjectColumns) return false;
    // A click in the header band leaves pRow null. ShowEmptyDutySlotMenu relies on that case and
    // looks at y again to tell the header from a place below the last row.
    CVRiadok* pRow = y >= GetHeaderHeight() ? RowFromPoint(y, nullptr, false) : nullptr;
    CDozor* pDozor = pRow ? pRow->DozorAt(*this, CPoint(x, y)) : nullptr;
    if (!pDozor) return ShowEmptyDutySlotMenu(pRow, x, y);
    CRok& rok = *m_pDoc->m_pRok;
    CPopupMenu menu;
    if (rok.m_lstUcitelia.GetCount() > kTriedyMenusManyTeachers) menu.m_nItemsPerColumn = 30;
    menu.AddHeader(pDozor->GetBreakName() + " (" + std::to_string(pDozor->GetDurationMinutes()) + ")", "#e3efff");
    const bool bRoomRow = DynamicDowncast<CUcebna>(pRow->GetObject()) != nullptr;
    // The entry has the same text in both kinds of row but not the same effect. In a room row it
    // deletes the duty; in a teacher row it only takes the teacher off, and the duty stays at its
    // place.
    menu.AddCommand(bRoomRow ? kTriedyMenusDozorRemove : kTriedyMenusDozorTeacherOff, "#3123");
    if (pDozor->m_bLocked)
        menu.SetItemIcon(menu.AddCommand(kTriedyMenusDozorUnlock, "#1619")->m_nId, "unlock");
    else
        menu.SetItemIcon(menu.AddCommand(kTriedyMenusDozorLock, "#1618")->m_nId, "lock");
    if (!pDozor->m_bLocked && bRoomRow && pDozor->m_pUcebna) {
        // Collects the duties at the same place and time to tick the present number. With 2 of
        // them the entry 2 is ticked, and with 6 no entry is, since the menu stops at 5.
        CObList same;
        rok.CollectDozorFor(pDozor->m_pUcebna, pDozor->m_nTerm, pDozor->m_nWeek, pDozor->m_nDay, pDozor->m_nIndex,
                            pDozor->m_bBreak ? 1 : 0, same);
        CPopupMenu* pCount = menu.AddSubmenu(TranslateText("#1266"));
        for (int n = 1; n <= 5; ++n) {
            CPopupMenuItem* pItem =
                pCount->AddItem(kTriedyMenusDozorCount, std::to_string(n), nullptr, false, "button");
            pItem->m_nExtra1 = n;
            pItem->Check(same.GetCount() == n);
        }
    }
    if (!pDozor->m_bLocked) {
        menu.AddSeparator();
        if (m_fnDozorGenerator) menu.AddCommand(kTriedyMenusDozorGenerator, "#1090");
        menu.AddCommand(kTriedyMenusDozorAllTeachersOff, "#4267");
        menu.AddSeparator();
        // This entry stands for nobody. It carries no data pointer and is ticked while the duty
        // has no teacher.
        menu.AddItem(kTriedyMenusDozorTeacher, "#3118", nullptr, false, "button")->Check(pDozor->m_pUcitel == nullptr);
        // The teachers who suit the duty best first, those who cannot take it last; of equal
        // ratings the lower record id first.
        std::vector<std::pair<double, CUcitel*>> teachers;
        for (CUcitel* pUcitel : rok.m_lstUcitelia) {
            int nBefore = 0;
            int nAfter = 0;
            bool bBusy = false;
            const int nRating = pDozor->RateTeacher(pUcitel, nBefore, nAfter, bBusy);
            // The whole part of the key is the rating and the fraction breaks ties. With rating 5,
            // record 10 gets 5.990 and record 20 gets 5.980, while record 1 with rating 4 gets
            // 4.999. For ids from 1 to 1000 the fraction stays below 1, so it cannot outweigh a
            // full rating point.
            teachers.emplace_back(nRating + (1000.0 - pUcitel->GetRecordId()) / 1000.0, pUcitel);
        }
        // Sorted by falling key. The sort is stable, so teachers with equal keys keep the order of
        // the year's list.
        std::stable_sort(teachers.begin(), teachers.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [dKey, pUcitel] : teachers) {
            // The teacher's duties now (minutes/number), and the limits when set.
            std::string caption = pUcitel->GetName();
            int nCount = 0;
            int nMinutes = 0;
            pUcitel->CountDozor(nCount, nMinutes);
            // A negative limit means that none is set. A teacher with 2 duties of 30 minutes in
            // all and a limit of 60 minutes alone is shown as the name, then (30/2), then (60/-
            // and the limit text). A teacher with neither duties nor limits is shown by name only.
            const bool bLimit = pUcitel->m_nMaxDozorovMinut >= 0 || pUcitel->m_nMaxDozorovPocet >= 0;
            if (nCount > 0 || bLimit) caption += " (" + std::to_string(nMinutes) + "/" + std::to_string(nCount) + ")";
            const auto limit = [](int n) { return n >= 0 ? std::to_string(n) : std::string("-"); };
            if (bLimit)
                caption += " (" + limit(pUcitel->m_nMaxDozorovMinut) + "/" + limit(pUcitel->m_nMaxDozorovPocet) + " " +
                           TranslateText("#3001") + ")";
            CPopupMenuItem* pItem = menu.AddItem(kTriedyMenusDozorTeacher, caption, pUcitel, false, "button");
            pItem->Check(pDozor->m_pUcitel == pUcitel);
        }
    }
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (!pChosen) return true;
    // Cases that change something leave with break and share the redraw and the undo step below.
    // Cases that return directly skip both.
    switch (pChosen->m_nValue) {
    case kTriedyMenusDozorGenerator: OnDozorGenerator(); return true;
    case kTriedyMenusDozorLock:
    case kTriedyMenusDozorUnlock: pDozor->m_bLocked = pChosen->m_nValue == kTriedyMenusDozorLock; break;
    case kTriedyMenusDozorTeacherOff: pDozor->m_pUcitel = nullptr; break;
    case kTriedyMenusDozorRemove:
        if (pDozor->m_bLocked) return true;
        // The duty is taken out of the year's list before it is deleted, so the list is not left
        // with a dead pointer. pDozor and the menu header built from it must not be used after
        // this.
        rok.m_lstDozory.RemoveAt(rok.m_lstDozory.Find(pDozor));
        delete pDozor;
        break;
    case kTriedyMenusDozorAllTeachersOff:
        for (CDozor* p : rok.m_lstDozory) p->m_pUcitel = nullptr;
        break;
    case kTriedyMenusDozorTeacher: pDozor->m_pUcitel = DynamicDowncast<CUcitel>(pChosen->m_pData); break;
    // The count command addresses the duties by place and time, not by this object. SetDozorCount
    // may drop duties to reach the number, so pDozor should not be relied on afterwards.
    case kTriedyMenusDozorCount:
        rok.SetDozorCount(pDozor->m_pUcebna, pDozor->m_nTerm, pDozor->m_nWeek, pDozor->m_nDay, pDozor->m_nIndex,
                          pDozor->m_bBreak, pChosen->m_nExtra1);
        break;
    default: return true;
    }
    Invalidate();
    m_pDoc->SaveUndoAndSetModified();
    return true;
}

// Offers to add or remove duties where none was hit. From a row it concerns that row's room alone;
// from the header band it concerns every room in the view that needs supervision. False means that
// no menu was shown.
bool CTriedyView::ShowEmptyDutySlotMenu(CVRiadok* pRow, int x, int y) {
    const CPohlad* pPohlad = GetPohlad();
    if (!pPohlad || pPohlad->m_nType != PohladSupervision || x < m_nTitleWidth) return false;
    const bool bHeader = y < GetHeaderHeight();
    if (!bHeader && !pRow) return false;
    CRok& rok = *m_pDoc->m_pRok;
    // The slot under the point as duties are drawn, and the break and the period there.
    CDozor hit(&rok);
    CDozor breakSlot(&rok);
    CDozor periodSlot(&rok);
    // The three modes answer different questions about one point. At nine tenths of a period with
    // another after it on the same day, mode 0 finds the break between the two, mode 1 finds the
    // same break, and mode 2 finds the first period. The menu can thus offer both the break and
    // the period.
    const bool bHit = TriedyMenusDutySlotAt(*this, x, 0, hit);
    TriedyMenusDutySlotAt(*this, x, 1, breakSlot);
    TriedyMenusDutySlotAt(*this, x, 2, periodSlot);
    // The rooms concerned: the row's, or every main row's from the header band.
    std::vector<CUcebna*> places;
    if (bHeader) {
        for (CObject* p : m_rows)
            if (auto* pUcebna = DynamicDowncast<CUcebna>(static_cast<CVRiadok*>(p)->GetObject()))
                if (pUcebna->m_bNeedsSupervision) places.push_back(pUcebna);
    } else if (auto* pUcebna = DynamicDowncast<CUcebna>(pRow->GetObject());
               pUcebna && pUcebna->m_bNeedsSupervision && bHit && hit.IsPositioned()) {
        places.push_back(pUcebna);
    }
    if (places.empty()) return false;
    // The header names the slot as duties are drawn if there is one, otherwise the period, and the
    // break as the last choice.
    const CDozor* pNamed = bHit ? &hit : periodSlot.IsPositioned() ? &periodSlot : &breakSlot;
    if (!pNamed->IsPositioned()) return false;
    CPopupMenu menu;
    menu.AddHeader(pNamed->GetBreakName() + " (" + std::to_string(pNamed->GetDurationMinutes()) + ")", "#e3efff");
    int nEntries = 0;
    // Looking at the first place is enough. From a row there is exactly one place, and from the
    // header the conditions below are already true before this is called.
    const auto hasDuty = [&](const CDozor& slot) {
        CObList found;
        return rok.CollectDozorFor(places.front(), slot.m_nTerm, slot.m_nWeek, slot.m_nDay, slot.m_nIndex,
                                   slot.m_bBreak ? 1 : 0, found);
    };
    const auto addEntry = [&](int nValue, const char* pszText, const CDozor& slot) {
        menu.AddCommand(nValue, TranslateText(pszText) + " (" + slot.GetBreakName() + ")");
        ++nEntries;
    };
    // From the header the add entries are offered without checking for duties, since some rooms
    // may have one and others not.
    if (breakSlot.IsPositioned() && (bHeader || !hasDuty(breakSlot)))
        addEntry(kTriedyMenusDozorAddBreaks, "#3122", breakSlot);
    if (periodSlot.IsPositioned() && (bHeader || !hasDuty(periodSlot)))
        addEntry(kTriedyMenusDozorAddPeriods, "#3122", periodSlot);
    if (bHeader && breakSlot.IsPositioned()) addEntry(kTriedyMenusDozorRemove, "#3123", breakSlot);
    if (bHeader && periodSlot.IsPositioned()) addEntry(kTriedyMenusDozorRemovePeriods, "#3123", periodSlot);
    // Without an entry there would be just a header to show, so the click is reported as not
    // handled.
    if (nEntries == 0) return false;
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (!pChosen) return true;
    const int nValue = pChosen->m_nValue;
    // Commands about breaks work on breakSlot and the others on periodSlot, whichever of the two
    // gave the menu its header.
    const CDozor& slot =
        nValue == kTriedyMenusDozorAddBreaks || nValue == kTriedyMenusDozorRemove ? breakSlot : periodSlot;
    for (CUcebna* pUcebna : places) {
        if (nValue == kTriedyMenusDozorAddBreaks || nValue == kTriedyMenusDozorAddPeriods) {
            const CDozor* pMade =
                rok.FindOrAddDozor(pUcebna, slot.m_nTerm, slot.m_nWeek, slot.m_nDay, slot.m_nIndex, slot.m_bBreak);
            // A duty that has a teacher also appears in the teacher's row, so that row needs
            // redrawing along with the room's.
            if (pMade && pMade->m_pUcitel) InvalidateObjectRow(pMade->m_pUcitel);
        } else if (nValue == kTriedyMenusDozorRemove || nValue == kTriedyMenusDozorRemovePeriods) {
            CObList gone;
            rok.CollectDozorFor(pUcebna, slot.m_nTerm, slot.m_nWeek, slot.m_nDay, slot.m_nIndex, slot.m_bBreak ? 1 : 0,
                                gone);
            // The teachers' rows are marked for redrawing before the count is set to 0. Afterwards
            // the duties in this list may be gone, and their teachers could no longer be read from
            // them.
            for (CObject* p : gone)
                if (const CUcitel* pUcitel = static_cast<CDozor*>(p)->m_pUcitel) InvalidateObjectRow(pUcitel);
            rok.SetDozorCount(pUcebna, slot.m_nTerm, slot.m_nWeek, slot.m_nDay, slot.m_nIndex, slot.m_bBreak, 0);
        } else {
            // An id that is none of the four commands ends the call at the first room, before
            // anything is changed or saved.
            return true;
        }
        InvalidateObjectRow(pUcebna);
    }
    m_pDoc->SaveUndoAndSetModified();
    return true;
}

// Lists the rooms a lesson allows, by slot and by section. Each entry carries the room and its
// slot, and ShowCardMenu hands both to ChooseCardRoom. The icons and the disabled entries forecast
// what that method will do.
void CTriedyView::AddRoomSubmenu(CPopupMenu& menu, CKarta* pKarta, int nLessonFlags) {
    CHodina* pHodina = pKarta->m_pHodina;
    // The limit keeps k inside the room arrays if the lesson reports more slots than a card can
    // hold.
    const int nSlots = std::min(pHodina->GetSlotCount(), CKarta::kSlotCount);
    int nOffered = 0;
    for (int k = 0; k < nSlots; ++k)
        for (int s = 0; s < CHodina::kSectionCount; ++s)
            nOffered += pHodina->m_aSectionUcebne[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)].GetCount();
    // Two slots with 30 rooms each make 60 entries, so each slot gets its own submenu. Two slots
    // with 20 each make 40 and stay in one list. A single slot is not split, however many rooms it
    // has.
    const bool bPerSlot = nSlots > 1 && nOffered > 50;
    CPopupMenu* pRooms = menu.AddSubmenu(TranslateText(nSlots > 1 ? "#1019" : "#1085"));
    static const char* const kSectionIcons[] = {"vyber_optimal", "vyber_normal", "vyber_bad", "vyber_emergency"};
    // The section colours without their "#" (a "#" and digits would read as a text id).
    static const char* const kSectionColours[] = {"22B14C", "3498DB", "f1c40f", "FF311D"};
    for (int k = 0; k < nSlots; ++k) {
        CPopupMenu* pTarget = pRooms;
        if (bPerSlot) {
            pTarget = pRooms->AddSubmenu(std::to_string(k + 1));
            // The tick shows from outside which slots already have a room.
            pTarget->m_pOwnerItem->Check(pKarta->GetUcebnaInSlot(k) != nullptr);
        }
        for (int s = 0; s < CHodina::kSectionCount; ++s) {
            const CXList& rooms = pHodina->m_aSectionUcebne[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
            if (rooms.GetCount() == 0) continue;
            pRooms->SetItemIconIfMissing(kSectionIcons[s], 121 + s);
            pTarget->AddPictureHeader("", std::string("#") + kSectionColours[s], "", "#FFFFFF");
            for (CObject* p : rooms) {
                auto* pUcebna = DynamicDowncast<CUcebna>(p);
                if (!pUcebna) continue;
                CPopupMenuItem* pItem = pTarget->AddItem(10, pUcebna->GetName(), pUcebna, false, "button");
                // One room may be offered for several slots, so the entry has to remember the slot
                // as well as the room.
                pItem->m_nExtra1 = k;
                pItem->Check(pKarta->GetUcebnaInSlot(k) == pUcebna);
                const int nValue =
                    pUcebna->m_pVolno && pKarta->IsPlaced() ? pUcebna->m_pVolno->MinValueOverKarta(pKarta) : 4;
                // The value 4 also stands for a room without time off and for an unplaced card.
                // The icon is left empty for it here and becomes "ok" below only when the card is
                // placed and nothing collides.
                std::string icon = nValue != 4 ? TriedyMenusTimeOffIcon(nValue) : "";
                if (pKarta->IsPlaced()) {
                    CFastObList others;
                    pUcebna->CollectKartaCollidingWith(others, pKarta, nLessonFlags);
                    // Cards of the same course section may share the room at that time, so they
                    // are not counted as collisions.
                    pKarta->DropCourseSectionKarta(others);
                    bool bLocked = false;
                    for (CObject* q : others)
                        if (static_cast<CKarta*>(q)->IsLocked()) bLocked = true;
                    // A collision outweighs the time-off icon. The entry can still be chosen,
                    // because ChooseCardRoom takes the room from the other cards, except when one
                    // of them is locked.
                    if (!others.IsEmpty()) {
                        icon = "no";
                        if (bLocked) pItem->Enable(false);
                    } else if (nValue == 4) {
                        icon = "ok";
                    }
                }
                if (!icon.empty()) pTarget->SetItemIcon(pItem->m_nId, icon);
            }
        }
    }
    pRooms->AddPictureHeader("", "#FFFFFF", "", "");
    pRooms->AddCommand(kTriedyMenusRoomsOff, "#1723");
}

// Shows the menu of the card under the point and runs the choice. The chosen entry is read after
// the menu has closed, so menu, card and lesson have to stay alive until the switch is done.
bool CTriedyView::ShowCardMenu(unsigned /*nFlags*/, int x, int y) {
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    if (!m_pDoc || !HitTest(x, y, pRow, pCell, &dFraction, true)) return false;
    bool bThin = false;
    CKarta* pKarta = CardFromPoint(dFraction, pRow, pCell, bThin);
    if (!pKarta || !pKarta->m_pHodina) return false;
    CHodina* pHodina = pKarta->m_pHodina;
    CPopupMenu menu;
    menu.AddHeader(pHodina->GetMenuCaption(), "#e3efff");
    if (pKarta->IsLocked())
        menu.SetItemIcon(menu.AddCommand(35914, "#1619")->m_nId, "unlock");
    else
        menu.SetItemIcon(menu.AddCommand(35916, "#1618")->m_nId, "lock");
    menu.AddSeparator();
    // A locked card stays where it is: its entry is shown disabled rather than doing nothing.
    menu.AddCommand(35915, "#4473")->Enable(!pKarta->IsLocked());
    auto* pRowRecord = DynamicDowncast<CRokObject>(pRow->GetObject());
    if (pRowRecord) menu.AddCommand(kTriedyMenusRoomOffCards);
    if (pHodina->GetSlotCount() > 0) {
        menu.AddSeparator();
        AddRoomSubmenu(menu, pKarta, m_nLessonFlags);
    }
    // A student's request for a section's subject: its term section overrides.
    CZiakPredmet* pRequest = pRow->m_pZiak && pHodina->m_pPredmet && pHodina->IsSeminar()
                                 ? pRow->m_pZiak->GetZiakPredmet(pHodina->m_pPredmet, false)
                                 : nullptr;
    // The request is looked up before the menu opens and is used again when a term entry is
    // chosen.
    if (pRequest && m_pDoc->m_pRok) {
        menu.AddSeparator();
        TriedyMenusAddTermSectionMenu(menu, *pRequest, *m_pDoc->m_pRok);
    }
    menu.AddSeparator();
    menu.SetItemIcon(menu.AddCommand(kTriedyMenusEditLesson, "#1059")->m_nId, "edit");
    menu.AddSeparator();
    CPopupMenu* pSub = menu.AddSubmenu(TranslateText("#4029"));
    // These lesson commands have no case in the switch below. They leave it through default and go
    // to ConvertSingleDoubleLessons with this card as the only one in the list.
    pSub->AddCommand(LessonMenuDeleteLessons, "#4030");
    pSub->AddCommand(LessonMenuDeleteCards, "#4031");
    pSub->AddSeparator();
    pSub->AddCommand(LessonMenuRoomsFromSelection,
                     TrimLabel(TranslateText("#1019")) + " - " + TrimLabel(TranslateText("#1401")));
    pSub->AddCommand(LessonMenuSameRoomsForAllSlots,
                     TrimLabel(TranslateText("#1019")) + " - " + TrimLabel(TranslateText("#1415")));
    pSub->AddSeparator();
    pSub->AddCommand(LessonMenuSinglesAsDouble, "#4344");
    pSub->AddCommand(LessonMenuDoubleToSingles, "#4345");
    // A lesson with every card placed has nothing to place: the entry is grey.
    bool bUnplaced = false;
    for (CObject* p : pHodina->m_lstKarty) bUnplaced = bUnplaced || !static_cast<CKarta*>(p)->IsPlaced();
    menu.AddCommand(kTriedyMenusPlaceAutomatically, "#4346")->Enable(bUnplaced);
    // The card's records: subjects, classes, teachers and rooms, each once.
    std::vector<CRokObject*> records;
    const auto addRecord = [&](CObject* p) {
        auto* pRecord = DynamicDowncast<CRokObject>(p);
        // Entries that are not records are dropped, and so are repeats. A room that the card uses
        // in two slots is listed once.
        if (pRecord && std::find(records.begin(), records.end(), pRecord) == records.end()) records.push_back(pRecord);
    };
    addRecord(pHodina->m_pPredmet);
    CObList classes;
    pHodina->CollectTrieda(classes, false);
    for (CObject* p : classes) addRecord(p);
    for (CObject* p : pHodina->m_lstUcitelia) addRecord(p);
    for (int k = 0; k < CKarta::kSlotCount; ++k) addRecord(pKarta->GetUcebnaInSlot(k));
    if (!records.empty()) {
        // Their timetables in the floating window (classes, teachers, rooms) and finding them
        // in the grid (classes, teachers, rooms, subjects).
        menu.AddSeparator();
        CPopupMenu* pTimetables = menu.AddSubmenu(TranslateText("#2757"));
        CPopupMenu* pFind = menu.AddSubmenu(TranslateText("#3621"));
        // The records were gathered with the subject first. Looping over the kinds outside and the
        // records inside puts both submenus in the order classes, teachers, rooms, subjects.
        for (const int nKind : {ObjectTypeClass, ObjectTypeTeacher, ObjectTypeRoom, ObjectTypeSubject})
            for (CRokObject* pRecord : records) {
                if (GetObjectTypeCode(pRecord) != nKind) continue;
                const char* pszKind = GetObjectTypeKeyword(nKind);
                // A subject is offered for finding but has no entry among the timetables.
                if (nKind != ObjectTypeSubject)
                    pTimetables->SetItemIcon(
                        pTimetables->AddCommand(kTriedyMenusTimetable, pRecord->GetName(), pRecord)->m_nId,
                        pszKind ? pszKind : "");
                pFind->SetItemIcon(pFind->AddCommand(kTriedyMenusFind, pRecord->GetName(), pRecord)->m_nId,
                                   pszKind ? pszKind : "");
            }
        CPopupMenu* pEdit = menu.AddSubmenu(TranslateText("#1017"));
        CPopupMenu* pTimeOff = menu.AddSubmenu(TranslateText("#1118"));
        CPopupMenu* pTest = menu.AddSubmenu(TranslateText("#2047"));
        for (CRokObject* pRecord : records) {
            const char* pszKind = GetObjectTypeKeyword(GetObjectTypeCode(pRecord));
            pEdit->SetItemIcon(pEdit->AddCommand(kTriedyMenusRecordEdit, pRecord->GetName(), pRecord)->m_nId,
                               pszKind ? pszKind : "");
            CPopupMenuItem* pItem = pTimeOff->AddCommand(kTriedyMenusRecordTimeOff, pRecord->GetName(), pRecord);
            // A record without time off, or a card that is not placed, counts as 4 and gets the
            // "ok" icon. Otherwise the lowest value under the card decides: a double lesson over
            // values 4 and 2 shows "question".
            const int nLowest =
                pRecord->m_pVolno && pKarta->IsPlaced() ? pRecord->m_pVolno->MinValueOverKarta(pKarta) : 4;
            pTimeOff->SetItemIcon(pItem->m_nId, TriedyMenusTimeOffIcon(nLowest));
            pTest->SetItemIcon(pTest->AddCommand(kTriedyMenusRecordTest, pRecord->GetName(), pRecord)->m_nId,
                               pszKind ? pszKind : "");
        }
    }
    AddCardDeveloperMenu(menu);
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (!pChosen) return true;
    // The developer entries get the first look at the choice. Only what they do not handle reaches
    // the switch.
    if (RunCardDeveloperChoice(*pChosen, pKarta)) return true;
    switch (pChosen->m_nValue) {
    case kTriedyMenusRecordEdit:
        if (auto* pRecord = DynamicDowncast<CRokObject>(pChosen->m_pData))
            m_pDoc->RunRecordCommand(pRecord, kRecordCommandEdit);
        return true;
    case kTriedyMenusFind: FindRecordInGrid(DynamicDowncast<CRokObject>(pChosen->m_pData)); return true;
    case kTriedyMenusTimetable: OpenRecordTimetable(DynamicDowncast<CRokObject>(pChosen->m_pData)); return true;
    case kTriedyMenusRoomOffCards:
        // The row's record is passed as a selection of one, so all its unlocked cards in this
        // view's lessons leave the timetable, not just the card under the pointer.
        if (pRowRecord) RunSelectionCardCommand(kTriedyMenusRoomOffCards, {pRowRecord});
        return true;
    case kTriedyMenusTermSection:
        // The term index is checked again before it is used to write into the fixed array. A
        // stored value of -1 takes the override away.
        if (pRequest && pChosen->m_nExtra1 >= 0 && pChosen->m_nExtra1 < CZiakPredmet::kMaxTermSections) {
            pRequest->m_aTermSection[static_cast<std::size_t>(pChosen->m_nExtra1)] = pChosen->m_nExtra2;
            m_pDoc->SetModifiedFlag();
            m_pDoc->UpdateAllViews(0);
        }
        return true;
    case kTriedyMenusRecordTimeOff:
        if (auto* pRecord = DynamicDowncast<CRokObject>(pChosen->m_pData)) {
            m_pDoc->RunRecordCommand(pRecord, kRecordCommandTimeOff);
            Invalidate();
        }
        return true;
    case kTriedyMenusRecordTest:
        if (pChosen->m_pData) {
            CObList one;
            one.AddTail(pChosen->m_pData);
            m_pDoc->GenerateForObjects(&one);
        }
        return true;
    case kTriedyMenusEditLesson: EditLessonFromGrid(pHodina); return true;
    case kTriedyMenusPlaceAutomatically: {
        m_pDoc->PlaceLessonAutomatically(pHodina);
        // The cards that found no free position are told, not left to be missed.
        int nLeft = 0;
        // The lesson's cards are counted after the attempt, so the number includes any that were
        // unplaced before and still are.
        for (CObject* p : pHodina->m_lstKarty) nLeft += static_cast<CKarta*>(p)->IsPlaced() ? 0 : 1;
        if (nLeft > 0) {
            std::string text = TranslateText("#6560");
            // The number replaces the %1 in the text. A translation without that marker is shown
            // as it is.
            if (const std::size_t at = text.find("%1"); at != std::string::npos)
                text.replace(at, 2, std::to_string(nLeft));
            tyvBox(text, "", MB_OK | MB_ICONINFORMATION);
        }
        return true;
    }
    case 35914:
    case 35916:
        pKarta->m_nLocked = pChosen->m_nValue == 35916 ? 1 : 0;
        InvalidateCardRects(pKarta);
        m_pDoc->SaveUndoAndSetModified();
        return true;
    case 35915:
        // The entry is already disabled for a locked card; the check repeats the rule at the point
        // where the card would be moved.
        if (pKarta->IsLocked()) return true;
        m_pDoc->UpdateAllViews(104, pKarta);
        UnplaceKarta(pKarta);
        m_pDoc->UpdateAllViews(26);
        m_pDoc->SaveUndoAndSetModified();
        return true;
    case 10: ChooseCardRoom(pKarta, DynamicDowncast<CUcebna>(pChosen->m_pData), pChosen->m_nExtra1); return true;
    case kTriedyMenusRoomsOff:
        pKarta->ReleaseAllUcebna();
        m_pDoc->UpdateAllViews(26);
        m_pDoc->SaveUndoAndSetModified();
        return true;
    default: break;
    }
    // Reached through default, for the lesson commands of the submenu above. The list holds the
    // card for the length of the call and does not own it.
    CObList cards;
    cards.AddTail(pKarta);
    m_pDoc->ConvertSingleDoubleLessons(pChosen->m_nValue, &cards, nullptr, true);
    return true;
}

// Gives a card a room in one slot and takes that room from the cards that stand in the way. It
// follows the same collision rule as AddRoomSubmenu, so a change to one has to be made in the
// other.
void CTriedyView::ChooseCardRoom(CKarta* pKarta, CUcebna* pUcebna, int nSlot) {
    if (!pKarta || !pUcebna || !m_pDoc || nSlot < 0 || nSlot >= CKarta::kSlotCount) return;
    if (pKarta->IsPlaced()) {
        // The room's other cards at the same time, outside the card's course section, give it up.
        CFastObList others;
        pUcebna->CollectKartaCollidingWith(others, pKarta, m_nLessonFlags);
        pKarta->DropCourseSectionKarta(others);
        for (CObject* p : others) {
            auto* pOther = static_cast<CKarta*>(p);
            // All colliding cards are checked before any of them is touched. If the test were part
            // of the loop below, a locked card found late would leave earlier ones already without
            // their room.
            if (pOther->IsLocked()) return;  // the entry is disabled; a locked card keeps its room
        }
        for (CObject* p : others) static_cast<CKarta*>(p)->RemoveUcebna(pUcebna);
    }
    // The slot's present room is released first, and the new one is assigned only to a placed card
    // with a slot within its lesson slot count.
    pKarta->ReleaseUcebna(nSlot);
    if (pKarta->IsPlaced() && nSlot < pKarta->GetLessonSlotCount()) pKarta->AssignUcebna(pUcebna, nSlot);
    m_pDoc->UpdateAllViews(26);
    m_pDoc->SaveUndoAndSetModified();
}

// The menu for a grid cell of a record's row: place one of its waiting cards there, take its cards
// off, or set its time off for the cell.
bool CTriedyView::ShowCellMenu(unsigned /*nFlags*/, int x, int y) {
    if (m_bSubjectColumns || !m_pDoc) return false;
    CVRiadok* pRow = nullptr;
    CVPolicko* pCell = nullptr;
    double dFraction = 0.0;
    if (!HitTest(x, y, pRow, pCell, &dFraction, true) || !pCell) return false;
    auto* pRecord = DynamicDowncast<CRokObject>(pRow->GetObject());
    if (!pRecord) return false;
    CPopupMenu menu;
    menu.AddHeader(pRecord->GetName(), "#e3efff");
    // The record's cards waiting to be placed: the first of each lesson.
    CFastObList cards;
    pRecord->GetCards(cards, m_nLessonFlags | 1);
    std::vector<const CHodina*> listed;
    int nOffered = 0;
    for (CObject* p : cards) {
        auto* pKarta = static_cast<CKarta*>(p);
        if (pKarta->IsPlaced() || !pKarta->m_pHodina) continue;
        // Cards of one lesson are interchangeable here, so a lesson with three waiting cards gives
        // one entry, which carries the first of them.
        if (std::find(listed.begin(), listed.end(), pKarta->m_pHodina) != listed.end()) continue;
        listed.push_back(pKarta->m_pHodina);
        menu.AddCommand(11, {}, pKarta);
        ++nOffered;
    }
    // This line shares value 10 with the time-off entries below, so it has to stay disabled:
    // choosing it would run their case.
    if (nOffered == 0) menu.AddItem(10, "#1711", nullptr, false, "button")->Enable(false);
    menu.AddSeparator();
    menu.AddCommand(35917);
    menu.AddSeparator();
    if (pRecord->m_pVolno) {
        CPopupMenu* pTimeOff = menu.AddSubmenu(TranslateText("#1118"));
        menu.SetItemIcon(pTimeOff->m_pOwnerItem->m_nId, "timeoff");
        const std::pair<int, const char*> states[] = {{0, "#1122"}, {2, "#1121"}, {4, "#1120"}};
        for (const auto& [nState, pszText] : states) {
            CPopupMenuItem* pItem = pTimeOff->AddItem(10, pszText, nullptr, false, "button");
            pItem->m_nExtra1 = nState;
            pTimeOff->SetItemIcon(pItem->m_nId, TriedyMenusTimeOffIcon(nState));
            // AccessCellsAt both reads and writes, depending on the operation passed. OpTest asks
            // here whether the cell has the state, and OpSet stores the chosen one further down.
            pItem->Check(pRecord->m_pVolno->AccessCellsAt(pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay,
                                                          pCell->m_nPeriod, nullptr, CVolno::OpTest(nState)) != 0);
        }
    }
    CPopupMenuItem* pChosen = TrackPopupMenuAt(&menu, x, y);
    if (!pChosen) return true;
    switch (pChosen->m_nValue) {
    case 10:
        if (pRecord->m_pVolno && pChosen->m_nExtra1 >= 0) {
            pRecord->m_pVolno->AccessCellsAt(pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod, nullptr,
                                             CVolno::OpSet(pChosen->m_nExtra1));
            InvalidateRow(pRow);
            m_pDoc->SetModifiedFlag();
        }
        return true;
    case 11:
        if (auto* pKarta = DynamicDowncast<CKarta>(pChosen->m_pData)) {
            // The card is wrapped in a temporary combined lesson, because that is what
            // GridPlaceHeldLesson takes. An undo step is saved only if the placing succeeded.
            CMHodina held;
            held.AddKarta(pKarta);
            if (GridPlaceHeldLesson(*pRecord, *this, held, pCell)) m_pDoc->SaveUndoAndSetModified();
        }
        return true;
    case 35917: RunSelectionCardCommand(35917, {pRecord}); return true;
    default: return true;
    }
}

void CTriedyView::RunDutyPlaceCommand(int nValue, const std::string& caption,
                                      const std::vector<CRokObject*>& selection) {
    if (!m_pDoc || !m_pDoc->m_pRok) return;
    CRok& rok = *m_pDoc->m_pRok;
    // The question comes before any change, since the command touches every column of the view at
    // once. Any answer other than OK leaves the duties as they were.
    if (tyvBox(caption + " - " + TranslateText("Do you want to continue?"), "", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    const auto isPlace = [&](const CDozor* pDozor) {
        return std::find(selection.begin(), selection.end(), pDozor->m_pUcebna) != selection.end();
    };
    if (nValue == kTriedyMenusDozorAddBreaks || nValue == kTriedyMenusDozorAddPeriods) {
        for (CRokObject* pRecord : selection) {
            auto* pUcebna = DynamicDowncast<CUcebna>(pRecord);
            if (!pUcebna) continue;
            // Each room is paired with each day cell of the layout. Two rooms in a week of 5 days
            // with 8 periods make 80 calls, and summary cells add none.
            for (int i = 0; i < m_design.GetCount(); ++i) {
                const CVPolicko* pCell = m_design.GetCell(i);
                if (pCell->m_nDay < 0 || pCell->m_bSummary) continue;
                rok.FindOrAddDozor(pUcebna, pCell->m_nTerm, pCell->m_nWeek, pCell->m_nDay, pCell->m_nPeriod,
                                   nValue == kTriedyMenusDozorAddBreaks);
            }
        }
    } else if (nValue == kTriedyMenusDozorRemove) {
        // The duties to remove are collected first, because deleting them while walking the same
        // list would break the loop.
        std::vector<CDozor*> doomed;
        for (CDozor* pDozor : rok.m_lstDozory)
            if (!pDozor->m_bLocked && isPlace(pDozor)) doomed.push_back(pDozor);
        for (CDozor* pDozor : doomed) rok.m_lstDozory.Delete(pDozor);
    } else {
        // This branch is the command that takes teachers off. The duties stay in place and lose
        // their teacher, except for the locked ones.
        for (CDozor* pDozor : rok.m_lstDozory)
            if (!pDozor->m_bLocked && isPlace(pDozor)) pDozor->m_pUcitel = nullptr;
    }
    Invalidate();
    m_pDoc->SaveUndoAndSetModified();
}

// Sums up the row's subject requests, open against total in the caption, and then one line per
// status that occurs.
void CTriedyView::AddRequestSubmenu(CPopupMenu& menu, const CVRiadok* pRow) const {
    CFastObList requests;
    pRow->GetSubjectRequests(requests, m_nLessonFlags);
    // Requests of statuses 4..7 do not count; the rest by status, with those without a group.
    int nTotal = 0;
    int nOpen = 0;
    int nCount[8] = {};
    int nWithoutGroup[8] = {};
    for (CObject* p : requests) {
        const auto* pRequest = static_cast<const CZiakPredmet*>(p);
        const int nStatus = pRequest->m_nImportance;
        // The check protects the two arrays of 8. A request with a status outside them gets no
        // line of its own but still counts in the totals.
        if (nStatus >= 0 && nStatus < 8) {
            ++nCount[nStatus];
            if (pRequest->GetSeminarGroup() < 0) ++nWithoutGroup[nStatus];
        }
        // An open request of status 3, a fulfilled one of status 0 and one of status 5 give the
        // caption 1/2, while each of the three statuses still gets a line.
        if (nStatus >= 4 && nStatus <= 7) continue;
        ++nTotal;
        if (!pRequest->IsFulfilled(false)) ++nOpen;
    }
    CPopupMenu* pSub =
        menu.AddSubmenu(TranslateText("#3306") + " - " + std::to_string(nOpen) + "/" + std::to_string(nTotal));
    // The order is that of display: the counted statuses from 3 down to 0, then those left out of
    // the totals. A status with 5 requests, 2 of them without a group, reads 2/5.
    for (int nStatus : {3, 2, 1, 0, 4, 5, 6, 7}) {
        if (nCount[nStatus] < 1) continue;
        CPopupMenuItem* pItem =
            pSub->AddItem(41328,
                          GetImportanceText(nStatus) + " - " + std::to_string(nWithoutGroup[nStatus]) + "/" +
                              std::to_string(nCount[nStatus]),
                          nullptr, false, "button");
        if (const char* pszIcon = GetImportanceIconName(nStatus); pszIcon && *pszIcon)
            pSub->SetItemIcon(pItem->m_nId, pszIcon);
    }
}

void CTriedyView::FindRecordInGrid(CRokObject* pRecord) {
    if (!pRecord || !m_pDoc) return;
    // A view whose rows are of the record's kind, when the current one does not show it.
    static const std::pair<int, int> kViewOfKind[] = {{ObjectTypeClass, PohladClasses},
                                                      {ObjectTypeTeacher, PohladTeachers},
                                                      {ObjectTypeRoom, PohladRooms},
                                                      {ObjectTypeSubject, PohladSubjects}};
    // The view is switched only if the record has no row in the current one, so a search that can
    // be answered here does not move the user elsewhere. Kinds outside the table change nothing.
    if (!FindRowByObject(pRecord))
        for (const auto& [nKind, nType] : kViewOfKind)
            if (GetObjectTypeCode(pRecord) == nKind) m_pDoc->SetActivePohladByType(nType);
    // Modes 0 and 5 leave the selection as it was; for the others the record becomes the only one
    // selected.
    const int nMode = CRadSelector::GetModeOfRecord(pRecord);
    if (nMode != 0 && nMode != 5) m_pDoc->m_Selector.SelectOnly(nMode, pRecord);
    m_pDoc->UpdateAllViews(15);
    // The row is looked up again, because switching the view replaces the set of rows. If the
    // record still has none, there is nothing to scroll to.
    if (CVRiadok* pRow = FindRowByObject(pRecord)) {
        CFastObList rows;
        rows.Add(pRow);
        ScrollRowsIntoView(rows);
    }
}

void CTriedyView::OpenRecordTimetable(CRokObject* pRecord) {
    if (!pRecord || !m_pDoc) return;
    // The first timetable view among the document's views opens the window and ends the search.
    // Without such a view nothing happens.
    for (IPuxDocView* pView : m_pDoc->GetViews())
        if (auto* pPane = dynamic_cast<CPuxView*>(pView)) {
            // Holding the shared pointer keeps the main window's host alive through the call.
            // Without a host, the window is centred in a rectangle of 1024 by 768.
            const std::shared_ptr<IMainWindowHost> pHost = GetMainWindowHost();
            pPane->OpenFloatingFor(
                pRecord, CPuxvrhWnd::GetCentredRect(pHost ? pHost->GetMainWindowScreenRect() : CRect(0, 0, 1024, 768)));
            return;
        }
}
