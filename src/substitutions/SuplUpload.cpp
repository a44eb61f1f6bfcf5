/*
 * Turns the substitution document into upload files, sends them over HTTPS and writes a separate
 * file of teacher notices. The builders make XMLNode trees from the document, and the writers put
 * them into a folder as one database file, one file per day and two small date files. The steps
 * share the calendar's upload marks: WriteSubstitutionUpload sets them, CollectUploadFiles picks
 * the day files by them, and ClearUploadedDayChanges uses them to drop the change flags. The
 * clearing therefore belongs after a successful SendUploadPackage, and no other
 * WriteSubstitutionUpload may run in between. Functions that can fail report the reason in an
 * error string.
 */
#include "substitutions/SuplUpload.h"

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"

namespace {

// Kinds of the upload ids (as the references of the archive count them).
enum : int {
    UploadKindReason = 1,
    UploadKindType = 2,
    UploadKindTeacher = 3,
    UploadKindRoom = 4,
    UploadKindSubject = 5,
    UploadKindClass = 6
};

// The id depends on nothing but the kind number and the name. A teacher and a room of the same
// name get different ids, two records of one kind with the same name share one, and renaming a
// record or renumbering the kinds changes the ids. A hash of 0 is replaced by 1, so 0 never stands
// for a record.
std::uint64_t UploadHash(int nKind, const std::string& name) {
    std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
    auto mix = [&](unsigned char c) {
        h ^= c;
        h *= 1099511628211ULL;
    };
    mix(static_cast<unsigned char>(nKind));
    for (char c : name) mix(static_cast<unsigned char>(c));
    return h == 0 ? 1 : h;
}

// A missing record gives an empty text rather than an id of zeros, so callers can pass the result
// of a failed lookup straight on.
std::string UploadIdOf(const CSuplPuxObject* p, int nKind) {
    return p ? FormatUploadId(GetUploadId(*p, nKind)) : std::string();
}

bool UploadWriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // One test covers both a file that could not be opened and a write that failed, as either
    // leaves the stream in a failed state.
    if (!out) {
        error = "Cannot open file: " + path.string();
        return false;
    }
    return true;
}

/// The ids of the substitution-side records standing for the card's teachers (0), classes
/// (1), rooms (2) or subject (3), in the order of the document's list, each once.
std::string UploadCardIds(const CSuplDoc& doc, const CKarta& k, int nKind) {
    // Works in two steps: the card's objects are looked up by name and gathered in a set, then the
    // document's lists are walked and the members found are printed. The set removes duplicates,
    // such as two groups of one class, and the walk gives an order that does not depend on the
    // card. Names unknown to the document are dropped silently.
    std::set<const CSuplPuxObject*> found;
    const CHodina* h = k.m_pHodina;
    if (!h) return {};
    if (nKind == 0) {
        for (CObject* p : h->m_lstUcitelia)
            if (const CSuplUcitel* t = doc.FindTeacher(static_cast<CUcitel*>(p)->m_strName)) found.insert(t);
    } else if (nKind == 1) {
        for (CObject* p : h->m_lstSkupiny) {
            const auto* g = static_cast<const CSkupina*>(p);
            if (g->m_pTrieda)
                if (const CSuplTrieda* c = doc.FindSuplTriedaByName(g->m_pTrieda->m_strName)) found.insert(c);
        }
    } else if (nKind == 2) {
        CFastObList rooms;
        k.AppendUcebna(rooms);
        for (int i = 0; i < rooms.GetCount(); ++i) {
            const auto* r = static_cast<const CUcebna*>(rooms.GetAt(i));
            // A room named "-" is left out, just as UploadAddDutyRecord does for duties.
            if (r && r->m_strName != "-")
                if (const CSuplUcebna* s = doc.FindSuplUcebnaByName(r->m_strName)) found.insert(s);
        }
    } else if (h->m_pPredmet) {
        if (const CSuplPredmet* s = doc.FindSuplPredmetByName(h->m_pPredmet->m_strName)) found.insert(s);
    }
    std::string out;
    auto walk = [&](const auto& list, int nIdKind) {
        for (const auto& p : list)
            if (found.count(p.get())) out += (out.empty() ? "" : ",") + UploadIdOf(p.get(), nIdKind);
    };
    // All four lists can be walked every time, because the set holds objects of one kind only and
    // the other three walks add nothing.
    walk(doc.m_teachers, UploadKindTeacher);
    walk(doc.m_subjects, UploadKindSubject);
    walk(doc.m_classes, UploadKindClass);
    walk(doc.m_rooms, UploadKindRoom);
    return out;
}

std::string UploadGroupNames(const CHodina& h) {
    std::string out;
    for (CObject* p : h.m_lstSkupiny) {
        const auto* g = static_cast<const CSkupina*>(p);
        // Groups that are the entire class are omitted, so a lesson of whole classes gives an
        // empty text.
        if (!g->m_bEntireClass) out += (out.empty() ? "" : ",") + g->m_strName;
    }
    return out;
}

