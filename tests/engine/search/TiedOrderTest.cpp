// The "tiedorder" value order's tables: which cards the together rule ties to a card
// (CAlgoritmus::TiedPartnersOf: the other area's cards of the card's length), and the share of a
// card's tied areas that start a card at a place or could (TiedPartnersAbleAt).

#include <gtest/gtest.h>

#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/IGeneratorHost.h"
#include "lessons/CHodina.h"
#include "lessons/CVztahAdv.h"
#include "../model/GeneratorTestYear.h"

namespace {

using pux_gen_test::TinyYear;

/// Two teachers' option lessons tied to start together (type 14 over the subject and each
/// teacher): a double and two singles each. A third teacher's double of the same subject is
/// tied to nothing; the second teacher also teaches a single of another subject.
struct STiedYear {
    TinyYear y;
    CHodina* pDoubleA = nullptr;
    CHodina* pSinglesA = nullptr;
    CHodina* pDoubleB = nullptr;
    CHodina* pSinglesB = nullptr;
    CHodina* pDoubleC = nullptr;
    CHodina* pBusyB = nullptr;

    STiedYear() {
        y.rok.SetPeriodCount(6);
        CPredmet* pOption = y.AddSubject("Option");
        CUcitel* pA = y.AddTeacher("A");
        CUcitel* pB = y.AddTeacher("B");
        CUcitel* pC = y.AddTeacher("C");
        CTrieda* pClassA = y.AddClass("3A");
        CTrieda* pClassB = y.AddClass("3B");
        CTrieda* pClassC = y.AddClass("3C");
        pDoubleA = y.AddLesson(pOption, {pA}, {pClassA->GetEntireSkupina()});
        pDoubleA->m_nLength = 1;
        pSinglesA = y.AddLesson(pOption, {pA}, {pClassA->GetEntireSkupina()}, 2);
        pDoubleB = y.AddLesson(pOption, {pB}, {pClassB->GetEntireSkupina()});
        pDoubleB->m_nLength = 1;
        pSinglesB = y.AddLesson(pOption, {pB}, {pClassB->GetEntireSkupina()}, 2);
        pDoubleC = y.AddLesson(pOption, {pC}, {pClassC->GetEntireSkupina()});
        pDoubleC->m_nLength = 1;
        pBusyB = y.AddLesson(y.s2, {pB}, {y.c1->GetEntireSkupina()});
        auto* p = new CVztahAdv;
        p->SetOwner(&y.rok);
        p->m_nType = 14;
        p->m_nApplyTo = 2;
        p->m_nImportance = 3;
        p->m_bAllPredmetA = p->m_bAllPredmetB = 0;
        p->m_lstPredmetA.AddTail(pOption);
        p->m_lstPredmetB.AddTail(pOption);
        p->m_bAllUcitelA = p->m_bAllUcitelB = 0;
        p->m_lstUcitelA.AddTail(pA);
        p->m_lstUcitelB.AddTail(pB);
        y.rok.m_lstVztahyAdv.Add(p);
    }
};

/// A host without developer texts.
struct SQuietHost : CHeadlessGeneratorHost {
    SQuietHost() { m_nDeveloperMode = 0; }
};

/// The year above with its generator model built.
struct STiedModel {
    STiedYear year;
    SQuietHost host;
    CAlgoritmus alg{&year.y.rok, "", false, nullptr, false, &host};

