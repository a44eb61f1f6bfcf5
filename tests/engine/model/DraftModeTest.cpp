// Draft mode: the year's nineteen relaxation groups, the panel's state changes of a
// parent and its children, the generator's two questions by situation, and a slave
// generator that answers from its master's year.

#include <gtest/gtest.h>

#include <vector>

#include "GeneratorTestYear.h"
#include "model/CDraftZlavaObject.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

TEST(DraftGroups, TheYearsNineteenGroups) {
    TinyYear year;
    // The table is in list order, not numeric order: 262144 stands before 131072, and 32 and 64
    // come near the end. Each key is a single bit between 1 and 524288, and 512 is the one power
    // of two in that span with no group. Moving a group in the year's list breaks this test even
    // when the set of keys stays the same.
    const std::vector<int> keys = {1,     2,     4,   8,      16,     128,     8192, 16384, 32768, 65536,
                                   256,   262144, 131072, 524288, 1024, 32,      64,   2048,  4096};
    const std::vector<int> children = {8192, 16384, 32768, 65536, 262144, 131072, 524288};
    // Fatal on purpose, because the loop below reads nineteen entries by index.
    ASSERT_EQ(year.rok.m_lstZlava.GetCount(), 19);
    int nChildren = 0;
    for (int i = 0; i < 19; ++i) {
        const CDraftZlavaObject* pEntry = year.rok.m_lstZlava.GetAt(i);
        EXPECT_EQ(pEntry->GetKey(), keys[static_cast<std::size_t>(i)]);
        const bool bChild = std::find(children.begin(), children.end(), pEntry->GetKey()) != children.end();
        EXPECT_EQ(pEntry->m_bChild, bChild) << pEntry->GetKey();
        nChildren += pEntry->m_bChild;
        EXPECT_FALSE(pEntry->m_bActive);
        EXPECT_EQ(pEntry->m_nZlavaState, ZlavaStateStrict);
        EXPECT_EQ(pEntry->m_pRok, &year.rok);
        EXPECT_FALSE(pEntry->GetName().empty());
        EXPECT_EQ(pEntry->GetColumnText(29300), "inactive");
        EXPECT_EQ(year.rok.FindZlava(pEntry->GetKey()), pEntry);
    }
    EXPECT_EQ(nChildren, 7);
    // 3 is the bits of groups 1 and 2 together, so a null here shows that the lookup wants a whole
    // key and does not match single bits.
    EXPECT_EQ(year.rok.FindZlava(3), nullptr);
    CFastObList list;
    // The same list serves three calls without being emptied here, so the counts 4, 3 and 0 hold
    // only if each call starts it afresh. 4 + 3 gives the seven children counted above.
    year.rok.GetZlavaChildren(year.rok.FindZlava(ZlavaTeacherRules), list);
    EXPECT_EQ(list.GetCount(), 4);
    year.rok.GetZlavaChildren(year.rok.FindZlava(ZlavaClassRules), list);
    EXPECT_EQ(list.GetCount(), 3);
    year.rok.GetZlavaChildren(year.rok.FindZlava(ZlavaRelations), list);
    EXPECT_EQ(list.GetCount(), 0);
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test.
    EXPECT_EQ(year.rok.FindZlava(ZlavaTeacherGaps)->GetName().rfind("     ", 0), 0u) << "children are indented";
}

TEST(DraftGroups, ParentFollowsItsChildren) {
    TinyYear year;
    CDraftZlavaObject* pParent = year.rok.FindZlava(ZlavaTeacherRules);
    // The first argument is active, the second relaxed.
    pParent->SetState(true, false);  // a command on the parent reaches every child
    for (int nKey : {8192, 16384, 32768, 65536}) {
        EXPECT_TRUE(year.rok.FindZlava(nKey)->m_bActive);
        EXPECT_EQ(year.rok.FindZlava(nKey)->m_nZlavaState, ZlavaStateStrict);
    }
    // One child is now relaxed and three are strict, so the parent can be neither and turns mixed.
    year.rok.FindZlava(ZlavaTeacherGaps)->SetState(true, true);  // one child relaxed
    EXPECT_TRUE(pParent->m_bActive);
    EXPECT_EQ(pParent->m_nZlavaState, ZlavaStateMixed);
    EXPECT_EQ(pParent->GetStatePictureName(), "activedraft_mixed");
    // With the other three relaxed as well, all four agree and the parent leaves the mixed state.
    for (int nKey : {16384, 32768, 65536}) year.rok.FindZlava(nKey)->SetState(true, true);
    EXPECT_EQ(pParent->m_nZlavaState, ZlavaStateRelax);
    // Three children still run, so the parent stays active, but an inactive child beside relaxed
    // ones makes it mixed again.
    year.rok.FindZlava(ZlavaTeacherOther)->SetState(false, false);  // one child stopped
    EXPECT_TRUE(pParent->m_bActive);
    EXPECT_EQ(pParent->m_nZlavaState, ZlavaStateMixed);
    pParent->SetState(false, false);
    for (int nKey : {8192, 16384, 32768, 65536}) EXPECT_FALSE(year.rok.FindZlava(nKey)->m_bActive);
    // This child was already stopped through the parent. Repeating the command on the child checks
    // that an update coming from below does not wake the parent.
    year.rok.FindZlava(ZlavaTeacherGaps)->SetState(false, false);
    EXPECT_FALSE(pParent->m_bActive) << "no active child";
}

