// The absences and the day's substitution records: adding and removing absences, deleting
// the records of a day range, and rebuilding a day's records from its absences.

#include <algorithm>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CDozor.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

// Returns plain pointers in the order of m_absences, which still owns the objects; a pointer is
// valid until its absence is removed. The day goes through ResolveDay here, so callers need not do
// it first.
std::vector<CChybajuci*> CSuplDoc::CollectAbsencesForDay(int nDay) const {
    nDay = ResolveDay(nDay);
    std::vector<CChybajuci*> out;
    for (const auto& p : m_absences)
        if (p->CoversDay(nDay)) out.push_back(p.get());
    return out;
}

bool CSuplDoc::IsRoomClosed(int nDay, const CSuplUcebna* pRoom, int nPeriod) const {
    for (const CChybajuci* a : CollectAbsencesForDay(nDay))
        if (a->m_nKind == AbsentRoom && a->m_pUcebna == pRoom && a->CoversPeriod(nPeriod)) return true;
    return false;
}

bool CSuplDoc::IsTeacherAway(int nDay, const CSuplUcitel* pTeacher, int nPeriod) const {
    for (const CChybajuci* a : CollectAbsencesForDay(nDay))
        if (a->m_nKind == AbsentTeacher && a->m_pUcitel == pTeacher && a->CoversPeriod(nPeriod)) return true;
    return false;
}

// Walks back over weekdays that are not school days to find the source day. With Saturday and
// Sunday off, a Monday with index 7 copies from Friday, index 4. The walk stops at day 0 at the
// latest, and day 0 itself has nothing to copy from.
int CSuplDoc::CopyAbsencesFromPreviousDay() {
    const int nDay = m_nCurrentDay;
    if (nDay <= 0 || !IsDayValid(nDay)) return 0;
    int nSource = nDay - 1;
    while (nSource > 0 &&
           !m_schoolDays[static_cast<std::size_t>(m_calendar[static_cast<std::size_t>(nSource)].m_nWeekday)])
        --nSource;
    // This list is taken once, before anything is copied. Two absences of the same teacher on the
    // source day, say for different periods, are therefore both copied; the first copy does not
    // block the second. A second run finds the absentee here and copies nothing for him.
    const std::vector<CChybajuci*> today = CollectAbsencesForDay(nDay);
    const auto sameAbsentee = [](const CChybajuci& a, const CChybajuci& b) {
        return a.m_nKind == b.m_nKind && a.m_pUcitel == b.m_pUcitel && a.m_pTrieda == b.m_pTrieda &&
               a.m_pUcebna == b.m_pUcebna && a.m_strGroup == b.m_strGroup;
    };
    int nCopied = 0;
    for (const CChybajuci* a : CollectAbsencesForDay(nSource)) {
        // Only one-day absences are carried over; a longer one already states its own last day and
        // is not extended.
        if (a->m_nFirstDay != a->m_nLastDay) continue;
        if (std::any_of(today.begin(), today.end(), [&](const CChybajuci* t) { return sameAbsentee(*a, *t); }))
            continue;
        auto pCopy = std::make_unique<CChybajuci>(*a);
        pCopy->m_nFirstDay = pCopy->m_nLastDay = nDay;
        // The copy is a new absence and must not go on carrying the id of its source.
        pCopy->m_nId = -1;
        AddAbsence(std::move(pCopy));
        ++nCopied;
    }
    return nCopied;
}

