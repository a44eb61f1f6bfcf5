// Decision variables: values and their nodes, what reaches the document, the names of
// value nodes, locks and moves, internal variables, and the two sorts of the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "GeneratorTestYear.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CParameter.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// A variable of five values whose document value the test sets; it records what
/// reaches the document.
class CRecordingParameter : public CParameter {
public:
    // Init runs here and not in the base constructor, because virtual calls made there would not
    // reach the overrides below. By now m_nDocument is set, so Init can read it.
    CRecordingParameter(CMiniHelper* pHelper, int nDocumentValue) : CParameter(pHelper, ParameterTypeKartaPozicia), m_nDocument(nDocumentValue) {
        Init();
    }
    int ComputeValueCount() const override { return 5; }
    int GetDocumentValue() const override { return m_nDocument; }
    // Only notes the value and leaves m_nDocument alone, so m_applied shows exactly which changes
    // were passed on, and in what order.
    void ApplyToDocument(int nValue) override { m_applied.push_back(nValue); }
    int m_nDocument;
    std::vector<int> m_applied;
};

struct ParameterFixture : ::testing::Test {
    TinyYear year;
    std::unique_ptr<CHeadlessGeneratorHost> host = MakeQuietHost();
    CAlgoritmus alg{&year.rok, "", false, nullptr, false, host.get()};
    // The initializer calls NewHelper, which uses the engine, so this member has to stay below
    // alg.
    CHelper* helper = NewHelper("Karta: 1");

    CHelper* NewHelper(const std::string& name) {
        auto* p = new CHelper(&alg);
        p->m_sName = name;
        alg.AddHelper(HelperKindKarta, p);
        return p;
    }
};

TEST_F(ParameterFixture, ValuesAndTheirNodes) {
    auto* pVar = new CRecordingParameter(helper, 2);
    EXPECT_EQ(pVar->GetValue(), 2) << "Init reads the document";
    EXPECT_TRUE(pVar->m_applied.empty()) << "Init does not write the document";
    EXPECT_EQ(pVar->GetUnassignedNode()->GetValue(0), 0);
    EXPECT_EQ(pVar->GetAssignedNode()->GetValue(0), 1);
    CSInteger* pTwo = pVar->GetValueNode(2);
    CSInteger* pFour = pVar->GetValueNode(4);
    // A value node is made once and then handed out again, so expressions about the same value
    // share it.
    EXPECT_EQ(pVar->GetValueNode(2), pTwo);
    EXPECT_EQ(pTwo->GetValue(0), 1);

    pVar->SetValue(2);
    EXPECT_TRUE(pVar->m_applied.empty()) << "the same value does not reach the document";
    pVar->SetValue(4);
    // Moving from 2 to 4 reaches the document as one write of 4, with no step through unassigned,
    // and it turns both value nodes over.
    EXPECT_EQ(pVar->m_applied, std::vector<int>{4});
    EXPECT_EQ(pTwo->GetValue(0), 0);
    EXPECT_EQ(pFour->GetValue(0), 1);
    // A negative value is brought to -1 before it is stored or passed on: the document receives
    // -1, not -7.
    pVar->SetValue(-7);
    EXPECT_EQ(pVar->GetValue(), -1);
    EXPECT_EQ(pVar->GetUnassignedNode()->GetValue(0), 1);
    EXPECT_EQ(pVar->GetAssignedNode()->GetValue(0), 0);
    EXPECT_EQ(pFour->GetValue(0), 0);
    EXPECT_EQ(pVar->m_applied, (std::vector<int>{4, -1}));

    // Made while the variable is unassigned, so it starts at the fallback of -5. Setting the value
    // to 3 then picks entry 3 of the table, counted from 0, which is 40.
    auto* pTable = new CSIntegerParameterToInt(pVar, {10, 20, 30, 40, 50}, &helper->m_OwnedObjects, -5);
    EXPECT_EQ(pTable->GetValue(0), -5);
    pVar->SetValue(3);
    EXPECT_EQ(pTable->GetValue(0), 40) << "dependent nodes follow the value";
    // Five values mean 0 to 4, so 5 is just past the end. Unassigned has its own node and cannot
    // be reached through -1.
    EXPECT_EQ(pVar->GetValueNode(5), nullptr);
    EXPECT_EQ(pVar->GetValueNode(-1), nullptr);
}

TEST_F(ParameterFixture, DocumentValueOutsideTheValuesReadsUnassigned) {
    // 9 lies outside 0 to 4, so Init must not take it over as it stands.
    auto* pVar = new CRecordingParameter(helper, 9);
    EXPECT_EQ(pVar->GetValue(), -1);
    EXPECT_EQ(pVar->GetValueCount(), 5);
    EXPECT_EQ(pVar->GetUnassignedNode()->GetValue(0), 1);
}

