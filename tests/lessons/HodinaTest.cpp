// Lessons: the archive form with its version gates, the JSON form, room slots with
// their expansion and texts, term rules, limits, seminar numbering, and the year's
// lesson operations with their back-references.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/CRecord.h"
#include "core/JSONNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "support/ArchiveTestUtil.h"
#include "support/TestDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// A year with two classes (entire-class groups), rooms A, B, C and H (H the home room of
/// class 1A), teachers T1 and T2, subjects S1 and S2, 2 terms, 2 weeks and 5 days.
struct LessonYear {
    // Declared before the year, which keeps its address. Tests set this document's m_nVersion to
    // choose the archive version that a lesson is read as.
    CTestDocument doc;
    CRok rok{&doc};
    CTrieda* c1 = nullptr;
    CTrieda* c2 = nullptr;
    CSkupina* g1 = nullptr;
    CSkupina* g2 = nullptr;
    CUcebna *A = nullptr, *B = nullptr, *C = nullptr, *H = nullptr;
    CUcitel *t1 = nullptr, *t2 = nullptr;
    CPredmet *s1 = nullptr, *s2 = nullptr;

    LessonYear() {
        // More than one term and week, so that a stored second term or week can be told from the
        // default of all terms and all weeks.
        EXPECT_TRUE(rok.SetObdobieCounts(2, 2, 5));
        A = AddRoom("A");
        B = AddRoom("B");
        C = AddRoom("C");
        H = AddRoom("H");
        c1 = AddClass("1A");
        c2 = AddClass("2A");
        // This list is what the special home room leads to, so a slot with only that choice
        // resolves to H for lessons of 1A.
        c1->m_lstUcebne.AddTail(H);
        g1 = c1->GetEntireSkupina();
        g2 = c2->GetEntireSkupina();
        t1 = AddTeacher("T1");
        t2 = AddTeacher("T2");
        s1 = AddSubject("S1");
        s2 = AddSubject("S2");
    }

    // Special rooms stand in the slot lists among real rooms. Some open a section (normal, bad,
    // emergency), others stand for rooms found elsewhere (home, teacher, subject).
    CUcebna* Special(int nKind) const { return rok.GetSpecialUcebnaByKind(nKind); }

    CUcebna* AddRoom(const std::string& name) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = name;
        rok.AddUcebna(p);
        return p;
    }
    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = name;
        p->CreateDefaultSkupina(true);
        rok.AddTrieda(p, true);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name) {
        auto* p = new CUcitel;
        p->m_strName = p->m_strShortName = name;
        rok.AddUcitel(p);
        return p;
    }
    CPredmet* AddSubject(const std::string& name) {
        auto* p = new CPredmet;
        p->m_strName = p->m_strShortName = name;
        // Taken while the subject is not in the list yet; lessons in the archive name their
        // subject by this id.
        p->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
        rok.AddPredmet(p);
        return p;
    }
    /// A lesson of the subject, teachers and groups, added to the year with its cards.
    CHodina* AddLesson(CPredmet* pPredmet, std::vector<CUcitel*> teachers, std::vector<CSkupina*> groups,
                       int nCount = 1) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = pPredmet;
        // Teachers and groups are set before AddHodina, which enters the lesson in the lists of
        // the records it names at that moment.
        for (CUcitel* t : teachers) p->m_lstUcitelia.AddTail(t);
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        p->m_nCount = nCount;
        p->m_nSeminar = 0;  // decided, as the lesson dialog does
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
        return p;
    }
};

std::vector<std::string> Names(const CObList& list) {
    std::vector<std::string> out;
    // A null entry is shown as text, so a wrong list gives a readable difference and not a crash.
    // The elements must be records, since the cast is not checked.
    for (CObject* p : list) out.push_back(p ? static_cast<const CRecord*>(p)->GetShortName() : "<null>");
    return out;
}
using V = std::vector<std::string>;

/// Loads bytes into a new lesson of the year (at the document's version), as the reader does.
std::unique_ptr<CHodina> LoadHodina(CRok& rok, const Bytes& bytes, std::size_t* pRemaining = nullptr) {
    // Held by a unique_ptr so that the lesson is freed when Serialize throws on damaged bytes.
    auto p = std::make_unique<CHodina>();
    // Attached before reading, because the ids in the bytes are looked up in the year and the
    // version comes from its document.
    p->AttachToRok(&rok);
    CArchive ar(bytes);
    p->Serialize(ar);
    // Zero bytes left shows that the reader took every row the writer laid down; one wrong version
    // gate would shift all the rows behind it.
    if (pRemaining) *pRemaining = ar.GetRemaining();
    return p;
}

// --- hand-written old archives --------------------------------------------------------------

/// The values an old lesson record carries; Write lays them out as a file of version v would.
struct OldLesson {
    int nSlots = 1;
    std::vector<std::array<int, 3>> oldFlags{{0, 0, 0}};  ///< row 8 per slot (v < 269)
    std::vector<std::vector<int>> slotIds{{}};             ///< row 13 per slot
    int nPredmet = 0;
    std::vector<int> groups, teachers, seminarClasses;
    int nSeminarFlag = 0;
    std::vector<int> cycle{1};
    std::array<int, 3> defs{-1, -1, -1};
    std::string ownText;

    // The order of the rows is the format. Most gates add a row from a version on; the old room
    // flags are the one row that ends, at 269. A gate changed here without its partner in the
    // reader makes the two disagree on every later row.
    Bytes Write(int v) const {
        CArchive ar;
        CHodina common;
        common.m_nRecordId = 50;
        // The qualified call writes only the part of the base class, so the lesson's own rows can
        // be laid out by hand below.
        common.CRokObject::Serialize(ar);
        // Numbers are stored as 32 bits whatever the size of int, and a list as its length
        // followed by the ids.
        const auto i32 = [&ar](int x) { ar << static_cast<std::int32_t>(x); };
        const auto ids = [&](const std::vector<int>& list) {
            i32(static_cast<int>(list.size()));
            for (int id : list) i32(id);
        };
        i32(0), i32(0), i32(0);
        ar << std::string("old lesson");
        i32(1);  // length
        i32(2);  // count
        ar << std::string("OL");
        i32(11);  // reserved A
        // Versions before 12 have no slot count, yet one slot is still written below, so nSlots
        // has to stay 1 for them. In general oldFlags and slotIds need an entry for every slot
        // announced here.
        if (v >= 12) i32(nSlots);
        if (v < 269)
            for (const auto& f : oldFlags) i32(f[0]), i32(f[1]), i32(f[2]);
        i32(13);  // reserved C
        i32(nPredmet);
        ids(groups);
        ids(teachers);
        for (const auto& slot : slotIds) ids(slot);
        if (v >= 5) {
            i32(static_cast<int>(cycle.size()));
            for (int c : cycle) i32(c);
        }
        // Not zero on purpose: a lesson that comes back with m_nLegacy 0 shows that the value was
        // read and thrown away.
        if (v >= 14) i32(77);  // legacy value, forced to 0
        if (v >= 22) i32(0);
        if (v >= 31) i32(4), i32(3);  // seminar id, seminar group
        if (v >= 34) i32(nSeminarFlag);
        if (v >= 42) i32(42);
        if (v >= 53) ar << std::uint8_t{0};
        if (v >= 58) ids(seminarClasses);
        if (v >= 64) ar << std::string("second");
        if (v >= 202) i32(25);
        if (v >= 210) i32(defs[0]), i32(defs[1]), i32(defs[2]);
        if (v >= 210) i32(1);
        if (v >= 233) i32(45);
        if (v >= 307) i32(1);
        if (v >= 323) ar << ownText;
        if (v >= 327) i32(5);
        if (v >= 335) ar << std::string("alt1") << std::string("alt0");
        return ar.GetBuffer();
    }
};

// Gives the first entry of the type in list order, or null when there is none.
CObdobie* FirstOfType(const CFastObList& list, int nTyp) {
    for (CObject* p : list)
        if (static_cast<CObdobie*>(p)->m_nTyp == nTyp) return static_cast<CObdobie*>(p);
    return nullptr;
}

}  // namespace

// --- archive ------------------------------------------------------------------------------------