// Takes ownership and returns a plain pointer, which stays valid because growth of m_absences
// moves the unique_ptrs, not the objects. The absence must be in m_absences before the day loop,
// since RebuildDayRecords finds it there. Days outside 0 to kSuplDayCount - 1 are skipped.
CChybajuci* CSuplDoc::AddAbsence(std::unique_ptr<CChybajuci> pAbsence) {
    CChybajuci* a = pAbsence.get();
    WriteDailyLog("Add absent: " + a->GetAbsenteeName());
    m_absences.push_back(std::move(pAbsence));
    for (int d = std::max(0, a->m_nFirstDay); d <= a->m_nLastDay && d < kSuplDayCount; ++d) {
        MarkDayChanged(d);
        // A substitute who is away loses the substitutions in the absence's periods; a
        // lesson or duty in an absent room loses its room.
        auto& list = m_records.Day(d);
        for (std::size_t i = 0; i < list.size();) {
            CRurazuriziAbstract& r = *list[i];
            const bool bPeriod = a->CoversPeriod(r.m_nPeriod);
            // The whole record goes, not just the substitute. If the lesson's own teacher is still
            // absent, RebuildDayRecords below creates a new record without a substitute, and the
            // lesson shows up as uncovered again. The null test keeps an absence without a teacher
            // from matching all records that have no substitute.
            if (a->m_nKind == AbsentTeacher && r.m_pSubstitute == a->m_pUcitel && r.m_pSubstitute && bPeriod) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (a->m_nKind == AbsentRoom && r.m_pUcebna && r.m_pUcebna == a->m_pUcebna && bPeriod) {
                // A duty record is removed as a whole, while a lesson record keeps its substitute
                // and loses only the room.
                if (r.IsDuty()) {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                r.m_pUcebna = nullptr;
            }
            ++i;
        }
        RebuildDayRecords(d);
    }
    return a;
}

// The order matters. Name and day range are read first, because erasing from m_absences destroys
// the object. The records of those days go before it, since they point to it. The rebuild comes
// last so that other absences can claim the freed lessons: if a teacher was away and his room
// closed, removing his absence leaves a record for the room.
void CSuplDoc::RemoveAbsence(CChybajuci* pAbsence) {
    const std::string name = pAbsence->GetAbsenteeName();
    WriteDailyLog("Remove absent start: " + name);
    const int nFirst = std::max(0, pAbsence->m_nFirstDay), nLast = std::min(pAbsence->m_nLastDay, kSuplDayCount - 1);
    for (int d = nFirst; d <= nLast; ++d) {
        auto& list = m_records.Day(d);
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r->m_pAbsence == pAbsence; }),
                   list.end());
        if (list.size() != before) MarkDayChanged(d);
    }
    m_absences.erase(
        std::remove_if(m_absences.begin(), m_absences.end(), [&](const auto& p) { return p.get() == pAbsence; }),
        m_absences.end());
    WriteDailyLog("Remove absent end: " + name);
    for (int d = nFirst; d <= nLast; ++d) RebuildDayRecords(d);
}

// nEnd is exclusive: 3 and 5 clear days 3 and 4. The days are not rebuilt here, so lessons of
// absent teachers have no records either until something calls RebuildDayRecords.
void CSuplDoc::DeleteSubstitutions(int nFirst, int nEnd) {
    WriteDailyLog("Delete substitutions:(" + std::to_string(nFirst) + "-" + std::to_string(nEnd) + ")");
    for (int d = std::max(0, nFirst); d < nEnd && d < kSuplDayCount; ++d) {
        if (!m_records.Day(d).empty()) MarkDayChanged(d);
        m_records.Day(d).clear();
    }
}

// The record is looked up by pointer before it is read, so one that is not in that day's list is
// left alone. The log line is written before the erase, which destroys the record.
void CSuplDoc::RemoveSubstitution(int nDay, CRurazuriziAbstract* pRecord) {
    nDay = ResolveDay(nDay);
    auto& list = m_records.Day(nDay);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == pRecord; });
    if (it == list.end()) return;
    WriteDailyLog("Substitution removed: " + pRecord->GetDescription());
    MarkDayChanged(nDay);
    list.erase(it);
}

