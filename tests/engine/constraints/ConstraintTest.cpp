// The constraint base: draft-mode preparation of the checks, the importance of an error
// item, problem kinds and their texts, the rejection codes, error items of constraints,
// warnings and assignment constraints.

#include <gtest/gtest.h>

#include <vector>

#include "../model/GeneratorTestYear.h"
#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CParameter.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CRokHelper.h"
#include "model/CDraftZlavaObject.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// A constraint with a limit, as the constraint families that report one.
class CLimitPodmienka : public CPodmienka {
public:
    // The fixed name shows up in help ids and dumps, and the limit can be any integer, zero
    // included, as the last part of the error item test needs.
    CLimitPodmienka(CMiniHelper* pHelper, int nLimit) : CPodmienka(pHelper), m_nLimit(nLimit) { m_sName = "CPodmLimit"; }
    int GetLimit() override { return m_nLimit; }
    int m_nLimit;
};

// The members build on each other in declaration order: the algorithm takes the addresses of the
// year and the host, and the helper is registered with the algorithm. Reordering them would hand
// out pointers to members not yet constructed, and destruction runs in the reverse order.
struct ConstraintFixture : ::testing::Test {
    TinyYear year{1, 2, 5};  // two weeks: a term-level check weighs twice a week-level one
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};
    CHelper* helper = NewHelper();

    // Registers the helper under the teacher kind with the year's first teacher as its object.
    // That object is what error items later report as their place, so the tests compare m_pKde
    // with year.t1.
    CHelper* NewHelper() {
        auto* p = new CHelper(&alg);
        p->m_sName = "Ucitel: Novak";
        p->m_pObject = year.t1;
        alg.AddHelper(HelperKindUcitel, p);
        return p;
    }
    /// A check of the constraint watching a new node of the level with every value v.
    CCheck* NodeCheck(CPodmienka* pPodmienka, int nLevel, int nValue, int nAllowed, int nImportance) {
        // The node is created into the constraint's own node list, then given its algorithm and
        // the equivalence of the same level before any value is set. Only then does the check
        // watch it, so it starts from the final value: 3 with 1 allowed is an excess of 2.
        auto* pNode = new CSInteger(nLevel, &pPodmienka->m_lstNodes);
        pNode->SetAlgoritmus(&alg);
        pNode->JoinEkvivalencia(alg.GetEkvivalenciaPool()->GetLevelEkvivalencia(nLevel));
        pNode->SetAllValues(nValue);
        CCheck* pCheck = CreateNodeCheck(pPodmienka, pNode, nAllowed);
        pCheck->SetImportance(nImportance);
        return pCheck;
    }
};