TEST(HodinaArchive, OldRoomFlagsBecomeSpecialChoicesBeforeTheRooms) {
    struct Case {
        int v;
        std::array<int, 3> flags;
        V expected;
    };
    const std::vector<Case> cases = {
        {268, {1, 0, 9}, {"#1068", "A"}},  // "*shared" only
        {268, {0, 1, 9}, {"#1067", "A"}},  // "*home" only
        {268, {1, 1, 0}, {"#1068", "#1067", "A"}},
        {269, {1, 1, 0}, {"A"}},  // no old flags from 269 on
    };
    for (const Case& c : cases) {
        LessonYear y;
        // The document and the writer get the same version; otherwise the reader would expect
        // other rows than the ones written.
        y.doc.m_nVersion = c.v;
        OldLesson old;
        old.oldFlags = {c.flags};
        old.slotIds = {{y.A->GetRecordId()}};
        // Starts at 1 so that a remainder which was not filled in cannot pass for zero.
        std::size_t nRest = 1;
        auto h = LoadHodina(y.rok, old.Write(c.v), &nRest);
        EXPECT_EQ(nRest, 0u) << c.v;
        std::vector<std::string> names;
        // Full names are compared here, where the special rooms appear by their text ids.
        for (CObject* p : h->GetSlotList(0)) names.push_back(static_cast<CUcebna*>(p)->m_strName);
        EXPECT_EQ(names, c.expected) << c.v;
    }
}

// A slot's id names the first classroom with it, else (from 269) the first special room with
// it; the year's read answers from an index of both lists, which must agree with the search.
TEST(HodinaArchive, SlotRoomIdsNameClassroomsBeforeSpecialRooms) {
    LessonYear y;
    // The ids are read before B takes over the home room's id, and the index below is built after
    // that change, so both ways of looking up meet the same clash.
    const int nShared = y.Special(UcebnaSpecialShared)->GetRecordId();
    const int nHome = y.Special(UcebnaSpecialHome)->GetRecordId();
    y.B->m_nRecordId = nHome;  // a classroom that shares a special room's id wins
    const std::string shared = y.Special(UcebnaSpecialShared)->m_strName;
    struct Case {
        int v;
        std::vector<int> ids;
        V expected;
    };
    // In the second case nHome therefore gives B, and a room named twice stays twice. In the third
    // the shared room's id gives nothing, because the old flags are all 0 and ids of special rooms
    // count only from 269.
    const std::vector<Case> cases = {
        {335, {y.A->GetRecordId(), nShared, 150000, -1, 250000}, {"A", shared}},  // unknown ids left out
        {335, {nHome, nShared, nShared}, {"B", shared, shared}},
        {268, {nShared, y.C->GetRecordId()}, {"C"}},  // no special rooms by id before 269
    };
    for (const bool bIndexed : {false, true}) {
        // The index is handed to nobody: being alive while a lesson is loaded is enough for it to
        // be used. The optional keeps it out of the first pass and drops it at the end of the
        // second. Classrooms are listed first, which gives them precedence.
        std::optional<CRecordIdLookup> index;
        if (bIndexed) index.emplace(std::initializer_list<const CFastObList*>{&y.rok.m_lstUcebne, &y.rok.m_lstSpecialUcebne});
        for (const Case& c : cases) {
            y.doc.m_nVersion = c.v;
            OldLesson old;
            old.slotIds = {c.ids};
            std::size_t nRest = 1;
            auto h = LoadHodina(y.rok, old.Write(c.v), &nRest);
            EXPECT_EQ(nRest, 0u) << c.v;
            std::vector<std::string> names;
            for (CObject* p : h->GetSlotList(0)) names.push_back(static_cast<CUcebna*>(p)->m_strName);
            EXPECT_EQ(names, c.expected) << c.v << (bIndexed ? " indexed" : " searched");
        }
    }
}