void UploadAddChange(XMLNode& changes, const std::string& column, const std::string& oldText,
                     const std::string& newText) {
    // Equal texts add nothing, which lets callers offer a column without comparing first: period 3
    // to 3 leaves no entry, 3 to 5 leaves one with old 3 and new 5.
    if (oldText == newText) return;
    XMLNode* c = changes.AddChild("change");
    c->AddChildText("column", column);
    c->AddChildText("old", oldText);
    c->AddChildText("new", newText);
}

XMLNode* UploadElement(XMLNode& parent, const std::string& name) {
    XMLNode* p = parent.AddChild(name);
    p->SetElement(true);
    return p;
}

void UploadAddCardAttributes(const CSuplDoc& doc, XMLNode& card, const CKarta& k, int nPeriod, bool bGroups) {
    // The last argument of UploadCardIds is its own selector from 0 to 3, not one of the
    // UploadKind numbers; here 3 means the subject and 0 further down the teachers.
    if (k.m_pHodina && k.m_pHodina->m_pPredmet) card.AddChildText("subjectid", UploadCardIds(doc, k, 3));
    card.AddChildInt("period", nPeriod);
    card.AddChildText("classids", UploadCardIds(doc, k, 1));
    card.AddChildText("classroomids", UploadCardIds(doc, k, 2));
    card.AddChildText("teacherids", UploadCardIds(doc, k, 0));
    if (bGroups && k.m_pHodina) card.AddChildText("groupnames", UploadGroupNames(*k.m_pHodina));
}

/// "table", "groupname" and "name" of a class absence.
void UploadAddClassAbsence(XMLNode& node, const CChybajuci& a) {
    if (!a.m_strGroup.empty()) {
        node.AddChildText("table", "groups");
        node.AddChildText("groupname", a.m_strGroup);
    } else {
        node.AddChildText("table", "classes");
    }
    // The name joins class and group with a space: class "5.A" with group "boys" gives "5.A boys",
    // and an absence of the whole class gives just "5.A".
    node.AddChildText("name", (a.m_pTrieda ? a.m_pTrieda->m_strName : std::string()) +
                                  (a.m_strGroup.empty() ? "" : " " + a.m_strGroup));
}

void UploadAddDutyRecord(const CSuplDoc& doc, XMLNode& s, const CRurazuriziDozor& r) {
    const CDozor* d = r.GetDozor();
    // Without its duty the record adds nothing here, and the entry keeps only the type and note
    // written by the caller.
    if (!d) return;
    XMLNode* sup = UploadElement(s, "classroomsupervision");
    // The element name carries the kind of the index: a duty in a break is written under "break",
    // any other under "period", both with the same m_nIndex.
    sup->AddChildInt(d->m_bBreak ? "break" : "period", d->m_nIndex);
    const CSuplUcebna* pRoom =
        d->m_pUcebna && d->m_pUcebna->m_strName != "-" ? doc.FindSuplUcebnaByName(d->m_pUcebna->m_strName) : nullptr;
    sup->AddChildText("classroomid", UploadIdOf(pRoom, UploadKindRoom));
    const CSuplUcitel* pTeacher = d->m_pUcitel ? doc.FindTeacher(d->m_pUcitel->m_strName) : nullptr;
    const std::string teacherId = UploadIdOf(pTeacher, UploadKindTeacher);
    sup->AddChildText("teacherid", teacherId);
    // The "changes" element is written even when nobody substitutes, so each duty that was found
    // has one.
    XMLNode* changes = UploadElement(s, "changes");
    if (r.m_pSubstitute)
        UploadAddChange(*changes, "teacherid", teacherId, UploadIdOf(r.m_pSubstitute, UploadKindTeacher));
}

