// The lesson's texts and queries of the dialogs and imports (subject texts with seminar
// numbers, count texts with day sets, class units), its own exchange columns (length,
// periods per week, locked), the pasted teacher, class and group texts, and the cards'
// questions of placement: sharing a position and colliding cards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/DbFields.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CCourseGroup.h"
#include "students/CCourseGroupSection.h"
#include "support/TestDocument.h"

namespace {

/// One term, one week, five days; classes 1A (halves Boys and Girls, and a second division
/// Red and Blue) and 2A; teachers A, B, C; subjects Ma and M2.
struct QueryYear {
    // Declared before the year because members are built in this order and the year takes the
    // document's address; on destruction the year goes first.
    CTestDocument doc;
    CRok rok{&doc};
    // Shortcuts to records that the constructor hands to the year; this struct does not delete
    // them.
    CTrieda* c1 = nullptr;
    CTrieda* c2 = nullptr;
    CSkupina *boys = nullptr, *girls = nullptr, *red = nullptr, *blue = nullptr;
    CUcitel *a = nullptr, *b = nullptr, *c = nullptr;
    CPredmet *ma = nullptr, *m2 = nullptr;

    // Uses EXPECT, not ASSERT, because a fatal assertion returns from its function, which a
    // constructor does not allow. The classes come before their groups, since the groups are
    // looked up in the class.
    QueryYear() {
        EXPECT_TRUE(rok.SetObdobieCounts(1, 1, 5));
        c1 = AddClass("1A");
        c2 = AddClass("2A");
        // Each call gets its own variable starting at -1, so Red and Blue form a second division
        // beside Boys and Girls. The sharing test relies on this: Boys and Red belong to different
        // divisions and may overlap.
        int nDelenie = -1;
        EXPECT_EQ(c1->ApplyDivisionGroups(nDelenie, {"Boys", "Girls"}, {}, false), "");
        int nSecond = -1;
        EXPECT_EQ(c1->ApplyDivisionGroups(nSecond, {"Red", "Blue"}, {}, false), "");
        boys = c1->FindSkupinaByName("Boys", true);
        girls = c1->FindSkupinaByName("Girls", true);
        red = c1->FindSkupinaByName("Red", true);
        blue = c1->FindSkupinaByName("Blue", true);
        a = AddTeacher("Ann", "A");
        b = AddTeacher("Bob", "B");
        c = AddTeacher("Cid", "C");
        ma = AddSubject("Mathematics", "Ma");
        m2 = AddSubject("Maths two", "M2");
    }
    CTrieda* AddClass(const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = name;
        p->CreateDefaultSkupina(true);
        rok.AddTrieda(p, true);
        return p;
    }
    CUcitel* AddTeacher(const std::string& name, const std::string& shortName) {
        auto* p = new CUcitel;
        p->m_strName = name;
        p->m_strShortName = shortName;
        rok.AddUcitel(p);
        return p;
    }
    CPredmet* AddSubject(const std::string& name, const std::string& shortName) {
        auto* p = new CPredmet;
        p->m_strName = name;
        p->m_strShortName = shortName;
        // The id is taken while the subject is still outside the list, then the subject is added
        // with it.
        p->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
        rok.AddPredmet(p);
        return p;
    }
    CHodina* AddLesson(CPredmet* pPredmet, std::vector<CUcitel*> teachers, std::vector<CSkupina*> groups,
                       int nCount = 1, int nLength = 0) {
        // The lesson is filled in completely before it joins the year, because AddHodina enters it
        // in the lists of the teachers, groups and subject it names. nLength counts from 0: 0 is a
        // single period, 1 a double one.
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = pPredmet;
        for (CUcitel* t : teachers) p->m_lstUcitelia.AddTail(t);
        for (CSkupina* g : groups) p->m_lstSkupiny.AddTail(g);
        p->m_nCount = nCount;
        p->m_nLength = nLength;
        p->m_nSeminar = 0;
        rok.AddHodina(p);
        // The cards come last: the call makes as many as m_nCount asks for and enters them in the
        // year.
        rok.CreateMissingKarta(p);
        return p;
    }
    static CKarta* Card(CHodina* h, int i = 0) { return static_cast<CKarta*>(h->m_lstKarty.GetAt(i)); }
    static void Place(CKarta* k, int nDay, int nPeriod) {
        // Days are passed as a bit mask, so day 2 becomes 1 << 2 = 4, while the period is a plain
        // index. A lesson whose term mask is 0 is placed in the first term, and the last argument
        // is the mask of the first week.
        ASSERT_TRUE(PlaceKarta(k, 1 << nDay, nPeriod, k->m_pHodina->m_nTerms ? k->m_pHodina->m_nTerms : 1, 1));
    }
};

TEST(HodinaQueryTest, SubjectTextsWithSeminarNumbersAndOwnText) {
    QueryYear y;
    CHodina* h = y.AddLesson(y.m2, {y.a}, {y.c1->GetEntireSkupina()});
    h->m_nSeminarGroup = 3;
    // A short name that ends in a digit gets a hyphen, so "M2" with group 3 cannot be read as
    // "M23"; "Ma" needs none and gives "Ma3". The long form puts the number in brackets for both.
    EXPECT_EQ(h->GetPredmetText(true), "M2-3");
    EXPECT_EQ(h->GetPredmetText(false), "Maths two (3)");
    h->m_pPredmet = y.ma;
    EXPECT_EQ(h->GetPredmetText(true), "Ma3");
    EXPECT_EQ(h->GetPredmetText(false), "Mathematics (3)");
    // An own text is used alone, short or long, without the seminar number.
    h->SetOwnSubjectText("Lab work");
    // Setting a text on one lesson also raises the year's flag for own texts.
    EXPECT_TRUE(y.rok.m_bOwnSubjectText);
    EXPECT_EQ(h->GetPredmetText(true), "Lab work");
    EXPECT_EQ(h->GetPredmetText(false), "Lab work");
}

TEST(HodinaQueryTest, CountTextNamesTheDaySetUnlessItIsTheDefault) {
    QueryYear y;
    auto* pDen = new CDen;
    pDen->AttachOwner(&y.rok);
    pDen->m_strName = "Alternate";
    pDen->m_strShortName = "A";
    pDen->SetSingle(2);
    y.rok.m_lstDni.Add(pDen);
    CHodina* h = y.AddLesson(y.ma, {y.a}, {y.c1->GetEntireSkupina()});
    // Kept before m_pDenDef is overwritten, to check later that a plain number brings the default
    // day set back.
    CDen* pDefault = h->m_pDenDef;
    h->m_nCount = 1;
    h->m_pDenDef = pDen;
    // The text is the count followed by the day set's short name, and a count of 1 is left out: 1
    // gives "A", 2 gives "2A". The default set adds no name, so 3 gives just "3".
    EXPECT_EQ(h->GetCountText(), "A");
    h->m_nCount = 2;
    EXPECT_EQ(h->GetCountText(), "2A");
    h->SetCountText("3");
    EXPECT_EQ(h->m_nCount, 3);
    EXPECT_EQ(h->m_pDenDef, pDefault);
    EXPECT_EQ(h->GetCountText(), "3");
    // The full name of a day set is understood too and, having no number, means a count of 1.
    h->SetCountText("Alternate");
    EXPECT_EQ(h->m_nCount, 1);
    EXPECT_EQ(h->m_pDenDef, pDen);
    // Zero, a number of four digits and an empty text must all end with a count of 1.
    for (const char* pszText : {"0", "1000", ""}) {
        h->SetCountText(pszText);
        EXPECT_EQ(h->m_nCount, 1) << pszText;
    }
}

TEST(HodinaQueryTest, ClassUnitsMembershipAndGroupDetail) {
    QueryYear y;
    CHodina* h = y.AddLesson(y.ma, {y.a, y.b}, {y.boys, y.c2->GetEntireSkupina()});
    // Half of 1A and the whole of 2A count as one unit each, so a part of a class weighs as much
    // as a full one here.
    EXPECT_EQ(h->CountTriedaUnits(), 2);
    EXPECT_TRUE(h->ContainsObject(y.c2));
    EXPECT_TRUE(h->ContainsObject(y.b));
    EXPECT_TRUE(h->ContainsObject(y.ma));
    EXPECT_FALSE(h->ContainsObject(y.c));
    EXPECT_FALSE(h->ContainsObject(y.m2));
    EXPECT_TRUE(h->HasPartialSkupina());
    EXPECT_EQ(h->GetOtherUcitelText(y.a), "Bob");
    // No translations are loaded, so text ids appear raw: this is "#2645" followed directly by
    // "1A(Boys)". Every group adds its class, its name in brackets and a space, also after the
    // last.
    EXPECT_EQ(h->GetSkupinaDetailText(), "#26451A(Boys) 2A(" + y.c2->GetEntireSkupina()->GetName() + ") ");
    CHodina* single = y.AddLesson(y.m2, {y.a}, {y.girls});
    // A lesson with a single group gives no detail text, even though that group is only part of
    // the class.
    EXPECT_EQ(single->GetSkupinaDetailText(), "");
    EXPECT_EQ(single->GetUnplacedPeriodsText(), "1");
}

TEST(HodinaQueryTest, RoomTextsAndTheImportDescription) {
    QueryYear y;
    std::vector<CUcebna*> rooms;
    for (const char* pszName : {"R1", "R2", "R3"}) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = pszName;
        y.rok.AddUcebna(p);
        rooms.push_back(p);
    }
    CHodina* h = y.AddLesson(y.ma, {y.a}, {y.boys});
    h->m_nSlotCount = 2;
    h->GetSlotList(0).AddTail(rooms[0]);
    h->GetSlotList(0).AddTail(rooms[1]);
    h->GetSlotList(1).AddTail(rooms[2]);
    // The slot lists were filled directly, so the room lists derived from them have to be rebuilt
    // by hand.
    h->RebuildSlotUcebna();
    EXPECT_EQ(h->GetAllowedUcebnaText(), "R1,R2,R3");
    const std::string description = h->GetDescriptionText();
    // The description has a line per slot with a comma after every room, while the allowed rooms
    // above run through both slots in one line.
    EXPECT_NE(description.find("R1,R2,\nR3,\n"), std::string::npos) << description;
    EXPECT_NE(description.find("Boys/1A,"), std::string::npos) << description;
    EXPECT_EQ(h->GetSkupinaSubstText(), "Boys");
    CHodina empty;
    empty.m_nLength = 30;
    const std::string check = empty.GetImportCheckText();
    // A lesson without subject or teachers gives one message line after another; the third is
    // "#2916" with the stored length 30 behind it. The lengths 6 + 6 + 8 make the 20 characters
    // compared, and whatever follows is left open.
    EXPECT_EQ(check.substr(0, 20), "#2913\n#2909\n#291630\n") << check;
}