// The room is taken before EvaluateRecord, because the clash check reads the record's room. A null
// pUcitel takes the substitute away and leaves the room as it is.
void CSuplDoc::SetSubstitute(CRurazuriziAbstract* pRecord, CSuplUcitel* pUcitel) {
    MarkDayChanged(pRecord->m_nDay);
    pRecord->m_pSubstitute = pUcitel;
    if (pUcitel) TakeLessonRoom(*pRecord);
    EvaluateRecord(*pRecord);
    WriteDailyLog("Substitute: " + pRecord->GetDescription());
    UpdateTeacherSubstitutionStats();
}

// Giving a room to one record takes it from the first other record that holds it at the same
// period. That record also loses its substitute and is evaluated again; a duty keeps its room.
void CSuplDoc::SetRecordRoom(CRurazuriziAbstract* pRecord, CSuplUcebna* pRoom, CTypSuplovania* pType) {
    const int nDay = ResolveDay(pRecord->m_nDay);
    MarkDayChanged(nDay);
    if (pRoom)
        for (auto& r : m_records.Day(nDay)) {
            if (r.get() == pRecord || r->m_nPeriod != pRecord->m_nPeriod || r->m_pUcebna != pRoom) continue;
            r->m_pSubstitute = nullptr;
            if (!r->IsDuty()) r->m_pUcebna = nullptr;
            EvaluateRecord(*r);
            break;
        }
    pRecord->m_pUcebna = pRoom;
    pRecord->m_pType = pType;
    // A lesson that only needed a new room can be taught by its own teacher, so he is entered as
    // the substitute unless he is away at that period. IsOwnLessonTakenAway then sees him as his
    // own substitute and goes on counting the lesson as his.
    if (!pRecord->m_pSubstitute)
        if (CSuplUcitel* pTeacher = pRecord->GetOriginalTeacher();
            pTeacher && !IsTeacherAway(nDay, pTeacher, pRecord->m_nPeriod))
            pRecord->m_pSubstitute = pTeacher;
    EvaluateRecord(*pRecord);
    WriteDailyLog("Room: " + pRecord->GetDescription());
    UpdateTeacherSubstitutionStats();
}

// Finds the room the lesson would normally use, or null when the record should not be given one:
// it is a duty, is cancelled, already has a room, or the room is closed at that time.
CSuplUcebna* CSuplDoc::GetLessonRoom(const CRurazuriziAbstract& record) const {
    if (record.IsDuty() || record.m_nCancelled || record.m_pUcebna) return nullptr;
    const auto& r = static_cast<const CRurazuriziSKartou&>(record);
    const CKarta* k = r.GetKarta();
    const CRok* pRok = GetRokForDay(record.m_nDay);
    if (!k || !pRok) return nullptr;
    CSuplUcebna* pRoom = nullptr;
    if (record.m_pAbsence && record.m_pAbsence->m_nKind == AbsentTeacher) {
        pRoom = r.GetOriginalRoom();
    } else {
        CFastObList rooms;
        k->GetUcebna(rooms);
        // Outside a teacher's absence the room is taken from the card, and only if there is
        // exactly one. With two rooms nothing here tells which of them the record means.
        if (rooms.GetCount() == 1) {
            const std::string& name = static_cast<CUcebna*>(rooms.GetAt(0))->m_strName;
            if (name != "-") pRoom = FindSuplUcebnaByName(name);
        }
    }
    if (!pRoom || !pRoom->Resolve(pRok)) return nullptr;
    // A record with a negative period has no place in the day yet, so the closure is tested at the
    // lesson's original period.
    const int nPeriod = record.m_nPeriod >= 0 ? record.m_nPeriod : r.GetOriginalPeriod();
    if (IsRoomClosed(ResolveDay(record.m_nDay), pRoom, nPeriod)) return nullptr;
    return pRoom;
}

// Marks the day as changed only when there is a room to set, so a record that cannot take one
// causes no change.
bool CSuplDoc::TakeLessonRoom(CRurazuriziAbstract& record) {
    CSuplUcebna* pRoom = GetLessonRoom(record);
    if (!pRoom) return false;
    MarkDayChanged(record.m_nDay);
    record.m_pUcebna = pRoom;
    return true;
}

