// The school with many advanced relationships: the fixtures' 600-lesson school with 200
// relationships of mixed rule types and scopes, all kept by its complete timetable, generates
// completely, and an independent checker (AdvancedRuleChecker.h, plain counts over the cards)
// confirms that the strict relationships of the families it knows hold on the result.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "../../support/PlacementAudit.h"
#include "../model/GeneratorTestYear.h"
#include "AdvancedRuleChecker.h"
#include "GenerateYear.h"
#include "RelationSchool.h"
#include "core/Importance.h"

namespace {

using namespace pux_adv_check;
using pux_relation_school::MakeRelationSchool;
using pux_relation_school::SRelationSchool;

using SRelationUnit = std::function<bool(const CHodina*)>;

/// The scope units of a relationship as lesson filters, for the scopes whose units are plain
/// (teachers, classes, the school, teacher and class, classes by students, lessons); empty
/// for the others.
std::vector<SRelationUnit> RelationSchoolUnits(const CRok& rok, const CVztahAdv& v) {
    std::vector<const CUcitel*> teachers;
    std::vector<const CTrieda*> classes;
    if (v.m_bAllUcitelA)
        for (const CUcitel* p : rok.m_lstUcitelia) teachers.push_back(p);
    else
        for (CObject* p : v.m_lstUcitelA) teachers.push_back(static_cast<const CUcitel*>(p));
    if (v.m_bAllTriedaA)
        for (const CTrieda* p : rok.m_lstTriedy) classes.push_back(p);
    else
        for (CObject* p : v.m_lstTriedaA) classes.push_back(static_cast<const CTrieda*>(p));
    std::vector<SRelationUnit> units;
    switch (v.m_nApplyTo) {
    case 0:
        for (const CUcitel* t : teachers) units.push_back([t](const CHodina* h) { return pux_rule_check::RuleHasTeacher(h, t); });
        break;
    case 1:
    case 13:
        for (const CTrieda* c : classes) units.push_back([c](const CHodina* h) { return pux_rule_check::RuleHasClass(h, c); });
        break;
    case 2:
        units.push_back([](const CHodina*) { return true; });
        break;
    case 8:
        for (const CUcitel* t : teachers)
            for (const CTrieda* c : classes)
                units.push_back([t, c](const CHodina* h) {
                    return pux_rule_check::RuleHasTeacher(h, t) && pux_rule_check::RuleHasClass(h, c);
                });
        break;
    case 14:
        for (const CHodina* l : rok.m_lstHodiny) units.push_back([l](const CHodina* h) { return h == l; });
        break;
    default:
        break;
    }
    return units;
}

SAdvSet RelationSchoolSet(const CRok& rok, bool bAll, const CXList& list) {
    SAdvSet out;
    if (bAll)
        for (const CPredmet* p : rok.m_lstPredmety) out.push_back(p);
    else
        for (CObject* p : list) out.push_back(static_cast<const CPredmet*>(p));
    return out;
}

/// How far the relationship is broken over one unit's cards, for the rule families the
/// checker knows; -1 for the other rule types.
int RelationSchoolMeasure(const CVztahAdv& v, const SPlacedCards& cards, const SAdvSet& a, const SAdvSet& b) {
    switch (v.m_nType) {
    case 0: return DaysBeyond(cards, a, v.m_nParam1);
    case 6: return RunBeyond(cards, a, v.m_nParam1);
    case 10: return v.m_nParam2 == 0 ? PeriodsADayBeyond(cards, a, v.m_nParam1) : -1;
    case 21: return CellsShared(cards, a, b);
    case 32: return StartCellsBeyond(cards, a, v.m_nParam1);
    default: return -1;
    }
}

TEST(RelationSchool, TheSchoolWithTwoHundredRelationshipsGenerates) {
    SRelationSchool school = MakeRelationSchool(SSchoolSize{}, 200, 1, 20);
    CRok& rok = *school.m_pRok;
    ASSERT_EQ(rok.m_lstVztahyAdv.GetCount(), 200);
    ASSERT_EQ(rok.m_lstHodiny.GetCount(), 600);
    EXPECT_GT(school.m_nUnplaced, rok.m_lstKarty.GetCount() / 10);
    std::set<int> types;
    for (const CVztahAdv* v : rok.m_lstVztahyAdv) types.insert(v->m_nType);
    EXPECT_GE(types.size(), 20u) << "mixed rule types";

    auto host = pux_gen_test::MakeQuietHost();
    EXPECT_TRUE(pux_gen_test::GenerateYear(rok, host.get(), 1));
    const SPlacementAudit audit = AuditPlacement(rok);
    EXPECT_EQ(audit.nPlaced, rok.m_lstKarty.GetCount());
    EXPECT_EQ(audit.nOutside + audit.nTeacherClashes + audit.nGroupClashes + audit.nRoomOverflows + audit.nOnTimeOff, 0);
    EXPECT_EQ(audit.nWithoutRoom, 0);

    // The strict relationships of the known families hold on every unit of their scope.
    const SPlacedCards all = pux_rule_check::CollectPlacedCards(rok);
    int nUnitsChecked = 0;
    for (const CVztahAdv* v : rok.m_lstVztahyAdv) {
        if (v->m_nImportance != ImportanceStrict) continue;
        const SAdvSet a = RelationSchoolSet(rok, v->m_bAllPredmetA, v->m_lstPredmetA);
        const SAdvSet b = RelationSchoolSet(rok, v->m_bAllPredmetB, v->m_lstPredmetB);
        for (const SRelationUnit& unit : RelationSchoolUnits(rok, *v)) {
            SPlacedCards cards;
            for (const SPlacedCard& c : all)
                if (unit(c.m_pHodina)) cards.push_back(c);
            const int nBroken = RelationSchoolMeasure(*v, cards, a, b);
            if (nBroken < 0) break;
            ++nUnitsChecked;
            EXPECT_EQ(nBroken, 0) << "rule type " << v->m_nType << ", scope " << v->m_nApplyTo << ", N " << v->m_nParam1;
        }
    }
    EXPECT_GE(nUnitsChecked, 20) << "the checker saw enough strict relationships";
}

/// The largest break of the relationship over its scope's units (-1 when the checker does
/// not know its family or scope).
int RelationSchoolWorstUnit(const CRok& rok, const CVztahAdv& v, const SPlacedCards& all) {
    const SAdvSet a = RelationSchoolSet(rok, v.m_bAllPredmetA, v.m_lstPredmetA);
    const SAdvSet b = RelationSchoolSet(rok, v.m_bAllPredmetB, v.m_lstPredmetB);
    int nWorst = -1;
    for (const SRelationUnit& unit : RelationSchoolUnits(rok, v)) {
        SPlacedCards cards;
        for (const SPlacedCard& c : all)
            if (unit(c.m_pHodina)) cards.push_back(c);
        nWorst = std::max(nWorst, RelationSchoolMeasure(v, cards, a, b));
    }
    return nWorst;
}

TEST(RelationSchool, TheGeneratorAndTheCheckerJudgeTheCompleteTimetableAlike) {
    // The complete timetable with every candidate relationship: those the generator's checks
    // find broken are the ones the independent count finds broken, for the families it knows.
    SSchoolSize size;
    size.bCompleteTimetable = true;
    size.nPlacedPercent = 100;
    std::unique_ptr<CRok> pRok = GenerateSchool(size);
    AddAdvancedRelations(*pRok, 310, 1);
    const std::vector<CVztahAdv*> broken = pux_relation_school::RelationSchoolBroken(*pRok);
    const SPlacedCards all = pux_rule_check::CollectPlacedCards(*pRok);
    int nKnown = 0;
    int nBroken = 0;
    for (const CVztahAdv* v : pRok->m_lstVztahyAdv) {
        const int nWorst = RelationSchoolWorstUnit(*pRok, *v, all);
        if (nWorst < 0) continue;
        ++nKnown;
        const bool bEngine = std::find(broken.begin(), broken.end(), v) != broken.end();
        nBroken += bEngine ? 1 : 0;
        EXPECT_EQ(bEngine, nWorst > 0) << "rule type " << v->m_nType << ", scope " << v->m_nApplyTo << ", N "
                                        << v->m_nParam1;
    }
    EXPECT_GE(nKnown, 20);
    EXPECT_GT(nBroken, 0) << "some candidates break the timetable: the filter matters";
}

TEST(RelationSchool, ALessonsRuleWithAnEmptySideCountsNothingThere) {
    // "Not at the same time" per lesson: Sport's lesson has no Music, so its side B is empty
    // and the rule can never break. An empty side used to count the lesson's own cards, so
    // the lesson could not be placed at all.
    pux_gen_test::TinyYear y;
    CPredmet* pSport = y.AddSubject("Sport");
    CPredmet* pMusic = y.AddSubject("Music");
    y.AddLesson(pSport, {y.t1}, {y.c1->GetEntireSkupina()}, 2);
    y.AddLesson(pMusic, {y.t2}, {y.c2->GetEntireSkupina()}, 1);
    auto* v = new CVztahAdv;
    v->SetOwner(&y.rok);
    v->m_nType = 21;
    v->m_nApplyTo = 14;
    v->m_nImportance = ImportanceStrict;
    v->m_bAllPredmetA = 0;
    v->m_lstPredmetA.AddTail(pSport);
    v->m_bAllPredmetB = 0;
    v->m_lstPredmetB.AddTail(pMusic);
    y.rok.m_lstVztahyAdv.Add(v);
    auto host = pux_gen_test::MakeQuietHost();
    int nChecks = 0;
    int nBroken = 0;
    EXPECT_TRUE(pux_gen_test::GenerateYear(y.rok, host.get(), 1, {}, [&](CAlgoritmus& alg) {
        for (CObject* p : alg.m_lstAllHelpers)
            if (auto* pHelper = DynamicDowncast<CHelper>(p))
                for (CObject* q : pHelper->m_Podmienky)
                    if (auto* pRule = DynamicDowncast<CPodmVztahAdv2>(q))
                        for (CObject* c : pRule->m_lstChecks) {
                            ++nChecks;
                            nBroken += static_cast<CCheck*>(c)->IsSatisfied() ? 0 : 1;
                        }
    }));
    EXPECT_EQ(nChecks, 1) << "one unit: Sport's lesson";
    EXPECT_EQ(nBroken, 0);
    EXPECT_EQ(pux_rule_check::CountUnplacedCards(y.rok), 0);
}

}  // namespace