TEST(HodinaQueryTest, ExchangeColumnsOfLengthPeriodsPerWeekAndLocks) {
    QueryYear y;
    // Length 2 to 1 with count 3 gives count 6; back from 1 to 2 with count 3 gives 1.
    CHodina* h = y.AddLesson(y.ma, {y.a}, {y.c1->GetEntireSkupina()}, 3, 1);
    // The change keeps the periods per week: 3 cards of 2 periods are 6 periods, hence 6 cards of
    // 1. The missing cards are created in the same call.
    EXPECT_TRUE(h->SetDbColumnValue(DbFieldPeriodsPerCard, "1", nullptr));
    EXPECT_EQ(h->m_nCount, 6);
    EXPECT_EQ(h->m_lstKarty.GetCount(), 6);
    h->m_nCount = 3;
    EXPECT_TRUE(h->SetDbColumnValue(DbFieldPeriodsPerCard, "2", nullptr));
    // 3 single periods make one double, and the odd period is dropped.
    EXPECT_EQ(h->m_nCount, 1);
    EXPECT_FALSE(h->SetDbColumnValue(DbFieldPeriodsPerCard, "9", nullptr));
    // The refused "9" left the length alone. The column speaks in periods, so the stored length 1
    // reads as "2".
    EXPECT_EQ(h->GetDbColumnValue(DbFieldPeriodsPerCard, nullptr), "2");

    // Four periods a week of double periods in a one-day set: two cards.
    CHodina* w = y.AddLesson(y.m2, {y.b}, {y.c2->GetEntireSkupina()}, 1, 1);
    EXPECT_TRUE(w->SetDbColumnValue(DbFieldPeriodsPerWeek, "4", nullptr));
    EXPECT_EQ(w->m_nCount, 2);
    EXPECT_EQ(w->m_lstKarty.GetCount(), 2);
    EXPECT_FALSE(w->SetDbColumnValue(DbFieldPeriodsPerWeek, "0.5", nullptr));

    EXPECT_TRUE(w->SetDbColumnValue(DbFieldCapacity, "*", nullptr));
    // "*" is stored as -1, while a negative number typed as such is refused below, as is an empty
    // text.
    EXPECT_EQ(w->m_nMaxStudents, -1);
    EXPECT_TRUE(w->SetDbColumnValue(DbFieldCapacity, "20", nullptr));
    EXPECT_EQ(w->m_nMaxStudents, 20);
    EXPECT_FALSE(w->SetDbColumnValue(DbFieldCapacity, "", nullptr));
    EXPECT_FALSE(w->SetDbColumnValue(DbFieldCapacity, "-2", nullptr));

    // "1" locks the placed cards up to the first unplaced one and then fails.
    CHodina* l = y.AddLesson(y.ma, {y.c}, {y.c2->GetEntireSkupina()}, 3);
    QueryYear::Place(QueryYear::Card(l, 0), 0, 1);
    QueryYear::Place(QueryYear::Card(l, 2), 1, 1);
    EXPECT_FALSE(l->SetDbColumnValue(DbFieldLocked, "1", nullptr));
    EXPECT_TRUE(QueryYear::Card(l, 0)->IsLocked());
    EXPECT_FALSE(QueryYear::Card(l, 2)->IsLocked());
    // Some cards are locked and some are not, so neither "1" nor "0" would be true and the column
    // reads empty.
    EXPECT_EQ(l->GetDbColumnValue(DbFieldLocked, nullptr), "");
    QueryYear::Place(QueryYear::Card(l, 1), 2, 1);
    EXPECT_TRUE(l->SetDbColumnValue(DbFieldLocked, "1", nullptr));
    EXPECT_EQ(l->GetDbColumnValue(DbFieldLocked, nullptr), "1");
    EXPECT_TRUE(l->SetDbColumnValue(DbFieldLocked, "0", nullptr));
    EXPECT_EQ(l->GetDbColumnValue(DbFieldLocked, nullptr), "0");
    EXPECT_FALSE(l->SetDbColumnValue(DbFieldLocked, "yes", nullptr));
}

