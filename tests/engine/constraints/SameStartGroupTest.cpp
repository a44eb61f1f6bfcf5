// A large group of cards that must start together, tied the way a school ties a meeting: one
// card linked to each of its partners by its own "same starting time" relationship. Every
// teacher is busy most of the week, so the group fits only where all of them are free, and the
// partners cannot be left where they happened to be placed before the linked card.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "RuleChecker.h"
#include "engine/constraints/AdvancedRelationConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CRokHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// The meeting of the central teacher tied by type 14 to the meeting of each of nPartners
/// other teachers (nMeetingCards cards a week each); every teacher also teaches nOtherCards
/// cards to a class of his own.
struct SMeetingYear {
    TinyYear y;
    CPredmet* m_pMeeting = nullptr;
    std::vector<CUcitel*> m_teachers;  ///< the central teacher first

    SMeetingYear(int nPartners, int nOtherCards, int nMeetingCards = 1) {
        m_pMeeting = y.AddSubject("Meeting");
        for (int i = 0; i <= nPartners; ++i) {
            CUcitel* pTeacher = y.AddTeacher("T" + std::to_string(i));
            m_teachers.push_back(pTeacher);
            CTrieda* pClass = y.AddClass("C" + std::to_string(i));
            for (int nLeft = nOtherCards, s = 0; nLeft > 0; nLeft -= 5, ++s) {
                CPredmet* pSubject = y.AddSubject("S" + std::to_string(i) + "-" + std::to_string(s));
                y.AddLesson(pSubject, {pTeacher}, {pClass->GetEntireSkupina()}, nLeft < 5 ? nLeft : 5);
            }
            y.AddLesson(m_pMeeting, {pTeacher}, {}, nMeetingCards);
        }
        for (int i = 1; i <= nPartners; ++i) {
            auto* p = new CVztahAdv;
            p->SetOwner(&y.rok);
            p->m_nType = 14;
            p->m_nApplyTo = 2;
            p->m_nImportance = 3;
            p->m_bAllPredmetA = p->m_bAllPredmetB = 0;
            p->m_lstPredmetA.AddTail(m_pMeeting);
            p->m_lstPredmetB.AddTail(m_pMeeting);
            p->m_bAllUcitelA = p->m_bAllUcitelB = 0;
            p->m_lstUcitelA.AddTail(m_teachers.front());
            p->m_lstUcitelB.AddTail(m_teachers[static_cast<std::size_t>(i)]);
            y.rok.m_lstVztahyAdv.Add(p);
        }
    }

    /// The (day, period) cells where each teacher's meeting cards start, counted over the
    /// placed cards; the central teacher first.
    std::vector<std::set<std::pair<int, int>>> MeetingStartsByTeacher() const {
        std::vector<std::set<std::pair<int, int>>> cells(m_teachers.size());
        for (const pux_rule_check::SPlacedCard& card : pux_rule_check::CollectPlacedCards(y.rok)) {
            if (card.m_pHodina->m_pPredmet != m_pMeeting) continue;
            for (std::size_t i = 0; i < m_teachers.size(); ++i)
                if (pux_rule_check::RuleHasTeacher(card.m_pHodina, m_teachers[i])) cells[i].insert({card.m_nDay, card.m_nPeriod});
        }
        return cells;
    }
};

TEST(SameStartGroup, AMeetingOfFourteenBusyTeachersIsPlacedWhole) {
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        SCOPED_TRACE(nSeed);
        SMeetingYear year(13, 20);
        EXPECT_TRUE(pux_gen_test::GenerateYear(year.y.rok, host.get(), nSeed));
        EXPECT_EQ(pux_rule_check::CountUnplacedCards(year.y.rok), 0);
        const auto cells = year.MeetingStartsByTeacher();
        EXPECT_EQ(cells.front().size(), 1u) << "the central teacher's meeting is placed";
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(cells[i], cells.front()) << "teacher " << i << " meets at the central teacher's time";
    }
}

/// A meeting of several cards a week: while one card of the central teacher's meeting is
/// still to place, every partner may hold one card away from it, and partners that chose
/// different periods leave that last card no place where all of them are. One run (no
/// further passes) must place the whole group.
TEST(SameStartGroup, AMeetingOfSeveralCardsIsPlacedWholeInOneRun) {
    auto host = MakeQuietHost();
    host->m_bBatchMode = true;
    struct SCase {
        int nPartners, nOtherCards, nMeetingCards;
    };
    for (const SCase& c : {SCase{18, 25, 2}, SCase{8, 15, 2}, SCase{8, 25, 2}})
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            SCOPED_TRACE("partners " + std::to_string(c.nPartners) + ", other cards " + std::to_string(c.nOtherCards) +
                         ", seed " + std::to_string(nSeed));
            SMeetingYear year(c.nPartners, c.nOtherCards, c.nMeetingCards);
            EXPECT_TRUE(pux_gen_test::GenerateYear(year.y.rok, host.get(), nSeed));
            EXPECT_EQ(pux_rule_check::CountUnplacedCards(year.y.rok), 0);
            const SPlacementAudit audit = AuditPlacement(year.y.rok);
            EXPECT_EQ(audit.nTeacherClashes, 0);
            EXPECT_EQ(audit.nGroupClashes, 0);
            const auto cells = year.MeetingStartsByTeacher();
            EXPECT_EQ(cells.front().size(), static_cast<std::size_t>(c.nMeetingCards))
                << "the central meeting's cards start at different periods";
            for (std::size_t i = 1; i < cells.size(); ++i)
                EXPECT_EQ(cells[i], cells.front()) << "teacher " << i << " meets at the central teacher's times";
        }
}