TEST_F(ParameterFixture, NamesOfRegisteredNodes) {
    for (int i = 0; i < 3; ++i) {
        auto* pNode = new CSInteger(STypY, &helper->m_OwnedObjects);
        helper->AddNamedObject("Pos", pNode);
    }
    // The first node keeps the bare name and later ones get a counter from 1, so the three stay
    // distinct and in the order they were added.
    EXPECT_EQ(helper->GetNameOrder(), (std::vector<std::string>{"Pos", "Pos@1", "Pos@2"}));
    EXPECT_EQ(static_cast<CSInteger*>(helper->FindNamedObject("Pos@1"))->m_sName, "Pos@1 <- Karta: 1");

    auto* pFirst = new CRecordingParameter(helper, -1);
    auto* pSecond = new CRecordingParameter(helper, -1);
    pFirst->GetValueNode(3);
    // Both variables sit under one helper, so their nodes for value 3 ask for the same registered
    // name. The first one requested gets it and this one becomes "Par=3@1".
    CSInteger* pNode = pSecond->GetValueNode(3);
    EXPECT_EQ(helper->FindNamedObject("Par=3@1"), pNode);
    EXPECT_EQ(helper->FindNamedObject("Par=3"), pFirst->GetValueNode(3));
    EXPECT_EQ(pNode->m_sName, "Par=3") << "a named node keeps its own name";
}

TEST_F(ParameterFixture, HelperGivenNodeNamesReadAsText) {
    // The helper keeps a given name's parts; the text is composed when read, survives a copy
    // and the map growing, and an own name put over it replaces it.
    std::vector<CSInteger*> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(new CSInteger(STypY, &helper->m_OwnedObjects));
        helper->AddNamedObject("N" + std::to_string(i), nodes.back());
    }
    EXPECT_EQ(nodes[0]->m_sName, "N0 <- Karta: 1");
    EXPECT_EQ(nodes[39]->m_sName.str(), "N39 <- Karta: 1");
    EXPECT_EQ(helper->GetNameOrder().front(), "N0");
    // Copied before the node is renamed: the copy must go on giving the old text and not follow
    // the node.
    CSINodeName copy = nodes[7]->m_sName;
    nodes[7]->m_sName = std::string("Own");
    EXPECT_EQ(copy, "N7 <- Karta: 1");
    EXPECT_EQ(nodes[7]->m_sName, "Own");
    // An empty own name also counts as a name put over the given one, so the text does not fall
    // back to "N8 <- Karta: 1". The helper's own registry is not touched, and the node is still
    // found as N8.
    nodes[8]->m_sName = std::string();
    EXPECT_TRUE(nodes[8]->m_sName.empty());
    EXPECT_EQ(helper->FindNamedObject("N8"), nodes[8]);
}

TEST_F(ParameterFixture, ListIndexLocksAndMoves) {
    // The built model's own variables come first.
    const int nBase = alg.m_lstParametre.GetCount();
    auto* pA = new CRecordingParameter(helper, -1);
    auto* pB = new CRecordingParameter(helper, 1);
    EXPECT_EQ(pA->GetIndex(), nBase);
    EXPECT_EQ(pB->GetIndex(), nBase + 1);
    EXPECT_EQ(alg.m_lstParametre.GetCount(), nBase + 2);
    EXPECT_EQ(pA->GetAlgoritmus(), &alg);

    CFastDObList moves;
    pB->AddFreeMove(moves);
    // Locking closes the variable to AddFreeMove but not to AddMove. The list therefore ends with
    // two moves: one from before the lock and one from the unconditional call.
    pB->m_aLock[ParameterLockRun] = 1;
    EXPECT_FALSE(pB->IsFree());
    pB->AddFreeMove(moves);
    pB->AddMove(moves);
    ASSERT_EQ(moves.GetCount(), 2);
    auto* pMove = static_cast<CRiesenieParameter*>(moves.GetAt(0));
    EXPECT_EQ(pMove->m_pParameter, pB);
    // A listed move starts at -1 although the variable holds 1, while NewMoveToCurrent carries the
    // present value.
    EXPECT_EQ(pMove->m_nValue, -1);
    // The caller owns the returned move, hence the unique_ptr.
    std::unique_ptr<CRiesenieParameter> pCurrent(pB->NewMoveToCurrent());
    EXPECT_EQ(pCurrent->m_nValue, 1);

    SDumpLinks entry;
    pB->m_sName = "Karta 1";
    pB->Describe(entry);
    EXPECT_EQ(entry.m_strCaption,
              "Par: Karta 1Hodnota=1\r\nMoznosti=5\r\nMoznostPrideleneNic=-1\r\nLocked=0\r\nOLocked=1\r\nALocked=0\r\n");
    EXPECT_EQ(entry.m_childObjects.GetCount(), 1);
    // The text comes from the helper's name, "Karta: 1", and not from the variable's own "Karta 1"
    // set above.
    EXPECT_EQ(pB->ToString(), "Parameter: Karta: 1");
}

