/*
 * Carries out timetable maintenance commands typed as text beginning with "!".
 * SplitAdvancedCommand cuts the text into a word and parameters, and RunAdvancedCommand matches
 * the word to a handler that works directly on the document's CRok. A handler returning false
 * leads to the "Illegal advanced command" box, so handlers that have already shown their own
 * message return true. Moves take a card off with UnplaceKarta and put it back with PlaceKarta,
 * restoring rooms, weeks and terms read beforehand. ShiftCardsFromPeriod stands apart from the
 * commands and works on a CRok alone.
 */
#include "app/AdvancedCommands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/PersonName.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

namespace {

// Strips blanks, tabs and line ends from both ends only. Text made of nothing else gives an empty
// string, so the length computed from last is never taken with last missing.
std::string AdvancedTrim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void AdvancedIllegal(const std::string& word, const std::string& params) {
    tyvBox("Illegal advanced command: " + word + " " + params, "", MB_OK);
}

/// Reads exactly n whole numbers separated by blanks; false for fewer, more or other text.
bool AdvancedReadNumbers(const std::string& params, std::vector<int>& out, std::size_t n) {
    out.clear();
    std::size_t pos = 0;
    while (pos < params.size()) {
        while (pos < params.size() && params[pos] == ' ') ++pos;
        if (pos >= params.size()) break;
        std::size_t end = params.find(' ', pos);
        if (end == std::string::npos) end = params.size();
        const std::string token = params.substr(pos, end - pos);
        char* pEnd = nullptr;
        const long value = std::strtol(token.c_str(), &pEnd, 10);
        // strtol stops at the first character it can't use, so "12x" leaves pEnd on the x and the
        // whole parameter list is refused. The limit of 100000 either way keeps the value well
        // inside int for the cast and for the small sums the callers make with it.
        if (token.empty() || *pEnd != '\0' || value < -100000 || value > 100000) return false;
        out.push_back(static_cast<int>(value));
        pos = end;
    }
    // The count is compared only at the end, so surplus numbers are refused just like missing
    // ones. On false, out may still hold the numbers read so far.
    return out.size() == n;
}

/// The first any-one-day entry of the days list; null when there is none.
const CDen* AdvancedAnyOneDay(const CRok& rok) {
    for (CDen* pDen : rok.m_lstDni)
        if (pDen->m_nTyp == ObdobieAnyOne) return pDen;
    return nullptr;
}

/// The day mask of the single-day entry of the day index (the bit of the day without one).
int AdvancedSingleDayMask(const CRok& rok, int nDay) {
    for (CDen* pDen : rok.m_lstDni)
        if (pDen->m_nTyp == ObdobieSingle && pDen->m_nIndex == nDay) return pDen->GetFirstMask();
    return 1 << nDay;
}

/// The placed cards whose lesson may take any one day (the only ones the swaps move).
std::vector<CKarta*> AdvancedMovableCards(const CRok& rok) {
    std::vector<CKarta*> cards;
    // The lesson's day definition is compared by pointer with this one entry. Without such an
    // entry the result is empty, and a swap then moves nothing. The result is a separate vector
    // holding each card once, so a card that has just moved isn't met again and moved back.
    const CDen* pAnyOne = AdvancedAnyOneDay(rok);
    if (!pAnyOne) return cards;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced() && pKarta->m_pHodina && pKarta->m_pHodina->m_pDenDef == pAnyOne) cards.push_back(pKarta);
    return cards;
}

// Gives the lowest day bit that is set, so a mask of 0x14 (bits 2 and 4) yields 2. An empty mask
// yields -1, which is no valid shift count for AdvancedSingleDayMask, so call this on placed
// cards.
int AdvancedDayOf(const CKarta& karta) {
    for (int d = 0; d < 32; ++d)
        if (karta.m_nDays & (1 << d)) return d;
    return -1;
}

/// Takes the card off and puts it back at the day and period with its weeks, terms and rooms,
/// without a collision check.
void AdvancedMoveCard(CRok& rok, CKarta* pKarta, int nDay, int nPeriod) {
    // Rooms are kept with their slot number because AssignUcebna needs the same slot again. Rooms,
    // weeks and terms are all read before UnplaceKarta, so the new placement doesn't depend on
    // what that call leaves in the card.
    std::vector<std::pair<int, CUcebna*>> rooms;
    for (int k = 0; k < CKarta::kSlotCount; ++k)
        if (CUcebna* pRoom = pKarta->GetUcebnaInSlot(k)) rooms.emplace_back(k, pRoom);
    const int nWeeks = pKarta->m_nWeeks;
    const int nTerms = pKarta->GetLessonTermsMask();
    UnplaceKarta(pKarta);
    // When PlaceKarta refuses, the rooms aren't assigned again, since there is no new placement to
    // attach them to. The caller isn't told.
    if (!PlaceKarta(pKarta, AdvancedSingleDayMask(rok, nDay), nPeriod, nTerms, nWeeks)) return;
    for (const auto& [k, pRoom] : rooms) pKarta->AssignUcebna(pRoom, k);
}