// Describes a lesson record in three parts: what is absent, the card as the timetable has it, and
// the changes from that state. The card part uses the original period, and a move to another
// period appears only among the changes.
void UploadAddCardRecord(const CSuplDoc& doc, XMLNode& s, const CRurazuriziSKartou& r) {
    if (r.m_nCancelled) s.AddChildText("cancelled", "1");
    const CChybajuci* a = r.m_pAbsence;
    if (a && a->m_nKind == AbsentTeacher) {
        XMLNode* e = UploadElement(s, "absent");
        if (a->m_pUcitel) e->AddChildText("name", a->m_pUcitel->m_strName);
        e->AddChildText("table", "teachers");
        if (a->m_pUcitel) e->AddChildText("teacherid", UploadIdOf(a->m_pUcitel, UploadKindTeacher));
    } else if (a && a->m_nKind == AbsentRoom) {
        XMLNode* e = UploadElement(s, "absent");
        if (a->m_pUcebna) e->AddChildText("name", a->m_pUcebna->m_strName);
        e->AddChildText("table", "classrooms");
        if (a->m_pUcebna) e->AddChildText("classroomid", UploadIdOf(a->m_pUcebna, UploadKindRoom));
    }
    const CKarta* k = r.GetKarta();
    if (k) UploadAddCardAttributes(doc, *UploadElement(s, "card"), *k, r.GetOriginalPeriod(), true);
    XMLNode* changes = UploadElement(s, "changes");
    UploadAddChange(*changes, "period", std::to_string(r.GetOriginalPeriod()), std::to_string(r.m_nPeriod));
    const bool bAbsentTeacher = a && a->m_nKind == AbsentTeacher && a->m_pUcitel;
    // The old value is the most exact one known: the absent teacher, else the record's original
    // teacher, else all teachers of the card. In a lesson of teachers A and B where A is absent
    // and C substitutes, the change therefore reads A to C and leaves B out.
    if (r.m_pSubstitute) {
        std::string oldText;
        if (bAbsentTeacher)
            oldText = UploadIdOf(a->m_pUcitel, UploadKindTeacher);
        else if (const CSuplUcitel* o = r.GetOriginalTeacher())
            oldText = UploadIdOf(o, UploadKindTeacher);
        else if (k)
            oldText = UploadCardIds(doc, *k, 0);
        UploadAddChange(*changes, "teacherids", oldText, UploadIdOf(r.m_pSubstitute, UploadKindTeacher));
    } else if (bAbsentTeacher) {
        // An absent teacher without a substitute is written as a change to an empty text, meaning
        // the teacher is taken off the lesson.
        UploadAddChange(*changes, "teacherids", UploadIdOf(a->m_pUcitel, UploadKindTeacher), "");
    }
    const bool bAbsentRoom = a && a->m_nKind == AbsentRoom && a->m_pUcebna;
    // Same scheme for rooms: a new room replaces the absent one or, if no room is absent, all
    // rooms of the card; an absent room with no replacement changes to an empty text.
    if (r.m_pUcebna) {
        const std::string oldText =
            bAbsentRoom ? UploadIdOf(a->m_pUcebna, UploadKindRoom) : (k ? UploadCardIds(doc, *k, 2) : std::string());
        UploadAddChange(*changes, "classroomids", oldText, UploadIdOf(r.m_pUcebna, UploadKindRoom));
    } else if (bAbsentRoom) {
        UploadAddChange(*changes, "classroomids", UploadIdOf(a->m_pUcebna, UploadKindRoom), "");
    }
}

/// The lessons of the absent class on the day, each affected period one entry.
void UploadAddClassAbsenceEntries(const CSuplDoc& doc, int nDay, XMLNode& substitutions, const CChybajuci& a) {
    // These entries come from the timetable and not from the day's records: the function searches
    // the cards for the lessons that the absence touches. A class without a counterpart in that
    // day's timetable has none.
    const CRok* pRok = doc.GetRokForDay(nDay);
    const CTrieda* pClass = pRok && a.m_pTrieda ? a.m_pTrieda->Resolve(pRok) : nullptr;
    if (!pClass) return;
    for (CKarta* k : pRok->m_lstKarty) {
        // Skips cards without a lesson, cards not placed in the timetable, and cards that do not
        // take place on this particular day.
        if (!k->m_pHodina || !k->IsPlaced() || !doc.CardTakesPlace(nDay, *k)) continue;
        bool bConcerned = false;
        for (CObject* p : k->m_pHodina->m_lstSkupiny) {
            const auto* g = static_cast<const CSkupina*>(p);
            if (g->m_pTrieda != pClass) continue;
            // A group's absence concerns the lessons of that group and of the whole class.
            if (a.m_strGroup.empty() || g->m_bEntireClass || g->m_strName == a.m_strGroup) bConcerned = true;
        }
        if (!bConcerned) continue;
        // A card longer than one period is split, because the absence may cover only a part of it:
        // a card of length 2 at period 3 with an absence in period 4 gives one entry, for period
        // 4.
        for (int off = 0; off < k->GetLength(); ++off) {
            const int p = k->m_nPeriod + off;
            if (!a.CoversPeriod(p)) continue;
            XMLNode* s = substitutions.AddChild("substitution");
            // If every group of the lesson is away in this period, the lesson is marked as
            // cancelled. Otherwise it goes on for the others, and the entry lists the absent class
            // as removed.
            const bool bCancelled = doc.AreAllGroupsAbsent(nDay, p, k);
            if (bCancelled) s->AddChildText("cancelled", "1");
            XMLNode* e = UploadElement(*s, "absent");
            UploadAddClassAbsence(*e, a);
            e->AddChildText("classid", UploadIdOf(a.m_pTrieda, UploadKindClass));
            UploadAddCardAttributes(doc, *UploadElement(*s, "card"), *k, p, false);
            XMLNode* changes = UploadElement(*s, "changes");
            if (!bCancelled) UploadAddChange(*changes, "classids", UploadIdOf(a.m_pTrieda, UploadKindClass), "");
        }
    }
}

