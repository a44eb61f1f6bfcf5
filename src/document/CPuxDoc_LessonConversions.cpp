// The bulk lesson commands of the timetable views' lessons menu: deleting lessons or
// cards, turning single periods into double periods and back, and automatic placement.

#include <algorithm>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "document/CPuxDoc.h"
#include "document/LessonMenu.h"
#include "document/Placement.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CVolno.h"
#include "students/CZiak.h"

namespace {

/// The same members of two lists, in any order.
bool LessonConvSameMembers(const CXList& a, const CXList& b) { return a.IsSameSet(b); }

/// Lessons that differ only in their length and count: the same subject, teachers, groups
/// and seminar classes.
bool LessonConvIsTwin(const CHodina& a, const CHodina& b) {
    // The subject is compared by identity and the three lists as sets, so the same two teachers in
    // another order still make a twin.
    return a.m_pPredmet == b.m_pPredmet && LessonConvSameMembers(a.m_lstUcitelia, b.m_lstUcitelia) &&
           LessonConvSameMembers(a.m_lstSkupiny, b.m_lstSkupiny) &&
           LessonConvSameMembers(a.m_lstSeminarTriedy, b.m_lstSeminarTriedy);
}

/// The last twin of the lesson (itself included) in the year's order with that length field.
CHodina* LessonConvFindTwin(CRok& rok, CHodina* pHodina, int nLength) {
    // The loop does not stop at the first match, so a later twin in the year's list replaces an
    // earlier one. The length field counts the periods after the first: 0 is a single, 1 a double.
    CHodina* pFound = nullptr;
    for (CHodina* pOther : rok.m_lstHodiny)
        if (pOther->m_nLength == nLength && LessonConvIsTwin(*pHodina, *pOther)) pFound = pOther;
    return pFound;
}

/// A new lesson copied from the source with that length and count, added with its cards.
CHodina* LessonConvAddCopy(CRok& rok, CHodina* pSource, int nLength, int nCount) {
    auto* pNew = new CHodina;
    pNew->AttachToRok(&rok);
    pNew->InitFrom(pSource);
    // Length and count follow InitFrom so that the source's own values do not stand, and they are
    // set before the lesson joins the year and gets its cards.
    pNew->m_nLength = nLength;
    pNew->m_nCount = nCount;
    rok.AddHodina(pNew);
    rok.CreateMissingKarta(pNew);
    return pNew;
}

/// The class whose time off decides where the lesson may stand: the first seminar class,
/// else the first group's class; null when the lesson has neither.
CRokObject* LessonConvTimeOffOwner(const CHodina& hodina) {
    if (!hodina.m_lstSeminarTriedy.IsEmpty()) return static_cast<CRokObject*>(hodina.m_lstSeminarTriedy.GetAt(0));
    if (!hodina.m_lstSkupiny.IsEmpty()) return static_cast<CSkupina*>(hodina.m_lstSkupiny.GetAt(0))->m_pTrieda;
    return nullptr;
}

}  // namespace