TEST(HodinaArchive, VersionGatesOfTheRows) {
    LessonYear y;
    // None of these is a default, so a check can tell a definition that was kept or read from one
    // that was filled in.
    CTerm* pTerm2 = y.rok.FindTermByIndex(1);
    CTyzden* pWeek2 = y.rok.FindTyzdenByIndex(1);
    CDen* pDay3 = y.rok.FindDenByIndex(2);
    // Versions are picked at the edges of the gates, so a row that comes one version too early or
    // too late shows up as a wrong value or as bytes left over.
    struct Case {
        int v;
        std::function<void(OldLesson&)> setup;
        std::function<void(const CHodina&)> check;
    };
    const std::vector<Case> cases = {
        {4, nullptr,
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_nSlotCount, 1);  // before 12 one slot
             EXPECT_EQ(h.m_nWeekCycle, 1);
             EXPECT_EQ(h.m_nSeminarId, -1);
             EXPECT_EQ(h.m_nSeminarGroup, 0);
             EXPECT_EQ(h.m_nSeminar, 0);
             // The row for this field starts at version 42, so the lesson keeps its initial -1.
             EXPECT_EQ(h.m_nReservedB, -1);
         }},
        {30, [](OldLesson& o) { o.cycle = {1, 0, 1}; },
         [&](const CHodina& h) {
             // The cycle is as long as the stored list, and a 0 in it leaves that week out. The
             // seminar rows start at 31, so the group is still 0 here.
             EXPECT_EQ(h.m_nWeekCycle, 3);
             EXPECT_EQ(h.m_aCycleWeeks[1], 0);
             EXPECT_EQ(h.m_nLegacy, 0);
             EXPECT_EQ(h.m_nSeminarGroup, 0);
         }},
        // Up to 57 the seminar flag is the stored one.
        {57, [](OldLesson& o) { o.nSeminarFlag = 1; },
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_nSeminar, 1);
             EXPECT_EQ(h.m_nSeminarId, 4);
             EXPECT_EQ(h.m_nSeminarGroup, 3);
             EXPECT_EQ(h.m_nReservedB, 42);
         }},
        // From 58 it follows the seminar classes, and a class stored twice loads once.
        {58, [](OldLesson& o) { o.nSeminarFlag = 1; },
         [&](const CHodina& h) {
             // The stored flag says 1, but no class is listed, and the list decides.
             EXPECT_EQ(h.m_nSeminar, 0);
             EXPECT_TRUE(h.m_lstSeminarTriedy.IsEmpty());
         }},
        {58,
         [&](OldLesson& o) {
             o.nSeminarFlag = 0;
             // The opposite case: the flag says 0 and classes are listed. The repeated class
             // counts once and the unknown id 999 is skipped, which leaves two classes.
             o.seminarClasses = {y.c1->GetRecordId(), y.c2->GetRecordId(), y.c1->GetRecordId(), 999};
         },
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_nSeminar, 1);
             EXPECT_EQ(Names(h.m_lstSeminarTriedy), (V{"1A", "2A"}));
             EXPECT_EQ(h.m_strName2, "");
         }},
        // Before 206 the definitions become all terms, all weeks, any one day.
        {200, nullptr,
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_pTermDef, y.rok.FindAllTermEntry());
             EXPECT_EQ(h.m_pTyzdenDef, y.rok.FindAllTyzdenEntry());
             EXPECT_EQ(h.m_pDenDef, FirstOfType(y.rok.m_lstDni, ObdobieAnyOne));
             EXPECT_EQ(h.m_strName2, "second");
             // The limit of students is stored from 202 on, so version 200 keeps -1, which stands
             // for no limit of its own.
             EXPECT_EQ(h.m_nMaxStudents, -1);
         }},
        // 206..209 keep what the lesson had before it read itself.
        {207, nullptr,
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_pTermDef, pTerm2);
             EXPECT_EQ(h.m_pTyzdenDef, pWeek2);
             EXPECT_EQ(h.m_pDenDef, pDay3);
             EXPECT_EQ(h.m_nMaxStudents, 25);
         }},
        {233,
         [&](OldLesson& o) { o.defs = {pTerm2->GetRecordId(), pWeek2->GetRecordId(), pDay3->GetRecordId()}; },
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_pTermDef, pTerm2);
             EXPECT_EQ(h.m_pDenDef, pDay3);
             EXPECT_EQ(h.m_nMinutes, 45);
             // 233 has the minutes but not yet the distribution, which begins at 307.
             EXPECT_EQ(h.m_nDistribution, 0);
         }},
        {323, [](OldLesson& o) { o.ownText = "Own"; },
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_nDistribution, 1);
             EXPECT_EQ(h.m_strOwnSubjectText, "Own");
             // A text found while loading raises the year's flag, just as setting one by hand
             // does.
             EXPECT_TRUE(y.rok.m_bOwnSubjectText);
             EXPECT_EQ(h.m_nMinStudents, -1);
         }},
        {335, nullptr,
         [&](const CHodina& h) {
             EXPECT_EQ(h.m_nMinStudents, 5);
             EXPECT_EQ(h.m_strAltCardText1, "alt1");
             EXPECT_EQ(h.m_strAltCardText0, "alt0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        y.doc.m_nVersion = c.v;
        OldLesson old;
        old.nPredmet = y.s2->GetRecordId();
        old.groups = {y.g1->GetRecordId(), 999};
        old.teachers = {y.t2->GetRecordId()};
        // An empty std::function tests as false, so a case with nullptr uses the values as they
        // are.
        if (c.setup) c.setup(old);
        // LoadHodina is not used because the three definitions must be set before the read:
        // versions 206 to 209 are meant to leave them, and the others to replace them.
        auto h = std::make_unique<CHodina>();
        h->m_pTermDef = pTerm2;
        h->m_pTyzdenDef = pWeek2;
        h->m_pDenDef = pDay3;
        h->AttachToRok(&y.rok);
        CArchive ar(old.Write(c.v));
        h->Serialize(ar);
        EXPECT_EQ(ar.GetRemaining(), 0u);
        EXPECT_EQ(h->m_strName, "old lesson");
        EXPECT_EQ(h->m_nLength, 1);
        EXPECT_EQ(h->m_nCount, 2);
        EXPECT_EQ(h->m_nReservedA, 11);
        EXPECT_EQ(h->m_nReservedC, 13);
        EXPECT_EQ(h->m_nLegacy, 0);
        EXPECT_EQ(h->m_pPredmet, y.s2);
        EXPECT_EQ(Names(h->m_lstSkupiny).size(), 1u);  // unknown group id skipped
        EXPECT_EQ(Names(h->m_lstUcitelia), (V{"T2"}));
        c.check(*h);
    }
}

TEST(HodinaArchive, CurrentVersionRoundTripsEveryStoredField) {
    LessonYear y;
    // The teachers are given as T2, T1 to show that their stored order is kept and not sorted.
    CHodina* h = y.AddLesson(y.s1, {y.t2, y.t1}, {y.g1, y.g2}, 2);
    h->m_strName = "lesson";
    h->m_strName2 = "second";
    h->m_nLength = 2;
    h->m_nSlotCount = 2;
    h->GetSlotList(0).AddTail(y.A);
    h->GetSlotList(0).AddTail(y.Special(UcebnaSpecialBad));
    h->GetSlotList(0).AddTail(y.Special(UcebnaSpecialHome));
    h->GetSlotList(1).AddTail(y.B);
    h->m_nMinStudents = 3;
    h->m_nMaxStudents = 30;
    h->m_nSeminarId = 8;
    h->m_nSeminar = 1;
    // Needed for the seminar flag to survive: on reading, the flag follows from this list and not
    // from the stored value.
    h->m_lstSeminarTriedy.AddTail(y.c2);
    h->m_nSeminarGroup = 2;
    h->m_nWeekCycle = 2;
    h->m_aCycleWeeks = {1, 0, 1, 1, 1, 1, 1, 1};
    h->m_nReservedA = 5;
    h->m_nReservedB = 6;
    h->m_nReservedC = 7;
    h->m_pTermDef = y.rok.FindTermByIndex(1);
    h->m_nTerms = 2;
    h->m_nMinutes = 50;
    h->m_nDistribution = 1;
    h->m_strOwnSubjectText = "own";
    h->m_strAltCardText1 = "x1";
    h->m_strAltCardText0 = "x0";
    h->m_pPrintText = std::make_unique<CPrintTextKarta>();
    h->m_pPrintText->m_strSubjects = "subj";
    h->m_pPrintText->m_strClasses = "cls";
    h->m_pCustomFields->SetValueKeepName("field", "value");
    // Working values only: the copy must come back with -1 and an empty text.
    h->m_nWork = 99;
    h->m_strWorkTexts[1] = "work";

    const Bytes first = StoreToBytes(*h);
    std::size_t nRest = 1;
    auto copy = LoadHodina(y.rok, first, &nRest);
    EXPECT_EQ(nRest, 0u);
    // Storing the copy again and comparing the bytes covers the stored fields without naming them.
    // The checks below add what bytes cannot show: which objects the ids led to, and what was not
    // stored.
    EXPECT_EQ(StoreToBytes(*copy), first);
    EXPECT_EQ(Names(copy->GetSlotList(0)), (V{"A", "*bad", "#1067"}));
    EXPECT_EQ(copy->GetSlotList(0).GetAt(1), y.Special(UcebnaSpecialBad));  // the same special-room object
    EXPECT_EQ(Names(copy->m_lstUcitelia), (V{"T2", "T1"}));
    ASSERT_TRUE(copy->m_pPrintText);
    EXPECT_EQ(*copy->m_pPrintText, *h->m_pPrintText);
    EXPECT_EQ(copy->m_pCustomFields->GetValue("field"), "value");
    EXPECT_EQ(copy->m_nLegacy, 0);
    EXPECT_EQ(copy->m_nWork, -1);
    EXPECT_EQ(copy->m_strWorkTexts[1], "");
    EXPECT_TRUE(copy->m_lstKarty.IsEmpty());  // the year stores the cards
}

TEST(HodinaArchive, DamagedRecordsGiveAClearErrorOrAreHeld) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1});
    h->m_nSlotCount = 1;
    h->GetSlotList(0).AddTail(y.A);
    const Bytes good = StoreToBytes(*h);
    // Every truncation raises the archive exception and leaks nothing.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadHodina(y.rok, cut), CArchiveException) << n;
    }
    // Counts that cannot be held: slots above 7 and a cycle above 8 are read and cut.
    y.doc.m_nVersion = 300;
    OldLesson old;
    old.nSlots = 9;
    old.slotIds.assign(9, {y.A->GetRecordId()});
    // All 12 entries are on except the second. Finding that 0 again at index 1 shows that the
    // first 8 were kept and the last 4 cut.
    old.cycle = std::vector<int>(12, 1);
    old.cycle[1] = 0;
    std::size_t nRest = 1;
    auto big = LoadHodina(y.rok, old.Write(300), &nRest);
    // Nothing is left over: the surplus slots and weeks are read from the archive and only then
    // dropped. Skipping the reading would make later rows start in the wrong place.
    EXPECT_EQ(nRest, 0u);
    EXPECT_EQ(big->m_nSlotCount, 7);
    EXPECT_EQ(big->m_nWeekCycle, 8);
    EXPECT_EQ(big->m_aCycleWeeks[1], 0);
    // Negative and huge counts are refused.
    for (int nBad : {-1, 1 << 30}) {
        OldLesson o;
        o.nSlots = nBad;
        // No slots are written, since the count itself has to be refused before any slot is read
        // or room for them is set aside.
        o.slotIds.clear();
        EXPECT_THROW(LoadHodina(y.rok, o.Write(300)), CArchiveException) << nBad;
    }
}

// --- the year's archive step ---------------------------------------------------------------------

TEST(HodinaYear, LessonsAndCardsRoundTripThroughTheYear) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    h->m_nSlotCount = 1;
    h->GetSlotList(0).AddTail(y.A);
    // The card below is given room A, so the lesson's derived room lists are brought up to date
    // first.
    h->RebuildSlotUcebna();
    auto* k = static_cast<CKarta*>(h->m_lstKarty.GetAt(0));
    ASSERT_TRUE(PlaceKarta(k, 1, 2, h->m_nTerms, 1));
    k->AssignUcebna(y.A, 0);

    CArchive out;
    y.rok.Serialize(out);
    // A second document and year, so that everything checked below must come from the bytes and
    // not from objects of the first year.
    CTestDocument doc2;
    CRok rok2(&doc2);
    CArchive in(out.GetBuffer());
    rok2.Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u);
    ASSERT_EQ(rok2.m_lstHodiny.GetCount(), 1);
    CHodina* h2 = rok2.m_lstHodiny.GetAt(0);
    EXPECT_EQ(h2->m_lstKarty.GetCount(), 2);
    EXPECT_EQ(rok2.m_lstKarty.GetCount(), 2);
    EXPECT_EQ(Names(h2->m_aResolvedUcebne[0]), (V{"A"}));  // derived lists rebuilt after loading
    CUcitel* t = rok2.m_lstUcitelia.GetAt(0);
    // The list of lessons in a teacher, subject or group is a back-reference; one entry means that
    // loading linked the lesson, and linked it once.
    EXPECT_EQ(t->m_lstHodiny.GetCount(), 1);
    EXPECT_EQ(h2->m_pPredmet->m_lstHodiny.GetCount(), 1);
    EXPECT_EQ(static_cast<CSkupina*>(h2->m_lstSkupiny.GetAt(0))->m_lstHodiny.GetCount(), 1);
    CUcebna* a2 = rok2.FindUcebnaByName("A", true);
    EXPECT_EQ(a2->m_lstKarty.GetCount(), 1);
    CArchive again;
    rok2.Serialize(again);
    // A second store that is equal to the first shows that loading changed nothing that is stored,
    // including the order of the records.
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());

    // A year cut anywhere in its lessons and cards is refused with the archive exception.
    const Bytes& bytes = out.GetBuffer();
    // Starts one byte short of the end and goes back in steps of 7, which makes 57 cuts in the
    // last 400 bytes. The archive must be longer than 400 bytes, as the subtraction is unsigned.
    for (std::size_t n = bytes.size() - 1; n > bytes.size() - 400; n -= 7) {
        CTestDocument d;
        CRok r(&d);
        CArchive cut(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(r.Serialize(cut), CArchiveException) << n;
    }
}