// Uses nDay directly as an index into m_calendar, so the caller must pass a resolved, valid day. A
// day without a timetable day, or a holiday, holds no lessons. The calendar supplies term, week
// and day; callers test the period themselves.
bool CSuplDoc::CardTakesPlace(int nDay, const CKarta& karta) const {
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
    if (e.m_nTimetableDay < 0 || e.m_nHoliday) return false;
    return karta.CoversSlot(e.m_nTerm, e.m_nWeek, e.m_nTimetableDay, -1);
}

// Tells whether the teacher is free although the timetable gives him this lesson. A cancelled
// lesson frees him. If a substitute is set, only that counts: someone else frees him, he himself
// does not. Without a substitute he is free only if the record comes from his own absence.
bool CSuplDoc::IsOwnLessonTakenAway(int nDay, int nPeriod, const CKarta& karta, const CRurazuriziSKartou* pRecord,
                                    const CSuplUcitel& ucitel) const {
    // AreAllGroupsAbsent is true for a lesson with no groups at all, so the IsEmpty test is needed
    // to keep such a lesson from counting as taken away.
    if (karta.m_pHodina && !karta.m_pHodina->m_lstSkupiny.IsEmpty() && AreAllGroupsAbsent(nDay, nPeriod, &karta))
        return true;
    if (!pRecord) return false;
    if (pRecord->m_nCancelled) return true;
    if (pRecord->m_pSubstitute) return pRecord->m_pSubstitute != &ucitel;
    return pRecord->m_pAbsence && pRecord->m_pAbsence->m_nKind == AbsentTeacher && pRecord->m_pAbsence->m_pUcitel == &ucitel;
}

bool CSuplDoc::AreAllGroupsAbsent(int nDay, int nPeriod, const CKarta* pKarta) const {
    if (!pKarta || !pKarta->m_pHodina) return false;
    for (CObject* p : pKarta->m_pHodina->m_lstSkupiny) {
        const auto* g = static_cast<const CSkupina*>(p);
        if (!g->m_pTrieda) return false;
        // The timetable and the absences use different class objects, so the two are matched by
        // name.
        const CSuplTrieda* pSupl = FindSuplTriedaByName(g->m_pTrieda->m_strName);
        if (!pSupl) return false;
        bool bAbsent = false;
        for (const auto& a : m_absences) {
            if (a->m_nKind != AbsentClass || a->m_pTrieda != pSupl || !a->CoversDay(nDay) || !a->CoversPeriod(nPeriod))
                continue;
            // A whole-class absence covers every group; a group's absence its own group.
            if (a->m_strGroup.empty() || a->m_strGroup == g->m_strName) bAbsent = true;
        }
        if (!bAbsent) return false;
    }
    return true;
}

