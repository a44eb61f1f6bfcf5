#include "substitutions/SuplHistory.h"

#include <algorithm>
#include <map>

#include "platform/CArchive.h"
#include "substitutions/CSuplDoc.h"

namespace {

using SuplHistoryBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

template <class T>
std::vector<const void*> SuplHistoryAddresses(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<const void*> out;
    out.reserve(list.size());
    for (const auto& p : list) out.push_back(p.get());
    return out;
}

/// The saved list is the start of the present one.
bool SuplHistoryIsStart(const std::vector<const void*>& saved, const std::vector<const void*>& present) {
    return saved.size() <= present.size() && std::equal(saved.begin(), saved.end(), present.begin());
}

bool SuplHistorySame(const SuplHistoryBytes& a, const SuplHistoryBytes& b) { return a == b || (a && b && *a == *b); }

/// The list in the archive's form: its count, then each entry.
template <class T>
std::vector<std::uint8_t> SuplHistoryListBytes(const std::vector<std::unique_ptr<T>>& list) {
    CArchive ar;
    ar.WriteInt(static_cast<int>(list.size()));
    for (const auto& p : list) p->Serialize(ar, kSuplArchiveVersion);
    return ar.GetBuffer();
}

/// Writes a list back in place: the entries at the same positions keep their objects (whatever
/// points at them reads the saved values), missing ones are made, extra ones go.
template <class T>
void SuplHistoryRestoreList(std::vector<std::unique_ptr<T>>& list, const std::vector<std::uint8_t>& bytes,
                            std::vector<std::unique_ptr<T>>& gone) {
    CArchive ar(bytes);
    const int n = ar.ReadInt();
    for (int i = 0; i < n; ++i) {
        if (static_cast<std::size_t>(i) >= list.size()) list.push_back(std::make_unique<T>());
        list[static_cast<std::size_t>(i)]->Serialize(ar, kSuplArchiveVersion);
    }
    while (list.size() > static_cast<std::size_t>(std::max(0, n))) {
        gone.push_back(std::move(list.back()));
        list.pop_back();
    }
}

}  // namespace

struct CSuplHistory::SSnapshot {
    std::vector<const void*> m_teachers, m_classes, m_rooms, m_versions;
    /// The reasons and types in the archive's form (their names, short names, texts, flags).
    std::vector<std::uint8_t> m_reasons, m_types;
    /// The teachers' edited substitution grids that differ from their first values.
    std::map<std::pair<std::string, const CSuplUcitel*>, CSuplDoc::STimeMapCells> m_timeMaps;
    std::vector<std::uint8_t> m_absences;
    /// Per day: its records (the archive's form, then each record's state and warning), its
    /// note and its calendar entry's timetable day, cycle, week, term and holiday.
    std::array<SuplHistoryBytes, kSuplDayCount> m_days{};

    bool SameData(const SSnapshot& other) const {
        if (m_absences != other.m_absences || m_reasons != other.m_reasons || m_types != other.m_types ||
            m_timeMaps != other.m_timeMaps)
            return false;
        for (std::size_t d = 0; d < m_days.size(); ++d)
            if (!SuplHistorySame(m_days[d], other.m_days[d])) return false;
        return true;
    }
    /// Its records can be written back into the present lists.
    bool Fits(const SSnapshot& present) const {
        return SuplHistoryIsStart(m_teachers, present.m_teachers) && SuplHistoryIsStart(m_classes, present.m_classes) &&
               SuplHistoryIsStart(m_rooms, present.m_rooms) && m_versions == present.m_versions;
    }
};

CSuplHistory::CSuplHistory(CSuplDoc& doc) : m_doc(doc) {}

CSuplHistory::~CSuplHistory() = default;

std::unique_ptr<CSuplHistory::SSnapshot> CSuplHistory::Take() const {
    auto p = std::make_unique<SSnapshot>();
    p->m_teachers = SuplHistoryAddresses(m_doc.m_teachers);
    p->m_classes = SuplHistoryAddresses(m_doc.m_classes);
    p->m_rooms = SuplHistoryAddresses(m_doc.m_rooms);
    p->m_versions = SuplHistoryAddresses(m_doc.m_versions.m_versions);
    p->m_reasons = SuplHistoryListBytes(m_doc.m_reasons);
    p->m_types = SuplHistoryListBytes(m_doc.m_types);
    p->m_timeMaps = m_doc.GetChangedTimeMaps();
    {
        CArchive ar;
        m_doc.SerializeAbsences(ar);
        // The reader counts 40 bytes an absence when it checks the count against the bytes
        // left, more than a short one takes: the list carries that room after it.
        for (int i = 0; i < 10; ++i) ar.WriteInt(0);
        p->m_absences = ar.GetBuffer();
    }
    for (int d = 0; d < kSuplDayCount; ++d) {
        const auto day = static_cast<std::size_t>(d);
        CArchive ar;
        m_doc.m_records.SerializeDay(ar, d, kSuplArchiveVersion);
        for (const auto& r : m_doc.m_records.Day(d)) {
            ar.WriteInt(r->m_nState);
            std::string warning = r->m_strWarning;
            ar.Exchange(warning);
        }
        std::string note = m_doc.m_dayNotes[day];
        ar.Exchange(note);
        CDenInfo info = m_doc.m_calendar[day];
        for (int* pField : {&info.m_nTimetableDay, &info.m_nCycle, &info.m_nWeek, &info.m_nTerm, &info.m_nHoliday})
            ar.ExchangeInt(*pField);
        // A day as it was shares the bytes of the current snapshot.
        if (m_pCurrent && m_pCurrent->m_days[day] && *m_pCurrent->m_days[day] == ar.GetBuffer())
            p->m_days[day] = m_pCurrent->m_days[day];
        else
            p->m_days[day] = std::make_shared<const std::vector<std::uint8_t>>(ar.GetBuffer());
    }
    return p;
}