TEST(HodinaYear, ReadingNumbersTheCardsAndGivesClassesTheirWeekCycle) {
    LessonYear y;
    CHodina* a = y.AddLesson(y.s1, {y.t1}, {y.g1}, 3);
    CHodina* b = y.AddLesson(y.s2, {y.t1}, {y.g1}, 1);
    // Cycles of 2 and 3 weeks come round together after 6 weeks, the value expected for the class.
    a->m_nWeekCycle = 2;
    b->m_nWeekCycle = 3;
    CArchive out;
    y.rok.Serialize(out);
    CTestDocument doc2;
    CRok rok2(&doc2);
    CArchive in(out.GetBuffer());
    rok2.Serialize(in);
    // The file keeps no card ids: the cards are numbered from 1 in the order read.
    std::vector<int> ids;
    for (CKarta* k : rok2.m_lstKarty) ids.push_back(k->GetRecordId());
    // 3 cards of the first lesson and 1 of the second give the ids 1 to 4.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    CTrieda* c1 = rok2.m_lstTriedy.GetAt(0);
    // Both lessons belong to group g1 of this class, so it holds all the cards. Its cycle can only
    // be worked out after the last of them is linked.
    EXPECT_EQ(c1->m_lstKarty.GetCount(), 4);
    EXPECT_EQ(c1->m_nWeekCycle, 6);  // both lessons' cycles, once every card is read
}

TEST(HodinaYear, ACardStoredWithAnotherLessonIsRefused) {
    LessonYear y;
    CHodina* a = y.AddLesson(y.s1, {y.t1}, {y.g1});
    CHodina* b = y.AddLesson(y.s2, {y.t1}, {y.g1});
    b->m_nSlotCount = 2;
    CObject* pForeign = b->m_lstKarty.GetHead();
    a->m_lstKarty.AddTail(pForeign);  // a damaged year: a's list holds b's card
    CArchive out;
    y.rok.Serialize(out);
    // The card is taken out again once the damaged bytes exist, so that the first year is
    // consistent when it is destroyed.
    a->m_lstKarty.RemoveAt(a->m_lstKarty.Find(pForeign));
    CTestDocument doc2;
    CRok rok2(&doc2);
    CArchive in(out.GetBuffer());
    EXPECT_THROW(rok2.Serialize(in), CArchiveException);
}

// --- JSON -----------------------------------------------------------------------------------------

TEST(HodinaJson, WriteReadWriteGivesTheSameJson) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t2, y.t1}, {y.g1});
    h->m_nLength = 1;
    h->m_nCount = 3;
    h->m_nDistribution = 1;
    h->m_nSlotCount = 2;
    h->GetSlotList(0).AddTail(y.A);
    h->GetSlotList(0).AddTail(y.Special(UcebnaSpecialNormal));
    h->GetSlotList(0).AddTail(y.Special(UcebnaSpecialTeacher));
    h->GetSlotList(1).AddTail(y.B);
    h->m_pTermDef = y.rok.FindTermByIndex(1);
    h->m_nTerms = 2;
    h->m_nMaxStudents = 12;
    h->m_pPrintText = std::make_unique<CPrintTextKarta>();
    h->m_pPrintText->m_strTeachers = "tt";

    JSONNode first;
    h->ExchangeJson(first, true);
    CHodina fresh;
    // Attached to the same year, so the ids in the JSON lead back to the same records and the
    // pointers can be compared. The lesson is not added to the year.
    fresh.AttachToRok(&y.rok);
    fresh.ExchangeJson(first, false);
    JSONNode second;
    fresh.ExchangeJson(second, true);
    // The texts are compared after a second write, which also shows a field that the reader
    // ignored or turned into something else.
    EXPECT_EQ(second.ToText(), first.ToText());
    EXPECT_EQ(fresh.m_pPredmet, y.s1);
    EXPECT_EQ(fresh.m_nLength, 1);
    EXPECT_EQ(Names(fresh.m_lstUcitelia), (V{"T2", "T1"}));
    EXPECT_EQ(fresh.m_nSlotCount, 2);
    EXPECT_EQ(Names(fresh.GetSlotList(0)), (V{"A", "*normal", "#3773"}));
    EXPECT_EQ(fresh.m_pTermDef, h->m_pTermDef);
    // No minimum is -1 in the lesson and an empty text in the JSON; the two checks follow it in
    // both directions.
    EXPECT_EQ(fresh.m_nMinStudents, -1);
    ASSERT_TRUE(fresh.m_pPrintText);
    EXPECT_EQ(fresh.m_pPrintText->m_strTeachers, "tt");
    EXPECT_NE(first.FindChild("metaclassroomidss"), nullptr);
    EXPECT_EQ(first.FindChild("minstudents")->GetValueText(), "");
}

TEST(HodinaJson, SeminarGroupDecidesTheSeminarClasses) {
    LessonYear y;
    // The class id stands twice in the list, yet the class may be taken only once.
    const std::string text = R"({"classids":[)" + std::to_string(y.c1->GetRecordId()) + "," +
                             std::to_string(y.c1->GetRecordId()) + R"(],"seminargroup":3})";
    auto node = JSONNode::Parse(text);
    ASSERT_TRUE(node);
    CHodina h;
    h.AttachToRok(&y.rok);
    h.ExchangeJson(*node, false);
    EXPECT_EQ(h.m_nSeminar, 1);
    EXPECT_EQ(h.m_nSeminarGroup, 3);
    EXPECT_EQ(Names(h.m_lstSeminarTriedy), (V{"1A"}));

    // The same lesson is read again: an empty group means an ordinary lesson, so the class from
    // the first reading must go and the id listed here must not be taken as a seminar class.
    auto ordinary = JSONNode::Parse(R"({"classids":[1],"seminargroup":""})");
    h.ExchangeJson(*ordinary, false);
    EXPECT_EQ(h.m_nSeminar, 0);
    EXPECT_TRUE(h.m_lstSeminarTriedy.IsEmpty());

    // Malformed members are ignored, never a crash.
    auto bad = JSONNode::Parse(
        R"({"metaclassroomidss":[[1,"x",null,{"a":1},"*bad"],"x",[],[],[],[],[],[],[],[]],"durationperiods":50,"texts":"no"})");
    h.ExchangeJson(*bad, false);
    // Ten members are given and a lesson holds at most 7 slots. Entries of the wrong type do not
    // stop the reading.
    EXPECT_EQ(h.m_nSlotCount, 7);
    // A length of 50 periods is out of range and leaves a single period; texts that are not an
    // object leave the print texts unset.
    EXPECT_EQ(h.m_nLength, 0);
    EXPECT_FALSE(h.m_pPrintText);
}

// --- room slots ------------------------------------------------------------------------------------