TEST(DraftGroups, AnswersBySituation) {
    TinyYear year;
    auto host = MakeQuietHost();
    CAlgoritmus alg(&year.rok, "", false, nullptr, false, host.get());
    struct Case {
        const char* pWhat;
        bool bDraft;
        int nKey;
        bool bActive;
        bool bRelax;
        bool bOff;
        // The second argument of the question matters only while draft mode is off, when it is
        // handed back as the answer. In draft mode both columns agree in every row.
        bool bSoftTrue;   // IsZlavaSoft(key, true)
        bool bSoftFalse;  // IsZlavaSoft(key, false)
    };
    const Case cases[] = {
        {"draft off", false, ZlavaRelations, false, false, false, true, false},
        {"draft off, unknown key", false, 3, false, false, false, true, false},
        {"inactive", true, ZlavaRelations, false, false, true, false, false},
        {"strict", true, ZlavaRelations, true, false, false, false, false},
        {"relaxed", true, ZlavaRelations, true, true, false, true, true},
        {"no entry", true, 3, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The generator was built before the loop, so it has to read the mode and the group states
        // from the year at each question. Values kept from construction would fail the later rows.
        year.rok.m_bDraftMode = c.bDraft;
        // Key 3 has no entry, so the active and relaxed columns of its rows are not applied.
        if (CDraftZlavaObject* pEntry = year.rok.FindZlava(c.nKey)) pEntry->SetState(c.bActive, c.bRelax);
        EXPECT_EQ(alg.IsZlavaOff(c.nKey), c.bOff) << c.pWhat;
        EXPECT_EQ(alg.IsZlavaSoft(c.nKey, true), c.bSoftTrue) << c.pWhat;
        EXPECT_EQ(alg.IsZlavaSoft(c.nKey, false), c.bSoftFalse) << c.pWhat;
    }
    // A mixed parent answers "soft", though no rule asks with its key.
    year.rok.m_bDraftMode = true;
    year.rok.FindZlava(ZlavaTeacherRules)->SetState(true, false);
    year.rok.FindZlava(ZlavaTeacherGaps)->SetState(true, true);
    EXPECT_TRUE(alg.IsZlavaSoft(ZlavaTeacherRules, false));
    EXPECT_FALSE(alg.IsZlavaOff(ZlavaTeacherRules));
    // Nothing activated: every group is off.
    TinyYear fresh;
    fresh.rok.m_bDraftMode = true;
    CAlgoritmus draft(&fresh.rok, "", false, nullptr, false, host.get());
    for (const CDraftZlavaObject* pEntry : fresh.rok.m_lstZlava) EXPECT_TRUE(draft.IsZlavaOff(pEntry->GetKey()));
}

/// The thread side of a slave: its number and its master.
class CSlaveThreadLink : public CGenerThread {
public:
    // The link only points at the master, so the master has to outlive it.
    CSlaveThreadLink(int nNumber, CAlgoritmus* pMaster) : m_nNumber(nNumber), m_pMaster(pMaster) {}
    int GetGenerThreadNumber() const override { return m_nNumber; }
    CAlgoritmus* GetMasterAlgoritmus() const override { return m_pMaster; }
    int m_nNumber;
    CAlgoritmus* m_pMaster;
};

TEST(DraftGroups, SlaveAnswersFromItsMastersYear) {
    auto host = MakeQuietHost();
    // The declaration order matters: locals are destroyed in reverse, so the slave goes before its
    // link, the link before the master, and both generators before their years.
    TinyYear masterYear;
    TinyYear slaveYear;  // the slave's own copy says something else
    masterYear.rok.m_bDraftMode = true;
    masterYear.rok.FindZlava(ZlavaRelations)->SetState(true, true);
    slaveYear.rok.m_bDraftMode = false;
    CAlgoritmus master(&masterYear.rok, "", false, nullptr, false, host.get());
    CSlaveThreadLink link(2, &master);
    CAlgoritmus slave(&slaveYear.rok, "", false, &link, false, host.get());
    EXPECT_EQ(slave.GetGenerThreadNumber(), 2);
    EXPECT_EQ(slave.GetTopMaster(), &master);
    // The casts give the braced list one element type, which a mix of enumerators and a plain 3
    // would not have.
    for (int nKey : {static_cast<int>(ZlavaRelations), static_cast<int>(ZlavaClassRules), 3}) {
        EXPECT_EQ(slave.IsZlavaOff(nKey), master.IsZlavaOff(nKey)) << nKey;
        EXPECT_EQ(slave.IsZlavaSoft(nKey, false), master.IsZlavaSoft(nKey, false)) << nKey;
    }
    EXPECT_TRUE(slave.IsZlavaSoft(ZlavaRelations, false));
    // The slave's own year has draft mode off and would answer "not off" here, so a true answer
    // can only come from the master's year.
    EXPECT_TRUE(slave.IsZlavaOff(ZlavaClassRules));
    // Building the slave gave this thread the number 2. Later tests on the same thread expect to
    // start from 0.
    SetGeneratorThreadNumber(0);
}

}  // namespace
