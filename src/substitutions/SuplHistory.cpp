#include "substitutions/SuplHistory.h"

#include <algorithm>
#include <map>
#include <set>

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

/// Every saved entry is still in the present list (entries added since do not matter).
bool SuplHistoryAllThere(const std::vector<const void*>& saved, const std::vector<const void*>& present) {
    std::set<const void*> there(present.begin(), present.end());
    return std::all_of(saved.begin(), saved.end(), [&](const void* p) { return there.count(p) != 0; });
}

/// The saved entries stand in the present list in the saved order.
bool SuplHistorySameOrder(const std::vector<const void*>& saved, const std::vector<const void*>& present) {
    std::set<const void*> known(saved.begin(), saved.end());
    std::vector<const void*> kept;
    for (const void* p : present)
        if (known.count(p)) kept.push_back(p);
    return kept == saved;
}

/// Puts the list in the saved order: the saved entries first, as they stood, then those added
/// since in their present order.
template <class T>
void SuplHistoryReorder(std::vector<std::unique_ptr<T>>& list, const std::vector<const void*>& saved) {
    std::map<const void*, std::size_t> place;
    for (std::size_t i = 0; i < saved.size(); ++i) place.emplace(saved[i], i);
    std::stable_partition(list.begin(), list.end(), [&](const auto& p) { return place.count(p.get()) != 0; });
    const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(saved.size(), list.size()));
    std::stable_sort(list.begin(), end, [&](const auto& a, const auto& b) {
        const auto ia = place.find(a.get()), ib = place.find(b.get());
        const std::size_t na = ia == place.end() ? saved.size() : ia->second;
        const std::size_t nb = ib == place.end() ? saved.size() : ib->second;
        return na < nb;
    });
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
    /// The lists the records name by position, in their order then.
    std::vector<const void*> m_teachers, m_classes, m_rooms, m_subjects;
    /// What the planner edits on a teacher (may substitute, the alternative name) and on a
    /// subject (may be merged), by object.
    std::map<const void*, std::pair<int, std::string>> m_teacherFields;
    std::map<const void*, int> m_subjectFields;
    /// The timetable versions in their order with what a step may change on them.
    struct SVersion {
        const CSuplPuxvrh* m_pVersion = nullptr;
        std::string m_strName, m_strFileName, m_strSourceName;
        int m_nStartDay = 0, m_nLastDay = 0, m_nReserved = 0, m_nFirstWeek = 0;
        bool operator==(const SVersion&) const = default;
    };
    std::vector<SVersion> m_versions;
    /// The settings and print settings (CSuplDoc::SerializeSettings).
    std::vector<std::uint8_t> m_settings;
    /// The reasons and types in the archive's form (their names, short names, texts, flags).
    std::vector<std::uint8_t> m_reasons, m_types;
    /// The teachers' edited substitution grids that differ from their first values.
    std::map<std::pair<std::string, const CSuplUcitel*>, CSuplDoc::STimeMapCells> m_timeMaps;
    std::vector<std::uint8_t> m_absences;
    /// Per day: its records (the archive's form, then each record's state and warning), its
    /// note and its calendar entry's timetable day, cycle, week, term and holiday.
    std::array<SuplHistoryBytes, kSuplDayCount> m_days{};

    /// The saved entries of a map have the present values (entries added since do not matter).
    template <class M>
    static bool SameEntries(const M& saved, const M& present) {
        return std::all_of(saved.begin(), saved.end(), [&](const auto& e) {
            const auto it = present.find(e.first);
            return it != present.end() && it->second == e.second;
        });
    }
    bool SameData(const SSnapshot& other) const {
        if (m_absences != other.m_absences || m_reasons != other.m_reasons || m_types != other.m_types ||
            m_timeMaps != other.m_timeMaps || m_settings != other.m_settings || m_versions != other.m_versions ||
            !SameEntries(m_teacherFields, other.m_teacherFields) ||
            !SameEntries(m_subjectFields, other.m_subjectFields))
            return false;
        if (!SuplHistorySameOrder(m_teachers, other.m_teachers) || !SuplHistorySameOrder(m_classes, other.m_classes) ||
            !SuplHistorySameOrder(m_rooms, other.m_rooms) || !SuplHistorySameOrder(m_subjects, other.m_subjects))
            return false;
        for (std::size_t d = 0; d < m_days.size(); ++d)
            if (!SuplHistorySame(m_days[d], other.m_days[d])) return false;
        return true;
    }
    /// Its records can be written back: every teacher, class, room and subject they name is
    /// still there (the lists are put in the saved order first), and so is every version,
    /// on the list or retired.
    bool Fits(const SSnapshot& present, const CSuplPuxMan& versions) const {
        if (!SuplHistoryAllThere(m_teachers, present.m_teachers) ||
            !SuplHistoryAllThere(m_classes, present.m_classes) || !SuplHistoryAllThere(m_rooms, present.m_rooms) ||
            !SuplHistoryAllThere(m_subjects, present.m_subjects))
            return false;
        std::vector<const void*> known = SuplHistoryAddresses(versions.m_versions);
        for (const auto& p : versions.m_retired) known.push_back(p.get());
        std::vector<const void*> saved;
        for (const SVersion& v : m_versions) saved.push_back(v.m_pVersion);
        return SuplHistoryAllThere(saved, known);
    }
};