// Shared ending of most commands. With bUndo it goes through SaveUndoAndSetModified before the
// refresh; with false it only refreshes the views, and a command that wants the modified flag sets
// it itself.
void AdvancedDone(CPuxDoc& doc, bool bUndo) {
    if (bUndo) doc.SaveUndoAndSetModified();
    doc.UpdateAllViews(0);
}

// The user counts days from 1 while day indexes start at 0, so "2 4" swaps indexes 1 and 3. Both
// directions are handled in one pass over the cards, each card being judged by the day it has when
// its turn comes. Equal days are accepted and move nothing.
bool AdvancedSwapDays(CPuxDoc& doc, const std::string& params) {
    CRok& rok = *doc.m_pRok;
    std::vector<int> n;
    if (!AdvancedReadNumbers(params, n, 2)) return false;
    const int nDays = rok.GetDenCount();
    if (n[0] < 1 || n[0] > nDays || n[1] < 1 || n[1] > nDays) return false;
    const int a = n[0] - 1, b = n[1] - 1;
    for (CKarta* pKarta : AdvancedMovableCards(rok)) {
        const int d = AdvancedDayOf(*pKarta);
        if (d == a && a != b)
            AdvancedMoveCard(rok, pKarta, b, pKarta->m_nPeriod);
        else if (d == b && a != b)
            AdvancedMoveCard(rok, pKarta, a, pKarta->m_nPeriod);
    }
    AdvancedDone(doc, true);
    return true;
}

// Swaps two equally long runs of periods, given as day, first period, length, second day, second
// first period. Days count from 1, periods are used as typed. With "1 2 3 4 5" the periods 2 to 4
// of day index 0 trade places with periods 5 to 7 of day index 3.
bool AdvancedSwapBlocks(CPuxDoc& doc, const std::string& params) {
    CRok& rok = *doc.m_pRok;
    std::vector<int> n;
    if (!AdvancedReadNumbers(params, n, 5)) return false;
    const int d1 = n[0] - 1, p1 = n[1], nLen = n[2], d2 = n[3] - 1, p2 = n[4];
    const int nDays = rok.GetDenCount(), nPeriods = rok.GetPeriodCount(), nLowest = rok.GetFirstPeriod();
    if (d1 < 0 || d1 >= nDays || d2 < 0 || d2 >= nDays || nLen < 1 || nLen > 32) return false;
    if (p1 < nLowest || p2 < nLowest || p1 + nLen > nPeriods || p2 + nLen > nPeriods) return false;
    for (CKarta* pKarta : AdvancedMovableCards(rok)) {
        // Only the card's starting period is tested, and the offset inside the block is kept. In
        // the example above, a card at period 3 of the first block goes to 3 - 2 + 5 = 6. Cards
        // outside both blocks keep their day and period and are never taken off.
        const int d = AdvancedDayOf(*pKarta), q = pKarta->m_nPeriod;
        int nDay = d, nPeriod = q;
        if (d == d1 && q >= p1 && q < p1 + nLen) {
            nDay = d2;
            nPeriod = q - p1 + p2;
        } else if (d == d2 && q >= p2 && q < p2 + nLen) {
            nDay = d1;
            nPeriod = q - p2 + p1;
        }
        if (nDay != d || nPeriod != q) AdvancedMoveCard(rok, pKarta, nDay, nPeriod);
    }
    AdvancedDone(doc, true);
    return true;
}

/// The records whose time-off grids follow the periods.
std::vector<CRokObject*> AdvancedGridRecords(CRok& rok) {
    // The different record lists are gathered as CRokObject pointers, so that one loop can reach
    // m_pVolno for all of them. The vector owns nothing.
    std::vector<CRokObject*> records;
    for (CPredmet* p : rok.m_lstPredmety) records.push_back(p);
    for (CUcitel* p : rok.m_lstUcitelia) records.push_back(p);
    for (CTrieda* p : rok.m_lstTriedy) records.push_back(p);
    for (CUcebna* p : rok.m_lstUcebne) records.push_back(p);
    for (CZiak* p : rok.m_lstZiaci) records.push_back(p);
    for (CHodina* p : rok.m_lstHodiny) records.push_back(p);
    return records;
}