void CSuplHistory::Reset() {
    m_undo.clear();
    m_redo.clear();
    m_pCurrent.reset();
    m_pCurrent = Take();
}

void CSuplHistory::Checkpoint() {
    std::unique_ptr<SSnapshot> pPresent = Take();
    if (!m_pCurrent || !m_pCurrent->Fits(*pPresent)) {
        // The steps before would name other records: the history starts here.
        m_undo.clear();
        m_redo.clear();
        m_pCurrent = std::move(pPresent);
        return;
    }
    if (m_pCurrent->SameData(*pPresent)) return;
    m_undo.push_back(std::move(m_pCurrent));
    if (m_undo.size() > static_cast<std::size_t>(kMaxUndo)) m_undo.erase(m_undo.begin());
    m_pCurrent = std::move(pPresent);
    m_redo.clear();
}

CSuplHistory::EStepResult CSuplHistory::Undo() { return Step(m_undo, m_redo); }

CSuplHistory::EStepResult CSuplHistory::Redo() { return Step(m_redo, m_undo); }

CSuplHistory::EStepResult CSuplHistory::Step(std::vector<std::unique_ptr<SSnapshot>>& source,
                                             std::vector<std::unique_ptr<SSnapshot>>& target) {
    if (source.empty()) return StepNothing;
    std::unique_ptr<SSnapshot> pPresent = Take();
    const SSnapshot& saved = *source.back();
    if (!saved.Fits(*pPresent)) {
        Reset();
        return StepFailed;
    }
    // The records and absences of the present stay alive until the saved ones are in place.
    std::vector<std::unique_ptr<CChybajuci>> oldAbsences = std::move(m_doc.m_absences);
    std::vector<CSuplMan::DayList> oldDays = std::move(m_doc.m_records.m_days);
    m_doc.m_absences.clear();
    m_doc.m_records.m_days = std::vector<CSuplMan::DayList>(kSuplDayCount);
    std::array<CDenInfo, kSuplDayCount> oldCalendar = m_doc.m_calendar;
    std::array<std::string, kSuplDayCount> oldNotes = m_doc.m_dayNotes;
    // Reasons and types that go stay alive as long as the records and absences before.
    std::vector<std::unique_ptr<CDovodChybania>> goneReasons;
    std::vector<std::unique_ptr<CTypSuplovania>> goneTypes;
    // The summaries' print tables have a column per reason and type, made again as the
    // planner makes them after an edit of those (each column keeps its settings by its title).
    const bool bListsChange = saved.m_reasons != pPresent->m_reasons || saved.m_types != pPresent->m_types;
    try {
        // First the reasons and types, which the absences and records name by position.
        if (saved.m_reasons != pPresent->m_reasons)
            SuplHistoryRestoreList(m_doc.m_reasons, saved.m_reasons, goneReasons);
        if (saved.m_types != pPresent->m_types) SuplHistoryRestoreList(m_doc.m_types, saved.m_types, goneTypes);
        {
            CArchive ar(saved.m_absences);
            m_doc.SerializeAbsences(ar);
        }
        for (int d = 0; d < kSuplDayCount; ++d) {
            const auto day = static_cast<std::size_t>(d);
            CArchive ar(*saved.m_days[day]);
            m_doc.m_records.SerializeDay(ar, d, kSuplArchiveVersion);
            for (const auto& r : m_doc.m_records.Day(d)) {
                r->m_nState = ar.ReadInt();
                ar.Exchange(r->m_strWarning);
            }
            ar.Exchange(m_doc.m_dayNotes[day]);
            CDenInfo& info = m_doc.m_calendar[day];
            for (int* pField : {&info.m_nTimetableDay, &info.m_nCycle, &info.m_nWeek, &info.m_nTerm, &info.m_nHoliday})
                ar.ExchangeInt(*pField);
        }
    } catch (const CArchiveException&) {
        // Bytes this history wrote itself; should they not read, the present comes back whole.
        m_doc.m_absences = std::move(oldAbsences);
        m_doc.m_records.m_days = std::move(oldDays);
        m_doc.m_calendar = oldCalendar;
        m_doc.m_dayNotes = oldNotes;
        const auto back = [](auto& list, auto& gone, const std::vector<std::uint8_t>& bytes) {
            while (!gone.empty()) {
                list.push_back(std::move(gone.back()));
                gone.pop_back();
            }
            std::remove_reference_t<decltype(gone)> extra;
            try {
                SuplHistoryRestoreList(list, bytes, extra);
            } catch (const CArchiveException&) {}
        };
        back(m_doc.m_reasons, goneReasons, pPresent->m_reasons);
        back(m_doc.m_types, goneTypes, pPresent->m_types);
        Reset();
        return StepFailed;
    }
    m_doc.RestoreChangedTimeMaps(saved.m_timeMaps);
    if (bListsChange) m_doc.RebuildPrintColumnTables();
    source.pop_back();
    m_doc.UpdateTeacherSubstitutionStats();
    m_pCurrent = Take();
    for (std::size_t d = 0; d < m_pCurrent->m_days.size(); ++d)
        if (!SuplHistorySame(m_pCurrent->m_days[d], pPresent->m_days[d])) m_doc.MarkDayChanged(static_cast<int>(d));
    target.push_back(std::move(pPresent));
    m_doc.WriteDailyLog(&source == &m_undo ? "Undo" : "Redo");
    return StepRestored;
}
