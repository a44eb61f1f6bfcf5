// The home classroom preference: when it is built, what a card costs in and out of a home
// room, and a generated year whose home rooms are free.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "../model/GeneratorTestYear.h"
#include "GenerateYear.h"
#include "engine/constraints/HomeClassroomConstraint.h"
#include "engine/expressions/CCheck.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CUcebnaHelper.h"
#include "lessons/CKarta.h"

namespace {

using pux_gen_test::MakeQuietHost;
using pux_gen_test::TinyYear;

/// 1A's Math lesson (two cards) with rooms R1, Lab and Gym; 1A's home room is R1.
struct SHomeYear {
    TinyYear y;
    CUcebna* pLab = nullptr;
    CUcebna* pGym = nullptr;
    CHodina* pMath = nullptr;

    SHomeYear() {
        pLab = AddRoom("Lab");
        pGym = AddRoom("Gym");
        pMath = y.rok.m_lstHodiny.GetAt(0);
        y.c1->m_lstUcebne.AddTail(y.room);
    }
    CUcebna* AddRoom(const std::string& name) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = name;
        y.rok.AddUcebna(p);
        return p;
    }
    static void SetSlotRooms(CHodina* pHodina, std::initializer_list<CUcebna*> rooms) {
        pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, 1);
        for (CUcebna* p : rooms) pHodina->GetSlotList(0).AddTail(p);
        pHodina->RebuildSlotUcebna();
    }
};

CPodmKmenovaUcebna* HomeRuleOf(const CAlgoritmus& alg, const CHodina* pHodina) {
    auto* pHelper = alg.GetHelperAs<CHodinaHelper>(pHodina);
    for (CObject* p : pHelper->m_Podmienky)
        if (auto* pRule = dynamic_cast<CPodmKmenovaUcebna*>(p)) return pRule;
    return nullptr;
}