TEST(HodinaQueryTest, PastedTeachersClassesAndGroups) {
    QueryYear y;
    CHodina h;
    h.AttachToRok(&y.rok);
    std::string unmatched;
    // Spaces around the names are ignored, and a teacher is found by full name ("Ann") or short
    // name ("B").
    h.SetUcitelFromText(" Ann, B ", unmatched);
    ASSERT_EQ(h.m_lstUcitelia.GetCount(), 2);
    EXPECT_EQ(h.m_lstUcitelia.GetAt(0), y.b);  // the one named last comes first
    EXPECT_EQ(h.m_lstUcitelia.GetAt(1), y.a);
    h.SetUcitelFromText("Ann/B", unmatched);
    // Still two: naming the same teachers again, now with a slash between them, adds no second
    // entry.
    EXPECT_EQ(h.m_lstUcitelia.GetCount(), 2);
    EXPECT_EQ(unmatched, "");
    h.SetUcitelFromText("Zed", unmatched);
    // Names that match nothing are returned in quotes with a comma and a space after them, ready
    // to be strung together.
    EXPECT_EQ(unmatched, "'Zed', ");

    std::string classes;
    std::string groups;
    CHodina whole;
    whole.AttachToRok(&y.rok);
    // With no group text every class named is taken as its entire-class group.
    whole.SetTriedaSkupinaFromText(" 1A,2A ", "", classes, groups);
    ASSERT_EQ(whole.m_lstSkupiny.GetCount(), 2);
    EXPECT_EQ(whole.m_lstSkupiny.GetAt(0), y.c1->GetEntireSkupina());
    EXPECT_EQ(whole.m_lstSkupiny.GetAt(1), y.c2->GetEntireSkupina());

    CHodina seminar;
    seminar.AttachToRok(&y.rok);
    // The two lists are matched by position: 1A goes with "#2609", which makes it a seminar class,
    // 2A with "Girls", a group it does not have, and 3X with nothing. So one class is taken,
    // "2A(Girls)" is reported as a group and "3X" as a class.
    seminar.SetTriedaSkupinaFromText("1A/2A/3X", "#2609,Girls,", classes, groups);
    EXPECT_EQ(seminar.m_lstSeminarTriedy.GetCount(), 1);
    EXPECT_EQ(seminar.m_lstSeminarTriedy.GetAt(0), y.c1);
    EXPECT_EQ(seminar.m_lstSkupiny.GetCount(), 0);
    EXPECT_EQ(groups, "'2A(Girls)', ");
    EXPECT_EQ(classes, "'3X', ");

    CHodina length;
    // The length is understood as a word, given here by its text id, or as a number of periods.
    // This lesson belongs to no year, so the reading needs none.
    EXPECT_TRUE(length.SetLengthFromText(" #1645 "));
    EXPECT_EQ(length.GetPeriodsPerCard(), 2);
    EXPECT_TRUE(length.SetLengthFromText("4"));
    EXPECT_EQ(length.GetPeriodsPerCard(), 4);
    EXPECT_FALSE(length.SetLengthFromText("31"));
}

