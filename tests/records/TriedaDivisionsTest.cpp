// The class's division apply (names and student counts into the groups of one division) and
// the advisor checks on the class's whole-class lessons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordSchool.h"
#include "core/CFastObList.h"

namespace {

std::vector<std::string> DivisionTestNames(const CTrieda& trieda, int nDelenie) {
    CFastObList groups;
    trieda.CollectSkupinaOfDelenie(nDelenie, groups);
    std::vector<std::string> names;
    for (CObject* p : groups) names.push_back(static_cast<CSkupina*>(p)->m_strNazov);
    return names;
}

TEST(ClassDivisionApply, RenamesInPlaceAddsAfterAndEmptiedNamesDelete) {
    RecordSchool s;
    CSkupina* first = RecordSchool::Group(s.a, 1, 0);
    CSkupina* second = RecordSchool::Group(s.a, 1, 1);
    CHodina* pShared = s.AddLesson(s.math, {first}, s.smith, 2, 1, {});
    int nDelenie = 1;
    CSkupina* pResult = nullptr;
    EXPECT_EQ(s.a->ApplyDivisionGroups(nDelenie, {"Boys", "Girls", "Guests"}, {"12", "", ""}, false, &pResult), "");
    EXPECT_EQ(DivisionTestNames(*s.a, 1), (std::vector<std::string>{"Boys", "Girls", "Guests"}));
    // The same groups, with their lessons; the new one after them.
    EXPECT_EQ(RecordSchool::Group(s.a, 1, 0), first);
    EXPECT_EQ(RecordSchool::Group(s.a, 1, 1), second);
    EXPECT_EQ(pResult, first);
    EXPECT_EQ(first->m_nZiakCount, 12);
    EXPECT_EQ(pShared->m_lstSkupiny.GetAt(0), first);

    // Emptying the first name deletes that group and the lesson taught to it alone.
    const int nLessons = s.rok.m_lstHodiny.GetCount();
    EXPECT_EQ(s.a->ApplyDivisionGroups(nDelenie, {"", "Girls", "Guests"}, {}, false), "");
    EXPECT_EQ(DivisionTestNames(*s.a, 1), (std::vector<std::string>{"Girls", "Guests"}));
    EXPECT_EQ(s.rok.m_lstHodiny.GetCount(), nLessons - 1);
    EXPECT_EQ(RecordSchool::Group(s.a, 1, 0), second) << "the groups are renumbered";
}

TEST(ClassDivisionApply, RefusalsChangeNothing) {
    RecordSchool s;
    const std::vector<std::string> before = DivisionTestNames(*s.a, 1);
    const std::string other = RecordSchool::Group(s.a, 2, 0)->m_strNazov;
    ASSERT_GE(other.size(), 2u);
    // A name of a group of another division, with blanks typed between its letters.
    const std::string spaced = other.substr(0, 1) + " " + other.substr(1);
    int nDelenie = 1;
    std::string message = s.a->ApplyDivisionGroups(nDelenie, {spaced, "Other"}, {}, false);
    EXPECT_EQ(message.rfind("#2170\n\n#1101 " + spaced + "\n#1178 ", 0), 0u) << message;
    EXPECT_NE(message.find(RecordSchool::Group(s.a, 2, 1)->m_strNazov), std::string::npos) << message;
    // Two names of the dialog that differ only by blanks.
    message = s.a->ApplyDivisionGroups(nDelenie, {"Red Team", "Blue", "RedTeam"}, {}, false);
    EXPECT_EQ(message, "#2170\n\n#1101 Red Team\n#1101 RedTeam");
    // Fewer than two names.
    EXPECT_EQ(s.a->ApplyDivisionGroups(nDelenie, {"Only", ""}, {}, false), "#2170");
    EXPECT_EQ(DivisionTestNames(*s.a, 1), before);

    // A new division of one name only when asked for; the number is then the next one.
    const int nCount = s.a->m_nDeleniaCount;
    int nNew = -1;
    EXPECT_EQ(s.a->ApplyDivisionGroups(nNew, {"Choir"}, {}, false), "#2170");
    EXPECT_EQ(nNew, -1);
    EXPECT_EQ(s.a->m_nDeleniaCount, nCount);
    EXPECT_EQ(s.a->ApplyDivisionGroups(nNew, {"Choir"}, {}, true), "");
    EXPECT_EQ(nNew, nCount);
    EXPECT_EQ(DivisionTestNames(*s.a, nNew), std::vector<std::string>{"Choir"});
}

TEST(ClassDivisionApply, StudentCountTexts) {
    struct SCase {
        const char* pszText;
        int nExpected;
    };
    const SCase cases[] = {{"25", 25}, {" 7 pupils", 7}, {"0", -1}, {"1001", -1}, {"abc", -1}, {"", -1}};
    for (const SCase& c : cases) {
        RecordSchool s;
        int nNew = -1;
        ASSERT_EQ(s.a->ApplyDivisionGroups(nNew, {"Left", "Right"}, {c.pszText, "3"}, false), "");
        EXPECT_EQ(RecordSchool::Group(s.a, nNew, 0)->m_nZiakCount, c.nExpected) << c.pszText;
        EXPECT_EQ(RecordSchool::Group(s.a, nNew, 1)->m_nZiakCount, 3);
    }
}

TEST(ClassChecks, WholeClassCardsThatCannotBeSpreadOverTheDays) {
    struct SCase {
        std::vector<int> counts;
        bool bFinding;
    };
    // Five days: more than 5 and fewer than 15 cards of one subject find something.
    const SCase cases[] = {{{3, 3}, true}, {{2, 3}, false}, {{10, 5}, false}, {{6}, false}};
    for (const SCase& c : cases) {
        RecordSchool s;
        ASSERT_EQ(s.rok.GetDenCount(), 5);
        CSkupina* pEntire = s.a->GetEntireSkupina();
        for (int n : c.counts) s.AddLesson(s.math, {pEntire}, s.smith, n, 1, {});
        s.AddLesson(s.physics, {pEntire}, s.jones, 1, 1, {});
        std::string text;
        EXPECT_EQ(s.a->CheckMoreLessonsThanDays(text), !c.bFinding) << c.counts.size();
        EXPECT_EQ(text, c.bFinding ? "#4148" : "");
    }
    // Lessons of a group are not whole-class lessons.
    RecordSchool s;
    s.AddLesson(s.math, {RecordSchool::Group(s.a, 1, 0)}, s.smith, 3, 1, {});
    s.AddLesson(s.math, {RecordSchool::Group(s.a, 1, 0)}, s.smith, 3, 1, {});
    std::string text;
    EXPECT_TRUE(s.a->CheckMoreLessonsThanDays(text));
}

TEST(ClassChecks, MixedCardLengthsOfOneSubject) {
    RecordSchool s;
    CSkupina* pEntire = s.a->GetEntireSkupina();
    s.AddLesson(s.math, {pEntire}, s.smith, 2, 1, {});
    s.AddLesson(s.math, {pEntire}, s.smith, 1, 1, {});
    std::string text;
    EXPECT_TRUE(s.a->CheckMixedLessonLengths(text));
    s.AddLesson(s.math, {pEntire}, s.smith, 1, 2, {});
    EXPECT_FALSE(s.a->CheckMixedLessonLengths(text));
    EXPECT_EQ(text, "#4351");
}

}  // namespace
