// Seminar combinations: students grouped by the filtered subjects they request, the
// combination's name and columns, and the filter's choices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StudentFixture.h"
#include "core/CFastObList.h"
#include "students/CSeminareKombinacia.h"

namespace {

struct KombinacieSchool : School {
    CTrieda* a = AddClass("1.A");
    CTrieda* b = AddClass("1.B");
    CPredmet* art = AddSubject("Art");
    CPredmet* music = AddSubject("Music");
    CPredmet* drama = AddSubject("Drama");
    CZiak* ann = Student(a, "Ann", {art, music});
    CZiak* bob = Student(a, "Bob", {music, art, drama});
    CZiak* cid = Student(b, "Cid", {art, music});
    CZiak* dan = Student(a, "Dan", {});
    CZiak* eve = Student(a, "Eve", {drama});

    CZiak* Student(CTrieda* c, const std::string& name, std::initializer_list<CPredmet*> subjects) {
        CZiak* z = AddStudent(c, name, "X");
        for (CPredmet* p : subjects) Request(z, p);
        return z;
    }
};

std::vector<std::string> Texts(const CFastObList& list, int nColumn) {
    std::vector<std::string> out;
    for (CObject* p : list) out.push_back(static_cast<CSeminareKombinacia*>(p)->GetColumnText(nColumn));
    return out;
}

}  // namespace

TEST(SeminareKombinacie, StudentsAreGroupedByTheFilteredSubjects) {
    KombinacieSchool s;
    CSeminarFilter filter;
    CFastDObList all;
    BuildSeminareKombinacie(&s.rok, all, filter);
    EXPECT_EQ(Texts(all, kKombinaciaColumnName), (std::vector<std::string>{"Ar,Mu", "Ar,Mu,Dr", "", "Dr"}));
    EXPECT_EQ(Texts(all, kKombinaciaColumnStudents), (std::vector<std::string>{"2", "1", "1", "1"}));
    EXPECT_EQ(Texts(all, kKombinaciaColumnSubjects), (std::vector<std::string>{"2", "3", "0", "1"}));

    // Only art and music, only 1.A: Bob differs from Ann only in drama, so they share one.
    CObList subjects;
    subjects.AddTail(s.music);
    subjects.AddTail(s.art);
    filter.m_predmety.SetChoice(subjects, s.rok.m_lstPredmety);
    CObList classes;
    classes.AddTail(s.a);
    filter.m_triedy.SetChoice(classes, s.rok.m_lstTriedy);
    EXPECT_FALSE(filter.m_predmety.m_bAll);
    EXPECT_EQ(filter.m_triedy.GetText(), "1.A");
    CFastDObList some;
    BuildSeminareKombinacie(&s.rok, some, filter);
    ASSERT_EQ(some.GetCount(), 2);
    const auto* first = static_cast<CSeminareKombinacia*>(some.GetAt(0));
    EXPECT_EQ(first->m_lstZiak.GetCount(), 2);  // Ann and Bob
    EXPECT_TRUE(first->m_lstZiak.Contains(s.bob));
    EXPECT_EQ(static_cast<CSeminareKombinacia*>(some.GetAt(1))->m_lstZiak.GetCount(), 2);  // Dan and Eve: none

    // A subject that left the year leaves the combination's name.
    auto* pArtFirst = static_cast<CSeminareKombinacia*>(all.GetAt(0));
    s.rok.DeletePredmet(s.art);
    EXPECT_EQ(pArtFirst->GetName(), "Mu");
    EXPECT_EQ(pArtFirst->GetColumnText(1), "");

    // Choosing every record, or none, means all.
    CObList every;
    for (CTrieda* c : s.rok.m_lstTriedy) every.AddTail(c);
    filter.m_triedy.SetChoice(every, s.rok.m_lstTriedy);
    EXPECT_TRUE(filter.m_triedy.m_bAll);
    EXPECT_EQ(filter.m_triedy.GetText(), "*");
}