// Parameters are the shift, then optionally the first period affected; a missing or negative first
// period becomes 0. Cards, time-off grids and period names must all move by the same amount, which
// is why the three steps belong together. Bad input gets its own box and returns true, so that no
// second box follows.
bool AdvancedShiftPeriods(CPuxDoc& doc, const std::string& params) {
    CRok& rok = *doc.m_pRok;
    int nShift = 0, nFirst = 0;
    const int nRead = std::sscanf(params.c_str(), "%d %d", &nShift, &nFirst);
    if (params.empty() || nRead < 1 || nShift == 0 || nShift < -31 || nShift > 31) {
        tyvBox("Missing or invalid param", "", MB_OK);
        return true;
    }
    if (nRead < 2 || nFirst < 0) nFirst = 0;
    // 1. The cards: one that would leave the day's periods is taken off the timetable.
    const int nPeriods = rok.GetPeriodCount();
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || pKarta->m_nPeriod < nFirst) continue;
        const int nTo = pKarta->m_nPeriod + nShift;
        if (nTo < 0) continue;
        // The whole length has to fit: with 8 periods, a card of length 2 sent to period 7 gives 7
        // + 2 = 9 and comes off.
        if (nTo + pKarta->GetLength() > nPeriods)
            UnplaceKarta(pKarta);
        else
            AdvancedMoveCard(rok, pKarta, AdvancedDayOf(*pKarta), nTo);
    }
    // 2. The sources, in an order that reads each before it is overwritten.
    std::vector<int> sources;
    // A positive shift has to run from the end downwards. With 8 periods, shift 2 and first period
    // 1 the sources are 5, 4, 3, 2, 1, so period 5 is read before 3 is copied onto it. A shift of
    // -2 runs upwards from 3 to 7 and writes 1 to 5. Periods that are no target keep their old
    // grid cells, names and times.
    if (nShift > 0)
        for (int q = nPeriods - nShift - 1; q >= nFirst; --q) sources.push_back(q);
    else
        for (int q = std::min(nFirst - nShift, nPeriods); q <= nPeriods - 1; ++q) sources.push_back(q);
    // 3. The time-off grids.
    for (CRokObject* pRecord : AdvancedGridRecords(rok)) {
        CVolno* pVolno = pRecord->m_pVolno;
        if (!pVolno) continue;
        for (int q : sources)
            for (int d = 0; d < rok.GetDenCount(); ++d)
                for (int t = 0; t < rok.GetTermCount(); ++t)
                    for (int w = 0; w < rok.GetTyzdenCount(); ++w) {
                        // The two calls form a copy: the first returns the cell's value, the
                        // second stores it in the shifted period. The cell is addressed by term,
                        // week, day and period, so each combination is copied separately.
                        const int v = pVolno->AccessCellsAt(t, w, d, q, nullptr, CVolno::OpMax);
                        pVolno->AccessCellsAt(t, w, d, q + nShift, nullptr, CVolno::OpSet(v));
                    }
    }
    // 4. The periods' names and times.
    for (int q : sources) {
        CPeriod* pFrom = rok.FindPeriod(q, false);
        CPeriod* pTo = rok.FindPeriod(q + nShift, false);
        if (!pFrom || !pTo) continue;
        pTo->SetName(pFrom->GetName());
        pTo->SetShortName(pFrom->GetShortName());
        pTo->m_time = pFrom->m_time;
    }
    AdvancedDone(doc, true);
    tyvBox("Done", "", MB_OK);
    return true;
}

bool AdvancedDeleteLessonsWithoutTeacher(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    // The lessons are gathered first because DeleteHodina must not change m_lstHodiny while the
    // loop walks it. Afterwards only the vector's size is used, as its pointers no longer refer to
    // live lessons.
    std::vector<CHodina*> lessons;
    for (CHodina* pHodina : rok.m_lstHodiny)
        if (pHodina->m_lstUcitelia.IsEmpty()) lessons.push_back(pHodina);
    for (CHodina* pHodina : lessons) rok.DeleteHodina(pHodina, true);
    tyvBox("Removed " + std::to_string(lessons.size()) + " lessons without teacher", "", MB_OK);
    AdvancedDone(doc, false);
    return true;
}