TEST(KartaQueryTest, CoversSlotOfAPlacedDoublePeriod) {
    QueryYear y;
    CHodina* h = y.AddLesson(y.ma, {y.a}, {y.c1->GetEntireSkupina()}, 1, 1);
    CKarta* k = QueryYear::Card(h);
    // Even with every part left open, a card that is not placed covers nothing.
    EXPECT_FALSE(k->CoversSlot(-1, -1, -1, -1));
    QueryYear::Place(k, 2, 3);
    struct SCase {
        int t, w, d, p;
        bool bCovers;
    };
    // The order is term, week, day, period, and -1 leaves a part open. The card stands on day 2 in
    // periods 3 and 4, so 4 is covered and 5 is not; week 1 fails because the card was placed in
    // the first week only.
    const SCase cases[] = {{-1, -1, -1, -1, true}, {-1, -1, 2, 3, true},  {-1, -1, 2, 4, true}, {-1, -1, 2, 5, false},
                           {-1, -1, 2, 2, false},  {-1, -1, 1, 3, false}, {0, 0, 2, -1, true},  {-1, 1, 2, 3, false}};
    for (const SCase& c : cases)
        EXPECT_EQ(k->CoversSlot(c.t, c.w, c.d, c.p), c.bCovers) << c.t << " " << c.w << " " << c.d << " " << c.p;
    EXPECT_TRUE(h->HasKartaAt(-1, -1, 2, 4));
    EXPECT_FALSE(h->HasKartaAt(-1, -1, 3, 4));
}