std::string UploadYearText(const CSuplDoc& doc) {
    // A school year of -1 counts as not set, and the year of the first calendar day is used
    // instead.
    return std::to_string(doc.m_nSchoolYear != -1 ? doc.m_nSchoolYear : doc.m_calendar[0].m_nYear);
}

}  // namespace

std::string FormatUploadId(std::uint64_t nId) {
    char buf[32];
    // Always 16 upper-case hexadecimal digits, padded with zeros: 255 becomes 00000000000000FF.
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(nId));
    return buf;
}

std::string FormatUploadDate(const CSuplDoc& doc, int nDay) {
    // A day outside the calendar gives an empty text, which ends up as an empty element in the XML
    // or as a file name without a date.
    if (!doc.IsDayValid(nDay)) return {};
    const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(nDay)];
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", e.m_nYear, e.m_nMonth, e.m_nDay);
    return buf;
}

// The three overloads share one hash. Reasons and types have their kind fixed here, while for the
// other records the caller must pass the kind matching the object's class, since a wrong one would
// give an id that matches nothing.
std::uint64_t GetUploadId(const CSuplPuxObject& object, int nKind) { return UploadHash(nKind, object.m_strName); }
std::uint64_t GetUploadId(const CDovodChybania& reason) { return UploadHash(UploadKindReason, reason.m_strName); }
std::uint64_t GetUploadId(const CTypSuplovania& type) { return UploadHash(UploadKindType, type.m_strName); }

// Lists all the records that the day files refer to, under the same hashed ids, so a day file can
// be read against this one. Teachers, classes, rooms and subjects also carry the id of their
// timetable record, which comes from m_nRecordId and not from the hash.
std::unique_ptr<XMLNode> BuildSubstitutionDatabaseXml(const CSuplDoc& doc, const std::string& version) {
    auto root = std::make_unique<XMLNode>("SubstitutionExport", "");
    root->AddChildText("zelqaversion", version);
    root->AddChildText("year", UploadYearText(doc));
    root->AddChildText("substdb", FormatUploadId(static_cast<std::uint64_t>(doc.m_nDocumentId)));
    // The timetable record a substitution-side record stands for: on the current day, else
    // in the first version that has it.
    auto counterpartId = [&](const auto& object, auto resolve) -> std::string {
        if (const CRok* pRok = doc.GetRokForDay(-1))
            if (const auto* p = resolve(object, pRok))
                return FormatUploadId(static_cast<std::uint64_t>(p->m_nRecordId));
        for (const auto& v : doc.m_versions.m_versions)
            if (const CRok* pRok = v->GetRok())
                if (const auto* p = resolve(object, pRok))
                    return FormatUploadId(static_cast<std::uint64_t>(p->m_nRecordId));
        // A record found in no version gets sixteen zeros, so the element is present in every
        // entry.
        return FormatUploadId(0);
    };
    // The matching Resolve is passed in as a function because each class has its own, returning
    // its own record type. Reasons and types are written by separate loops below, as they have no
    // timetable counterpart to look up.
    auto addList = [&](const char* container, const char* item, const auto& list, int nKind, auto resolve) {
        XMLNode* c = root->AddChild(container);
        for (const auto& p : list) {
            XMLNode* e = c->AddChild(item);
            e->AddChildText("name", p->m_strName);
            e->AddChildText("short", p->m_strShortName);
            e->AddChildText("id", UploadIdOf(p.get(), nKind));
            e->AddChildText("zelqachrid", counterpartId(*p, resolve));
        }
    };
    addList("teachers", "teacher", doc.m_teachers, UploadKindTeacher,
            [](const CSuplUcitel& o, const CRok* r) { return o.Resolve(r); });
    addList("classes", "class", doc.m_classes, UploadKindClass,
            [](const CSuplTrieda& o, const CRok* r) { return o.Resolve(r); });
    addList("classrooms", "classroom", doc.m_rooms, UploadKindRoom,
            [](const CSuplUcebna& o, const CRok* r) { return o.Resolve(r); });
    addList("subjects", "subject", doc.m_subjects, UploadKindSubject,
            [](const CSuplPredmet& o, const CRok* r) { return o.Resolve(r); });
    XMLNode* reasons = root->AddChild("absent_types");
    for (const auto& p : doc.m_reasons) {
        XMLNode* e = reasons->AddChild("absent_type");
        e->AddChildText("name", p->m_strName);
        e->AddChildText("short", p->m_strShortName);
        e->AddChildText("id", FormatUploadId(GetUploadId(*p)));
    }
    XMLNode* types = root->AddChild("substitution_types");
    for (const auto& p : doc.m_types) {
        XMLNode* e = types->AddChild("substitution_type");
        e->AddChildText("name", p->m_strName);
        e->AddChildText("short", p->m_strShortName);
        e->AddChildText("id", FormatUploadId(GetUploadId(*p)));
    }
    return root;
}