// Gathers the selected cards and lessons into two lists without duplicates, then acts by command.
// Deletions finish inside the switch and room commands go on to ChooseRoomsForLessons; the two
// conversions leave the switch and run the loop below, which handles each lesson once per call.
bool CPuxDoc::ConvertSingleDoubleLessons(int nCommand, const CObList* pKarty, const CObList* pHodiny,
                                         bool bReportAlways) {
    if (!m_pRok) return false;
    CRok& rok = *m_pRok;
    std::vector<CKarta*> karty;
    std::vector<CHodina*> hodiny;
    auto addHodina = [&hodiny](CHodina* pHodina) {
        if (pHodina && std::find(hodiny.begin(), hodiny.end(), pHodina) == hodiny.end()) hodiny.push_back(pHodina);
    };
    if (pKarty)
        for (CObject* p : *pKarty) {
            auto* pKarta = static_cast<CKarta*>(p);
            if (std::find(karty.begin(), karty.end(), pKarta) == karty.end()) karty.push_back(pKarta);
            // Selecting three cards of one lesson adds that lesson once, so it is converted by one
            // step, not three.
            addHodina(pKarta->m_pHodina);
        }
    if (pHodiny)
        for (CObject* p : *pHodiny) addHodina(static_cast<CHodina*>(p));

    switch (nCommand) {
    case LessonMenuDeleteLessons:
        for (CHodina* pHodina : hodiny) rok.DeleteHodina(pHodina, true);
        SaveUndoAndSetModified();
        UpdateAllViews(0);
        return true;
    case LessonMenuDeleteCards:
        for (CKarta* pKarta : karty) rok.DeleteKarta(pKarta);
        SaveUndoAndSetModified();
        UpdateAllViews(0);
        return true;
    case LessonMenuRoomsFromSelection:
    case LessonMenuSameRoomsForAllSlots: return ChooseRoomsForLessons(nCommand, hodiny);
    case LessonMenuSinglesAsDouble:
    case LessonMenuDoubleToSingles: break;
    default: return false;
    }

    const bool bMakeDouble = nCommand == LessonMenuSinglesAsDouble;
    int n = 0;
    for (CHodina* pHodina : hodiny) {
        // Making a double needs a lesson of singles with a count of at least 2; splitting needs a
        // lesson of doubles with a count of at least 1. Others are skipped and not counted in the
        // report.
        if (bMakeDouble ? (pHodina->m_nCount < 2 || pHodina->m_nLength != 0)
                        : (pHodina->m_nCount < 1 || pHodina->m_nLength != 1))
            continue;
        // The twin searched for has the other length, so it can never be the lesson itself. With 5
        // singles and a twin of 1 double, making a double leaves 3 singles and 2 doubles.
        if (CHodina* pTwin = LessonConvFindTwin(rok, pHodina, bMakeDouble ? 1 : 0)) {
            rok.ModifyHodina(pTwin, false, nullptr, pTwin->m_nCount + (bMakeDouble ? 1 : 2), -1);
        } else if (bMakeDouble) {
            CHodina* pNew = LessonConvAddCopy(rok, pHodina, 1, 1);
            // Students who have the source lesson, or have it locked, are offered the new one as
            // well. This must come before the source may be deleted below, while their lists are
            // still compared with it.
            for (CZiak* pZiak : rok.m_lstZiaci) {
                if (pZiak->m_lstHodiny.Contains(pHodina)) pZiak->AddHodinaIfRequested(pNew);
                if (pZiak->m_lstLockedHodiny.Contains(pHodina)) pZiak->AddLockedHodinaIfRequested(pNew);
            }
        } else {
            LessonConvAddCopy(rok, pHodina, 0, 2);
        }
        // Two singles become one double and one double becomes two singles, so the total number of
        // periods stays the same.
        const int nTaken = bMakeDouble ? 2 : 1;
        // A lesson whose whole count is used up is deleted instead of being kept with a count of
        // zero; pHodina must not be used after this.
        if (pHodina->m_nCount == nTaken)
            rok.DeleteHodina(pHodina, true);
        else
            rok.ModifyHodina(pHodina, false, nullptr, pHodina->m_nCount - nTaken, -1);
        ++n;
    }
    // All converted lessons share one undo step, and a call that changed nothing adds none.
    if (n > 0) SaveUndoAndSetModified();
    UpdateAllViews(0);

    std::string text = bMakeDouble ? "%d lessons changed." : "%d lessons changed";
    if (n == 0)
        text += bMakeDouble
                    ? "\n\nNote: Lesson has to have at least 2 single cards that can be converted to double lesson"
                    : "\n\nNote: Lesson has to have at least 1 double lesson";
    text.replace(text.find("%d"), 2, std::to_string(n));
    if (bReportAlways || n == 0) AfxMessageBox(text, MB_OK);
    return true;
}

// Tries days in order, and within a day each start period, and keeps the first place without a
// collision for each unplaced card. Cards that fit nowhere stay unplaced, and the result is true
// in either case.
bool CPuxDoc::PlaceLessonAutomatically(CHodina* pHodina) {
    if (!m_pRok || !pHodina) return true;
    CRok& rok = *m_pRok;
    const int nFirst = rok.GetFirstPeriod();
    const int nLength = pHodina->m_nLength;
    CRokObject* pOwner = LessonConvTimeOffOwner(*pHodina);
    std::vector<CKarta*> unplaced;
    for (CObject* p : pHodina->m_lstKarty)
        if (!static_cast<CKarta*>(p)->IsPlaced()) unplaced.push_back(static_cast<CKarta*>(p));
    bool bChanged = false;
    for (CKarta* pKarta : unplaced) {
        bool bPlaced = false;
        for (int d = 0; d < rok.GetDenCount() && !bPlaced; ++d) {
            // The last period of the card must still lie inside the day: with periods numbered
            // below 8 and a double (nLength 1), the last start tried is 6.
            for (int s = nFirst; s + nLength < rok.GetPeriodCount() && !bPlaced; ++s) {
                bool bFree = true;
                // Each period the card would cover is checked, both ends included; a minimum of 0
                // rules the start out. Without an owner or its time off, nothing is ruled out
                // here.
                if (pOwner && pOwner->m_pVolno)
                    for (int p = s; p <= s + nLength && bFree; ++p)
                        bFree = pOwner->m_pVolno->AccessCells(-1, -1, 1 << d, p, nullptr, CVolno::OpMin) != 0;
                if (!bFree) continue;
                if (!PlaceKarta(pKarta, 1 << d, s, -1, -1)) continue;
                // Collisions are looked up with the card already standing in place, so a failed
                // try must unplace it before the next start is tested.
                CFastObList colliding;
                CollectKartaCollidingThroughUcitelSkupina(*pKarta, colliding);
                if (!colliding.IsEmpty()) {
                    UnplaceKarta(pKarta);
                    continue;
                }
                // Rooms are given after the collision check, so a rejected place takes none.
                AssignFreeRoomsToKarta(pKarta);
                bPlaced = true;
                bChanged = true;
            }
        }
    }
    if (bChanged) {
        ClearPickedLesson();
        SaveUndoAndSetModified();
        UpdateAllViews(0);
    }
    return true;
}
