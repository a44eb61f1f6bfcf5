// Legacy electives: their archive form with its format gates, the seminar lesson each one
// finds or makes when a year is loaded, the merging of subjects of the same name, the
// year's seminar list through the archive, and a student's legacy choice.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "StudentFixture.h"
#include "platform/CArchive.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CSeminar.h"
#include "support/ArchiveTestUtil.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using i32 = std::int32_t;

/// Classes A and B, teacher T, rooms R1 and R2, subject Chemistry.
struct Electives : School {
    // These initializers run in declaration order once the School base has built doc and rok, so
    // the Add helpers can already use the year. Moving a member changes the order in which records
    // enter it.
    CTrieda* A = AddClass("1.A");
    CTrieda* B = AddClass("1.B");
    CUcitel* T = AddTeacher("Kovac");
    CUcebna* R1 = AddRoom("Lab");
    CUcebna* R2 = AddRoom("Gym");
    // SubjectsOfTheSameNameAreMerged relies on this Chemistry being added first: it is the one
    // that survives when a later subject carries the same name.
    CPredmet* chem = AddSubject("Chemistry");

    CUcitel* AddTeacher(const std::string& name) {
        auto* p = new CUcitel;
        p->m_strName = name;
        rok.AddUcitel(p);
        return p;
    }
    CUcebna* AddRoom(const std::string& name) {
        auto* p = new CUcebna;
        p->m_strName = name;
        rok.AddUcebna(p);
        return p;
    }

    /// A seminar of the year (appended to its list): Chemistry for class A with teacher T in
    /// room R1, two periods long, three times a week.
    CSeminar* AddSeminar(const std::string& subject = "Chemistry") {
        auto* s = new CSeminar;
        s->AttachOwner(&rok);
        s->m_sPredmetName = subject;
        s->m_sPredmetShort = subject.substr(0, 2);
        s->m_lstUcitel.AddTail(T);
        s->m_lstTrieda.AddTail(A);
        s->m_lstUcebna.AddTail(R1);
        s->m_nLength = 1;
        s->m_nCount = 3;
        // Adding to the list looks for no lesson. m_pHodina stays null until a test calls
        // MatchOrCreateHodina with the seminar's position in this list.
        rok.m_lstSeminare.Add(s);
        return s;
    }

    /// A lesson with the data of AddSeminar's seminar (as a seminar class of A).
    CHodina* AddMatchingLesson(CPredmet* pPredmet) {
        // Passing A fills m_lstSeminarTriedy and so makes AddLesson set m_nSeminar to 1. The
        // seminar group is -1, so no numbered group plays a part in the match.
        CHodina* h = AddLesson(pPredmet, {A}, -1);
        h->m_lstUcitelia.AddTail(T);
        h->m_nLength = 1;
        h->m_nCount = 3;
        h->m_nSlotCount = 1;
        CObList rooms;
        rooms.AddTail(R1);
        h->AddSlotUcebny(0, rooms, UcebnaSpecialOptimal);
        return h;
    }
};

/// A seminar as a document of version v stores it: teachers (T and an unknown id), class A,
/// room R2, length 1, extra 7, count 3, short "Ch", block 2 x (1, 0), extra 9.
Bytes WriteSeminar(int v, const Electives& e, i32 nBlock = 2) {
    // The fields are written by hand instead of through CSeminar, so the reader is checked against
    // a fixed layout and not against its own writer. The order of the statements is the format.
    CArchive ar;
    CRokObject base;
    base.m_nRecordId = 4;
    base.Serialize(ar);
    ar << std::string("Chemistry");
    // A list is its count followed by the record ids. The count 2 includes the unknown 999, so a
    // reader must consume that id even though it finds no teacher; otherwise every later field
    // would shift.
    ar << i32{2} << static_cast<i32>(e.T->m_nRecordId) << i32{999};
    ar << i32{1} << static_cast<i32>(e.A->m_nRecordId);
    ar << i32{1} << static_cast<i32>(e.R2->m_nRecordId);
    ar << i32{1} << i32{7} << i32{3};
    // Version 17 is the first with a short name. For older bytes the test expects the full name in
    // its place.
    if (v > 16) ar << std::string("Ch");
    if (v >= 56) {
        // nBlock is written unchecked so that a caller can damage it: 9 is followed by nine
        // values, while -1 is followed by none because the loop does not run.
        ar << nBlock;
        for (i32 i = 0; i < nBlock; ++i) ar << (i == 0 ? i32{1} : i32{0});
        ar << i32{9};
    }
    return ar.GetBuffer();
}

}  // namespace