TEST(HomeClassroomRule, BuiltOnlyForAProperPartOfTheLessonsRooms) {
    struct SCase {
        const char* m_pszName;
        int m_nMode;                       ///< the class's home-room mode
        bool m_bHomeRoom;                  ///< R1 is 1A's home room
        bool m_bLabHome;                   ///< the Lab is 1A's home room too
        bool m_bSlotHasHome;               ///< the slot offers R1
        int m_nExpectedNodes;              ///< value nodes counted; -1 no rule
    };
    const SCase cases[] = {
        {"home room among three rooms", 1, true, false, true, 4},
        {"two home rooms among three", 1, true, true, true, 2},
        {"mode other than 1", 0, true, false, true, -1},
        {"no home room", 1, false, false, true, -1},
        {"the slot does not offer the home room", 1, true, false, false, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        SHomeYear s;
        s.y.c1->m_nLegacyValue = c.m_nMode;
        if (!c.m_bHomeRoom) s.y.c1->m_lstUcebne.RemoveAll();
        if (c.m_bLabHome) s.y.c1->m_lstUcebne.AddTail(s.pLab);
        if (c.m_bSlotHasHome)
            SHomeYear::SetSlotRooms(s.pMath, {s.y.room, s.pLab, s.pGym});
        else
            SHomeYear::SetSlotRooms(s.pMath, {s.pLab, s.pGym});
        auto host = MakeQuietHost();
        CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
        alg.BuildModel();
        CPodmKmenovaUcebna* pRule = HomeRuleOf(alg, s.pMath);
        if (c.m_nExpectedNodes < 0) {
            EXPECT_EQ(pRule, nullptr);
            continue;
        }
        ASSERT_NE(pRule, nullptr);
        EXPECT_EQ(pRule->m_sName, "CPodmKmenovaUcebna");
        EXPECT_EQ(pRule->m_sNastav, "hodina");
        EXPECT_EQ(pRule->m_pNastavObject, s.pMath);
        ASSERT_EQ(pRule->m_lstChecks.GetCount(), 1);
        auto* pCheck = static_cast<CCheck*>(pRule->m_lstChecks.GetAt(0));
        EXPECT_EQ(pCheck->m_nMaxRelaxation, c.m_nExpectedNodes);
        EXPECT_EQ(pCheck->m_nImportance, 4);
        EXPECT_EQ(pCheck->m_nWeight, CCheck::GetImportanceWeight(4));
    }
    // Every room of the slot is a home room: nothing to prefer.
    SHomeYear s;
    SHomeYear::SetSlotRooms(s.pMath, {s.y.room});
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    EXPECT_EQ(HomeRuleOf(alg, s.pMath), nullptr);
}

TEST(HomeClassroomRule, EachCardOutsideTheHomeRoomCostsOneUnit) {
    // Rooms of each of the two cards: 0 R1 (home), 1 Lab, 2 Gym.
    const int cases[][3] = {
        // card 1, card 2, cost
        {0, 0, 0},
        {0, 1, 1},
        {2, 0, 1},
        {1, 2, 2},
        {2, 2, 2},
    };
    SHomeYear s;
    SHomeYear::SetSlotRooms(s.pMath, {s.y.room, s.pLab, s.pGym});
    auto host = MakeQuietHost();
    CAlgoritmus alg(&s.y.rok, "", false, nullptr, false, host.get());
    alg.BuildModel();
    CPodmKmenovaUcebna* pRule = HomeRuleOf(alg, s.pMath);
    ASSERT_NE(pRule, nullptr);
    auto* pCheck = static_cast<CCheck*>(pRule->m_lstChecks.GetAt(0));
    ASSERT_NE(pCheck->m_pBody, nullptr);
    auto* pHodina = alg.GetHelperAs<CHodinaHelper>(s.pMath);
    const CUcebna* rooms[] = {s.y.room, s.pLab, s.pGym};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << ", " << c[1]);
        for (int k = 0; k < 2; ++k) {
            CParameterKartaUcebna* pParameter = static_cast<CKartaHelper*>(pHodina->m_Karty.GetAt(k))->GetRoomSlot(0)->m_pParameter;
            int nIndex = -1;
            for (int i = 0; i < pParameter->m_Ucebne.GetCount(); ++i)
                if (static_cast<CUcebnaHelper*>(pParameter->m_Ucebne.GetAt(i))->m_pUcebna == rooms[c[k]]) nIndex = i;
            ASSERT_GE(nIndex, 0);
            pParameter->SetValue(nIndex);
        }
        EXPECT_EQ(pCheck->m_pBody->GetMaxValue(), c[2]);
        EXPECT_EQ(pRule->IsSatisfied(), c[2] == 0);
    }
}

TEST(HomeClassroomRule, AGeneratedYearPutsEveryCardIntoFreeHomeRooms) {
    // Each class has a home room of its own and shares the Lab and the Gym; every lesson may
    // use its class's home room or either shared room, and the home rooms are free for all
    // cards. A plain count over the written-back cards: every card stands in its home room.
    for (unsigned nSeed : {5u, 19u}) {
        SCOPED_TRACE(nSeed);
        SHomeYear s;
        CUcebna* pHome2 = s.AddRoom("R2");
        s.y.c2->m_lstUcebne.AddTail(pHome2);
        CHodina* pArt = s.y.rok.m_lstHodiny.GetAt(1);
        pArt->m_nCount = 3;
        s.y.rok.CreateMissingKarta(pArt);
        SHomeYear::SetSlotRooms(s.pMath, {s.pLab, s.y.room, s.pGym});
        SHomeYear::SetSlotRooms(pArt, {s.pGym, s.pLab, pHome2});
        auto host = MakeQuietHost();
        EXPECT_TRUE(pux_gen_test::GenerateYear(s.y.rok, host.get(), nSeed));
        int nCards = 0;
        int nAtHome = 0;
        for (const CHodina* pHodina : {s.pMath, pArt})
            for (CObject* p : pHodina->m_lstKarty) {
                const auto* pKarta = static_cast<const CKarta*>(p);
                ++nCards;
                const CUcebna* pHome = pHodina == s.pMath ? s.y.room : pHome2;
                nAtHome += pKarta->IsPlaced() && pKarta->GetUcebnaInSlot(0) == pHome ? 1 : 0;
            }
        EXPECT_EQ(nCards, 5);
        EXPECT_EQ(nAtHome, nCards);
    }
}

}  // namespace