CSuplHistory::CSuplHistory(CSuplDoc& doc) : m_doc(doc) {}

CSuplHistory::~CSuplHistory() = default;

std::unique_ptr<CSuplHistory::SSnapshot> CSuplHistory::Take() const {
    auto p = std::make_unique<SSnapshot>();
    p->m_teachers = SuplHistoryAddresses(m_doc.m_teachers);
    p->m_classes = SuplHistoryAddresses(m_doc.m_classes);
    p->m_rooms = SuplHistoryAddresses(m_doc.m_rooms);
    p->m_subjects = SuplHistoryAddresses(m_doc.m_subjects);
    for (const auto& t : m_doc.m_teachers) p->m_teacherFields[t.get()] = {t->m_nMaySubstitute, t->m_strAltName};
    for (const auto& s : m_doc.m_subjects) p->m_subjectFields[s.get()] = s->m_nMergeAllowed;
    for (const auto& v : m_doc.m_versions.m_versions)
        p->m_versions.push_back({v.get(), v->m_strName, v->m_strFileName, v->m_strSourceName, v->m_nStartDay,
                                 v->m_nLastDay, v->m_nReserved, v->m_nFirstWeek});
    {
        CArchive ar;
        m_doc.SerializeSettings(ar);
        p->m_settings = ar.GetBuffer();
    }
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
    if (!m_pCurrent || !m_pCurrent->Fits(*pPresent, m_doc.m_versions)) {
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

void CSuplHistory::PutStructure(const SSnapshot& saved) {
    SuplHistoryReorder(m_doc.m_teachers, saved.m_teachers);
    SuplHistoryReorder(m_doc.m_classes, saved.m_classes);
    SuplHistoryReorder(m_doc.m_rooms, saved.m_rooms);
    SuplHistoryReorder(m_doc.m_subjects, saved.m_subjects);
    for (const auto& t : m_doc.m_teachers)
        if (const auto it = saved.m_teacherFields.find(t.get()); it != saved.m_teacherFields.end()) {
            t->m_nMaySubstitute = it->second.first;
            t->m_strAltName = it->second.second;
        }
    for (const auto& s : m_doc.m_subjects)
        if (const auto it = saved.m_subjectFields.find(s.get()); it != saved.m_subjectFields.end())
            s->m_nMergeAllowed = it->second;
    // The versions: the saved ones in their order, taken from the list or the retired ones;
    // the others retired (a version made since stays alive for a redo).
    CSuplPuxMan& man = m_doc.m_versions;
    std::vector<std::unique_ptr<CSuplPuxvrh>> pool = std::move(man.m_versions);
    man.m_versions.clear();
    for (auto& p : man.m_retired) pool.push_back(std::move(p));
    man.m_retired.clear();
    for (const SSnapshot::SVersion& v : saved.m_versions) {
        const auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& p) { return p.get() == v.m_pVersion; });
        if (it == pool.end() || !*it) continue;
        CSuplPuxvrh& version = **it;
        version.m_strName = v.m_strName;
        version.m_strFileName = v.m_strFileName;
        version.m_strSourceName = v.m_strSourceName;
        version.m_nStartDay = v.m_nStartDay;
        version.m_nLastDay = v.m_nLastDay;
        version.m_nReserved = v.m_nReserved;
        version.m_nFirstWeek = v.m_nFirstWeek;
        man.m_versions.push_back(std::move(*it));
    }
    for (auto& p : pool)
        if (p) man.m_retired.push_back(std::move(p));
}

CSuplHistory::EStepResult CSuplHistory::Undo() { return Step(m_undo, m_redo); }

CSuplHistory::EStepResult CSuplHistory::Redo() { return Step(m_redo, m_undo); }

CSuplHistory::EStepResult CSuplHistory::Step(std::vector<std::unique_ptr<SSnapshot>>& source,
                                             std::vector<std::unique_ptr<SSnapshot>>& target) {
    if (source.empty()) return StepNothing;
    std::unique_ptr<SSnapshot> pPresent = Take();
    const SSnapshot& saved = *source.back();
    if (!saved.Fits(*pPresent, m_doc.m_versions)) {
        Reset();
        return StepFailed;
    }
    // The lists the records name by position are put in the saved order, and the versions the
    // saved days read are back on the list, before anything is read.
    PutStructure(saved);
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
        if (saved.m_settings != pPresent->m_settings) {
            CArchive ar(saved.m_settings);
            m_doc.SerializeSettings(ar);
        }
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
        try {
            CArchive ar(pPresent->m_settings);
            m_doc.SerializeSettings(ar);
        } catch (const CArchiveException&) {}
        PutStructure(*pPresent);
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