// --- the record --------------------------------------------------------------------------------------

TEST(SeminarRecord, NewSeminarsCountTheirShortNames) {
    CSeminar a;
    CSeminar b;
    // The number comes from a counter shared by the seminars of the whole process, so earlier
    // tests move it. The test takes the first number as its base: after "S12" it expects "S13".
    const int n = std::stoi(a.m_strShortName.substr(1));
    EXPECT_EQ(a.m_strShortName, "S" + std::to_string(n));
    EXPECT_EQ(b.m_strShortName, "S" + std::to_string(n + 1));
    EXPECT_TRUE(a.m_strName.empty());
    EXPECT_EQ(a.m_nLength, 0);
    EXPECT_EQ(a.m_nCount, 1);
    // One block with its first entry set is also what ReadsEveryVersionGate expects after reading
    // a version below 56, which stores no block data.
    EXPECT_EQ(a.m_nBlockCount, 1);
    EXPECT_EQ(a.m_aBlock, (std::array<int, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(a.m_pHodina, nullptr);
}

TEST(SeminarRecord, ReadsEveryVersionGate) {
    // The versions sit on both sides of each gate: 16 and 17 for the short name, 55 and 56 for the
    // block data. 13 lies below both.
    for (int v : {13, 16, 17, 55, 56, kCurrentFileVersion}) {
        SCOPED_TRACE(v);
        Electives e;
        // The bytes carry no version number. The reader learns it from the document behind the
        // attached year, so it must be set before Serialize runs.
        e.doc.m_nVersion = v;
        CSeminar s;
        s.AttachOwner(&e.rok);
        CArchive in(WriteSeminar(v, e));
        s.Serialize(in);
        // A gate off by one version would leave bytes unread or ask for too many. An empty
        // remainder shows that the reader took exactly the fields of this version.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(s.m_sPredmetName, "Chemistry");
        EXPECT_EQ(s.m_sPredmetShort, v > 16 ? "Ch" : "Chemistry");
        EXPECT_EQ(ListItems(s.m_lstUcitel), (std::vector<CObject*>{e.T}));  // the unknown id is dropped
        EXPECT_EQ(ListItems(s.m_lstTrieda), (std::vector<CObject*>{e.A}));
        EXPECT_EQ(ListItems(s.m_lstUcebna), (std::vector<CObject*>{e.R2}));
        EXPECT_EQ(s.m_nLength, 1);
        EXPECT_EQ(s.m_nExtra1, 7);
        EXPECT_EQ(s.m_nCount, 3);
        EXPECT_EQ(s.m_nBlockCount, v >= 56 ? 2 : 1);
        EXPECT_EQ(s.m_aBlock[0], 1);
        EXPECT_EQ(s.m_nExtra2, v >= 56 ? 9 : 0);
    }
}

TEST(SeminarRecord, RoundTripAndDamagedData) {
    Electives e;
    CSeminar* src = e.AddSeminar();
    // Three blocks with a gap, 1, 0, 1, differ from the default of one block, so a block that was
    // not restored would show.
    src->m_nBlockCount = 3;
    src->m_aBlock = {1, 0, 1, 0, 0, 0, 0, 0};
    src->m_nExtra1 = 4;
    src->m_nExtra2 = 5;
    CSeminar back;
    back.AttachOwner(&e.rok);
    CArchive in(StoreToBytes(*src));
    back.Serialize(in);
    EXPECT_EQ(back.m_sPredmetShort, "Ch");
    EXPECT_EQ(ListItems(back.m_lstUcebna), (std::vector<CObject*>{e.R1}));
    EXPECT_EQ(back.m_nBlockCount, 3);
    EXPECT_EQ(back.m_aBlock, src->m_aBlock);
    EXPECT_EQ(back.m_nExtra1, 4);
    EXPECT_EQ(back.m_nExtra2, 5);
    // Storing the copy again and comparing bytes also covers the stored fields that have no check
    // of their own here, such as the teachers and the classes.
    EXPECT_EQ(StoreToBytes(back), StoreToBytes(*src));

    // m_aBlock holds eight entries, so a count of 9 would run past its end, and a negative count
    // has no meaning. Both must throw instead of being cut to fit.
    for (i32 nBlock : {9, -1}) {
        CSeminar bad;
        bad.AttachOwner(&e.rok);
        CArchive damaged(WriteSeminar(kCurrentFileVersion, e, nBlock));
        EXPECT_THROW(bad.Serialize(damaged), CArchiveException) << nBlock;
    }
    const Bytes good = StoreToBytes(*src);
    // The record ends with the four-byte second extra, so dropping five bytes also cuts into the
    // last block value. The reader must throw instead of keeping a half-read seminar.
    const Bytes cut(good.begin(), good.end() - 5);
    CSeminar shortOne;
    shortOne.AttachOwner(&e.rok);
    CArchive truncated(cut);
    EXPECT_THROW(shortOne.Serialize(truncated), CArchiveException);
}

// --- the seminar's lesson ------------------------------------------------------------------------------

TEST(SeminarLesson, TheLegacyIndexComesFirst) {
    Electives e;
    CHodina* other = e.AddLesson(e.AddSubject("Art"), {}, -1);  // nothing like the seminar
    // This equals the position passed to MatchOrCreateHodina below. It must win although the
    // lesson has another subject and no classes, and although a lesson with matching data is free.
    other->m_nSeminarId = 1;
    e.AddMatchingLesson(e.chem);
    // This seminar takes position 0 and is not used further; it puts s at position 1.
    e.AddSeminar();
    CSeminar* s = e.AddSeminar();
    const int nLessons = e.rok.m_lstHodiny.GetCount();
    s->MatchOrCreateHodina(1);
    EXPECT_EQ(s->m_pHodina, other);
    EXPECT_EQ(e.rok.m_lstHodiny.GetCount(), nLessons);
    // AddLesson left m_nSeminar at 0 because it got no classes. Taking the lesson by its index
    // also turns it into a seminar lesson and gives it the seminar's class, linked in both
    // directions.
    EXPECT_EQ(other->m_nSeminar, 1);
    EXPECT_EQ(ListItems(other->m_lstSeminarTriedy), (std::vector<CObject*>{e.A}));
    EXPECT_TRUE(e.A->m_lstHodiny.Contains(other));
    // Matching again appends no class twice.
    s->MatchOrCreateHodina(1);
    EXPECT_EQ(other->m_lstSeminarTriedy.GetCount(), 1);
}

TEST(SeminarLesson, IdenticalSeminarsNeverShareALesson) {
    Electives e;
    CHodina* first = e.AddMatchingLesson(e.chem);
    CHodina* second = e.AddMatchingLesson(e.chem);
    CHodina* reserved = e.AddMatchingLesson(e.chem);
    reserved->m_nSeminarId = 7;  // kept for the seminar at position 7
    CSeminar* s0 = e.AddSeminar();
    CSeminar* s1 = e.AddSeminar();
    CSeminar* s2 = e.AddSeminar();
    // The order of the calls decides the result. s0 takes the first free match and marks it with
    // 0, so s1 has to pass over it and gets the second.
    s0->MatchOrCreateHodina(0);
    s1->MatchOrCreateHodina(1);
    EXPECT_EQ(s0->m_pHodina, first);
    EXPECT_EQ(s1->m_pHodina, second);
    // The lessons now carry their seminars' positions, so a later load finds them at once.
    EXPECT_EQ(first->m_nSeminarId, 0);
    EXPECT_EQ(second->m_nSeminarId, 1);

    // No free matching lesson left: the third seminar gets a new lesson of the same subject.
    const int nSubjects = e.rok.m_lstPredmety.GetCount();
    s2->MatchOrCreateHodina(2);
    ASSERT_NE(s2->m_pHodina, nullptr);
    EXPECT_NE(s2->m_pHodina, first);
    EXPECT_NE(s2->m_pHodina, second);
    EXPECT_NE(s2->m_pHodina, reserved);
    EXPECT_EQ(s2->m_pHodina->m_pPredmet, e.chem);
    EXPECT_EQ(e.rok.m_lstPredmety.GetCount(), nSubjects);
}

TEST(SeminarLesson, DifferingDataIsNoMatch) {
    // Each entry changes one property of a lesson that would otherwise match. The class, teacher
    // and room entries only add a record, so a lesson that merely contains the seminar's records
    // is no match either.
    const std::vector<std::function<void(Electives&, CHodina*)>> changes = {
        [](Electives&, CHodina* h) { h->m_nLength = 0; },
        [](Electives&, CHodina* h) { h->m_nCount = 2; },
        [](Electives&, CHodina* h) { h->m_nWeekCycle = 2; },
        [](Electives& e, CHodina* h) { h->m_lstSeminarTriedy.AddTail(e.B); },
        [](Electives& e, CHodina* h) { h->m_lstUcitelia.AddTail(e.AddTeacher("Novak")); },
        [](Electives& e, CHodina* h) {
            CObList rooms;
            rooms.AddTail(e.R2);
            h->AddSlotUcebny(0, rooms, UcebnaSpecialOptimal);
        },
        [](Electives& e, CHodina* h) { h->m_pPredmet = e.AddSubject("Chemistry 2"); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        // A fresh year for each change keeps the lesson made in one round from becoming a
        // candidate in the next.
        Electives e;
        CHodina* h = e.AddMatchingLesson(e.chem);
        changes[i](e, h);
        CSeminar* s = e.AddSeminar();
        s->MatchOrCreateHodina(0);
        EXPECT_NE(s->m_pHodina, h);
    }
    // Unchanged, and with the classes and teachers listed twice, it matches.
    Electives e;
    CHodina* h = e.AddMatchingLesson(e.chem);
    CSeminar* s = e.AddSeminar();
    // The seminar now lists A and T twice and the lesson once. The lists are therefore compared by
    // which records they hold, not by their length.
    s->m_lstTrieda.AddTail(e.A);
    s->m_lstUcitel.AddTail(e.T);
    s->MatchOrCreateHodina(0);
    EXPECT_EQ(s->m_pHodina, h);
}

TEST(SeminarLesson, MakesALessonAndItsSubject) {
    Electives e;
    // The fixture has no subject of this name, so both the lesson and its subject have to be made.
    CSeminar* s = e.AddSeminar("Geography");
    s->m_nBlockCount = 2;
    s->m_aBlock = {1, 0, 0, 0, 0, 0, 0, 0};
    const int nSubjects = e.rok.m_lstPredmety.GetCount();
    s->MatchOrCreateHodina(0);
    CHodina* h = s->m_pHodina;
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(e.rok.m_lstHodiny.Contains(h));
    ASSERT_EQ(e.rok.m_lstPredmety.GetCount(), nSubjects + 1);
    CPredmet* geo = e.rok.m_lstPredmety.GetLast();
    EXPECT_EQ(geo->m_strName, "Geography");
    EXPECT_EQ(geo->m_strShortName, "Ge");
    EXPECT_EQ(h->m_pPredmet, geo);
    EXPECT_TRUE(geo->m_lstHodiny.Contains(h));
    EXPECT_EQ(ListItems(h->m_lstUcitelia), (std::vector<CObject*>{e.T}));
    EXPECT_EQ(ListItems(h->GetSlotList(0)), (std::vector<CObject*>{e.R1}));
    EXPECT_EQ(h->m_nLength, 1);
    EXPECT_EQ(h->m_nCount, 3);
    // The seminar's blocks become the lesson's week cycle: block count 2 with entries 1, 0 gives a
    // two-week cycle in which the first week is set and the second is not.
    EXPECT_EQ(h->m_nWeekCycle, 2);
    EXPECT_EQ(h->m_aCycleWeeks[0], 1);
    EXPECT_EQ(h->m_aCycleWeeks[1], 0);
    EXPECT_EQ(h->m_nSeminar, 1);
    EXPECT_EQ(ListItems(h->m_lstSeminarTriedy), (std::vector<CObject*>{e.A}));
    // One card is made for each weekly lesson, so m_nCount 3 gives three cards.
    EXPECT_EQ(h->m_lstKarty.GetCount(), 3);
    EXPECT_EQ(h->m_nSeminarId, 0);

    // A second seminar of an existing subject takes that subject.
    CSeminar* again = e.AddSeminar("Geography");
    again->MatchOrCreateHodina(1);
    EXPECT_EQ(again->m_pHodina->m_pPredmet, geo);
    EXPECT_EQ(e.rok.m_lstPredmety.GetCount(), nSubjects + 1);
}

TEST(SeminarLesson, SubjectsOfTheSameNameAreMerged) {
    Electives e;
    CPredmet* twin = e.AddSubject("Chemistry");  // a second subject of the same name
    CHodina* taken = e.AddMatchingLesson(twin);
    // The lesson of the twin carries position 0, so the index picks it before own, whose data
    // match just as well. The seminar thereby reaches the second Chemistry, which brings about the
    // merge.
    taken->m_nSeminarId = 0;
    CHodina* sibling = e.AddLesson(twin, {e.B}, 2);
    CHodina* own = e.AddMatchingLesson(e.chem);
    CZiak* z = e.AddStudent(e.A, "Eva", "Mala");
    CZiakPredmet* request = e.Request(z, twin);
    CZiak* y = e.AddStudent(e.A, "Jan", "Novy");
    e.Request(y, twin);
    // The second request is the hard case: moving the twin's request over to chem would leave this
    // student with two requests for one subject.
    e.Request(y, e.chem);
    auto* g = new CCourseGroup;
    g->AttachOwner(&e.rok);
    g->m_lstPredmet.AddTail(twin);
    g->AddSection()->SetSeminarGroupText(twin, 0, "2");
    e.rok.m_lstCourseGroups.Add(g);

    CSeminar* s = e.AddSeminar();
    s->MatchOrCreateHodina(0);
    EXPECT_EQ(s->m_pHodina, taken);
    // The later subject goes and the earlier one stays, even though the lesson found belonged to
    // the later one.
    EXPECT_FALSE(e.rok.m_lstPredmety.Contains(twin));
    EXPECT_EQ(taken->m_pPredmet, e.chem);
    EXPECT_EQ(sibling->m_pPredmet, e.chem);
    EXPECT_EQ(own->m_pPredmet, e.chem);
    EXPECT_TRUE(e.chem->m_lstHodiny.Contains(taken));
    EXPECT_TRUE(e.chem->m_lstHodiny.Contains(sibling));
    // The sibling has nothing to do with the seminar. It must change its subject and stay in the
    // year, not disappear together with the twin.
    EXPECT_TRUE(e.rok.m_lstHodiny.Contains(sibling));
    // The request moves along; the student who already asked for the subject keeps one request.
    EXPECT_EQ(request->m_pPredmet, e.chem);
    EXPECT_TRUE(e.chem->m_lstZiakPredmety.Contains(request));
    int nOfY = 0;
    // The count runs over the year's own list, so a surplus request left there is noticed even if
    // the student no longer refers to it.
    for (CZiakPredmet* r : e.rok.m_lstZiakPredmety) nOfY += r->m_pZiak == y ? 1 : 0;
    EXPECT_EQ(nOfY, 1);
    // The course group follows the subject.
    EXPECT_EQ(ListItems(g->m_lstPredmet), (std::vector<CObject*>{e.chem}));
    // The section's group 2 was entered under the twin and must now be found under chem, so the
    // group settings are moved to the new key as well.
    EXPECT_EQ(g->GetSection(0)->GetSeminarGroup(e.chem, 0), 2);
}

// --- the year -----------------------------------------------------------------------------------------

TEST(SeminarYear, SeminarsFindTheirLessonsAgainOnEveryLoad) {
    Electives e;
    e.AddSeminar("Geography")->MatchOrCreateHodina(0);
    e.AddSeminar()->MatchOrCreateHodina(1);
    e.AddSeminar()->MatchOrCreateHodina(2);
    const int nLessons = e.rok.m_lstHodiny.GetCount();
    // The user changes a seminar lesson: it no longer looks like its seminar.
    e.rok.m_lstSeminare.GetAt(1)->m_pHodina->m_nCount = 5;

    // Storing the year also numbers the seminars by their list position, which the loop below
    // checks.
    Bytes bytes = StoreToBytes(e.rok);
    for (int i = 0; i < e.rok.m_lstSeminare.GetCount(); ++i) EXPECT_EQ(e.rok.m_lstSeminare.GetAt(i)->m_nRecordId, i);
    // The second round reads what the first one stored, so a change that creeps in with each load
    // and save would show.
    for (int nLoad = 0; nLoad < 2; ++nLoad) {
        CTestDocument doc;
        CRok copy(&doc);
        CArchive in(bytes);
        copy.Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        // The edited lesson can no longer be found by its data. If the stored position were
        // ignored, the load would make another lesson and this count would grow.
        EXPECT_EQ(copy.m_lstHodiny.GetCount(), nLessons);
        ASSERT_EQ(copy.m_lstSeminare.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const CHodina* h = copy.m_lstSeminare.GetAt(i)->m_pHodina;
            ASSERT_NE(h, nullptr);
            // The loaded year has its own objects, so lessons are compared by record id and not by
            // pointer.
            EXPECT_EQ(h->m_nRecordId, e.rok.m_lstSeminare.GetAt(i)->m_pHodina->m_nRecordId);
        }
        const Bytes again = StoreToBytes(copy);
        EXPECT_EQ(again, bytes);
        bytes = again;
    }
}

TEST(SeminarYear, StudentChoiceNamesItsSeminar) {
    Electives e;
    e.AddSeminar();
    CSeminar* second = e.AddSeminar();
    StoreToBytes(e.rok);  // numbers the seminars 0, 1
    CMaSeminar choice;
    choice.m_pSeminar = second;
    CMaSeminar back;
    // Reading needs the year in order to turn the stored number back into a seminar. The choice
    // that is only written needs no owner.
    back.AttachOwner(&e.rok);
    CArchive in(StoreToBytes(choice));
    back.Serialize(in);
    EXPECT_EQ(back.m_pSeminar, second);
    choice.m_pSeminar = nullptr;
    CArchive none(StoreToBytes(choice));
    // The same object is read again while it still points to the second seminar, so reading no
    // choice must actively reset the pointer.
    back.Serialize(none);
    EXPECT_EQ(back.m_pSeminar, nullptr);
}