// Adds what is needed for one teacher's absence and deletes nothing. The caller has already made
// sure that m_pUcitel is set and the day is valid. A teacher who is not in this day's timetable
// gets no records.
void CSuplDoc::RebuildTeacherRecords(int nDay, CChybajuci& a, CRok& rok) {
    const CUcitel* pCounterpart = a.m_pUcitel->Resolve(&rok);
    if (!pCounterpart) return;
    const CDenInfo& e = m_calendar[static_cast<std::size_t>(nDay)];
    int nCardId = -1;
    for (CKarta* k : rok.m_lstKarty) {
        ++nCardId;
        if (!k->m_pHodina || !k->m_pHodina->m_lstUcitelia.Contains(pCounterpart)) continue;
        if (!CardTakesPlace(nDay, *k)) continue;
        // Each period of a longer lesson has its own record. For a card at period 3 with length 2
        // and an absence that covers only period 4, one record is made, with offset 1 and period
        // 4.
        for (int off = 0; off < k->GetLength(); ++off) {
            const int nPeriod = k->m_nPeriod + off;
            if (!a.CoversPeriod(nPeriod)) continue;
            CRurazuriziSKartou* r = m_records.FindCardRecord(nDay, nCardId, off, a.m_pUcitel);
            if (!r) {
                if (!AreAllGroupsAbsent(nDay, nPeriod, k)) m_records.NewCardRecord(nDay, nCardId, off, nPeriod, &a);
                continue;
            }
            // A record made for a closed room, or one without an absence, passes to the teacher's
            // absence, so the lesson keeps a single record. One that belongs to another absence of
            // a teacher or class stays with it.
            if (r->m_pAbsence && r->m_pAbsence->m_nKind != AbsentRoom) continue;
            r->m_pAbsence = &a;
        }
    }
    int nDutyId = -1;
    for (CDozor* pDozor : rok.m_lstDozory) {
        ++nDutyId;
        if (pDozor->m_pUcitel != pCounterpart || pDozor->m_nDay != e.m_nTimetableDay) continue;
        if (pDozor->m_nWeek != -1 && pDozor->m_nWeek != e.m_nWeek) continue;
        if (pDozor->m_nTerm != -1 && pDozor->m_nTerm != e.m_nTerm) continue;
        const int p = pDozor->m_nIndex;
        // A break duty with index p lies between periods p - 1 and p and is affected if the
        // absence covers either. A break duty with index 3 needs cover when only period 2 is
        // missed; an ordinary duty with index 3 does not.
        if (!a.CoversPeriod(p) && !(pDozor->m_bBreak && a.CoversPeriod(p - 1))) continue;
        auto r = std::make_unique<CRurazuriziDozor>(this);
        r->m_nDay = nDay;
        r->m_nDutyId = nDutyId;
        r->m_pAbsence = &a;
        r->m_nPeriod = p;
        if (pDozor->m_pUcebna && pDozor->m_pUcebna->m_strName != "-")
            r->m_pUcebna = FindSuplUcebnaByName(pDozor->m_pUcebna->m_strName);
        r->m_pType = FindDutyType();
        std::unique_ptr<CRurazuriziAbstract> pBase = std::move(r);
        m_records.AddRecord(nDay, pBase);
    }
}