TEST(HodinaSlots, ExpansionIntoResolvedRoomsAndSections) {
    LessonYear y;
    // The subject: optimal A, normal B, bad C.
    CXList& subject = y.s1->GetUcebne();
    subject.AddTail(y.A);
    subject.AddTail(y.Special(UcebnaSpecialNormal));
    subject.AddTail(y.B);
    subject.AddTail(y.Special(UcebnaSpecialBad));
    subject.AddTail(y.C);
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1});
    h->m_nSlotCount = 1;
    CXList& slot = h->GetSlotList(0);

    struct Case {
        const char* what;
        std::vector<CUcebna*> slot;
        V resolved, optimal, normal, bad, emergency;
    };
    // A room reached through a choice gets the worse of two sections: its own in the subject's
    // list and the one the choice stands in. With "*subject" under normal, A drops from optimal to
    // normal, B stays normal and C stays bad; under emergency all three become emergency.
    const std::vector<Case> cases = {
        {"*subject standing in the normal section",
         {y.Special(UcebnaSpecialNormal), y.Special(UcebnaSpecialSubject)},
         {"A", "B", "C"}, {}, {"A", "B"}, {"C"}, {}},
        {"a room optimal directly and bad through *home",
         {y.H, y.Special(UcebnaSpecialBad), y.Special(UcebnaSpecialHome)},
         {"H"}, {"H"}, {}, {}, {}},
        {"*subject in the emergency section", {y.Special(UcebnaSpecialEmergency), y.Special(UcebnaSpecialSubject)},
         {"A", "B", "C"}, {}, {}, {}, {"A", "B", "C"}},
        {"heads alone resolve to nothing", {y.Special(UcebnaSpecialBad)}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one lesson, so the rebuild must also clear the results of the case
        // before. The last case shows it: with only a head in the slot all lists have to be empty.
        slot.RemoveAll();
        for (CUcebna* p : c.slot) slot.AddTail(p);
        h->RebuildSlotUcebna();
        EXPECT_EQ(Names(h->m_aResolvedUcebne[0]), c.resolved) << c.what;
        // The first index is the section, from 0 for optimal to 3 for emergency, and the second is
        // the slot. A room sits in one section only: H, first named directly and then again
        // through the home choice, stays optimal.
        EXPECT_EQ(Names(h->m_aSectionUcebne[0][0]), c.optimal) << c.what;
        EXPECT_EQ(Names(h->m_aSectionUcebne[1][0]), c.normal) << c.what;
        EXPECT_EQ(Names(h->m_aSectionUcebne[2][0]), c.bad) << c.what;
        EXPECT_EQ(Names(h->m_aSectionUcebne[3][0]), c.emergency) << c.what;
    }
}

TEST(HodinaSlots, ChoicesThatNameEachOtherDoNotRecurse) {
    LessonYear y;
    // Teacher: B, "*teacher", "*subject"; subject: C, "*teacher". Both teachers alike.
    for (CUcitel* t : {y.t1, y.t2}) {
        // Both teachers name themselves and the subject, and the subject names the teacher again,
        // so following the choices without a stop would not end.
        t->GetUcebne().AddTail(y.B);
        t->GetUcebne().AddTail(y.Special(UcebnaSpecialTeacher));
        t->GetUcebne().AddTail(y.Special(UcebnaSpecialSubject));
    }
    y.s1->GetUcebne().AddTail(y.C);
    y.s1->GetUcebne().AddTail(y.Special(UcebnaSpecialTeacher));
    CHodina* h = y.AddLesson(y.s1, {y.t1, y.t2}, {y.g1});
    h->m_nSlotCount = 1;
    h->GetSlotList(0).AddTail(y.Special(UcebnaSpecialTeacher));
    h->RebuildSlotUcebna();
    // Each real room appears once although both teachers list B, and C is still reached through
    // the subject.
    EXPECT_EQ(Names(h->m_aResolvedUcebne[0]), (V{"B", "C"}));
    EXPECT_EQ(Names(h->m_aSectionUcebne[0][0]), (V{"B", "C"}));
}

TEST(HodinaSlots, DefaultSlotChoice) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1});
    // The choice goes by who has rooms: the subject first, then the teacher, and the class's home
    // room when neither has any. The rooms are added step by step below so that each stage is
    // seen.
    h->SetDefaultUcebnaSlot();
    EXPECT_EQ(h->m_nSlotCount, 1);
    EXPECT_TRUE(h->HasSlotMetaUcebna(UcebnaSpecialHome, 0));
    EXPECT_EQ(Names(h->m_aResolvedUcebne[0]), (V{"H"}));
    y.t1->GetUcebne().AddTail(y.C);
    h->SetDefaultUcebnaSlot();
    EXPECT_EQ(h->GetSlotList(0).GetHead(), y.Special(UcebnaSpecialTeacher));
    y.s1->GetUcebne().AddTail(y.A);
    h->SetDefaultUcebnaSlot();
    EXPECT_EQ(h->GetSlotList(0).GetHead(), y.Special(UcebnaSpecialSubject));
    // The default replaces what the slot held; three calls leave one entry, not three.
    EXPECT_EQ(h->GetSlotList(0).GetCount(), 1);
}

TEST(HodinaSlots, SectionEditingAndTexts) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1});
    h->m_nSlotCount = 2;
    CObList ab;
    ab.AddTail(y.A);
    ab.AddTail(y.B);
    // Optimal rooms need no head; they stand at the front of the list.
    h->AddSlotUcebny(0, ab, UcebnaSpecialOptimal);
    CObList c;
    c.AddTail(y.C);
    h->AddSlotUcebny(0, c, UcebnaSpecialBad);
    EXPECT_EQ(Names(h->GetSlotList(0)), (V{"A", "B", "*bad", "C"}));
    // The text names a section by its label, here the untranslated "#4363:", and a head itself is
    // not listed as a room.
    EXPECT_EQ(h->GetSlotUcebnaText(0, false), "A, B, #4363:C");

    // Adding rooms to another section moves them: A and B leave the optimal part, and a head for
    // the normal section is put before them.
    h->AddSlotUcebny(0, ab, UcebnaSpecialNormal);
    EXPECT_EQ(Names(h->GetSlotList(0)), (V{"*normal", "A", "B", "*bad", "C"}));
    CObList b;
    b.AddTail(y.B);
    CObList a;
    a.AddTail(y.A);
    h->AddSlotUcebny(0, a, UcebnaSpecialBad);
    h->AddSlotUcebny(0, b, UcebnaSpecialBad);
    EXPECT_EQ(Names(h->GetSlotList(0)), (V{"*bad", "C", "A", "B"}));  // the empty normal section lost its head

    // The second call adds no second entry, and the call with 7 adds nothing at all.
    h->SetSlotUcebnaById(UcebnaSpecialHome, 0, 1);
    h->SetSlotUcebnaById(UcebnaSpecialHome, 0, 1);
    h->SetSlotUcebnaById(UcebnaSpecialShared, 0, 7);
    EXPECT_EQ(Names(h->GetSlotList(0)), (V{"*bad", "C", "A", "B", "#1067"}));
    EXPECT_EQ(h->GetSlotUcebnaText(0, true), "#4363:C, A, B, #1067");

    h->RemoveSlotRealUcebny(0, false);
    EXPECT_EQ(Names(h->GetSlotList(0)), (V{"*bad", "#1067"}));
    EXPECT_EQ(h->GetSlotUcebnaText(0, false), "#4363:");

    h->GetSlotList(0).RemoveAll();
    h->SetSlotSpecialUcebna(UcebnaSpecialHome, 0, true);
    h->GetSlotList(1).AddTail(y.C);
    EXPECT_EQ(h->GetSlotUcebnaText(0, false), "");
    EXPECT_EQ(h->GetSlotUcebnaText(0, true), "#1067");
    // The first slot has no real room and gives an empty text, so it is left out along with its
    // separator.
    EXPECT_EQ(h->GetUcebnaSlotsText(false), "C");

    // Out-of-range slots are ignored.
    h->SetSlotSpecialUcebna(UcebnaSpecialHome, 7, true);
    h->RemoveFromSlotList(y.A, -1);
    EXPECT_EQ(h->GetSlotUcebnaText(9, true), "");
}

TEST(HodinaSlots, CardsLoseRoomsTheSlotNoLongerAllows) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    CObList ab;
    ab.AddTail(y.A);
    ab.AddTail(y.B);
    // The same rooms for all slots are kept as one slot.
    h->SetSameUcebnaForAllSlots(ab);
    EXPECT_EQ(h->m_nSlotCount, 1);
    auto* k = static_cast<CKarta*>(h->m_lstKarty.GetAt(0));
    ASSERT_TRUE(PlaceKarta(k, 1, 1, h->m_nTerms, 1));
    k->AssignUcebna(y.B, 0);
    EXPECT_EQ(y.B->m_lstKarty.GetCount(), 1);
    h->RemoveFromSlotList(y.A, 0);
    // The card stands in B, so taking A away must not touch it.
    EXPECT_EQ(k->GetUcebnaInSlot(0), y.B);
    h->RemoveFromSlotList(y.B, 0);
    // Once B is no longer allowed, the card loses it, and the room's own list of cards is cleared
    // with it. Doing only one of the two would leave them disagreeing.
    EXPECT_EQ(k->GetUcebnaInSlot(0), nullptr);
    EXPECT_EQ(y.B->m_lstKarty.GetCount(), 0);
    h->NormalizeUcebnaSlots();
    // A slot without any entry is dropped, which leaves none.
    EXPECT_EQ(h->m_nSlotCount, 0);
}

