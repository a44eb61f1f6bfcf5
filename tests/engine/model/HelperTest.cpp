// Solver helpers: areas found by their set of lessons and mask pattern, areas of mini
// helpers kept by their owner, aggregates by calendar level, time off in draft mode,
// object names and the developer tree.

#include <gtest/gtest.h>

#include <vector>

#include "GeneratorTestYear.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CPodmienka.h"
#include "model/CDraftZlavaObject.h"
#include "records/CVolno.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

// Runs a lesson helper against a small year with known lessons, mostly by asking for the same
// thing in two ways and expecting the same pointer back. The fixture builds the year, then an
// engine over it, then a helper holding three lessons that it registers with the engine; the tests
// ask that helper for areas, aggregates, time off, names and tree entries. Areas without a mask
// hang on the helper, while masked ones hang on the unmasked area with the same lessons. Two tests
// need no fixture, because they check plain functions: the comparison of lesson sets and the table
// of aggregate kinds.
struct HelperFixture : ::testing::Test {
    TinyYear year;
    CHodina* l0 = nullptr;
    CHodina* l1 = nullptr;
    CHodina* l2 = nullptr;
    // The engine gets this host as a raw pointer. Members are destroyed in reverse order, so the
    // host has to be declared before the engine to outlive it.
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;
    CHelper* owner = nullptr;
    CFastDObList nodes;

    HelperFixture() {
        // The first two lessons come from the TinyYear constructor in the order it adds them: Math
        // for 1A with a count of 2, then Art for 2A with a count of 1.
        l0 = year.rok.m_lstHodiny.GetAt(0);
        l1 = year.rok.m_lstHodiny.GetAt(1);
        // Added before the engine is constructed, so the engine is given a year that already has
        // its three lessons.
        l2 = year.AddLesson(year.s2, {year.t1}, {year.c1->GetEntireSkupina()});
        alg = std::make_unique<CAlgoritmus>(&year.rok, "", false, nullptr, false, host.get());
        owner = new CHelper(alg.get());
        owner->m_sName = "TriedaHelper: 1A";
        owner->m_Hodiny.Add(l0);
        owner->m_Hodiny.Add(l1);
        owner->m_Hodiny.Add(l2);
        alg->AddHelper(HelperKindTrieda, owner);
    }
    ~HelperFixture() override {
        // The mask nodes were built over the engine's pool, so they are released while the engine
        // still exists. Left to the member order, the explicit reset below would run first.
        nodes.RemoveAll();
        alg.reset();
    }
    static CFastObList List(std::initializer_list<CHodina*> lessons) {
        CFastObList list;
        for (CHodina* p : lessons) list.Add(p);
        return list;
    }
    /// A period-level mask with the values at (day, period) pairs of every week, 0 elsewhere.
    CSInteger* Mask(std::initializer_list<std::tuple<int, int, int>> cells, int nElsewhere = 0) {
        CSIEkvivalenciaPool* pPool = alg->GetEkvivalenciaPool();
        auto* pNode = new CSIntegerConstantH(pPool, 0, &nodes);
        pNode->SetEkvivalencia(pPool->GetFullEkvivalencia());
        // The fill has to come before the single cells, because it would overwrite them. Mask({{0,
        // 1, 5}}) thus ends as 5 at day 0, period 1 and 0 elsewhere.
        pNode->SetAllValues(nElsewhere);
        for (const auto& [d, h, v] : cells) pNode->SetValue(pPool->GetPosition(0, 0, d, h), v);
        return pNode;
    }
};