// Runs the same four checks through each draft-mode case. Only a draft with a group that isn't
// relaxed, or with a key outside the listed ones, turns the ordinary checks strict.
TEST_F(ConstraintFixture, PrepareChecksInDraftMode) {
    struct Case {
        const char* pWhat;
        bool bDraft;
        bool bActive;
        bool bRelax;
        int nKey;
        bool bStrict;
    };
    // Expected strictness follows two conditions: draft mode is on and the key's group does not
    // relax it. The last row uses key 3, so the state set on the teacher gaps group has no bearing
    // on that key.
    const Case cases[] = {
        {"draft off", false, false, false, ZlavaTeacherGaps, false},
        {"relaxed group", true, true, true, ZlavaTeacherGaps, false},
        {"strict group", true, true, false, ZlavaTeacherGaps, true},
        {"key not listed", true, false, false, 3, true},
    };
    for (const Case& c : cases) {
        year.rok.m_bDraftMode = c.bDraft;
        year.rok.FindZlava(ZlavaTeacherGaps)->SetState(c.bActive, c.bRelax);
        // A new constraint for each case, because preparation changes importances and weights in
        // place. All of them stay with the same algorithm, so its point total carries over from
        // one case to the next.
        auto* pPodmienka = new CPodmienka(helper);
        CCheck* pTerm = NodeCheck(pPodmienka, STypT, 3, 1, ImportanceNormal);
        // Value 0 with 1 allowed is no violation, so raising this weight from 10 to 10000 must add
        // no points.
        CCheck* pWeek = NodeCheck(pPodmienka, STypW, 0, 1, ImportanceLow);
        CCheck* pOptimize = NodeCheck(pPodmienka, STypW, 0, 0, ImportanceOptimize);
        // This check has no node to watch. Preparation has to pass over it, leaving its importance
        // at -1 even in the strict cases.
        auto* pBodiless = new CCheck(pPodmienka);
        // NodeCheck has already set the normal importance once, before there was a relaxation
        // limit. The limit has to be in place before importance is set again, or the table
        // asserted below would not reflect it.
        pTerm->m_nMaxRelaxation = 5;
        pTerm->SetImportance(ImportanceNormal);  // with a random-acceptance table
        ASSERT_NE(pTerm->m_pRelaxTable, nullptr);
        EXPECT_EQ(pTerm->m_nWeight, 200) << "normal, times the two weeks";
        // Read after the setup, which itself adds points for the violated term check, so the
        // difference taken later shows preparation alone.
        const std::int64_t nBodyBefore = alg.m_nBody;

        pPodmienka->PrepareChecks(c.nKey);
        EXPECT_EQ(pTerm->m_nImportance, c.bStrict ? ImportanceStrict : ImportanceNormal) << c.pWhat;
        // Strict weighs 10000 for one week, doubled here to 20000 for the term-level node; normal
        // goes from 100 to 200 in the same way. The week-level check below gets the plain 10000.
        EXPECT_EQ(pTerm->m_nWeight, c.bStrict ? 20000 : 200) << c.pWhat;
        EXPECT_EQ(pWeek->m_nWeight, c.bStrict ? 10000 : 10) << c.pWhat;
        // Optimisation checks keep their importance and weight of 1 in every case; making them
        // strict would turn a mere preference into a requirement.
        EXPECT_EQ(pOptimize->m_nImportance, ImportanceOptimize) << c.pWhat;
        EXPECT_EQ(pOptimize->m_nWeight, 1) << c.pWhat;
        EXPECT_EQ(pBodiless->m_nImportance, -1) << c.pWhat;
        // The violated term check carries its excess (3 - 1) times the new weight.
        EXPECT_EQ(alg.m_nBody - nBodyBefore, c.bStrict ? 2 * (20000 - 200) : 0) << c.pWhat;
        // The table must survive preparation, since it is read again here. Under strict importance
        // its entries sum to 0, so no worsening is accepted at random; otherwise some entry stays
        // above 0.
        int nAcceptance = 0;
        for (int i = 0; i < CCheck::kRelaxTableSize; ++i) nAcceptance += pTerm->m_pRelaxTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(nAcceptance == 0, c.bStrict) << c.pWhat;
        EXPECT_FALSE(pTerm->m_bOptimize);
    }
}