// --- rules, limits, numbering ---------------------------------------------------------------------

TEST(HodinaRules, OneWeekForcesTheCardsWeekMask) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    h->m_pTyzdenDef = y.rok.FindTyzdenByIndex(1);
    // Mask 2 is the second week only, in line with the definition set above.
    for (CObject* p : h->m_lstKarty) static_cast<CKarta*>(p)->m_nWeeks = 2;
    // The year shrinks to one week, so both the definition and the cards' masks now point at a
    // week that is gone until the check below repairs them.
    ASSERT_TRUE(y.rok.SetObdobieCounts(2, 1, 5));
    h->ValidateTermTyzdenDen();
    EXPECT_EQ(h->m_pTyzdenDef, y.rok.FindAllTyzdenEntry());
    for (CObject* p : h->m_lstKarty) EXPECT_EQ(static_cast<CKarta*>(p)->m_nWeeks, y.rok.FindAllTyzdenEntry()->GetFirstMask());
}

TEST(HodinaRules, LimitsAndFreePlaces) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1, y.g2});
    y.g1->m_nZiakCount = 12;
    y.g2->m_nZiakCount = 5;
    // No limit is set anywhere, and this value says so.
    EXPECT_EQ(h->GetFreePlaces(), -9999);
    y.s1->m_nMaxStudents = 20;
    EXPECT_EQ(h->GetMaxStudents(), 20);
    // The result is students minus limit: 12 + 5 - 20 = -3, so a negative number means that places
    // are free.
    EXPECT_EQ(h->GetFreePlaces(), -3);
    EXPECT_EQ(h->GetMaxStudentsText(), "20");
    y.g2->m_nZiakCount = -1;
    // One group with an unknown count makes the whole count unknown, which is -1, and -1 - 20 =
    // -21. The 12 known students no longer count.
    EXPECT_EQ(h->GetFreePlaces(), -21);
    // Capacity of a single slot: the largest room capacity, unless a room is unlimited.
    y.A->m_nCapacity = 15;
    y.B->m_nCapacity = 25;
    CObList ab;
    ab.AddTail(y.A);
    ab.AddTail(y.B);
    h->SetSameUcebnaForAllSlots(ab);
    // The smaller of the two limits holds: 20 students for the subject against 25 in the largest
    // room.
    EXPECT_EQ(h->GetCapacity(), 20);
    h->m_nMaxStudents = 30;
    // The lesson's own limit replaces the subject's, so 30 is compared with 25 and the room
    // decides. Once B is unlimited, only the 30 is left.
    EXPECT_EQ(h->GetCapacity(), 25);
    y.B->m_nCapacity = -1;
    EXPECT_EQ(h->GetCapacity(), 30);
}

TEST(HodinaRules, SeminarNumbersPerSubjectAndClass) {
    LessonYear y;
    const auto seminar = [&](CPredmet* s) {
        auto* p = new CHodina;
        p->AttachToRok(&y.rok);
        p->m_pPredmet = s;
        p->m_lstSeminarTriedy.AddTail(y.c1);
        // The lesson joins the year before it is numbered, as the numbering has to see the other
        // lessons of the same subject and class.
        y.rok.AddHodina(p);
        p->AssignSeminarGroupNumber();
        return p;
    };
    EXPECT_EQ(seminar(y.s1)->m_nSeminarGroup, 1);
    CHodina* second = seminar(y.s1);
    EXPECT_EQ(second->m_nSeminarGroup, 2);
    // Each subject counts for itself, so the first seminar of S2 starts at 1 again although S1 has
    // reached 2.
    EXPECT_EQ(seminar(y.s2)->m_nSeminarGroup, 1);
    second->AssignSeminarGroupNumber();
    EXPECT_EQ(second->m_nSeminarGroup, 2);  // a number stays
    CHodina* ordinary = y.AddLesson(y.s1, {y.t1}, {y.g1});
    ordinary->AssignSeminarGroupNumber();
    // Lessons without seminar classes get -1, which keeps them apart from numbers starting at 1.
    EXPECT_EQ(ordinary->m_nSeminarGroup, -1);
}

TEST(HodinaRules, InitFromCopiesTheLessonWithoutCardsOrTexts) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    h->m_pPrintText = std::make_unique<CPrintTextKarta>();
    h->m_pCustomFields->SetValueKeepName("f", "1");
    h->m_nMaxStudents = 9;
    CHodina copy;
    copy.InitFrom(h);
    EXPECT_TRUE(copy.m_lstKarty.IsEmpty());
    // Cards and print texts belong to the one lesson and are left behind, while limits and custom
    // fields are copied.
    EXPECT_FALSE(copy.m_pPrintText);
    EXPECT_EQ(copy.m_nMaxStudents, 9);
    EXPECT_EQ(copy.m_pCustomFields->GetValue("f"), "1");
    // Copying a lesson onto itself must leave everything in place. The address is kept to show
    // that the custom fields were not released and made anew, and the two cards must still be
    // there.
    auto* pFields = h->m_pCustomFields.get();
    h->InitFrom(h);
    EXPECT_EQ(h->m_pCustomFields.get(), pFields);
    EXPECT_EQ(h->m_pCustomFields->GetValue("f"), "1");
    EXPECT_EQ(h->m_lstKarty.GetCount(), 2);
}

// --- the year's operations and back-references --------------------------------------------------------

namespace {

/// Every lesson list of the year's records holds exactly the lessons that name the record.
void ExpectBackReferencesExact(CRok& rok) {
    // Counts the entries and does not stop at the first, so a record linked twice is found as
    // surely as one not linked.
    const auto count = [](const CObList& list, const CObject* p) {
        int n = 0;
        for (CObject* q : list) n += q == p;
        return n;
    };
    for (CHodina* h : rok.m_lstHodiny) {
        for (CUcitel* t : rok.m_lstUcitelia) EXPECT_EQ(count(t->m_lstHodiny, h), h->m_lstUcitelia.Contains(t) ? 1 : 0);
        for (CSkupina* g : rok.m_lstSkupiny) EXPECT_EQ(count(g->m_lstHodiny, h), h->m_lstSkupiny.Contains(g) ? 1 : 0);
        for (CPredmet* s : rok.m_lstPredmety) EXPECT_EQ(count(s->m_lstHodiny, h), h->m_pPredmet == s ? 1 : 0);
        // Two sets of classes are needed: with true the seminar classes are included, and these
        // hold the lesson; with false only the classes of its groups are given, and these hold its
        // cards.
        CObList triedy, skupinaTriedy;
        h->CollectTrieda(triedy, true);
        h->CollectTrieda(skupinaTriedy, false);
        for (CTrieda* t : rok.m_lstTriedy) {
            EXPECT_EQ(count(t->m_lstHodiny, h), triedy.Contains(t) ? 1 : 0);
            // Cards are registered with the classes of the lesson's groups.
            for (CObject* k : h->m_lstKarty) {
                EXPECT_EQ(count(t->m_lstKarty, k), skupinaTriedy.Contains(t) ? 1 : 0);
            }
        }
        for (CObject* k : h->m_lstKarty) EXPECT_EQ(static_cast<CKarta*>(k)->m_pHodina, h);
    }
    // The other direction: every entry in a record's list must still be in the year. Only pointers
    // are compared, so an entry for a deleted lesson is found without reading it.
    const auto all = [&](const CObList& list) {
        for (CObject* p : list)
            if (rok.m_lstHodiny.CFastObList::Find(p) < 0 && rok.m_lstKarty.CFastObList::Find(p) < 0) return false;
        return true;
    };
    for (CUcitel* t : rok.m_lstUcitelia) EXPECT_TRUE(all(t->m_lstHodiny));
    for (CSkupina* g : rok.m_lstSkupiny) EXPECT_TRUE(all(g->m_lstHodiny));
    for (CPredmet* s : rok.m_lstPredmety) EXPECT_TRUE(all(s->m_lstHodiny));
    for (CTrieda* t : rok.m_lstTriedy) {
        EXPECT_TRUE(all(t->m_lstHodiny));
        EXPECT_TRUE(all(t->m_lstKarty));
    }
    // The lessons' cards must add up to the year's list; a difference means a card without a
    // lesson or one missing from the year.
    int nCards = 0;
    for (CHodina* h : rok.m_lstHodiny) nCards += h->m_lstKarty.GetCount();
    EXPECT_EQ(nCards, rok.m_lstKarty.GetCount());
}

}  // namespace