/// Several meetings in one school, each a star of ties from its central teacher to each of its
/// partners: the ties close within a star (every two of its teachers' meetings together, once),
/// and never reach another star, however the stars' sets lie in the order of the relationships.
TEST(SameStartGroup, TheTiesOfAStarCloseWithinItAndNeverReachAnotherStar) {
    auto host = MakeQuietHost();
    for (const std::vector<int>& stars : {std::vector<int>{3, 4}, std::vector<int>{1, 5, 2}, std::vector<int>{6}}) {
        SCOPED_TRACE(testing::Message() << stars.size() << " stars, the first of " << stars.front() << " partners");
        TinyYear y;
        CPredmet* pMeeting = y.AddSubject("Meeting");
        std::map<const CObject*, int> starOf;  // each teacher's star
        std::vector<std::vector<CUcitel*>> teachers(stars.size());
        for (std::size_t nStar = 0; nStar < stars.size(); ++nStar)
            for (int i = 0; i <= stars[nStar]; ++i) {
                CUcitel* pTeacher = y.AddTeacher("S" + std::to_string(nStar) + "T" + std::to_string(i));
                y.AddLesson(pMeeting, {pTeacher}, {}, 1);
                teachers[nStar].push_back(pTeacher);
                starOf[pTeacher] = static_cast<int>(nStar);
            }
        // The relationships of the stars interleaved, so that the sets of one star do not
        // follow each other.
        for (int i = 1; i <= *std::max_element(stars.begin(), stars.end()); ++i)
            for (std::size_t nStar = 0; nStar < stars.size(); ++nStar) {
                if (i > stars[nStar]) continue;
                auto* p = new CVztahAdv;
                p->SetOwner(&y.rok);
                p->m_nType = 14;
                p->m_nApplyTo = 2;
                p->m_nImportance = 3;
                p->m_bAllPredmetA = p->m_bAllPredmetB = 0;
                p->m_lstPredmetA.AddTail(pMeeting);
                p->m_lstPredmetB.AddTail(pMeeting);
                p->m_bAllUcitelA = p->m_bAllUcitelB = 0;
                p->m_lstUcitelA.AddTail(teachers[nStar].front());
                p->m_lstUcitelB.AddTail(teachers[nStar][static_cast<std::size_t>(i)]);
                y.rok.m_lstVztahyAdv.Add(p);
            }
        CAlgoritmus alg(&y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        // Each two-set check of a same-time rule, as the pair of its sets' teachers.
        std::map<std::pair<const CObject*, const CObject*>, int> pairs;
        for (CObject* p : alg.GetRootHelper()->m_Podmienky) {
            auto* pPodm = DynamicDowncast<CPodmVztahAdv2>(p);
            if (!pPodm || pPodm->m_strText != "14") continue;
            for (CObject* c : pPodm->m_lstChecks) {
                const CFastObList& areas = static_cast<CCheck*>(c)->m_Plochy;
                ASSERT_EQ(areas.GetCount(), 2);
                std::vector<const CObject*> two;
                for (CObject* a : areas) {
                    const CFastObList& lessons = static_cast<CPlocha*>(a)->m_Hodiny;
                    ASSERT_EQ(lessons.GetCount(), 1) << "one teacher's meeting a set";
                    two.push_back(static_cast<CHodina*>(lessons.GetAt(0))->m_lstUcitelia.GetHead());
                }
                EXPECT_EQ(starOf.at(two[0]), starOf.at(two[1])) << "a tie across two stars";
                ++pairs[{std::min(two[0], two[1]), std::max(two[0], two[1])}];
            }
        }
        std::size_t nExpected = 0;
        for (std::size_t nStar = 0; nStar < stars.size(); ++nStar) {
            const std::vector<CUcitel*>& star = teachers[nStar];
            nExpected += star.size() * (star.size() - 1) / 2;
            for (std::size_t i = 0; i < star.size(); ++i)
                for (std::size_t j = i + 1; j < star.size(); ++j) {
                    const CObject* pA = star[i];
                    const CObject* pB = star[j];
                    const auto it = pairs.find({std::min(pA, pB), std::max(pA, pB)});
                    EXPECT_TRUE(it != pairs.end() && it->second == 1)
                        << "star " << nStar << ": teachers " << i << " and " << j << " tied once";
                }
        }
        EXPECT_EQ(pairs.size(), nExpected);
    }
}

}  // namespace