// The fold takes the strongest importance, with optimize giving way to any ordinary one: optimize
// with low folds to low. A disabled, alternative or unset member makes the whole result -1, and so
// does an empty list.
TEST(ConstraintImportance, FoldOfTheChecks) {
    struct Case {
        std::vector<int> importances;
        int nFolded;
    };
    const Case cases[] = {
        {{ImportanceNormal, ImportanceOptimize}, ImportanceNormal},
        {{ImportanceOptimize, ImportanceNormal}, ImportanceNormal},
        {{ImportanceOptimize}, ImportanceOptimize},
        {{ImportanceOptimize, ImportanceOptimize}, ImportanceOptimize},
        {{ImportanceOptimize, ImportanceLow}, ImportanceLow},
        {{ImportanceHigh, ImportanceNormal}, ImportanceHigh},
        {{ImportanceNormal, ImportanceStrict, ImportanceLow}, ImportanceStrict},
        {{ImportanceNormal, ImportanceDisabled}, -1},
        {{ImportanceAlternative, ImportanceNormal}, -1},
        {{-1, ImportanceNormal}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldCheckImportances(c.importances), c.nFolded);
}

TEST(ConstraintTexts, ProblemKindsAndRejectionCodes) {
    // Kinds 1 to 8 have texts; the values just outside, 0 and 9, and a negative one fall back to
    // question marks.
    const std::vector<std::pair<int, std::string>> texts = {
        {1, "#2983"}, {2, "#2984"}, {3, "#2985"}, {4, "#2986"}, {5, "#3037"},
        {6, "Error in definition of constraint"}, {7, "Constraint is not implemented"}, {8, "#2986 (Too many cards)"},
        {0, "???"}, {9, "???"}, {-1, "???"},
    };
    for (const auto& [nKind, text] : texts) EXPECT_EQ(GetProblemKindText(nKind), text) << nKind;
    EXPECT_EQ(PrefixProblemKind("Rule", 6), "Error in definition of constraint -> Rule");
    // Without a positive kind the text comes back unchanged, so the question marks never end up in
    // front of a rule's name.
    EXPECT_EQ(PrefixProblemKind("Rule", 0), "Rule");
    EXPECT_EQ(PrefixProblemKind("Rule", -2), "Rule");
    // Pins the numbers themselves, not just the names, so inserting or renumbering a code fails
    // here.
    const std::vector<std::pair<int, int>> codes = {
        {RejectNone, 0},
        {RejectPositionFullSecondary, 1},
        {RejectPositionFull, 2},
        {RejectSeminarCross, 100002},
        {RejectDoubleOverBreak, 100003},
        {RejectOutsideBlock, 1000001},
        {RejectStrictCross, 1000002},
        {RejectSameLessonPosition, 1000003},
    };
    for (const auto& [nCode, nValue] : codes) EXPECT_EQ(nCode, nValue);
}

TEST_F(ConstraintFixture, ErrorItemsOfAConstraint) {
    // A constraint without checks counts as satisfied, yet its problem kind still yields an item.
    // With no check types to name, the text ends right after the arrow, and the help id falls back
    // to m_sName.
    auto* pEmpty = new CPodmienka(helper);
    pEmpty->m_sName = "CPodmEmpty";
    pEmpty->AddZlavaKey(ProblemKindDefinition);
    pEmpty->AddZlavaKey(ProblemKindDefinition);
    EXPECT_EQ(pEmpty->m_lstZlavaKeys.size(), 1u) << "a problem kind added twice appears once";
    EXPECT_TRUE(pEmpty->IsSatisfied());
    CFastDObList items;
    pEmpty->CollectErrorItems(items, false);
    ASSERT_EQ(items.GetCount(), 1) << "only the problem-kind item";
    auto* pItem = static_cast<CChybaItem*>(items.GetAt(0));
    EXPECT_EQ(pItem->m_nIkona, 2);
    EXPECT_EQ(pItem->m_Text, "Error in definition of constraint -> ");
    EXPECT_EQ(pItem->m_pKde, year.t1);
    EXPECT_EQ(pItem->m_HelpID, "verification-CPodmEmpty");
    // The list is emptied between steps so that the counts and GetAt(0) refer only to items of the
    // next call.
    items.RemoveAll();

    auto* pRule = new CPodmienka(helper);
    pRule->m_sName = "CPodmUcitelDiery";
    pRule->m_sHelpID = "gaps";
    pRule->m_sNastav = "constraints";
    // Two checks share a type and a third differs, so the name lists two types. All three watch 0
    // with 1 allowed, hence the constraint starts out satisfied.
    CCheck* pA = NodeCheck(pRule, STypW, 0, 1, ImportanceNormal);
    CCheck* pB = NodeCheck(pRule, STypW, 0, 1, ImportanceOptimize);
    pA->m_nTyp = CheckTypeMaxPeriodsPerDay;
    pB->m_nTyp = CheckTypeMaxPeriodsPerDay;
    NodeCheck(pRule, STypW, 0, 1, ImportanceNormal)->m_nTyp = CheckTypeMaxCardsAtPosition;
    EXPECT_EQ(pRule->GetUIName(), CCheck::GetTypeName(CheckTypeMaxPeriodsPerDay) + ", " + CCheck::GetTypeName(CheckTypeMaxCardsAtPosition)) << "distinct type names";
    pRule->CollectErrorItems(items, true);
    EXPECT_EQ(items.GetCount(), 0) << "satisfied and only violated wanted";
    pRule->CollectErrorItems(items, false);
    ASSERT_EQ(items.GetCount(), 1);
    pItem = static_cast<CChybaItem*>(items.GetAt(0));
    EXPECT_EQ(pItem->m_nIkona, 0);
    EXPECT_FALSE(pItem->m_bLocked);
    EXPECT_EQ(pItem->m_nImportance, ImportanceNormal) << "normal and optimize fold to normal";
    EXPECT_EQ(pItem->m_HelpID, "verification-gaps");
    EXPECT_EQ(pItem->m_Nastav, "constraints");
    EXPECT_EQ(pItem->m_nBody, 0);
    items.RemoveAll();

    // Violated: the item says so, carries the points and, with no way to repair, is locked.
    static_cast<CSInteger*>(pA->m_pBody)->SetAllValues(4);
    // Only the first check is now broken, 4 against 1 allowed, so the item's points must equal
    // that check's points alone.
    EXPECT_FALSE(pRule->IsSatisfied());
    pRule->CollectErrorItems(items, true);
    ASSERT_EQ(items.GetCount(), 1);
    pItem = static_cast<CChybaItem*>(items.GetAt(0));
    EXPECT_EQ(pItem->m_nIkona, 1);
    EXPECT_TRUE(pItem->m_bLocked);
    EXPECT_EQ(pItem->m_nImportance, ImportanceNormal);
    EXPECT_EQ(pItem->m_nBody, pA->GetPointsPerWeek());
    EXPECT_GT(pItem->m_nBody, 0);
    // Finding the type name at position 0 makes this a starts-with test; whatever follows the name
    // is left open.
    EXPECT_EQ(pItem->m_TextAppend.rfind(CCheck::GetTypeName(8), 0), 0u);
    items.RemoveAll();

    // Only optimisation checks, satisfied: icon 3.
    auto* pOptimize = new CPodmienka(helper);
    NodeCheck(pOptimize, STypW, 0, 0, ImportanceOptimize);
    CChybaItem item(alg.GetEkvivalenciaPool());
    pOptimize->FillErrorItem(item);
    EXPECT_EQ(item.m_nIkona, 3);
    EXPECT_EQ(item.m_nImportance, ImportanceOptimize);

    // A limit of 0 is a real limit and must be shown as "0", not dropped as if none were set.
    auto* pLimit = new CLimitPodmienka(helper, 0);
    NodeCheck(pLimit, STypW, 0, 0, ImportanceNormal);
    CChybaItem limitItem(alg.GetEkvivalenciaPool());
    pLimit->FillErrorItem(limitItem);
    EXPECT_EQ(limitItem.m_nLimit, 0);
    EXPECT_EQ(limitItem.m_TextAppend, "0");
}

TEST_F(ConstraintFixture, WarningsAndAssignmentConstraints) {
    // With no problem kind the text stays without a prefix. The item appears even when only
    // violated constraints are wanted, so a warning counts as violated although it was given no
    // check here.
    CPodmWarning* pWarning = alg.AddWarning(ProblemKindNone, "Unfillable position", &year.rok, "advanced", "");
    pWarning->m_strText = "details";
    pWarning->m_pColour1->SetValue(alg.GetEkvivalenciaPool()->GetPosition(0, 1, 2, 3), 1);
    CFastDObList items;
    pWarning->CollectErrorItems(items, true);
    ASSERT_EQ(items.GetCount(), 1);
    auto* pItem = static_cast<CChybaItem*>(items.GetAt(0));
    EXPECT_EQ(pItem->m_nIkona, 2);
    EXPECT_EQ(pItem->m_Text, "Unfillable position");
    EXPECT_EQ(pItem->m_TextDetaily, "details");
    // The row is looked up by the object the warning was added for. It carries the colour set on
    // the one position, while position 0, never coloured, reads 0.
    CChybaItemRiadok* pRow = pItem->FindRow(&year.rok);
    ASSERT_NE(pRow, nullptr);
    ASSERT_NE(pRow->m_pVysvietZle, nullptr);
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(alg.GetEkvivalenciaPool()->GetPosition(0, 1, 2, 3)), 1);
    EXPECT_EQ(pRow->m_pVysvietZle->GetValue(0), 0);
    // Messages are added after the existing details, each with an image tag chosen by its kind and
    // a line end. The empty message leaves no trace, not even its tag.
    pItem->AppendMessage("line", 1);
    pItem->AppendMessage("", 1);
    pItem->AppendMessage("note", 2);
    EXPECT_EQ(pItem->m_TextDetaily, "details<imgchyba>line\r\n<imgwarning>note\r\n");
    items.RemoveAll();

    // Variable and constraint share one check, so the steps below change the variable and read the
    // outcome from the constraint: free, required, locked, then assigned.
    auto* pVariable = new CPseudoParameter(helper, 3, 0);
    auto* pAssigned = new CPodmienkaParameterPrideleny(helper, pVariable);
    EXPECT_EQ(pAssigned->m_pCheck->m_nTyp, CheckTypeParameter);
    EXPECT_EQ(pVariable->m_pCheck, pAssigned->m_pCheck);
    pAssigned->m_pCheck->SetImportance(ImportanceStrict);
    EXPECT_TRUE(pAssigned->IsSatisfied()) << "unassigned but not required yet";
    pVariable->GetCheckNode()->SetRequired(true);
    EXPECT_FALSE(pAssigned->IsSatisfied()) << "required and unassigned";
    EXPECT_TRUE(pAssigned->CanBeRepaired()) << "a free variable can still be placed";
    // A lock takes away the only way to repair an unassigned variable, which is to give it a
    // value.
    pVariable->m_aLock[ParameterLockDocument] = 1;
    EXPECT_FALSE(pAssigned->CanBeRepaired());
    pVariable->m_aLock[ParameterLockDocument] = 0;
    // The variable is still required, so being satisfied now comes from the value alone.
    pVariable->SetValue(1);
    EXPECT_TRUE(pAssigned->IsSatisfied());
    // The dump must link to the variable as a child and begin its caption with the class name on a
    // line of its own.
    SDumpLinks entry;
    pAssigned->FillDebugInfo(entry);
    EXPECT_TRUE(entry.m_childObjects.Contains(pVariable));
    EXPECT_EQ(entry.m_strDetails, "CPodmienkaParameterPrideleny");
    EXPECT_EQ(entry.m_strCaption.rfind("CPodmienkaParameterPrideleny\r\nUINazov: ", 0), 0u);
}

}  // namespace