std::unique_ptr<XMLNode> BuildSubstitutionDayXml(const CSuplDoc& doc, int nDay, const std::string& version) {
    // The index is clamped so that a day out of range still reads a valid calendar entry. Such a
    // day gets an empty date and no substitutions, as both of those check the day themselves.
    const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(std::clamp(nDay, 0, kSuplDayCount - 1))];
    auto root = std::make_unique<XMLNode>("SubstitutionExport", "");
    root->AddChildText("zelqaversion", version);
    root->AddChildText("date", FormatUploadDate(doc, nDay));
    root->AddChildText("year", UploadYearText(doc));
    root->AddChildText("substdb", FormatUploadId(static_cast<std::uint64_t>(doc.m_nDocumentId)));
    root->AddChildInt("day", e.m_nTimetableDay);
    root->AddChildInt("week", e.m_nWeek);
    root->AddChildInt("term", e.m_nTerm);
    root->AddChildText("note", doc.m_dayNotes[static_cast<std::size_t>(std::clamp(nDay, 0, kSuplDayCount - 1))]);
    if (e.m_nHoliday) root->AddChildText("holiday", "1");
    XMLNode* absents = UploadElement(*root, "absents");
    const std::vector<CChybajuci*> dayAbsences = doc.CollectAbsencesForDay(nDay);
    for (const CChybajuci* a : dayAbsences) {
        XMLNode* n = absents->AddChild("absent");
        // Only partial absences carry periods; without them the entry means the whole day. Both
        // ends count: periods 3 to 5 give a duration of 3.
        if (!a->m_nWholeDay) {
            n->AddChildInt("period", a->m_nFirstPeriod);
            n->AddChildInt("durationperiods", a->m_nLastPeriod - a->m_nFirstPeriod + 1);
        }
        if (a->m_pDovod) n->AddChildText("absent_typeid", FormatUploadId(GetUploadId(*a->m_pDovod)));
        if (a->m_nKind == AbsentTeacher) {
            n->AddChildText("table", "teachers");
            if (a->m_pUcitel) {
                n->AddChildText("teacherid", UploadIdOf(a->m_pUcitel, UploadKindTeacher));
                n->AddChildText("name", a->m_pUcitel->m_strName);
            }
        } else if (a->m_nKind == AbsentClass) {
            // For a class the table and name come from UploadAddClassAbsence, which distinguishes
            // the whole class from one of its groups.
            n->AddChildText("classid", UploadIdOf(a->m_pTrieda, UploadKindClass));
            UploadAddClassAbsence(*n, *a);
        } else if (a->m_nKind == AbsentRoom) {
            n->AddChildText("table", "classrooms");
            if (a->m_pUcebna) {
                n->AddChildText("classroomid", UploadIdOf(a->m_pUcebna, UploadKindRoom));
                n->AddChildText("name", a->m_pUcebna->m_strName);
            }
        }
    }
    XMLNode* substitutions = UploadElement(*root, "substitutions");
    if (doc.IsDayValid(nDay)) {
        for (const auto& r : doc.m_records.Day(nDay)) {
            XMLNode* s = substitutions->AddChild("substitution");
            if (r->m_pType) s->AddChildText("substitution_typeid", FormatUploadId(GetUploadId(*r->m_pType)));
            s->AddChildText("note", r->m_strNote);
            // IsDuty decides which record class the object really is, so it has to be asked before
            // either cast.
            if (r->IsDuty())
                UploadAddDutyRecord(doc, *s, static_cast<const CRurazuriziDozor&>(*r));
            else
                UploadAddCardRecord(doc, *s, static_cast<const CRurazuriziSKartou&>(*r));
        }
        // Class absences are added after the stored records, as entries of their own. The same
        // absence is thus seen twice in the file: once under "absents" and once for each lesson
        // period it touches.
        for (const CChybajuci* a : dayAbsences)
            if (a->m_nKind == AbsentClass && a->m_pTrieda) UploadAddClassAbsenceEntries(doc, nDay, *substitutions, *a);
    }
    return root;
}

std::string BuildChangedDaysSummary(const CSuplDoc& doc) {
    std::string summary;
    for (int d = 0; d < doc.m_nDayCount; ++d) {
        if (!doc.m_calendar[static_cast<std::size_t>(d)].m_nChanged) continue;
        // The length is tested before a date is added, so the text can run somewhat past 40
        // characters. With dates of five characters it grows to 5, 11, 17 and so on up to 41 after
        // the seventh; the eighth adds "..." and later days add nothing more.
        if (summary.size() > 40) {
            if (summary.find("...") == std::string::npos) summary += "...";
            continue;
        }
        if (!summary.empty()) summary += ",";
        summary += doc.DayDateText(d);
    }
    return summary;
}