    STiedModel() { alg.BuildModel(); }
};

std::vector<CKartaHelper*> CardsOf(CAlgoritmus& alg, const CHodina* pLesson) {
    std::vector<CKartaHelper*> cards;
    for (CObject* p : alg.GetHelperAs<CHodinaHelper>(pLesson)->m_Karty) cards.push_back(static_cast<CKartaHelper*>(p));
    return cards;
}

TEST(TiedOrder, APartnerIsTheOtherAreasCardOfTheSameLength) {
    STiedModel model;
    ASSERT_FALSE(model.alg.m_bModelRefused);
    STiedYear& year = model.year;
    CAlgoritmus& alg = model.alg;
    using Lists = std::vector<std::vector<CKartaHelper*>>;
    const auto one = [&](const CHodina* pLesson) { return Lists{CardsOf(alg, pLesson)}; };
    struct SCase {
        const char* pszName;
        const CHodina* pLesson;
        Lists expected;
    };
    const SCase cases[] = {
        {"A's double: B's double", year.pDoubleA, one(year.pDoubleB)},
        {"A's singles: B's singles", year.pSinglesA, one(year.pSinglesB)},
        {"B's double: A's double", year.pDoubleB, one(year.pDoubleA)},
        {"B's singles: A's singles", year.pSinglesB, one(year.pSinglesA)},
        {"C's double: tied to none", year.pDoubleC, Lists{}},
        {"B's other subject: tied to none", year.pBusyB, Lists{}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        for (CKartaHelper* pCard : CardsOf(alg, c.pLesson)) EXPECT_EQ(alg.TiedPartnersOf(*pCard), c.expected);
    }
}

TEST(TiedOrder, AnAreaCountsWhereItsCardStartsOrCouldStart) {
    STiedModel model;
    ASSERT_FALSE(model.alg.m_bModelRefused);
    STiedYear& year = model.year;
    CAlgoritmus& alg = model.alg;
    CKartaHelper* pDoubleA = CardsOf(alg, year.pDoubleA).front();
    CKartaHelper* pDoubleB = CardsOf(alg, year.pDoubleB).front();
    CKartaHelper* pDoubleC = CardsOf(alg, year.pDoubleC).front();
    CKartaHelper* pBusyB = CardsOf(alg, year.pBusyB).front();
    // A card's value at a day and the day's period counted from 0, and that place.
    struct SPlace {
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
    };
    const auto valueAt = [](CKartaHelper* pCard, int nDay, int nPeriod) {
        return nDay * pCard->m_pPozicia->m_nP + nPeriod;
    };
    const auto placeAt = [&](int nDay, int nPeriod) {
        SPlace place;
        EXPECT_TRUE(pDoubleA->m_pPozicia->Decode(valueAt(pDoubleA, nDay, nPeriod), place.nWeekKey, place.nDayKey,
                                                 place.nPeriod));
        EXPECT_EQ(place.nDayKey, 1 << nDay);
        return place;
    };
    const auto ableAt = [&](CKartaHelper* pCard, int nDay, int nPeriod) {
        const SPlace place = placeAt(nDay, nPeriod);
        return alg.TiedPartnersAbleAt(*pCard, place.nWeekKey, place.nDayKey, place.nPeriod);
    };
    // B's other card at day 1, period 2: B's double cannot start at periods 1 and 2 of that day.
    pBusyB->m_pPozicia->SetValue(valueAt(pBusyB, 1, 2));
    struct SCase {
        const char* pszName;
        int nDay;
        int nPeriod;
        double dAble;
    };
    const SCase unplaced[] = {
        {"B's double unplaced, its teacher free", 0, 0, 1.0},
        {"B's double would end on B's other card", 1, 1, 0.0},
        {"B's double would start on B's other card", 1, 2, 0.0},
        {"B's double right after B's other card", 1, 3, 1.0},
    };
    for (const SCase& c : unplaced) {
        SCOPED_TRACE(c.pszName);
        EXPECT_DOUBLE_EQ(ableAt(pDoubleA, c.nDay, c.nPeriod), c.dAble);
        EXPECT_DOUBLE_EQ(ableAt(pDoubleC, c.nDay, c.nPeriod), 0.0) << "C's double is tied to none";
    }
    // B's double placed at day 3, period 0: only that start counts; it does not wait elsewhere.
    pDoubleB->m_pPozicia->SetValue(valueAt(pDoubleB, 3, 0));
    const SCase placed[] = {
        {"where B's double starts", 3, 0, 1.0},
        {"one period later than B's double", 3, 1, 0.0},
        {"a free place, B's double placed elsewhere", 0, 0, 0.0},
    };
    for (const SCase& c : placed) {
        SCOPED_TRACE(c.pszName);
        EXPECT_DOUBLE_EQ(ableAt(pDoubleA, c.nDay, c.nPeriod), c.dAble);
    }
}

}  // namespace