// Tabs become blanks first, so that mixed runs shrink too. The search resumes at the same position
// after each replacement, which lets a run of three collapse completely: "a   b" becomes "a  b"
// and then "a b".
std::string AdvancedCleanName(std::string text) {
    for (char& c : text)
        if (c == '\t') c = ' ';
    for (int nPass = 0; nPass < 2; ++nPass)
        for (std::size_t pos = text.find("  "); pos != std::string::npos; pos = text.find("  ", pos))
            text.replace(pos, 2, " ");
    return AdvancedTrim(text);
}

bool AdvancedFixNames(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    auto fix = [](CRokObject* p) {
        p->SetName(AdvancedCleanName(p->GetName()));
        p->SetShortName(AdvancedCleanName(p->GetShortName()));
    };
    for (CUcitel* p : rok.m_lstUcitelia) fix(p);
    for (CZiak* p : rok.m_lstZiaci) fix(p);
    for (CTrieda* p : rok.m_lstTriedy) fix(p);
    for (CPredmet* p : rok.m_lstPredmety) fix(p);
    for (CUcebna* p : rok.m_lstUcebne) fix(p);
    tyvBox("Done", "", MB_OK);
    AdvancedDone(doc, false);
    return true;
}

// Copies the lesson's card pointers out of its untyped list. Callers can then delete or place
// cards while looping without disturbing the list they walk.
std::vector<CKarta*> AdvancedCardsOf(const CHodina& hodina) {
    std::vector<CKarta*> cards;
    for (CObject* p : hodina.m_lstKarty) cards.push_back(static_cast<CKarta*>(p));
    return cards;
}

// Removes what is not on the timetable. A lesson with no placed card goes entirely, including one
// that has no cards at all; a partly placed one loses just its unplaced cards. With 3 of 5 cards
// placed, two are deleted and m_nCount becomes 3.
bool AdvancedDeletePendingCards(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    std::vector<CHodina*> empty;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        const std::vector<CKarta*> cards = AdvancedCardsOf(*pHodina);
        int nPlaced = 0;
        for (CKarta* pKarta : cards) nPlaced += pKarta->IsPlaced() ? 1 : 0;
        if (nPlaced == 0) {
            empty.push_back(pHodina);
            continue;
        }
        if (nPlaced == static_cast<int>(cards.size())) continue;
        // The placed cards stay where they are; the lesson's count follows them.
        for (CKarta* pKarta : cards)
            if (!pKarta->IsPlaced()) rok.DeleteKarta(pKarta);
        pHodina->m_nCount = nPlaced;
    }
    // Deletion waits until the loop over m_lstHodiny has ended, since it removes entries from that
    // list.
    for (CHodina* pHodina : empty) rok.DeleteHodina(pHodina, true);
    AdvancedDone(doc, false);
    return true;
}

// Turns a one-day timetable into a five-day one in which each placed card covers all the days. The
// order matters: remember and take off the cards, change the day count, point the lessons to the
// all-days entry, then place the cards again.
bool AdvancedOneToFiveDays(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    if (rok.GetDenCount() != 1) {
        tyvBox("Needs timetable with one day", "", MB_OK);
        return true;
    }
    // The placed cards are taken off first and put back on all five days afterwards, so the
    // rooms' card lists follow the new days.
    std::vector<std::pair<CKarta*, int>> placed;
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced()) placed.emplace_back(pKarta, pKarta->m_nPeriod);
    // rooms and weeksTerms run parallel to placed: index i means the same card in all three. The
    // card pointers stay usable because the command deletes no card.
    std::vector<std::vector<std::pair<int, CUcebna*>>> rooms(placed.size());
    std::vector<std::pair<int, int>> weeksTerms(placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
        CKarta* pKarta = placed[i].first;
        for (int k = 0; k < CKarta::kSlotCount; ++k)
            if (CUcebna* pRoom = pKarta->GetUcebnaInSlot(k)) rooms[i].emplace_back(k, pRoom);
        weeksTerms[i] = {pKarta->m_nWeeks, pKarta->GetLessonTermsMask()};
        UnplaceKarta(pKarta);
    }
    // If the day count can't be changed, the cards go back where they were, with day mask 1 for
    // the single day of the timetable, before the command reports failure.
    if (!rok.SetObdobieCounts(rok.GetTermCount(), rok.GetTyzdenCount(), 5)) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            // The pair holds weeks first and terms second, whereas PlaceKarta takes terms before
            // weeks, hence the reversed order here and in the later loop.
            PlaceKarta(placed[i].first, 1, placed[i].second, weeksTerms[i].second, weeksTerms[i].first);
            for (const auto& [k, pRoom] : rooms[i]) placed[i].first->AssignUcebna(pRoom, k);
        }
        return false;
    }
    CDen* pAll = rok.FindAllDenEntry();
    for (CHodina* pHodina : rok.m_lstHodiny) {
        // The lessons get their new day definition before any card is placed, so that lesson and
        // card agree on the days.
        if (pAll) pHodina->m_pDenDef = pAll;
        pHodina->ValidateTermTyzdenDen();
    }
    // Without an all-days entry the mask is built by hand: 0x1f has the five lowest bits set, one
    // for each day.
    const int nAllDays = pAll ? pAll->GetFirstMask() : 0x1f;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!PlaceKarta(placed[i].first, nAllDays, placed[i].second, weeksTerms[i].second, weeksTerms[i].first))
            continue;
        for (const auto& [k, pRoom] : rooms[i]) placed[i].first->AssignUcebna(pRoom, k);
    }
    AdvancedDone(doc, false);
    return true;
}