TEST(HodinaYear, AddAndDeleteKeepEveryBackReferenceExact) {
    LessonYear y;
    CHodina* a = y.AddLesson(y.s1, {y.t1, y.t2}, {y.g1, y.g2}, 3);
    CHodina* b = y.AddLesson(nullptr, {y.t2}, {y.g1}, 1);
    EXPECT_EQ(b->m_pPredmet, y.rok.m_lstPredmety.GetAt(0));  // the first subject for a lesson without one
    y.rok.AddHodina(a);                                         // adding twice changes nothing
    ExpectBackReferencesExact(y.rok);
    EXPECT_EQ(a->m_lstKarty.GetCount(), 3);
    // Adding a lesson gives it an id of its own.
    EXPECT_NE(a->GetRecordId(), b->GetRecordId());

    auto* k = static_cast<CKarta*>(a->m_lstKarty.GetAt(0));
    ASSERT_TRUE(PlaceKarta(k, 1, 1, a->m_nTerms, 1));
    a->m_nSlotCount = 1;
    a->GetSlotList(0).AddTail(y.A);
    a->RebuildSlotUcebna();
    k->AssignUcebna(y.A, 0);

    // With true the lesson and its cards are deleted, so a and k must not be used below; only the
    // records that named them are looked at.
    y.rok.DeleteHodina(a, true);
    EXPECT_EQ(y.A->m_lstKarty.GetCount(), 0);
    // Three of the four cards went with a, and the one of b is left.
    EXPECT_EQ(y.rok.m_lstKarty.GetCount(), 1);
    ExpectBackReferencesExact(y.rok);
    EXPECT_TRUE(y.t1->m_lstHodiny.IsEmpty());
    EXPECT_EQ(y.g1->m_lstHodiny.GetCount(), 1);

    // Unlinking for re-adding keeps the lesson; a lesson of no year is left alone.
    y.rok.DeleteHodina(b, false);
    EXPECT_TRUE(y.rok.m_lstHodiny.IsEmpty());
    EXPECT_TRUE(b->m_lstKarty.IsEmpty());
    ExpectBackReferencesExact(y.rok);
    y.rok.DeleteHodina(b, true);  // no longer in the year: not deleted here
    // The call above did not find b in the year and left it alone, so this is the only delete.
    delete b;
    y.rok.DeleteHodina(nullptr, true);
    y.rok.AddHodina(nullptr);
    y.rok.CreateMissingKarta(nullptr);
}

TEST(HodinaYear, GroupsAreKeptInTeacherAndSubjectOrder) {
    LessonYear y;
    // Added in the reverse of the expected order, so that keeping the order of adding would fail.
    CHodina* z = y.AddLesson(y.s2, {y.t2}, {y.g1});
    CHodina* a = y.AddLesson(y.s2, {y.t1}, {y.g1});
    CHodina* m = y.AddLesson(y.s1, {y.t1}, {y.g1});
    // The teacher decides first and the subject second: T1 with S1, T1 with S2, then T2 with S2.
    EXPECT_EQ(y.g1->m_lstHodiny.GetAt(0), m);
    EXPECT_EQ(y.g1->m_lstHodiny.GetAt(1), a);
    EXPECT_EQ(y.g1->m_lstHodiny.GetAt(2), z);
}

TEST(HodinaYear, DeletingTeachersGroupsAndClassesTakesTheirLessons) {
    LessonYear y;
    CHodina* alone = y.AddLesson(y.s1, {y.t1}, {y.g1});
    CHodina* shared = y.AddLesson(y.s1, {y.t1, y.t2}, {y.g1, y.g2}, 2);
    CHodina* seminar = y.AddLesson(y.s2, {y.t2}, {});
    seminar->m_lstSeminarTriedy.AddTail(y.c2);
    // The seminar class was added after the lesson had joined the year, so the class does not know
    // the lesson yet. Taking it out and adding it again links them.
    y.rok.DeleteHodina(seminar, false);
    y.rok.AddHodina(seminar);
    ExpectBackReferencesExact(y.rok);

    y.rok.DeleteUcitel(y.t1);
    // The lesson had no other teacher and is deleted; its pointer serves only for the search and
    // is not followed.
    EXPECT_EQ(y.rok.m_lstHodiny.IndexOf(alone), -1);
    // Fatal, because shared is read on the next line and must still exist.
    ASSERT_GE(y.rok.m_lstHodiny.IndexOf(shared), 0);
    EXPECT_EQ(Names(shared->m_lstUcitelia), (V{"T2"}));
    ExpectBackReferencesExact(y.rok);

    // The first class goes: its group leaves the shared lesson, and so do its cards.
    y.rok.DeleteTrieda(y.c1);
    // The lesson keeps g2 and therefore stays; a lesson is removed only with its last group or
    // seminar class.
    EXPECT_EQ(Names(shared->m_lstSkupiny).size(), 1u);
    ExpectBackReferencesExact(y.rok);

    // The second class goes: both lessons lose their last group or seminar class.
    y.rok.DeleteTrieda(y.c2);
    EXPECT_TRUE(y.rok.m_lstHodiny.IsEmpty());
    EXPECT_TRUE(y.rok.m_lstKarty.IsEmpty());
    ExpectBackReferencesExact(y.rok);
}

// A lesson made longer (single periods to doubles) keeps each placed card where it was while the
// longer card still fits the day; a card at the day's last period would run past it, so it is
// taken off the timetable (as the batch does before a run) instead of standing outside the day.
TEST(HodinaYear, ModifyToALongerLengthTakesOffTheCardsThatRunPastTheDay) {
    LessonYear y;
    // Periods count from 0, so this is the last one of the day.
    const int nLast = y.rok.GetPeriodCount() - 1;
    // Keeps the two cards apart: the early one in periods 2 and 3 must still fit the day, the late
    // one must not.
    ASSERT_GT(nLast, 2);
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    auto* pEarly = static_cast<CKarta*>(h->m_lstKarty.GetAt(0));
    auto* pLate = static_cast<CKarta*>(h->m_lstKarty.GetAt(1));
    ASSERT_TRUE(PlaceKarta(pEarly, 1, 2, h->m_nTerms, 1));
    ASSERT_TRUE(PlaceKarta(pLate, 2, nLast, h->m_nTerms, 1));
    // -1 leaves the number of cards as it is, and 1 is the new length, counted from 0, so a double
    // period.
    ASSERT_TRUE(y.rok.ModifyHodina(h, false, nullptr, -1, 1));
    ASSERT_EQ(h->m_lstKarty.GetCount(), 2);
    // Fetched again, since the change may have put new cards in place of the old ones.
    pEarly = static_cast<CKarta*>(h->m_lstKarty.GetAt(0));
    pLate = static_cast<CKarta*>(h->m_lstKarty.GetAt(1));
    EXPECT_EQ(pEarly->GetLength(), 2);
    EXPECT_TRUE(pEarly->IsPlaced());
    EXPECT_EQ(pEarly->m_nPeriod, 2);
    EXPECT_EQ(pEarly->m_nDays, 1);
    EXPECT_FALSE(pLate->IsPlaced()) << "periods " << nLast << "-" << nLast + 1 << " of a day of " << nLast + 1;
    for (const CKarta* p : y.rok.m_lstKarty) {
        if (p->IsPlaced()) {
            // The start plus the length is the first period after the card: 2 + 2 = 4 must not
            // exceed the number of periods.
            EXPECT_LE(p->m_nPeriod + p->GetLength(), y.rok.GetPeriodCount());
        }
    }
    ExpectBackReferencesExact(y.rok);
    // Back to single periods: the card that stayed keeps its place.
    ASSERT_TRUE(y.rok.ModifyHodina(h, false, nullptr, -1, 0));
    EXPECT_TRUE(static_cast<CKarta*>(h->m_lstKarty.GetAt(0))->IsPlaced());
    EXPECT_EQ(static_cast<CKarta*>(h->m_lstKarty.GetAt(0))->m_nPeriod, 2);
}