bool WriteSubstitutionDatabase(const CSuplDoc& doc, const std::filesystem::path& folder, const std::string& version,
                               std::string& error) {
    const auto root = BuildSubstitutionDatabaseXml(doc, version);
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows up in the next line as a file
    // that cannot be opened.
    std::filesystem::create_directories(folder, ec);
    return UploadWriteFile(folder / "subst_db.txt", root->GetDocumentText(true), error);
}

// Writes the files of the chosen days and marks those days in the calendar. All marks are cleared
// first, so that afterwards they describe this call alone. The database file is not written here
// but by WriteSubstitutionDatabase.
bool WriteSubstitutionUpload(CSuplDoc& doc, const SSuplUploadRange& range, const std::filesystem::path& folder,
                             const std::string& version, std::string& error) {
    for (auto& e : doc.m_calendar) e.m_nUploadMark = 0;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const int nFirst = std::max(0, range.m_nFirst);
    const int nLast = std::min(range.m_nLast, doc.m_nDayCount - 1);
    std::string ignored;
    // The two date files are written without reporting an error; only a failed day file makes the
    // call fail with a reason.
    UploadWriteFile(folder / "date.txt", FormatUploadDate(doc, nFirst), ignored);
    std::string dates;
    for (int d = nFirst; d <= nLast; ++d) {
        CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(d)];
        if (range.m_bChangedOnly && !e.m_nChanged) continue;
        // The mark is set before the school-day test. A changed day on which there is no school
        // gets no file, yet its change flag is cleared with the others, otherwise it would be
        // offered for upload again and again.
        e.m_nUploadMark = 1;
        if (!doc.m_schoolDays[static_cast<std::size_t>(std::clamp(e.m_nWeekday, 0, 6))]) continue;
        const std::string date = FormatUploadDate(doc, d);
        const auto root = BuildSubstitutionDayXml(doc, d, version);
        if (!UploadWriteFile(folder / ("subst_upload" + date + ".txt"), root->GetDocumentText(true), error))
            return false;
        dates += (dates.empty() ? "" : "\n") + date;
    }
    // No day file was needed, so there is nothing to send. The marked days lose their change flags
    // right here, as no sending will follow to clear them. The result is false with error left as
    // it was; a caller that passed an empty string can tell this from a failed write.
    if (dates.empty()) {
        for (auto& e : doc.m_calendar)
            if (e.m_nUploadMark) e.m_nChanged = 0;
        return false;
    }
    UploadWriteFile(folder / "date_extra.txt", dates, ignored);
    return true;
}

void ClearUploadedDayChanges(CSuplDoc& doc) {
    // Only days marked by the last WriteSubstitutionUpload are touched; changed days outside its
    // range keep their flag for a later upload.
    for (auto& e : doc.m_calendar)
        if (e.m_nUploadMark) e.m_nChanged = 0;
}

std::vector<std::filesystem::path> CollectUploadFiles(const CSuplDoc& doc, const std::filesystem::path& folder) {
    // The database and date files are listed without testing that they exist, since
    // SendUploadPackage skips missing files.
    std::vector<std::filesystem::path> files{folder / "subst_db.txt"};
    for (int d = 0; d < doc.m_nDayCount; ++d) {
        const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(d)];
        const auto path = folder / ("subst_upload" + FormatUploadDate(doc, d) + ".txt");
        // The folder may still hold day files from earlier uploads, so existence alone is not
        // enough: the day must also be marked. The existence test in turn drops marked days
        // without school, for which no file was written.
        if (e.m_nUploadMark && std::filesystem::exists(path)) files.push_back(path);
    }
    files.push_back(folder / "date.txt");
    files.push_back(folder / "date_extra.txt");
    return files;
}

// --- the notification list ------------------------------------------------------------------