bool AdvancedWeeksToTerms(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    // The arguments are terms, weeks and days, so the number of terms is made equal to the number
    // of weeks. That is what allows a week mask to be reused as a term mask below.
    if (!rok.SetObdobieCounts(rok.GetTyzdenCount(), rok.GetTyzdenCount(), rok.GetDenCount())) return false;
    for (CKarta* pKarta : rok.m_lstKarty) {
        CHodina* pHodina = pKarta->m_pHodina;
        if (!pHodina) continue;
        // The matching term entry is found by comparing mask sets: a lesson set to the second week
        // gets the term entry with the same bits. A lesson without a week definition keeps its
        // term definition.
        if (pHodina->m_pTyzdenDef)
            for (CTerm* pTerm : rok.m_lstTermy)
                if (pTerm->m_masks == pHodina->m_pTyzdenDef->m_masks) {
                    pHodina->m_pTermDef = pTerm;
                    pHodina->ValidateTermTyzdenDen();
                }
        pHodina->m_nTerms = pKarta->m_nWeeks;
    }
    return true;
}

// A class stays with a seminar lesson only while at least one of its students has a request for
// the lesson's subject. The unused classes are collected first, because removing them inside the
// loop would change the list being walked.
bool AdvancedDeleteSeminarClassesWithoutStudents(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    std::vector<CHodina*> empty;
    for (CHodina* pHodina : rok.m_lstHodiny) {
        std::vector<CTrieda*> unused;
        for (CObject* p : pHodina->m_lstSeminarTriedy) {
            auto* pTrieda = static_cast<CTrieda*>(p);
            bool bRequested = false;
            for (CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
                if (pRequest->m_pZiak && pRequest->m_pZiak->m_pTrieda == pTrieda &&
                    pRequest->m_pPredmet == pHodina->m_pPredmet) {
                    bRequested = true;
                    break;
                }
            if (!bRequested) unused.push_back(pTrieda);
        }
        for (CTrieda* pTrieda : unused) pHodina->m_lstSeminarTriedy.RemoveAllOf(pTrieda);
        // This is tested after the removal, and for every lesson, so one that had neither seminar
        // classes nor groups to begin with is deleted as well.
        if (pHodina->m_lstSeminarTriedy.IsEmpty() && pHodina->m_lstSkupiny.IsEmpty()) empty.push_back(pHodina);
    }
    for (CHodina* pHodina : empty) rok.DeleteHodina(pHodina, true);
    AdvancedDone(doc, false);
    return true;
}

bool AdvancedSetJoinNames(CPuxDoc& doc, const std::string& params) {
    CRok& rok = *doc.m_pRok;
    char* pEnd = nullptr;
    const long nCode = std::strtol(params.c_str(), &pEnd, 10);
    // pEnd still at the start means no number was read. That case, a code out of range and the
    // format already in use all end quietly with true, so nothing changes and no box appears.
    if (pEnd == params.c_str() || nCode < 0 || nCode >= kNameFormatCount || nCode == rok.m_nNameFormat) return true;
    const int nOld = rok.m_nNameFormat, nNew = static_cast<int>(nCode);
    auto rename = [nOld, nNew](CRokObject* p) {
        std::string first, last, prefix, suffix;
        // Names are taken apart by the old format and joined by the new one. m_nNameFormat tells
        // how the stored names are to be read, so teachers and students must both be rewritten and
        // the number switched along with them.
        SplitPersonName(nOld, p->GetName(), first, last, prefix, suffix);
        p->SetName(FormatPersonName(nNew, first, last, prefix, suffix));
    };
    for (CUcitel* p : rok.m_lstUcitelia) rename(p);
    for (CZiak* p : rok.m_lstZiaci) rename(p);
    rok.m_nNameFormat = nNew;
    AdvancedDone(doc, false);
    return true;
}

// Spreads a one-day plan of nine periods over nine days, giving each single-period lesson eight
// cards. Each of the lessons in periods 1 to 8 misses one day, and the lesson from period 9 fills
// the gap.
bool AdvancedOneToNineRotatingBlocks(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    if (rok.GetDenCount() != 1 || rok.GetPeriodCount() != 9) {
        tyvBox("Sorry your timetable have to  have 1 day with 9 periods.", "", MB_OK);
        return true;
    }
    if (!rok.SetObdobieCounts(rok.GetTermCount(), rok.GetTyzdenCount(), 9)) return false;
    // Looked up only after the day count has changed, so that the entry comes from the nine-day
    // list.
    const CDen* pAnyOne = AdvancedAnyOneDay(rok);
    for (CHodina* pHodina : rok.m_lstHodiny) {
        if (pHodina->GetPeriodsPerCard() != 1 || pHodina->m_lstKarty.IsEmpty()) continue;
        auto* pFirst = static_cast<CKarta*>(pHodina->m_lstKarty.GetHead());
        // An unplaced lesson has no period to rotate, so it just gets its eight cards and they
        // wait off the timetable.
        if (!pFirst->IsPlaced()) {
            pHodina->m_nCount = 8;
            rok.CreateMissingKarta(pHodina);
            continue;
        }
        const int p = pFirst->m_nPeriod, nWeeks = pFirst->m_nWeeks, nTerms = pHodina->m_nTerms;
        // The period, weeks and terms were read above while the card was still placed. The card is
        // then reused as one of the eight, and CreateMissingKarta adds the others.
        UnplaceKarta(pFirst);
        pHodina->m_nCount = 8;
        if (pAnyOne) pHodina->m_pDenDef = const_cast<CDen*>(pAnyOne);
        pHodina->ValidateTermTyzdenDen();
        rok.CreateMissingKarta(pHodina);
        int d = 0;
        // A lesson at period 4 skips day index 3 and takes 0 to 2 and 4 to 8. The lesson at period
        // 9 uses period d + 1 on day d, so on day index 3 it lands on period 4, exactly where the
        // other is absent.
        for (CKarta* pKarta : AdvancedCardsOf(*pHodina)) {
            int nPeriod = p;
            if (p == 9) {
                nPeriod = d + 1;
            } else if (d + 1 == p) {
                ++d;
            }
            if (!pKarta->IsPlaced()) PlaceKarta(pKarta, AdvancedSingleDayMask(rok, d), nPeriod, nTerms, nWeeks);
            // Puts the lesson's term mask back to the value read before the cards were changed,
            // after each card, so that the next one starts from the same terms.
            pHodina->m_nTerms = nTerms;
            ++d;
        }
    }
    rok.SetPeriodCount(9);
    doc.UpdateAllViews(12);
    doc.UpdateAllViews(0);
    return true;
}

// Puts each student who has a class into one randomly chosen group of each division. The loop
// starts at 1, so division 0 is left alone. The generator is seeded anew on each run, so repeating
// the command gives another distribution.
bool AdvancedFillRandomStudentsGroups(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    std::mt19937 random(std::random_device{}());
    for (CZiak* pZiak : rok.m_lstZiaci) {
        CTrieda* pTrieda = pZiak->m_pTrieda;
        if (!pTrieda) continue;
        for (int k = 1; k < pTrieda->m_nDeleniaCount; ++k) {
            CFastObList groups;
            pTrieda->CollectSkupinaOfDelenie(k, groups);
            CSkupina* pFirst = nullptr;
            for (CObject* p : groups)
                if (static_cast<CSkupina*>(p)->m_nIndex == 0) pFirst = static_cast<CSkupina*>(p);
            // A division without its first group, or one made from the students' choices, stays.
            if (!pFirst || pFirst->m_bAutomatic) continue;
            const int n = static_cast<int>(groups.GetCount());
            // n is at least 1 because a first group was found. The random number may be negative
            // as an int, and widening to long long before abs keeps even the smallest int
            // representable. For example, -7 with three groups gives 7 % 3 = 1.
            const int r = static_cast<int>(std::abs(static_cast<long long>(static_cast<int>(random()))) % n);
            for (CObject* p : groups) {
                auto* pSkupina = static_cast<CSkupina*>(p);
                if (pSkupina->m_nIndex == r && !pSkupina->m_bEntireClass) pZiak->JoinSkupina(pSkupina);
            }
        }
    }
    tyvBox("Students in groups were set to random distribution", "", MB_OK);
    doc.SetModifiedFlag(true);
    return true;
}

// Closes gaps in the seminar group numbers, one subject at a time. A number drops by one if no
// other lesson of the subject that shares a class already has the lower number.
bool AdvancedPackSeminarGroupNumbers(CPuxDoc& doc) {
    CRok& rok = *doc.m_pRok;
    bool bAnyChanged = false;
    for (CPredmet* pPredmet : rok.m_lstPredmety) {
        std::vector<CHodina*> lessons;
        for (CHodina* pHodina : rok.m_lstHodiny)
            if (pHodina->m_pPredmet == pPredmet) lessons.push_back(pHodina);
        auto sharesClass = [](const CHodina& a, const CHodina& b) {
            for (CObject* p : a.m_lstSeminarTriedy)
                if (b.m_lstSeminarTriedy.Contains(p)) return true;
            return false;
        };
        // One lowering can free a number for another lesson, so passes repeat until nothing
        // changes. Numbers 2 and 4 with a shared class go to 1 and 3, then 1 and 2. The loop must
        // end, since numbers only fall and never go below 1.
        for (bool bChanged = true; bChanged;) {
            bChanged = false;
            for (CHodina* pHodina : lessons) {
                if (pHodina->m_lstSeminarTriedy.IsEmpty() || pHodina->m_nSeminarGroup <= 1) continue;
                const int nLower = pHodina->m_nSeminarGroup - 1;
                bool bTaken = false;
                for (CHodina* pOther : lessons)
                    if (pOther != pHodina && pOther->m_nSeminarGroup == nLower && sharesClass(*pHodina, *pOther))
                        bTaken = true;
                if (bTaken) continue;
                pHodina->m_nSeminarGroup = nLower;
                bChanged = true;
                bAnyChanged = true;
            }
        }
    }
    tyvBox("Done", "", MB_OK);
    // The numbers are the file's: a changed one marks it changed.
    if (bAnyChanged) doc.SetModifiedFlag(true);
    AdvancedDone(doc, false);
    return true;
}

bool AdvancedClearTermSectionOverride(CPuxDoc& doc) {
    bool bAnyChanged = false;
    for (CZiakPredmet* pRequest : doc.m_pRok->m_lstZiakPredmety) {
        // The old values are checked before fill overwrites them, so the document is marked
        // modified only if some section differed from -1, the value meaning that none is set.
        for (const int nSection : pRequest->m_aTermSection) bAnyChanged |= nSection != -1;
        pRequest->m_aTermSection.fill(-1);
    }
    tyvBox("Done", "", MB_OK);
    if (bAnyChanged) doc.SetModifiedFlag(true);
    AdvancedDone(doc, false);
    return true;
}

bool AdvancedSetPartner(const std::string& params) {
    std::string name = params;
    // The search restarts at the beginning after each removal, which also catches a match formed
    // by the joined remains; 11 is the length of "!setpartner". Once blanks are removed too,
    // "!setpartner c" and "c" come out the same.
    for (std::size_t pos = name.find("!setpartner"); pos != std::string::npos; pos = name.find("!setpartner"))
        name.erase(pos, 11);
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    // No distributor data ship with this build: the only identity there is to set is none.
    if (name != "c") return false;
    tyvBox("Partner set", "", MB_OK);
    return true;
}

// Checks the syntax only, and no ids are touched in either case. The parts are split at the first
// two blanks, so a doubled blank after the table name leaves an empty prefix and is refused, while
// the last part may itself contain blanks.
bool AdvancedCopyIds(const std::string& params) {
    const std::size_t first = params.find(' ');
    const std::size_t second = first == std::string::npos ? first : params.find(' ', first + 1);
    const bool bComplete = second != std::string::npos && !AdvancedTrim(params.substr(0, first)).empty() &&
                           !AdvancedTrim(params.substr(first + 1, second - first - 1)).empty() &&
                           !AdvancedTrim(params.substr(second + 1)).empty();
    if (!bComplete) {
        tyvBox("Bad syntax. Correct syntax is !dbcopyid table prefix1 prefix2", "", MB_OK);
        return true;
    }
    tyvBox("The exchange tables are not part of this version; no ids were copied.", "", MB_OK | MB_ICONINFORMATION);
    return true;
}

/// The commands that need a service this build does not have; they say so and change nothing.
constexpr const char* kAdvancedNotBuilt[] = {"tt_reupload"};
}  // namespace