TEST(KartaQueryTest, CanShareSlotTruthTable) {
    QueryYear y;
    // Each lesson is built to break one condition against boysMa. The longer one, for example, has
    // the other half and another teacher, so only its length can be the reason for the refusal.
    CHodina* boysMa = y.AddLesson(y.ma, {y.a}, {y.boys});
    CHodina* girlsMa = y.AddLesson(y.ma, {y.b}, {y.girls});
    CHodina* girlsSameTeacher = y.AddLesson(y.m2, {y.a}, {y.girls});
    CHodina* red = y.AddLesson(y.m2, {y.c}, {y.red});
    CHodina* boysAgain = y.AddLesson(y.m2, {y.c}, {y.boys});
    CHodina* otherClass = y.AddLesson(y.m2, {y.c}, {y.c2->GetEntireSkupina()});
    CHodina* longer = y.AddLesson(y.m2, {y.c}, {y.girls}, 1, 1);
    CHodina* noGroups = y.AddLesson(y.m2, {y.c}, {});
    struct SCase {
        const char* pszWhat;
        CHodina* pA;
        CHodina* pB;
        bool bShare;
    };
    const SCase cases[] = {
        {"two halves, two teachers", boysMa, girlsMa, true},
        {"the halves share a teacher", boysMa, girlsSameTeacher, false},
        {"groups of two divisions", boysMa, red, false},
        {"the same group", boysMa, boysAgain, false},
        {"no group of a common class", boysMa, otherClass, false},
        {"different lengths", boysMa, longer, false},
        {"a lesson without groups", noGroups, girlsMa, false},
        {"the same lesson", boysMa, boysMa, false},
    };
    for (const SCase& c : cases) {
        CKarta* pA = QueryYear::Card(c.pA);
        // For the same lesson the card is compared with itself.
        CKarta* pB = c.pA == c.pB ? pA : QueryYear::Card(c.pB);
        EXPECT_EQ(pA->CanShareSlot(*pB), c.bShare) << c.pszWhat;
    }
    // Placed and unplaced cards never share.
    QueryYear::Place(QueryYear::Card(boysMa), 0, 1);
    EXPECT_FALSE(QueryYear::Card(boysMa)->CanShareSlot(*QueryYear::Card(girlsMa)));
    QueryYear::Place(QueryYear::Card(girlsMa), 0, 1);
    EXPECT_TRUE(QueryYear::Card(boysMa)->CanShareSlot(*QueryYear::Card(girlsMa)));
    // Index 1 is the first division, the one with Boys; 0 is the entire class and -1 means that no
    // group of that class takes part. Asking without a class gives 0.
    EXPECT_EQ(QueryYear::Card(boysMa)->GetDelenieIndexForTrieda(y.c1), 1);
    EXPECT_EQ(QueryYear::Card(boysMa)->GetDelenieIndexForTrieda(y.c2), -1);
    EXPECT_EQ(QueryYear::Card(otherClass)->GetDelenieIndexForTrieda(y.c2), 0);
    EXPECT_EQ(QueryYear::Card(boysMa)->GetDelenieIndexForTrieda(nullptr), 0);
}