TEST_F(ParameterFixture, InternalVariables) {
    auto* pPseudo = new CPseudoParameter(helper, 7, 3);
    EXPECT_EQ(pPseudo->GetValueCount(), 7);
    EXPECT_EQ(pPseudo->m_nTyp, ParameterTypePseudo);
    EXPECT_EQ(pPseudo->m_sName, "PseudoParameter: Karta: 1");
    // Internal variables are counted in a list of their own, apart from m_lstParametre.
    EXPECT_EQ(alg.m_lstPseudoParametre.GetCount(), 1);
    EXPECT_EQ(pPseudo->m_lstObjects.GetAt(0), &year.rok);
    EXPECT_EQ(pPseudo->GetObject(), nullptr) << "the helper's document object";
    helper->m_pObject = year.t1;
    EXPECT_EQ(pPseudo->GetObject(), year.t1);
    pPseudo->m_pOwnObject = year.s1;
    // An object set on the variable itself wins over the helper's, which only serves as the
    // fallback.
    EXPECT_EQ(pPseudo->GetObject(), year.s1);
    EXPECT_EQ(CParameter::GetParameterTypeName(5), "Internal parameter");
    EXPECT_EQ(CParameter::GetParameterTypeName(3), "Term section override");
    // A type number without a name yields a placeholder text.
    EXPECT_EQ(CParameter::GetParameterTypeName(9), "PTYP???");
}

TEST(ParameterSorts, AgreeWithTheStandardSort) {
    struct SItem {
        double d;
        int n;
    };
    // A fixed seed gives the same items on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The bounds passed to the sorts are inclusive, so size 0 becomes the range 0 to -1, which
    // must be accepted as empty.
    for (int nSize : {0, 1, 2, 3, 17, 200}) {
        std::vector<SItem> items(static_cast<std::size_t>(nSize));
        // Just 20 possible keys per field, so 200 items are bound to contain ties; the integer
        // keys run from -10 to 9 and cover negative ones.
        for (SItem& item : items) item = {static_cast<double>(rng() % 20), static_cast<int>(rng() % 20) - 10};
        std::vector<SItem*> byDouble;
        for (SItem& item : items) byDouble.push_back(&item);
        std::vector<SItem*> byInt = byDouble;
        SortByDoubleKeyDescending(byDouble.data(), 0, nSize - 1, [](const SItem* p) { return p->d; });
        SortByIntKeyAscending(byInt.data(), 0, nSize - 1, [](const SItem* p) { return p->n; });
        EXPECT_TRUE(std::is_sorted(byDouble.begin(), byDouble.end(), [](auto* a, auto* b) { return a->d > b->d; }));
        EXPECT_TRUE(std::is_sorted(byInt.begin(), byInt.end(), [](auto* a, auto* b) { return a->n < b->n; }));
        std::vector<SItem*> all;
        for (SItem& item : items) all.push_back(&item);
        // Being in order is not enough: a sort that lost one pointer and doubled another could
        // still look sorted.
        EXPECT_TRUE(std::is_permutation(byDouble.begin(), byDouble.end(), all.begin()));
        EXPECT_TRUE(std::is_permutation(byInt.begin(), byInt.end(), all.begin()));
    }
}

// The search order's sort over packed keys must give the plain sort's order exactly, ties
// included (an unstable sort's order of equal keys is part of the search's decisions), also on a
// part of the list and when its scratch space is reused.
TEST(ParameterSorts, PackedKeysGiveThePlainOrder) {
    struct SItem {
        double d;
    };
    struct SCase {
        int nSize;
        int nKeys;  // distinct keys: few give many ties
        int nFirst;
        int nLast;
    };
    // The last two cases sort only an inner part, 17 to 250 of 300 and 3 to 60 of 64; in the
    // latter a single key makes every comparison a tie.
    const SCase cases[] = {{0, 1, 0, -1}, {1, 1, 0, 0}, {2, 1, 0, 1}, {5, 2, 0, 4}, {40, 3, 0, 39},
                           {300, 7, 0, 299}, {300, 300, 0, 299}, {300, 4, 17, 250}, {64, 1, 3, 60}};
    std::mt19937 rng(11);
    // Kept outside the loop on purpose: a later, smaller case meets a buffer already used by a
    // larger one, and leftovers must not show in the result.
    std::vector<std::pair<double, SItem*>> buffer;
    for (const SCase& c : cases) {
        std::vector<SItem> items(static_cast<std::size_t>(c.nSize));
        // Shifting by 1.5 brings in negative keys: with three keys they are -1.5, -0.5 and 0.5.
        for (SItem& item : items) item.d = static_cast<double>(rng() % static_cast<unsigned>(c.nKeys)) - 1.5;
        std::vector<SItem*> plain;
        for (SItem& item : items) plain.push_back(&item);
        // Copied before either sort runs, because the order of ties can only be compared if both
        // start from the same arrangement.
        std::vector<SItem*> packed = plain;
        const auto key = [](const SItem* p) { return p->d; };
        SortByDoubleKeyDescending(plain.data(), c.nFirst, c.nLast, key);
        SortByDoubleKeyDescendingPacked(packed.data(), c.nFirst, c.nLast, key, buffer);
        // Compares pointers over the whole list, so it catches swapped ties as well as anything
        // moved outside the sorted part.
        EXPECT_EQ(packed, plain) << "size " << c.nSize << ", keys " << c.nKeys << ", from " << c.nFirst;
    }
}

}  // namespace