// Drops records that are no longer needed, adds those the day's absences call for, then sorts. The
// first step runs even if the day has no timetable. Class absences create no records; they work
// only through AreAllGroupsAbsent, which removes or prevents them.
void CSuplDoc::RebuildDayRecords(int nDay) {
    nDay = ResolveDay(nDay);
    if (nDay < 0 || nDay >= kSuplDayCount) return;
    CRok* pRok = GetRokForDay(nDay);
    auto& list = m_records.Day(nDay);
    // Lessons whose students are all away need no substitution.
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i]->IsDuty()) {
            auto& r = static_cast<CRurazuriziSKartou&>(*list[i]);
            CKarta* k = r.GetKarta();
            const int nOriginal = r.GetOriginalPeriod();
            const int nPeriod = r.m_nPeriod < 0 ? nOriginal : r.m_nPeriod;
            // A moved lesson must have its students away at both the new and the original period.
            // If it went from 2 to 5 and the class is away only at 2, the record stays, because
            // the lesson is held at 5.
            if (k && AreAllGroupsAbsent(nDay, nPeriod, k) && AreAllGroupsAbsent(nDay, nOriginal, k)) {
                MarkDayChanged(nDay);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
    if (!pRok || !IsDayValid(nDay)) return;
    for (CChybajuci* a : CollectAbsencesForDay(nDay)) {
        if (a->m_nKind == AbsentTeacher && a->m_pUcitel) {
            RebuildTeacherRecords(nDay, *a, *pRok);
        } else if (a->m_nKind == AbsentRoom && a->m_pUcebna) {
            const CUcebna* pRoom = a->m_pUcebna->Resolve(pRok);
            if (!pRoom) continue;
            int nCardId = -1;
            for (CKarta* k : pRok->m_lstKarty) {
                ++nCardId;
                if (!CardTakesPlace(nDay, *k)) continue;
                if (std::find(k->m_apUcebna.begin(), k->m_apUcebna.end(), pRoom) == k->m_apUcebna.end()) continue;
                for (int off = 0; off < k->GetLength(); ++off) {
                    const int nPeriod = k->m_nPeriod + off;
                    if (!a->CoversPeriod(nPeriod)) continue;
                    // Any record of that lesson period concerns its room (the card's room is the
                    // original room of each): the lesson of an absent teacher in a closed room is
                    // one record, whichever absence came first.
                    bool bHas = false;
                    for (const auto& r : list)
                        if (!r->IsDuty() && static_cast<CRurazuriziSKartou&>(*r).m_nCardId == nCardId &&
                            static_cast<CRurazuriziSKartou&>(*r).m_nOffset == off)
                            bHas = true;
                    if (!bHas && !AreAllGroupsAbsent(nDay, nPeriod, k))
                        m_records.NewCardRecord(nDay, nCardId, off, nPeriod, a);
                }
            }
        }
    }
    // The stable sort keeps records that compare equal in their present order, so a repeated
    // rebuild does not shuffle them.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& x, const auto& y) { return CSuplMan::CompareRecords(*x, *y) < 0; });
}

// Moves everything that points to pTeacher over to pTarget and then destroys pTeacher. A new place
// that stores a teacher pointer must be added here too, or it would be left pointing to a deleted
// object.
bool CSuplDoc::MergeTeacher(CSuplUcitel* pTeacher, CSuplUcitel* pTarget) {
    const auto isListed = [this](const CSuplUcitel* p) {
        return p && std::any_of(m_teachers.begin(), m_teachers.end(), [p](const auto& t) { return t.get() == p; });
    };
    // Both pointers are only compared with the list and not read, so a stale or null one is
    // refused before anything is changed.
    if (pTeacher == pTarget || !isListed(pTeacher) || !isListed(pTarget)) return false;
    WriteDailyLog("Merge teacher: " + pTeacher->m_strName + " -> " + pTarget->m_strName);
    for (auto& a : m_absences)
        if (a->m_pUcitel == pTeacher) {
            a->m_pUcitel = pTarget;
            for (int d = std::max(0, a->m_nFirstDay); d <= a->m_nLastDay && d < kSuplDayCount; ++d) MarkDayChanged(d);
        }
    for (int d = 0; d < kSuplDayCount; ++d)
        for (auto& r : m_records.Day(d)) {
            if (r->m_pSubstitute != pTeacher && r->m_pReplacedUcitel != pTeacher) continue;
            if (r->m_pSubstitute == pTeacher) r->m_pSubstitute = pTarget;
            if (r->m_pReplacedUcitel == pTeacher) r->m_pReplacedUcitel = pTarget;
            MarkDayChanged(d);
        }
    // The old name is copied here because the teacher object that holds it is destroyed further
    // down.
    pTarget->m_strAltName = pTeacher->m_strName;
    // The grids built for the teacher go with it; what was edited in them stays stored by name.
    KeepEditedTimeMaps();
    // The maps are keyed by the teacher's pointer, so their entries must go before the teacher
    // does. KeepEditedTimeMaps has to run before this, while the edited grids still exist.
    std::erase_if(m_timeMaps, [pTeacher](const auto& e) { return e.first.second == pTeacher; });
    std::erase_if(m_editedTimeMaps, [pTeacher](const auto& key) { return key.second == pTeacher; });
    std::erase_if(m_timeMapsAsHandedOut, [pTeacher](const auto& e) { return e.first.second == pTeacher; });
    // This destroys the teacher; pTeacher must not be read after it. The statistics are updated
    // afterwards, so they are worked out with the merged records and the shorter list.
    std::erase_if(m_teachers, [pTeacher](const auto& t) { return t.get() == pTeacher; });
    UpdateTeacherSubstitutionStats();
    return true;
}