// A lesson changed so that a placed card no longer fits where it stood: the card goes off the
// timetable and the edit tells how many went. It no longer fits when it would run into a card
// of its class, of a teacher or of the lesson itself, or past the day's end. A card that shared
// its position with another before the edit may go on sharing it. Before, only the day's end
// was looked at: the doubled card covered the class's or teacher's next card.
TEST(HodinaYear, ModifyTakesOffTheCardsThatNoLongerFitAndCountsThem) {
    struct SCase {
        const char* what;
        int nOtherPeriod;  ///< the other lesson's card on the same day
        bool bSameClass, bSameTeacher;
        int nLength;        ///< the edited lesson's new length (1 or 2)
        bool bAddTeacher2;  ///< the edit adds T2, who teaches the other lesson
        int nTakenOff;
    };
    const SCase cases[] = {
        {"doubled into the class's next card", 3, true, false, 2, false, 1},
        {"doubled into the teacher's next card", 3, false, true, 2, false, 1},
        {"doubled beside another class and teacher", 3, false, false, 2, false, 0},
        {"doubled into a free period", 4, true, true, 2, false, 0},
        {"a teacher added who teaches then", 2, false, false, 1, true, 1},
        {"sharing the position before the edit already", 2, true, true, 2, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        LessonYear y;
        CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1});
        // The flags decide what the two lessons have in common, so a clash can come only from what
        // the case names.
        CHodina* o = y.AddLesson(y.s2, {c.bSameTeacher ? y.t1 : y.t2}, {c.bSameClass ? y.g1 : y.g2});
        // The edited card stands on the first day in period 2. As a double it covers 2 and 3, so
        // another card in 3 is hit and one in 4 is not.
        ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(0)), 1, 2, h->m_nTerms, 1));
        auto* pOther = static_cast<CKarta*>(o->m_lstKarty.GetAt(0));
        ASSERT_TRUE(PlaceKarta(pOther, 1, c.nOtherPeriod, o->m_nTerms, 1));
        CHodina copy;
        copy.AttachToRok(&y.rok);
        copy.InitFrom(h);
        // The table gives periods, while the lesson stores the length from 0: 2 becomes 1.
        copy.m_nLength = c.nLength - 1;
        if (c.bAddTeacher2) copy.m_lstUcitelia.AddTail(y.t2);
        // Starts at -1, so a count that was not written cannot pass for 0.
        int nTakenOff = -1;
        ASSERT_TRUE(y.rok.ModifyHodinaFrom(h, copy, nullptr, -1, -1, nullptr, nullptr, nullptr, &nTakenOff));
        EXPECT_EQ(nTakenOff, c.nTakenOff);
        const auto* pEdited = static_cast<const CKarta*>(h->m_lstKarty.GetAt(0));
        EXPECT_EQ(pEdited->GetLength(), c.nLength);
        EXPECT_EQ(pEdited->IsPlaced(), c.nTakenOff == 0);
        // In a clash the edited lesson gives way; the other lesson's card must not move.
        EXPECT_TRUE(pOther->IsPlaced());
        EXPECT_EQ(pOther->m_nPeriod, c.nOtherPeriod);
        ExpectBackReferencesExact(y.rok);
    }
}

// The lesson's own cards: of two single cards one after the other on a day, made doubles, the
// first keeps its place and the second, which it now covers, goes; so does a card at the day's
// last period. The count names both.
TEST(HodinaYear, ModifyCountsTheCardsTakenOffBesideTheLessonsOwnAndAtTheDaysEnd) {
    LessonYear y;
    const int nLast = y.rok.GetPeriodCount() - 1;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 3);
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(0)), 1, 2, h->m_nTerms, 1));
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(1)), 1, 3, h->m_nTerms, 1));
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(2)), 2, nLast, h->m_nTerms, 1));
    int nTakenOff = -1;
    // The lesson serves as its own edited copy, so only the length changes.
    ASSERT_TRUE(y.rok.ModifyHodinaFrom(h, *h, nullptr, -1, 1, nullptr, nullptr, nullptr, &nTakenOff));
    EXPECT_EQ(nTakenOff, 2);
    std::vector<int> periods;
    for (CObject* p : h->m_lstKarty) {
        const auto* k = static_cast<const CKarta*>(p);
        periods.push_back(k->IsPlaced() ? k->m_nPeriod : -1);
    }
    // The first card now covers periods 2 and 3, so the second, at 3, goes. The third would start
    // at the last period and run past the day. That makes the count of 2.
    EXPECT_EQ(periods, (std::vector<int>{2, -1, -1}));
}

// Fewer cards per week: the cards that go are the unplaced ones first, so a lesson of three
// cards, the first unplaced, cut to two keeps both placed cards where they were.
TEST(HodinaYear, ModifyToFewerCardsDropsTheUnplacedCardsFirst) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 3);
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(1)), 1, 2, h->m_nTerms, 1));
    ASSERT_TRUE(PlaceKarta(static_cast<CKarta*>(h->m_lstKarty.GetAt(2)), 4, 3, h->m_nTerms, 1));
    // The lock marks this card, so the check below can tell that it was kept itself with its
    // state, and not only that some card stands there.
    static_cast<CKarta*>(h->m_lstKarty.GetAt(2))->m_nLocked = 1;
    ASSERT_TRUE(y.rok.ModifyHodina(h, false, nullptr, 2, -1));
    ASSERT_EQ(h->m_lstKarty.GetCount(), 2);
    std::vector<std::tuple<int, int, int>> places;
    for (CObject* p : h->m_lstKarty) {
        const auto* k = static_cast<const CKarta*>(p);
        // An unplaced card is written as 0 and -1, so leftover position values cannot look like a
        // real place.
        places.emplace_back(k->IsPlaced() ? k->m_nDays : 0, k->IsPlaced() ? k->m_nPeriod : -1, k->m_nLocked);
    }
    EXPECT_EQ(places, (std::vector<std::tuple<int, int, int>>{{1, 2, 0}, {4, 3, 1}}));
    ExpectBackReferencesExact(y.rok);
    // Down to one: the first placed card stays.
    ASSERT_TRUE(y.rok.ModifyHodina(h, false, nullptr, 1, -1));
    ASSERT_EQ(h->m_lstKarty.GetCount(), 1);
    EXPECT_TRUE(static_cast<CKarta*>(h->m_lstKarty.GetAt(0))->IsPlaced());
    EXPECT_EQ(static_cast<CKarta*>(h->m_lstKarty.GetAt(0))->m_nPeriod, 2);
}

TEST(HodinaYear, ModifyKeepsPlacementsAndAllowedRooms) {
    LessonYear y;
    CHodina* h = y.AddLesson(y.s1, {y.t1}, {y.g1}, 2);
    CObList ab;
    ab.AddTail(y.A);
    ab.AddTail(y.B);
    h->SetSameUcebnaForAllSlots(ab);
    // The second card is used, so that its place in the list must be kept as well for the check to
    // find it.
    auto* k = static_cast<CKarta*>(h->m_lstKarty.GetAt(1));
    ASSERT_TRUE(PlaceKarta(k, 4, 3, h->m_nTerms, 1));
    k->AssignUcebna(y.B, 0);
    k->m_nLocked = 1;

    CHodina edited;
    edited.InitFrom(h);
    edited.m_lstUcitelia.AddTail(y.t2);
    CObList a;
    a.AddTail(y.A);
    // The card stands in B, so this edit has to take away its room but not its position.
    edited.SetSameUcebnaForAllSlots(a);  // B is no longer allowed
    bool bFull = true;
    // 3 asks for one card more than before; the new card joins the two already there.
    ASSERT_TRUE(y.rok.ModifyHodinaFrom(h, edited, nullptr, 3, -1, nullptr, nullptr, &bFull));
    EXPECT_TRUE(bFull);
    EXPECT_EQ(h->m_lstKarty.GetCount(), 3);
    EXPECT_EQ(Names(h->m_lstUcitelia), (V{"T1", "T2"}));
    auto* k2 = static_cast<CKarta*>(h->m_lstKarty.GetAt(1));
    EXPECT_TRUE(k2->IsPlaced());
    EXPECT_EQ(k2->m_nDays, 4);
    EXPECT_EQ(k2->m_nPeriod, 3);
    EXPECT_EQ(k2->m_nLocked, 1);
    // The position and the lock stay, only the room is gone. The room's list is checked too,
    // because it must not keep a card that left it.
    EXPECT_EQ(k2->GetUcebnaInSlot(0), nullptr);
    EXPECT_EQ(y.B->m_lstKarty.GetCount(), 0);
    ExpectBackReferencesExact(y.rok);

    // Without an edited copy the lesson keeps itself.
    ASSERT_TRUE(y.rok.ModifyHodina(h, false, y.s2, -1, 1, &bFull));
    EXPECT_EQ(h->m_pPredmet, y.s2);
    EXPECT_EQ(h->m_nLength, 1);
    EXPECT_TRUE(static_cast<CKarta*>(h->m_lstKarty.GetAt(1))->IsPlaced());
    ExpectBackReferencesExact(y.rok);
    CHodina loose;
    // A lesson that is not in the year is refused.
    EXPECT_FALSE(y.rok.ModifyHodina(&loose, false, nullptr, -1, -1));
}