TEST_F(HelperFixture, AreasByLessonSetAndMask) {
    CPlocha* pOwn = owner->GetOwnPlocha();
    // The helper's own area already holds l0, l1 and l2, so asking for the same three lessons must
    // not make another one.
    EXPECT_EQ(owner->FindOrCreatePlocha(List({l2, l0, l1})), pOwn) << "order does not matter";
    CPlocha* pTwo = owner->FindOrCreatePlocha(List({l1, l0}));
    EXPECT_NE(pTwo, pOwn);
    EXPECT_EQ(owner->FindOrCreatePlocha(List({l0, l1})), pTwo);
    CPlocha* pEmpty = owner->FindOrCreatePlocha(CFastObList());
    EXPECT_EQ(owner->FindOrCreatePlocha(CFastObList()), pEmpty) << "two empty lists match";
    // The three are the own area, the pair l0 and l1, and the empty one; the repeated requests
    // added nothing.
    EXPECT_EQ(owner->m_UnmaskedPlochy.GetCount(), 3);

    EXPECT_EQ(owner->FindPlochaWithMask(List({l0, l1}), nullptr), pTwo);
    // A mask without a zero cuts nothing away, so it leads to the unmasked area, just as a null
    // mask does.
    EXPECT_EQ(owner->FindPlochaWithMask(List({l0, l1}), Mask({}, 1)), pTwo) << "a mask of 1 everywhere";
    CPlocha* pMasked = owner->FindPlochaWithMask(List({l0, l1}), Mask({{0, 1, 1}, {2, 3, 1}}));
    EXPECT_NE(pMasked, pTwo);
    EXPECT_EQ(pMasked->m_pParent, pTwo);
    // Only zero against non-zero counts in the look-up: 5 and 9 stand in the same cells as the
    // earlier 1 and 1, so the masked area is found again.
    EXPECT_EQ(owner->FindPlochaWithMask(List({l1, l0}), Mask({{0, 1, 5}, {2, 3, 9}})), pMasked)
        << "equal non-zero patterns share one area";
    EXPECT_NE(owner->FindPlochaWithMask(List({l0, l1}), Mask({{0, 1, 1}})), pMasked);
    EXPECT_EQ(owner->m_UnmaskedPlochy.GetCount(), 3) << "masked areas are kept by their unmasked area";
    EXPECT_EQ(pTwo->m_SubPlochy.GetCount(), 2);
    // Three unmasked areas plus the two masked ones under the pair: the helper's full list counts
    // both sorts.
    EXPECT_EQ(owner->m_Plochy.GetCount(), 5);

    // An area whose lessons grew after it was made is still found by what it holds now.
    pEmpty->m_Hodiny.Add(l2);
    // The lesson was added straight to the area's list, past the helper, so the look-up cannot
    // rely on anything remembered from when the area was made.
    EXPECT_EQ(owner->FindOrCreatePlocha(List({l2})), pEmpty);
    EXPECT_EQ(owner->m_UnmaskedPlochy.GetCount(), 3);
}

TEST(HelperLessonSet, SameMembersWhateverTheOrderAndRepeats) {
    // Short lists are looked up member by member, long ones sorted: both must give the set's
    // answer (repeats and order do not count, one member more or less does).
    std::vector<CObject> objects(200);
    // Each run is inclusive at both ends and may count down: {2, 0} adds objects 2, 1, 0, and {1,
    // 1} adds object 1 once. The end test follows the add, so a run has at least one member.
    const auto list = [&objects](std::initializer_list<std::pair<int, int>> runs) {
        CFastObList l;
        for (const auto& [first, last] : runs) {
            const int nStep = first <= last ? 1 : -1;
            for (int i = first;; i += nStep) {
                l.Add(&objects[static_cast<std::size_t>(i)]);
                if (i == last) break;
            }
        }
        return l;
    };
    struct Case {
        CFastObList a, b;
        bool bSame;
        const char* pWhat;
    };
    const Case cases[] = {
        {list({}), list({}), true, "both empty"},
        {list({{0, 2}}), list({{2, 0}}), true, "short, reversed"},
        {list({{0, 2}}), list({{0, 2}, {1, 1}}), true, "short, a repeat"},
        {list({{0, 2}}), list({{0, 3}}), false, "short, one more"},
        {list({{0, 199}}), list({{0, 199}}), true, "long, the same order"},
        {list({{0, 199}}), list({{199, 0}}), true, "long, reversed"},
        {list({{0, 199}}), list({{100, 199}, {0, 99}, {5, 9}}), true, "long, rotated with repeats"},
        {list({{0, 199}}), list({{0, 198}}), false, "long, one fewer"},
        {list({{0, 198}}), list({{1, 199}}), false, "long, one swapped for another"},
        {list({{0, 99}, {0, 99}}), list({{0, 99}}), true, "long, every member twice"},
        {list({{0, 199}}), list({}), false, "long against empty"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameHelperLessonSet(c.a, c.b), c.bSame) << c.pWhat;
        EXPECT_EQ(IsSameHelperLessonSet(c.b, c.a), c.bSame) << c.pWhat << " (swapped)";
        // Containment in both directions is the plain definition of equal sets, so it checks the
        // expected column of the table as well as the function.
        EXPECT_EQ(c.a.ContainsAll(c.b) && c.b.ContainsAll(c.a), c.bSame) << c.pWhat << " (member by member)";
        // The look-ups skip lists of other bits: matching lists must have the same.
        if (c.bSame) {
            // Checked for matching sets only, since different sets may share the same bits; the
            // bits can rule a list out but cannot prove a match.
            EXPECT_EQ(HelperSetBits(c.a), HelperSetBits(c.b)) << c.pWhat << " (bits)";
        }
    }
}