std::vector<std::pair<const CSuplUcitel*, std::string>> BuildTeacherNotices(const CSuplDoc& doc, int nDay) {
    std::map<const CSuplUcitel*, std::string> texts;
    if (!doc.IsDayValid(nDay)) return {};
    const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(nDay)];
    const std::string header =
        TranslateText("#1474") + " " + std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + ".";
    for (const auto& r : doc.m_records.Day(nDay)) {
        const CSuplUcitel* pOriginal = r->GetOriginalTeacher();
        const bool bTeacherChanged = r->m_pSubstitute && r->m_pSubstitute != pOriginal;
        // A record that changes neither the teacher nor the period, for example one with only
        // another room, sends no notice.
        if (!bTeacherChanged && r->GetOriginalPeriod() == r->m_nPeriod) continue;
        std::string line;
        if (r->IsDuty()) {
            const CDozor* d = static_cast<const CRurazuriziDozor&>(*r).GetDozor();
            // A record whose duty or room is missing still gives a line, with the unknown parts
            // left empty.
            line = std::to_string(r->m_nPeriod) + "." + (d ? d->GetBreakName() : std::string()) + " " +
                   (d && d->m_pUcebna ? d->m_pUcebna->m_strShortName : std::string());
        } else {
            const auto& c = static_cast<const CRurazuriziSKartou&>(*r);
            const CKarta* k = c.GetKarta();
            const CHodina* h = k ? k->m_pHodina : nullptr;
            line = c.GetPeriodText() + "." + (h && h->m_pPredmet ? h->m_pPredmet->m_strName : std::string()) + " " +
                   (h ? h->GetTriedaShortNames(false) : std::string());
        }
        std::vector<const CSuplUcitel*> notify;
        if (r->m_pSubstitute) notify.push_back(r->m_pSubstitute);
        // The original teacher is told only when the lesson stays theirs but moves. If B replaces
        // A, only B gets a line; if A's lesson is moved without a substitute, A gets it; if A is
        // also entered as the substitute, the second comparison stops A from getting it twice.
        if (!bTeacherChanged && pOriginal && pOriginal != r->m_pSubstitute) notify.push_back(pOriginal);
        for (const CSuplUcitel* t : notify) {
            std::string& text = texts[t];
            // The heading with the date is put in front of a teacher's first line only, so several
            // changes on one day make a single text with one line each.
            text += (text.empty() ? header : std::string()) + "\n" + line;
        }
    }
    std::vector<std::pair<const CSuplUcitel*, std::string>> out;
    // The map is ordered by address, which differs from run to run, so the result is built in the
    // order of the document's teacher list.
    for (const auto& t : doc.m_teachers) {
        auto it = texts.find(t.get());
        if (it != texts.end() && !it->second.empty()) out.emplace_back(t.get(), it->second);
    }
    return out;
}

// Only teachers with a notice appear. An invalid day gives a document with an empty date and no
// teachers.
std::unique_ptr<XMLNode> BuildTeacherNoticesXml(const CSuplDoc& doc, int nDay) {
    auto root = std::make_unique<XMLNode>("substitution_sms", "");
    root->AddChildText("date", FormatUploadDate(doc, nDay));
    for (const auto& [t, text] : BuildTeacherNotices(doc, nDay)) {
        XMLNode* n = root->AddChild("teacher");
        n->AddChildText("name", t->m_strName);
        n->AddChildText("email", t->m_strEmail);
        n->AddChildText("tel", t->m_strPhone);
        n->AddChildText("sms", text);
    }
    return root;
}

// Returns the path of the written file, or an empty string with the reason in error. The date is
// part of the name, so a second export for the same day overwrites the first.
std::string ExportTeacherNotices(const CSuplDoc& doc, int nDay, const std::filesystem::path& folder,
                                 std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / ("subst_sms" + FormatUploadDate(doc, nDay) + ".xml");
    const auto root = BuildTeacherNoticesXml(doc, nDay);
    if (!UploadWriteFile(path, root->GetXmlText(0), error)) return {};
    return path.string();
}

// --- sending --------------------------------------------------------------------------------

namespace {

/// The network library's calls the sending uses, opened once on first use.
struct SUploadCurl {
    // True only when every function below was found and the library's global start succeeded. The
    // pointers may be called only then, since a partly loaded library leaves some of them null.
    bool m_bReady = false;
    CURLcode (*global_init)(long) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_mime* (*mime_init)(CURL*) = nullptr;
    curl_mimepart* (*mime_addpart)(curl_mime*) = nullptr;
    CURLcode (*mime_name)(curl_mimepart*, const char*) = nullptr;
    CURLcode (*mime_filedata)(curl_mimepart*, const char*) = nullptr;
    void (*mime_free)(curl_mime*) = nullptr;
};

template <typename F>
bool UploadCurlSymbol(void* pLibrary, const char* pName, F& function) {
    // The target type comes from the field passed in, so nothing checks that the name and the
    // signature belong together; a new entry must repeat libcurl's own declaration exactly.
    function = reinterpret_cast<F>(dlsym(pLibrary, pName));
    return function != nullptr;
}

const SUploadCurl& UploadCurl() {
    // A static local is initialised once, even with several threads, so the library is loaded and
    // globally started at most once. A failure is remembered too and not tried again in this
    // process. The library is never closed, because the stored pointers lead into it.
    static const SUploadCurl s_curl = [] {
        SUploadCurl curl;
        // The versioned name is tried first, as the plain libcurl.so is often present only where
        // development files are installed.
        void* pLibrary = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!pLibrary) pLibrary = dlopen("libcurl.so", RTLD_NOW | RTLD_LOCAL);
        if (!pLibrary) return curl;
        const bool bAll = UploadCurlSymbol(pLibrary, "curl_global_init", curl.global_init) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_init", curl.easy_init) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_setopt", curl.easy_setopt) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_perform", curl.easy_perform) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_getinfo", curl.easy_getinfo) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_cleanup", curl.easy_cleanup) &&
                          UploadCurlSymbol(pLibrary, "curl_easy_strerror", curl.easy_strerror) &&
                          UploadCurlSymbol(pLibrary, "curl_mime_init", curl.mime_init) &&
                          UploadCurlSymbol(pLibrary, "curl_mime_addpart", curl.mime_addpart) &&
                          UploadCurlSymbol(pLibrary, "curl_mime_name", curl.mime_name) &&
                          UploadCurlSymbol(pLibrary, "curl_mime_filedata", curl.mime_filedata) &&
                          UploadCurlSymbol(pLibrary, "curl_mime_free", curl.mime_free);
        curl.m_bReady = bAll && curl.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return curl;
    }();
    return s_curl;
}

}  // namespace

