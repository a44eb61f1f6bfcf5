// The student-to-class assignment search: its bounds, cost, moves, the search's choice of
// the best candidate, its refusals and applying a result, checked by plain recounts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StudentFixture.h"
#include "students/StudentClassAssignment.h"

namespace {

// A year of any size with a fixed pattern, so that tests can work out class, gender and requests
// from a student's index. The vectors keep creation order, which lets tests go from an index back
// to the record.
struct AssignSchool : School {
    std::vector<CTrieda*> classes;
    std::vector<CPredmet*> subjects;
    AssignSchool(int nClasses, int nStudents, int nSubjects) {
        for (int c = 0; c < nClasses; ++c) classes.push_back(AddClass("C" + std::to_string(c)));
        for (int s = 0; s < nSubjects; ++s) subjects.push_back(AddSubject("Subject" + std::to_string(s)));
        for (int i = 0; i < nStudents; ++i) {
            // Student i goes to class i % nClasses. The test for zero avoids a division by zero
            // and leaves the students without a class.
            CZiak* z = AddStudent(nClasses > 0 ? classes[static_cast<std::size_t>(i % nClasses)] : nullptr,
                                  "S" + std::to_string(i), "L");
            z->m_cGender = i % 3 == 0 ? 'M' : (i % 3 == 1 ? 'F' : '?');
            // Every student requests two of the subjects, the pairs rotating.
            if (nSubjects > 0) {
                // With 4 subjects, student 3 requests subjects 3 and 0. With a single subject the
                // second request is skipped, since it would name the same subject again.
                Request(z, subjects[static_cast<std::size_t>(i % nSubjects)]);
                if (nSubjects > 1) Request(z, subjects[static_cast<std::size_t>((i + 1) % nSubjects)]);
            }
        }
    }
};

/// The cost as the formula gives it, from a recount over the candidate's placement.
double RecountCost(const ChinaTripples& t) {
    const ChinaTripplesInput& in = t.Input();
    // The average needs at least one class in the input; the callers here use two or more.
    const double dAverage = static_cast<double>(in.students.size()) / static_cast<double>(in.classes.size());
    double dTotal = 0.0;
    for (int c = 0; c < t.ClassCount(); ++c) {
        int n = 0;
        int nMismatch = 0;
        int nGender = 0;
        std::vector<int> counters(in.selection.size(), 0);
        for (int s = 0; s < t.StudentCount(); ++s) {
            if (t.StudentEntry(s).nClassEntry != c) continue;
            const auto& student = in.students[static_cast<std::size_t>(s)];
            ++n;
            // A negative slot is empty and costs nothing. Otherwise each student counts once per
            // slot whose subject they did not request, so at most 2 with two slots.
            for (int nSubject : t.ClassEntry(c).anSlots)
                if (nSubject >= 0 && !student.requests[static_cast<std::size_t>(nSubject)]) ++nMismatch;
            for (std::size_t i = 0; i < counters.size(); ++i) counters[i] += student.requests[i];
            nGender += student.cGender == 'M' ? 1 : (student.cGender == 'F' ? -1 : 0);
        }
        // This is the distance outside the bounds: with 5 to 7, a class of 4 gives 1, a class of 9
        // gives 2 and a class of 6 gives 0.
        const int nSize = n < in.nMin ? in.nMin - n : (n > in.nMax ? n - in.nMax : 0);
        double dS = 0.0;
        // Squares reward classes whose students share requests, because the cost uses the inverse:
        // counters 3 and 1 give 1/10, counters 2 and 2 give 1/8. A sum of 0, as in an empty class,
        // adds nothing and avoids a division by zero.
        for (int k : counters) dS += k * k;
        dTotal += 0.001 * std::fabs(n - dAverage) + nMismatch + nSize + (dS > 0 ? 1.0 / dS : 0.0);
        // nGender is boys minus girls, and its square makes the sign irrelevant: a surplus of 3
        // either way adds 0.00009, far less than one mismatch.
        if (in.bGenderBalance) dTotal += 0.00001 * nGender * nGender;
    }
    return dTotal;
}

TEST(StudentClassAssignment, BoundsFromTheAverageClassSize) {
    struct Case {
        int nClasses, nStudents, nMinIn, nMaxIn, nMin, nMax;
    };
    // 95 students in 4 classes: average 23.75, so 20 and 25; Min 30 falls to 23, Max 10 rises
    // to 24. Without classes the average is 20: 16 and 21.
    for (const Case& c : {Case{4, 95, 20, 25, 20, 25}, Case{4, 95, 30, 25, 23, 25}, Case{4, 95, 20, 10, 20, 24},
                          Case{0, 7, 16, 21, 16, 21}}) {
        AssignSchool s(c.nClasses, c.nStudents, 0);
        int nMin = 0;
        int nMax = 0;
        // The defaults depend on the class and student counts alone, so the three cases with 4
        // classes share 20 and 25. Both variables are then overwritten with the case's input,
        // which the clamp corrects in place.
        StudentAssignDefaultBounds(s.rok, nMin, nMax);
        EXPECT_EQ(nMin, c.nClasses == 0 ? 16 : 20);
        EXPECT_EQ(nMax, c.nClasses == 0 ? 21 : 25);
        nMin = c.nMinIn;
        nMax = c.nMaxIn;
        StudentAssignClampBounds(s.rok, nMin, nMax);
        EXPECT_EQ(nMin, c.nMin) << c.nMinIn;
        EXPECT_EQ(nMax, c.nMax) << c.nMaxIn;
    }
}

TEST(StudentClassAssignment, CostFollowsTheFormulaThroughMovesAndUndos) {
    // With the extra student below there are 18 in 3 classes, an average of 6 that lies inside the
    // bounds 5 to 7.
    AssignSchool s(3, 17, 4);
    s.subjects[0]->m_strName = "Art";
    // A student without a selected request counts both slots of its class as mismatches.
    CZiak* loner = s.AddStudent(s.classes[0], "No", "Choice");
    loner->m_cGender = 'F';
    for (bool bGender : {true, false}) {
        const ChinaTripplesInput in = ChinaTripplesInput::FromYear(s.rok, s.subjects, 5, 7, bGender);
        ChinaTripples t(in);
        const StudentAssignRandom random = MakeSeededStudentAssignRandom(7);
        t.RandomStart(random);
        EXPECT_NEAR(t.Cost(), RecountCost(t), 1e-9);
        // The loner was added last and so has the last index. Whichever class the random start
        // picks, neither slot is requested, hence 2.
        EXPECT_EQ(t.StudentEntry(t.StudentCount() - 1).nMismatch, 2);
        // Each class holds two different subjects.
        for (int c = 0; c < t.ClassCount(); ++c) EXPECT_NE(t.ClassEntry(c).anSlots[0], t.ClassEntry(c).anSlots[1]);
        // Moves and their undos keep the incremental figures equal to a recount.
        ChinaTripplesMove move;
        for (int i = 0; i < 200; ++i) {
            // Generate only proposes a move; the test applies it. A negative nSlot means that a
            // student changes class, otherwise one slot of a class gets another subject.
            move.Generate(t, random);
            if (move.nSlot < 0) {
                EXPECT_NE(move.nClassEntry, move.nOldClassEntry);
                t.MoveStudent(move.nStudent, move.nClassEntry);
            } else {
                // The check comes before SetSlot, while the slots still hold the old subjects. A
                // proposal equal to either one would change nothing or give the class the same
                // subject twice.
                const auto& anSlots = t.ClassEntry(move.nClassEntry).anSlots;
                EXPECT_TRUE(move.nNewSubject != anSlots[0] && move.nNewSubject != anSlots[1]);
                t.SetSlot(move.nClassEntry, move.nSlot, move.nNewSubject);
            }
            // The tolerance lies far below the smallest gender step of 0.00001, so a term missed
            // in the running figures shows at once. ASSERT stops at the first bad move and prints
            // its number.
            ASSERT_NEAR(t.Cost(), RecountCost(t), 1e-9) << i;
        }
        const double dBefore = t.Cost();
        t.Optimize(2000, random);
        EXPECT_LE(t.Cost(), dBefore);
        EXPECT_NEAR(t.Cost(), RecountCost(t), 1e-9);
    }
}

TEST(StudentClassAssignment, TextsNameEveryClassInOrder) {
    AssignSchool s(2, 4, 2);
    const ChinaTripplesInput in = ChinaTripplesInput::FromYear(s.rok, s.subjects, 1, 3, true);
    ChinaTripples t(in);
    // Students 0 (M) and 2 (?) into class 1, students 1 (F) and 3 (M) into class 0.
    for (int n : {0, 2}) t.MoveStudent(n, 1);
    for (int n : {1, 3}) t.MoveStudent(n, 0);
    t.SetSlot(0, 0, 0);
    t.SetSlot(0, 1, 1);
    // Every student requests both subjects here (two subjects rotate): no mismatch.
    EXPECT_EQ(t.DescribeMismatches(), "Total :0 : 0 | 0");
    // Class 0 holds F and M, which cancel out to 0. Class 1 holds M and ?, and ? counts as 0, so
    // its difference is 1 and the total is 1.
    EXPECT_EQ(t.DescribeGenderBalance(), "Total genderder diff: 1 : (0) # (1) # ");
}

TEST(StudentClassAssignment, RefusesWhatCannotBeSearched) {
    AssignSchool none(0, 5, 3);
    EXPECT_EQ(ChinaTripplesInput::FromYear(none.rok, none.subjects, 1, 2, true).CheckRunnable(),
              "There are no classes to assign the students to.");
    AssignSchool one(2, 5, 1);
    EXPECT_NE(ChinaTripplesInput::FromYear(one.rok, one.subjects, 1, 2, true).CheckRunnable().find("at least two"),
              std::string::npos);
    // 101 is the first count above the limit of 100.
    AssignSchool many(2, 5, 101);
    EXPECT_NE(ChinaTripplesInput::FromYear(many.rok, many.subjects, 1, 2, true).CheckRunnable().find("at most 100"),
              std::string::npos);
    AssignSchool fine(2, 5, 3);
    EXPECT_EQ(ChinaTripplesInput::FromYear(fine.rok, fine.subjects, 1, 2, true).CheckRunnable(), "");
}

TEST(StudentClassAssignment, ATieKeepsTheOlderBest) {
    AssignSchool s(2, 6, 3);
    ChinaTripplesInput in = ChinaTripplesInput::FromYear(s.rok, s.subjects, 2, 4, true);
    CStudentAssignSearch search(in, MakeSeededStudentAssignRandom(1));
    // Each call seeds its own generator, so equal seeds give equal candidates regardless of what
    // was made before. The candidate is handed to the search as a unique_ptr.
    const auto make = [&](unsigned nSeed) {
        auto p = std::make_unique<ChinaTripples>(in);
        p->RandomStart(MakeSeededStudentAssignRandom(nSeed));
        return p;
    };
    EXPECT_TRUE(search.Offer(make(3), 0));
    // The same seed gives the same candidate, so the same cost: the first stays.
    EXPECT_FALSE(search.Offer(make(3), 1));
    // The second argument of Offer is the pass number. It stays 0 because the refused candidate
    // must not replace the pass of the best one either.
    EXPECT_EQ(search.GetBestPass(), 0);
}

TEST(StudentClassAssignment, SearchAppliesItsBestAndClearsEveryGroup) {
    AssignSchool s(3, 24, 4);
    // Other is added to the year but not to s.subjects, so it stays outside the selection given to
    // the search.
    CPredmet* other = s.AddSubject("Other");
    CHodina* pLesson = s.AddLesson(other, {s.classes[0]}, 1);
    (void)pLesson;
    CZiakPredmet* outside = s.Request(s.rok.m_lstZiaci[0], other);
    outside->SetSeminarGroup(1);
    CStudentAssignSearch search(ChinaTripplesInput::FromYear(s.rok, s.subjects, 6, 10, true),
                                MakeSeededStudentAssignRandom(11));
    // The last pass is included in the run, so 3 means four passes.
    search.m_nLastPass = 3;
    // The text is read before Run, while there is no candidate yet, so it shows the large starting
    // figure as best.
    const std::string first = search.GetProgressText();
    EXPECT_EQ(first, "Students not fully compatible in each class:\n\n0/2000 best=100000000.000000\n\n\r\n");
    search.Run();
    EXPECT_EQ(search.GetPassCount(), 4);  // passes 0 .. 3
    ASSERT_NE(search.GetBest(), nullptr);
    const ChinaTripples& best = *search.GetBest();
    EXPECT_NEAR(best.Cost(), RecountCost(best), 1e-9);
    best.Apply(s.rok);
    for (int n = 0; n < best.StudentCount(); ++n) {
        const auto& entry = best.StudentEntry(n);
        // The index goes through two tables: the student's entry names a class entry, and that
        // entry's nClass is the index into the year's classes. The test does not assume that both
        // orders agree.
        EXPECT_EQ(best.Input().students[static_cast<std::size_t>(n)].pZiak->m_pTrieda,
                  s.classes[static_cast<std::size_t>(best.ClassEntry(entry.nClassEntry).nClass)]);
    }
    // Also a request of a subject outside the selection leaves its group.
    EXPECT_EQ(outside->GetSeminarGroup(), -1);
}

}  // namespace