TEST_F(HelperFixture, MiniHelperAreasAreKeptByTheOwner) {
    auto* pMini = new CMiniHelper(owner);
    pMini->SetAlgoritmus(alg.get());
    pMini->m_sName = "SkupinaHelper";
    // The mini helper holds l0 alone, so its own area differs from the owner's, which covers three
    // lessons.
    pMini->m_Hodiny.Add(l0);
    alg->AddHelper(HelperKindSkupina, pMini);
    CPlocha* pOwn = pMini->GetOwnPlocha();
    EXPECT_EQ(pOwn->m_pHelper, owner);
    EXPECT_TRUE(owner->m_Plochy.Contains(pOwn));
    EXPECT_EQ(pMini->FindOrCreatePlocha(List({l0})), pOwn);
    EXPECT_EQ(owner->FindOrCreatePlocha(List({l0})), pOwn);
    // A set that matches the owner's own area is found there even when the request comes through
    // the mini helper.
    EXPECT_EQ(pMini->FindOrCreatePlocha(List({l0, l1, l2})), owner->GetOwnPlocha());
    EXPECT_EQ(pMini->GetAggregate(PAK_TYZDEN_SUM), pOwn->GetAggregate(PAK_TYZDEN_SUM));
}

TEST(AggregateAtLevel, FamilyTable) {
    struct Case {
        int nKind, nLevel, nExpected;
    };
    // Rows read kind, level, expected kind. Any starting kind of a family may be mapped: 12 at
    // level 2 gives 10, and 10 at level 3 gives 9. Where there is nothing to map to, the kind
    // comes back unchanged, as for 0, 99 and -4, or for 10 at level 7.
    const Case cases[] = {
        {10, 3, 9},  {14, 0, 15}, {14, 1, 16}, {74, 0, 74}, {74, 1, 75}, {9, 4, 9},   {5, 0, 7},   {6, 2, 5},
        {7, 3, 7},   {12, 2, 10}, {17, 1, 18}, {59, 2, 57}, {66, 0, 68}, {78, 1, 77}, {81, 2, 80}, {87, 0, 91},
        {91, 4, 87}, {89, 3, 88}, {95, 1, 96}, {96, 0, 96}, {0, 0, 0},   {99, 2, 99}, {-4, 1, -4}, {10, 7, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(CPlocha::GetFamilyKind(c.nKind, c.nLevel), c.nExpected) << c.nKind << "@" << c.nLevel;
}

TEST_F(HelperFixture, AggregateAtLevelIsTheMappedAggregate) {
    CPlocha* pOwn = owner->GetOwnPlocha();
    CSInteger* pDay = pOwn->GetAggregateAtLevel(PAK_TYZDEN_SUM, STypD);
    ASSERT_NE(pDay, nullptr);
    // The same node, not an equal one: asking by level must share the aggregate that the day kind
    // gives directly.
    EXPECT_EQ(pDay, pOwn->GetAggregate(PAK_DEN_SUM));
    EXPECT_EQ(pDay->GetSTyp(), STypD);
}

TEST_F(HelperFixture, TimeOffFollowsDraftMode) {
    CHelper* pTeacher = new CHelper(alg.get());
    pTeacher->m_pObject = year.t1;
    alg->AddHelper(HelperKindUcitel, pTeacher);
    CHelper* pNone = new CHelper(alg.get());
    alg->AddHelper(HelperKindUcitel, pNone);
    // Without a time-off object on the teacher, the comparisons below would hold for null as well
    // and prove nothing.
    ASSERT_NE(year.t1->m_pVolno, nullptr);
    EXPECT_EQ(pNone->GetVolno(), nullptr);
    EXPECT_EQ(pTeacher->GetVolno(), year.t1->m_pVolno);
    year.rok.m_bDraftMode = true;
    // The helper was made before draft mode was switched on, so the answer has to be worked out at
    // each call.
    EXPECT_EQ(pTeacher->GetVolno(), nullptr) << "the teachers' time-off group is off";
    year.rok.FindZlava(ZlavaTeacherTimeOff)->SetState(true, false);
    EXPECT_EQ(pTeacher->GetVolno(), year.t1->m_pVolno);
    CHelper* pSubject = new CHelper(alg.get());
    pSubject->m_pObject = year.s1;
    alg->AddHelper(HelperKindPredmet, pSubject);
    EXPECT_EQ(pSubject->GetVolno(), nullptr) << "the subjects' group is still off";
}

TEST_F(HelperFixture, NamesAndDeveloperTree) {
    EXPECT_EQ(owner->GetObjectName(false), "TriedaHelper: 1A");
    owner->m_pObject = year.c1;
    // The long name is changed so that it differs from the short one; the next two checks can then
    // tell which of them is used.
    year.c1->m_strName = "First A";
    EXPECT_EQ(owner->GetObjectName(false), "1A");
    EXPECT_EQ(owner->GetObjectName(true), "1A (First A)");
    owner->m_fAnalyzePozicie = 0.25f;
    // 0.25 is exact in binary, so the six printed decimals are exact too.
    EXPECT_EQ(owner->GetDebugName(), "TriedaHelper: 1A\nAnalyze_pozicie=0.250000\r\n");
    // The constraint attaches itself to the helper it is given, which is why the pointer is not
    // kept; the count of 1 below depends on it.
    new CPodmienka(owner);

    SDumpLinks entry;
    // With no key set, the entry describes the helper itself and lists the keys of its branches.
    // Passing one of those keys back, as below, describes that branch.
    owner->Describe(entry);
    EXPECT_EQ(entry.m_strCaption, "TriedaHelper: 1A");
    EXPECT_EQ(entry.m_childKeys, (std::vector<std::string>{"fields", "hodiny", "plochycele", "podmienky", "nadhelpre"}));
    SDumpLinks constraints;
    constraints.m_strKey = "podmienky";
    owner->Describe(constraints);
    EXPECT_EQ(constraints.m_strCaption, "Podmienky: 1");
    SDumpLinks lessons;
    lessons.m_strKey = "hodiny";
    owner->Describe(lessons);
    EXPECT_EQ(lessons.m_strCaption, "Hodiny: 3");
    CMicroHelper micro;
    EXPECT_EQ(micro.GetDebugName(), "MicroHelper");
    EXPECT_TRUE(owner->IsKindOf(RUNTIME_CLASS(CMicroHelper)));
    EXPECT_TRUE(owner->IsKindOf(RUNTIME_CLASS(CMiniHelper)));
}

}  // namespace