TEST(KartaQueryTest, CollidingCardsLeaveOutTheCardItself) {
    QueryYear y;
    // Two cards, placed on different days below, so that the second one must stay out of the
    // result too.
    CHodina* mine = y.AddLesson(y.ma, {y.a}, {y.c1->GetEntireSkupina()}, 2);
    CHodina* sameTeacher = y.AddLesson(y.m2, {y.a}, {y.c2->GetEntireSkupina()});
    CHodina* sameClass = y.AddLesson(y.m2, {y.b}, {y.boys});
    CHodina* elsewhere = y.AddLesson(y.m2, {y.c}, {y.c2->GetEntireSkupina()});
    QueryYear::Place(QueryYear::Card(mine, 0), 0, 2);
    QueryYear::Place(QueryYear::Card(mine, 1), 1, 2);
    QueryYear::Place(QueryYear::Card(sameTeacher), 0, 2);
    QueryYear::Place(QueryYear::Card(sameClass), 0, 2);
    QueryYear::Place(QueryYear::Card(elsewhere), 0, 3);
    CFastObList out;
    QueryYear::Card(mine, 0)->CollectCollidingKarta(out, false);
    // One card clashes through teacher A and one through the class, since Boys is part of the
    // whole 1A. The card in period 3 is not counted although nothing else sets it apart from a
    // clash at period 2.
    EXPECT_EQ(out.GetCount(), 2);
    EXPECT_FALSE(out.Contains(QueryYear::Card(mine, 0)));
    EXPECT_FALSE(out.Contains(QueryYear::Card(mine, 1)));
    EXPECT_TRUE(out.Contains(QueryYear::Card(sameTeacher)));
    EXPECT_TRUE(out.Contains(QueryYear::Card(sameClass)));
}

TEST(KartaQueryTest, CollidingCardsLeaveOutTheCourseSection) {
    QueryYear y;
    // Two seminar lessons of one section of a course group: their students take them in turn.
    const auto seminar = [&](CPredmet* pPredmet, CUcitel* pUcitel, int nGroup) {
        // The lesson has no groups; its class comes in through the seminar list, and the group
        // number tells which section it belongs to.
        CHodina* h = y.AddLesson(pPredmet, {pUcitel}, {});
        h->m_lstSeminarTriedy.AddTail(y.c1);
        h->m_nSeminarGroup = nGroup;
        return h;
    };
    CHodina* first = seminar(y.ma, y.a, 1);
    CHodina* second = seminar(y.m2, y.a, 1);
    CHodina* outside = seminar(y.m2, y.a, 2);
    auto* pGroup = new CCourseGroup;
    pGroup->m_bSamePeriod = true;
    pGroup->m_lstPredmet.AddTail(y.ma);
    pGroup->m_lstPredmet.AddTail(y.m2);
    // The section covers group 1 of both subjects. That takes in first and second, while outside
    // is group 2 of the same subject as second and stays out of it.
    auto* pSection = new CCourseGroupSection(pGroup, 1, &y.rok);
    pSection->m_lstSectionPredmet.AddTail(new CCourseGroupSectionPredmet(y.ma, 1));
    pSection->m_lstSectionPredmet.AddTail(new CCourseGroupSectionPredmet(y.m2, 1));
    y.rok.m_lstCourseGroups.Add(pGroup);
    // All three have teacher A and the same position, so only the section rule can keep second out
    // of the result.
    for (CHodina* h : {first, second, outside}) QueryYear::Place(QueryYear::Card(h), 0, 1);
    CFastObList out;
    QueryYear::Card(first)->CollectCollidingKarta(out, false);
    EXPECT_FALSE(out.Contains(QueryYear::Card(first)));
    EXPECT_FALSE(out.Contains(QueryYear::Card(second))) << "the same section";
    EXPECT_TRUE(out.Contains(QueryYear::Card(outside)));
}

}  // namespace