// The "!" must be the very first character; otherwise false is returned and out is untouched. "!
// swapdays 1 2" gives the word "swapdays" and the parameters "1 2". A lone "!" still returns true,
// with an empty word that no command matches. Only a blank ends the word, not a tab.
bool SplitAdvancedCommand(const std::string& text, SAdvancedCommand& out) {
    if (text.empty() || text[0] != '!') return false;
    const std::string rest = AdvancedTrim(text.substr(1));
    const std::size_t blank = rest.find(' ');
    out.m_strWord = rest.substr(0, blank);
    out.m_strParams = blank == std::string::npos ? std::string() : AdvancedTrim(rest.substr(blank + 1));
    return true;
}

// Words are compared exactly, including case, so "Convertstandardtostudentbased" needs its capital
// C. A missing document or CRok is refused before any handler runs, which lets the handlers
// dereference m_pRok unchecked.
void RunAdvancedCommand(CPuxDoc* pDoc, const std::string& word, const std::string& params) {
    if (!pDoc || !pDoc->m_pRok) {
        AdvancedIllegal(word, params);
        return;
    }
    bool bLegal = false;
    if (word == "swapdays")
        bLegal = AdvancedSwapDays(*pDoc, params);
    else if (word == "swapdpd")
        bLegal = AdvancedSwapBlocks(*pDoc, params);
    else if (word == "deletelessonswithoutteacher")
        bLegal = AdvancedDeleteLessonsWithoutTeacher(*pDoc);
    else if (word == "fixnames")
        bLegal = AdvancedFixNames(*pDoc);
    else if (word == "shiftperiods")
        bLegal = AdvancedShiftPeriods(*pDoc, params);
    else if (word == "setpartner")
        bLegal = AdvancedSetPartner(params);
    else if (word == "deletependingcards")
        bLegal = AdvancedDeletePendingCards(*pDoc);
    else if (word == "1to5days")
        bLegal = AdvancedOneToFiveDays(*pDoc);
    else if (word == "weeks2terms")
        bLegal = AdvancedWeeksToTerms(*pDoc);
    else if (word == "deleteseminarclasseswithoutstudents")
        bLegal = AdvancedDeleteSeminarClassesWithoutStudents(*pDoc);
    else if (word == "setjoinnames")
        bLegal = AdvancedSetJoinNames(*pDoc, params);
    else if (word == "1to9rotatingblocks")
        bLegal = AdvancedOneToNineRotatingBlocks(*pDoc);
    else if (word == "logoutwendora") {
        // This build keeps no login of the online service, so nobody stays logged in.
        tyvBox("Logged out", "", MB_OK);
        bLegal = true;
    } else if (word == "fillrandomstudentsgroups")
        bLegal = AdvancedFillRandomStudentsGroups(*pDoc);
    else if (word == "dbcopyid")
        bLegal = AdvancedCopyIds(params);
    else if (word == "packseminargroupnumbers")
        bLegal = AdvancedPackSeminarGroupNumbers(*pDoc);
    else if (word == "cleartermsectionoverride")
        bLegal = AdvancedClearTermSectionOverride(*pDoc);
    else if (word == "Convertstandardtostudentbased") {
        pDoc->ConvertStandardToStudentBased();
        bLegal = true;
    } else
        for (const char* pszName : kAdvancedNotBuilt)
            if (word == pszName) {
                tyvBox("The advanced command " + word + " is not available in this version; nothing was changed.", "",
                       MB_OK | MB_ICONINFORMATION);
                // Returns at once because bLegal is still false here, and the illegal-command box
                // would otherwise follow this message.
                return;
            }
    if (!bLegal) AdvancedIllegal(word, params);
}

// Moves all placed cards that start at nFirst or later by writing the period directly, without
// taking them off and placing them again. A card whose new start falls outside 0 to 31 is taken
// off; its length isn't considered. Undo, the modified flag and the views are not handled here.
int ShiftCardsFromPeriod(CRok& rok, int nFirst, int nShift) {
    int nChanged = 0;
    for (CKarta* pKarta : rok.m_lstKarty) {
        if (!pKarta->IsPlaced() || pKarta->m_nPeriod < nFirst) continue;
        const int nTo = pKarta->m_nPeriod + nShift;
        if (nTo < 0 || nTo > 31)
            UnplaceKarta(pKarta);
        else
            pKarta->m_nPeriod = nTo;
        // Counts cards taken off as well as cards moved. A shift of 0 therefore still counts each
        // placed card from nFirst on.
        ++nChanged;
    }
    return nChanged;
}
