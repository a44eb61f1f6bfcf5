// The check of one substitution record against the rest of its day: the substitute's other
// lessons (a clash, or a lesson that can be merged with this one), the other lessons of the
// record's classes at that period, the lessons in the record's rooms, and the substitute's
// supervision duties.

#include <algorithm>
#include <cstdio>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

namespace {

// Joins the names of the lesson's classes with commas. With bWithGroups a part of a class is
// listed under its own group name and a whole class under the class name; without it everything is
// reduced to class names. A class name appears once: two half-class groups of 5.A give "5.A"
// without groups, but both group names with them. Groups that have no class are left out.
std::string SuplCheckClasses(const CHodina& h, bool bWithGroups) {
    std::string out;
    std::vector<const CTrieda*> seen;
    for (CObject* p : h.m_lstSkupiny) {
        const auto* g = static_cast<const CSkupina*>(p);
        if (!g->m_pTrieda) continue;
        std::string item;
        if (bWithGroups && !g->m_bEntireClass) {
            item = g->m_strName;
        } else {
            if (std::find(seen.begin(), seen.end(), g->m_pTrieda) != seen.end()) continue;
            seen.push_back(g->m_pTrieda);
            item = g->m_pTrieda->m_strName;
        }
        out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

}  // namespace

// Builds the lesson text shown in a clash or merge line. The leading number is the card's first
// period, not the period being checked, so a two-period lesson that starts at 3 and clashes at 4
// still reads "3. ". A null card or a card without a lesson gives an empty string.
std::string LessonOccupationText(const CKarta* pKarta) {
    if (!pKarta || !pKarta->m_pHodina) return {};
    const CHodina& h = *pKarta->m_pHodina;
    std::string teachers;
    for (CObject* p : h.m_lstUcitelia) teachers += (teachers.empty() ? "" : ",") + static_cast<CUcitel*>(p)->m_strName;
    return std::to_string(pKarta->m_nPeriod) + ". " + (h.m_pPredmet ? h.m_pPredmet->GetShortName() : std::string()) +
           " " + teachers + " " + SuplCheckClasses(h, false) + " (" + SuplCheckClasses(h, true) + ")";
}

// Returns true for a clash and also when there are only lessons to merge with. The caller tells
// them apart by the text: merge lines start with "++", clash lines do not. When it returns false,
// text is left as the caller passed it.
bool CSuplDoc::CheckSubstitution(const CRurazuriziAbstract& record, std::string& text) const {
    if (record.m_nPeriod < 0 || record.m_nCancelled) return false;
    const int nDay = ResolveDay(record.m_nDay);
    CRok* pRok = GetRokForDay(nDay);
    if (!pRok || !IsDayValid(nDay)) return false;
    const int p = record.m_nPeriod;
    // IsDuty decides which of the two record types the object is, so it has to be asked before
    // either static_cast. From here on a null pOwnCard switches off merging and the class and room
    // checks for duties.
    const CKarta* pOwnCard = record.IsDuty() ? nullptr : static_cast<const CRurazuriziSKartou&>(record).GetKarta();
    std::vector<std::string> clashes, merges;
    std::vector<const CKarta*> merged;
    // True when the card is held that day and p falls inside its span. A card at period 3 with
    // length 2 matches periods 3 and 4, but not 5.
    auto cardAt = [&](const CKarta& k) {
        return CardTakesPlace(nDay, k) && p >= k.m_nPeriod && p < k.m_nPeriod + k.GetLength();
    };
    // The record's classes that are not away at the period.
    std::vector<const CTrieda*> ownClasses;
    if (pOwnCard && pOwnCard->m_pHodina)
        for (CObject* g : pOwnCard->m_pHodina->m_lstSkupiny) {
            const auto* s = static_cast<const CSkupina*>(g);
            if (s->m_pTrieda && std::find(ownClasses.begin(), ownClasses.end(), s->m_pTrieda) == ownClasses.end())
                ownClasses.push_back(s->m_pTrieda);
        }
    // Another lesson can be merged only if each of its groups belongs to one of the record's
    // classes. With own classes 5.A and 5.B, a lesson of 5.A passes and a lesson of 5.A and 5.C
    // does not. A group without a class fails, because ownClasses never holds null.
    auto mergeable = [&](const CKarta& other) {
        if (!pOwnCard || !other.m_pHodina || ownClasses.empty()) return false;
        for (CObject* g : other.m_pHodina->m_lstSkupiny) {
            const auto* s = static_cast<const CSkupina*>(g);
            if (std::find(ownClasses.begin(), ownClasses.end(), s->m_pTrieda) == ownClasses.end()) return false;
        }
        return true;
    };
    const CDozor* pOwnDuty = record.IsDuty() ? static_cast<const CRurazuriziDozor&>(record).GetDozor() : nullptr;
    // A break duty lies between two lessons, so the substitute's lessons are not compared with it.
    // His other duties are still checked further down.
    if (record.m_pSubstitute && !(pOwnDuty && pOwnDuty->m_bBreak)) {
        const CSuplUcitel& sub = *record.m_pSubstitute;
        const CUcitel* pCounterpart = sub.Resolve(pRok);
        // Sorts one lesson of the substitute into merges or clashes. Merged cards are also
        // remembered by pointer, so that the class and room checks below do not report as a clash
        // a lesson that is to be taught together with this one.
        auto consider = [&](const CKarta& other) {
            if (&other == pOwnCard) return;
            if (mergeable(other)) {
                merges.push_back("++" + TranslateId(3781) + " : " + LessonOccupationText(&other));
                merged.push_back(&other);
            } else {
                clashes.push_back("*** " + sub.m_strName + " *** " + LessonOccupationText(&other));
            }
        };
        // The card id is the position in m_lstKarty, and records refer to cards by it. It must
        // therefore go up before any continue, or the ids of later cards would shift. The offset
        // passed to FindCardRecord is counted from the card's start: period 4 of a card that
        // starts at 3 is offset 1.
        int nCardId = -1;
        for (CKarta* k : pRok->m_lstKarty) {
            ++nCardId;
            if (!pCounterpart || !k->m_pHodina || !k->m_pHodina->m_lstUcitelia.Contains(pCounterpart) || !cardAt(*k))
                continue;
            // His own lesson that does not take place (students away, or covered by someone) is no clash.
            const CRurazuriziSKartou* r = m_records.FindCardRecord(nDay, nCardId, p - k->m_nPeriod, &sub);
            if (IsOwnLessonTakenAway(nDay, p, *k, r, sub)) continue;
            consider(*k);
        }
        // The timetable lists these lessons under other teachers, so what he already covers can be
        // found only through the records. The record's own m_nPeriod is compared, not the card's,
        // so a moved lesson counts where it is now.
        for (const auto& r : m_records.Day(nDay)) {
            if (r.get() == &record || r->m_pSubstitute != &sub || r->m_nCancelled || r->m_nPeriod != p || r->IsDuty())
                continue;
            if (const CKarta* k = static_cast<const CRurazuriziSKartou&>(*r).GetKarta()) consider(*k);
        }
    }
    if (pOwnCard && pOwnCard->m_pHodina) {
        // For each group of the record's lesson, looks for another lesson that needs the same
        // students at the period. Only the last one found is kept, so a group adds at most one
        // line however many lessons collide with it.
        for (CObject* g : pOwnCard->m_pHodina->m_lstSkupiny) {
            const auto* s = static_cast<const CSkupina*>(g);
            const CKarta* pLast = nullptr;
            for (CKarta* k : pRok->m_lstKarty)
                if (k != pOwnCard && k->m_pHodina && cardAt(*k) && !AreAllGroupsAbsent(nDay, p, k) &&
                    std::find(merged.begin(), merged.end(), k) == merged.end())
                    for (CObject* g2 : k->m_pHodina->m_lstSkupiny) {
                        const auto* s2 = static_cast<const CSkupina*>(g2);
                        // Within one class, two different groups are taken to have no students in
                        // common only if both are partial and share the same m_nDelenie. Two
                        // groups of division 1 can be taught side by side; a group of division 1
                        // and one of division 2 may share students and count as a clash.
                        if (s2->m_pTrieda == s->m_pTrieda &&
                            (s2 == s || s2->m_bEntireClass || s->m_bEntireClass || s2->m_nDelenie != s->m_nDelenie))
                            pLast = k;
                    }
            if (pLast) clashes.push_back("*** " + s->m_strName + " *** " + LessonOccupationText(pLast));
        }
    }
    if (pOwnCard && pOwnCard->m_pHodina) {
        // The rooms: the record's own room, else the card's rooms.
        std::vector<const CUcebna*> rooms;
        // A room set on the record replaces the card's rooms altogether. If it does not resolve in
        // this day's timetable, the list stays empty and no room is checked. A card may hold the
        // same room in several slots, hence the search before adding.
        if (record.m_pUcebna) {
            if (const CUcebna* u = record.m_pUcebna->Resolve(pRok)) rooms.push_back(u);
        } else {
            for (int k = 0; k < CKarta::kSlotCount; ++k)
                if (const CUcebna* u = pOwnCard->GetUcebnaInSlot(k))
                    if (std::find(rooms.begin(), rooms.end(), u) == rooms.end()) rooms.push_back(u);
        }
        for (const CUcebna* u : rooms) {
            // A room named "-" is not treated as a real place, so lessons that share it do not
            // clash.
            const CSuplUcebna* pSuplRoom = u->m_strName == "-" ? nullptr : FindSuplUcebnaByName(u->m_strName);
            if (!pSuplRoom) continue;
            // A closed room holds nothing: its lessons are moving out, they do not clash there.
            if (IsRoomClosed(nDay, pSuplRoom, p)) continue;
            const CKarta* pLast = nullptr;
            // Lessons of the timetable in that room that still take place there.
            int nCardId = -1;
            for (CKarta* k : pRok->m_lstKarty) {
                ++nCardId;
                if (k == pOwnCard || !k->m_pHodina || !cardAt(*k) || AreAllGroupsAbsent(nDay, p, k)) continue;
                bool bInRoom = false;
                for (int slot = 0; slot < CKarta::kSlotCount; ++slot)
                    bInRoom = bInRoom || k->GetUcebnaInSlot(slot) == u;
                if (!bInRoom) continue;
                const CRurazuriziSKartou* r = m_records.FindCardRecord(nDay, nCardId, p - k->m_nPeriod, nullptr);
                // A cancelled lesson, or one whose record names a different room, has left this
                // room. A record without a room of its own leaves the lesson where the timetable
                // puts it, so it still counts.
                if (r && (r->m_nCancelled || (r->m_pUcebna && r->m_pUcebna != pSuplRoom))) continue;
                pLast = k;
            }
            // Other records moved into that room.
            for (const auto& r : m_records.Day(nDay)) {
                if (r.get() == &record || r->IsDuty() || r->m_nCancelled || r->m_nPeriod != p ||
                    r->m_pUcebna != pSuplRoom)
                    continue;
                const CKarta* k = static_cast<const CRurazuriziSKartou&>(*r).GetKarta();
                // A lesson moved into the room replaces one found in the timetable, so each room
                // gives at most one line.
                if (k && k != pOwnCard) pLast = k;
            }
            if (pLast && std::find(merged.begin(), merged.end(), pLast) == merged.end())
                clashes.push_back("*** " + u->m_strName + " *** " + LessonOccupationText(pLast));
        }
    }
    if (record.m_pSubstitute) {
        const CUcitel* pCounterpart = record.m_pSubstitute->Resolve(pRok);
        const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
        for (CDozor* d : pRok->m_lstDozory) {
            // The null test on pCounterpart is needed: a substitute who does not resolve in this
            // timetable would otherwise match duties that have no teacher.
            if (d == pOwnDuty || d->m_pUcitel != pCounterpart || !pCounterpart || d->m_nDay != e.m_nTimetableDay)
                continue;
            // A week or term of -1 on a duty means it is held in all of them.
            if ((d->m_nWeek != -1 && d->m_nWeek != e.m_nWeek) || (d->m_nTerm != -1 && d->m_nTerm != e.m_nTerm))
                continue;
            // A duty in the break before the period counts for a duty record of that break only.
            if (d->m_nIndex != p || d->m_bBreak != (pOwnDuty && pOwnDuty->m_bBreak)) continue;
            char buf[64];
            // A break duty is shown by the periods on either side of it: index 3 gives "2/3 " for
            // a break and "3. " for a period.
            if (d->m_bBreak)
                std::snprintf(buf, sizeof buf, "%d/%d ", d->m_nIndex - 1, d->m_nIndex);
            else
                std::snprintf(buf, sizeof buf, "%d. ", d->m_nIndex);
            clashes.push_back(buf + (d->m_pUcebna ? d->m_pUcebna->GetShortName() : std::string()) + " " +
                              (d->m_pUcitel ? d->m_pUcitel->m_strName : std::string()));
        }
    }
    if (clashes.empty() && merges.empty()) return false;
    // Merge offers are shown only when nothing clashes; a single clash hides them all.
    const auto& lines = clashes.empty() ? merges : clashes;
    text.clear();
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return true;
}

// Clears the old warning and lets the record work out its own state before the check, so that a
// clash found here has the last word. A text that starts with "++" only offers a merge and leaves
// the state as UpdateState set it.
void CSuplDoc::EvaluateRecord(CRurazuriziAbstract& record) const {
    record.m_nState = SuplOpen;
    record.m_strWarning.clear();
    record.UpdateState();
    std::string text;
    if (CheckSubstitution(record, text) && text.rfind("++", 0) != 0) {
        record.m_nState = SuplConflict;
        record.m_strWarning = text;
    }
}

namespace {

// Compares only the pointer that belongs to the kind of absence. Groups are not compared, so
// absences of two different groups of one class count as the same absentee.
bool SuplCheckSameAbsentee(const CChybajuci& a, const CChybajuci& b) {
    if (a.m_nKind != b.m_nKind) return false;
    switch (a.m_nKind) {
    case AbsentTeacher: return a.m_pUcitel == b.m_pUcitel;
    case AbsentClass: return a.m_pTrieda == b.m_pTrieda;
    default: return a.m_pUcebna == b.m_pUcebna;
    }
}

// Falls back from the short name to the full name, and to the absence's own text when no object is
// set. The casts give all three branches one common pointer type.
std::string SuplCheckAbsenteeShortName(const CChybajuci& a) {
    const CSuplPuxObject* p = a.m_nKind == AbsentTeacher ? static_cast<const CSuplPuxObject*>(a.m_pUcitel)
                              : a.m_nKind == AbsentClass ? static_cast<const CSuplPuxObject*>(a.m_pTrieda)
                                                         : static_cast<const CSuplPuxObject*>(a.m_pUcebna);
    if (!p) return a.GetAbsenteeName();
    return p->m_strShortName.empty() ? p->m_strName : p->m_strShortName;
}

}  // namespace

// Handles records that point to this absence on a day it does not cover. The user is first offered
// other absences of the same absentee that do cover the day, and deletion only if the record was
// attached to none of them. Cancel ends the walk at once; changes made so far stay and are counted
// in the result.
int CSuplDoc::ValidateAbsenceRecords(const CChybajuci& absence, const SuplAsk& ask) {
    int nChanged = 0;
    for (int d = 0; d < kSuplDayCount; ++d) {
        auto& list = m_records.Day(d);
        for (std::size_t i = 0; i < list.size();) {
            CRurazuriziAbstract& r = *list[i];
            if (r.m_pAbsence != &absence || absence.CoversDay(d)) {
                ++i;
                continue;
            }
            const std::string where = SuplCheckAbsenteeShortName(absence) + " " + DayDateText(d);
            bool bAttached = false;
            for (const auto& other : m_absences) {
                if (other.get() == &absence || !other->CoversDay(d) || !SuplCheckSameAbsentee(*other, absence))
                    continue;
                const int nAnswer = ask(TranslateId(3932) + "\r\n\r\n" + where);
                if (nAnswer == IDCANCEL) return nChanged;
                if (nAnswer == IDYES) {
                    r.m_pAbsence = other.get();
                    // The search goes on after a Yes, so with several fitting absences the last
                    // one accepted wins. bAttached makes the record count as one change all the
                    // same.
                    if (!bAttached) ++nChanged;
                    bAttached = true;
                }
            }
            if (!bAttached) {
                const int nAnswer = ask(TranslateId(3931) + "\r\n\r\n" + where);
                if (nAnswer == IDCANCEL) return nChanged;
                if (nAnswer == IDYES) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    ++nChanged;
                    // After an erase the next record has moved to index i and r no longer refers
                    // to a live object, so the loop continues without stepping.
                    continue;
                }
            }
            ++i;
        }
    }
    return nChanged;
}

// Runs in two passes. The first settles which absence each record belongs to; the second then
// judges the records of closed rooms by the absence they have after that.
int CSuplDoc::ValidateSubstitutions(const SuplAsk& ask) {
    int nChanged = 0;
    std::vector<const CChybajuci*> absences;
    for (const auto& a : m_absences) absences.push_back(a.get());
    for (const CChybajuci* a : absences) nChanged += ValidateAbsenceRecords(*a, ask);
    for (int d = 0; d < m_nDayCount; ++d) {
        CRok* pRok = GetRokForDay(d);
        auto& list = m_records.Day(d);
        for (std::size_t i = 0; i < list.size();) {
            CRurazuriziAbstract& r = *list[i];
            const CChybajuci* a = r.m_pAbsence;
            // A null pRoom stands for every reason to pass over a record: no absence, another kind
            // of absence, no timetable for the day, a room it does not know, or a duty. The duty
            // test also makes the cast to a card record below valid.
            const CUcebna* pRoom = a && a->m_nKind == AbsentRoom && a->m_pUcebna && pRok && !r.IsDuty()
                                       ? a->m_pUcebna->Resolve(pRok)
                                       : nullptr;
            if (!pRoom) {
                ++i;
                continue;
            }
            // The record's card must still lie in the room at that time.
            const CKarta* pOwn = static_cast<const CRurazuriziSKartou&>(r).GetKarta();
            // The lesson may have been moved to another period. The card's room in the timetable
            // belongs to the original period, so that one is compared with the card's span.
            const int p = r.GetOriginalPeriod();
            bool bFound = false;
            if (pOwn && CardTakesPlace(d, *pOwn) && p >= pOwn->m_nPeriod && p < pOwn->m_nPeriod + pOwn->GetLength())
                for (int slot = 0; slot < CKarta::kSlotCount; ++slot)
                    bFound = bFound || pOwn->GetUcebnaInSlot(slot) == pRoom;
            if (!bFound) {
                const int nAnswer =
                    ask("This substitution is probably incorrect, do you want to delete it?\r\n\r\n" +
                        SuplCheckAbsenteeShortName(*a) + "\r\n" + DayDateText(d) + "\r\n" + r.GetDescription());
                if (nAnswer == IDCANCEL) return nChanged;
                if (nAnswer == IDYES) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    ++nChanged;
                    continue;
                }
            }
            ++i;
        }
    }
    return nChanged;
}