// Posts all files as one multipart form and waits for the answer. It succeeds only when the
// transfer itself worked and the server answered with a status from 200 to 299.
bool SendUploadPackage(const std::string& url, const std::vector<std::filesystem::path>& files,
                       const std::string& caFile, std::string& error) {
    // The address must begin with exactly this lower-case text; anything else is refused before
    // the library is loaded.
    if (url.rfind("https://", 0) != 0) {
        error = "Only https:// addresses are used for sending: " + url;
        return false;
    }
    // The network library is opened on the first sending, not at start-up: linked into the
    // program it loads some twenty libraries into every process, a batch run's included.
    const SUploadCurl& curl = UploadCurl();
    CURL* pCurl = curl.m_bReady ? curl.easy_init() : nullptr;
    if (!pCurl) {
        error = "The network library could not be started.";
        return false;
    }
    curl_mime* pMime = curl.mime_init(pCurl);
    for (const auto& f : files) {
        if (!std::filesystem::exists(f)) continue;
        curl_mimepart* pPart = curl.mime_addpart(pMime);
        // Each part is named after its file, so the receiver tells the files apart by name.
        // libcurl copies the strings given here but reads the file contents during the transfer,
        // so the files must stay in place until easy_perform returns.
        curl.mime_name(pPart, f.filename().string().c_str());
        curl.mime_filedata(pPart, f.string().c_str());
    }
    std::string response;
    // The plus sign turns the lambda into a plain function pointer. easy_setopt takes variable
    // arguments and converts nothing, so a lambda object must not be passed to it. The callback
    // has to return the full size, as libcurl treats a smaller number as an error and breaks off
    // the transfer.
    auto write = +[](char* data, size_t size, size_t n, void* user) -> size_t {
        static_cast<std::string*>(user)->append(data, size * n);
        return size * n;
    };
    curl.easy_setopt(pCurl, CURLOPT_URL, url.c_str());
    curl.easy_setopt(pCurl, CURLOPT_MIMEPOST, pMime);
    curl.easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, "https");
    // The L suffixes are needed: libcurl reads these options as long from a variable argument
    // list, where a plain int would not be converted.
    curl.easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes libcurl require that the certificate is issued for the host in the
    // address.
    curl.easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, 20L);
    // The limit of 120 seconds covers the whole transfer, including the up to 20 seconds allowed
    // for connecting, so a large package on a slow line can run into it.
    curl.easy_setopt(pCurl, CURLOPT_TIMEOUT, 120L);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl.easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    // Without a write function libcurl would print the server's answer to standard output.
    curl.easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, write);
    curl.easy_setopt(pCurl, CURLOPT_WRITEDATA, &response);
    if (!caFile.empty()) curl.easy_setopt(pCurl, CURLOPT_CAINFO, caFile.c_str());
    const CURLcode nResult = curl.easy_perform(pCurl);
    long nStatus = 0;
    // The status has to be read while the handle still exists; the form and the handle are
    // released straight after, before the results are judged, so both error paths below leave
    // nothing open.
    curl.easy_getinfo(pCurl, CURLINFO_RESPONSE_CODE, &nStatus);
    curl.mime_free(pMime);
    curl.easy_cleanup(pCurl);
    if (nResult != CURLE_OK) {
        error = std::string("Sending to ") + url + " failed: " + curl.easy_strerror(nResult);
        return false;
    }
    // libcurl counts any complete answer as a success, a 404 included, so the status needs its own
    // test. Redirects are not followed by default, so a 302 also ends up here as an error.
    if (nStatus < 200 || nStatus >= 300) {
        error = "The server at " + url + " answered " + std::to_string(nStatus) + ".";
        return false;
    }
    return true;
}
