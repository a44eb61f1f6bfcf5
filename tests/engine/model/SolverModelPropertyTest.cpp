// Property test of the solver model over small random years: after every step of a
// random sequence of card placements, moves, room changes, term changes and removals
// through the helpers' variables, the occupancy node of every teacher, class, group
// and room, and the collision (penalty) node of its two-cards check, equal a count
// made from scratch over the cards. A failing case reports its seed; set
// PUX_MODEL_SEED to replay one seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GeneratorTestYear.h"
#include "engine/constraints/PlacementConstraints.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CParameterKartaUcebna.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "records/CBudova.h"

namespace {

using Rng = std::mt19937;
// Both ends are included, so an index into a list needs its count minus 1 as the upper end, and lo
// must not exceed hi. All draws of a case come from one rng in sequence: adding, dropping or
// reordering a draw changes what a seed produces, and a seed reported before then stands for
// another case. The standard leaves the distribution's method open, so another standard library
// may also give other cases.
int ModelRand(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

/// One random year with its generator and, per watched object, its area and two-cards check.
struct SModelCase {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // generator goes before the host and the year it was given, and the document goes last.
    pux_gen_test::CTinyDocument doc;
    std::unique_ptr<CRok> rok;
    std::unique_ptr<CHeadlessGeneratorHost> host = pux_gen_test::MakeQuietHost();
    std::unique_ptr<CAlgoritmus> alg;
    struct SWatched {
        std::string name;
        CPlocha* plocha = nullptr;
        // Stays null when no check was found, which the comparison reports as a fault.
        CCheck* check = nullptr;
        // Cards a cell may hold before the rest count as collisions; rooms replace it with their
        // capacity.
        int limit = 1;
        std::vector<CHodina*> lessons;  ///< cards of these lessons count (not for rooms)
        CUcebnaHelper* room = nullptr;  ///< cards in this room count
    };
    // Holds plain pointers to nodes and helpers, so the entries are of use only while alg lives.
    std::vector<SWatched> watched;
};

std::unique_ptr<SModelCase> BuildModelCase(Rng& rng) {
    // The year is filled first, the generator made over it next, and the nodes to watch are
    // collected last. Lessons draw from the rooms, classes, teachers and subjects, so those must
    // exist before them, and the build must come after the last record.
    auto c = std::make_unique<SModelCase>();
    c->rok = std::make_unique<CRok>(&c->doc);
    CRok& rok = *c->rok;
    const int nTerms = ModelRand(rng, 1, 2);
    const int nWeeks = ModelRand(rng, 1, 2);
    // The choices give at most 2 terms x 2 weeks x 5 days x 7 periods = 140 cells for up to 7
    // lessons of 3 cards, so cards meet often.
    rok.SetObdobieCounts(nTerms, nWeeks, ModelRand(rng, 2, 5));
    rok.SetPeriodCount(ModelRand(rng, 4, 7));
    auto* pTermChoice = new CTerm;
    // Gives a lesson one option per term, which makes its term a variable of the model. It is
    // handed out further down only in years of two terms.
    pTermChoice->SetAnyOne(nTerms);
    rok.AddObdobie(pTermChoice);
    auto* pWeekChoice = new CTyzden;
    pWeekChoice->SetAnyOne(nWeeks);
    rok.AddObdobie(pWeekChoice);

    std::vector<CBudova*> budovy;
    for (int i = ModelRand(rng, 0, 2); i > 0; --i) {
        auto* p = new CBudova;
        p->m_strName = p->m_strShortName = "B" + std::to_string(i);
        rok.m_lstBudovy.Add(p);
        budovy.push_back(p);
    }
    std::vector<CUcebna*> rooms;
    for (int i = 0; i < 3; ++i) {
        auto* p = new CUcebna;
        p->m_strName = p->m_strShortName = "R" + std::to_string(i);
        // 0 is drawn on purpose as well: the room helper turns it into a capacity of 1, which is
        // why the limit is later read from the helper and not from this record.
        p->m_nMaxCardsPerPosition = ModelRand(rng, 0, 2);
        // Without the guard a year with no buildings would draw from 0 to -1, which the
        // distribution does not allow.
        if (!budovy.empty()) p->m_pBudova = budovy[static_cast<std::size_t>(ModelRand(rng, 0, static_cast<int>(budovy.size()) - 1))];
        rok.AddUcebna(p);
        rooms.push_back(p);
    }
    std::vector<CTrieda*> classes;
    for (int i = 0; i < 2; ++i) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = p->m_strShortName = "C" + std::to_string(i);
        // The group draw for a lesson runs from 0 to the group count minus 1, so a class needs at
        // least one group by then.
        p->CreateDefaultSkupina(false);
        rok.AddTrieda(p, true);
        classes.push_back(p);
    }
    std::vector<CUcitel*> teachers;
    for (int i = 0; i < 3; ++i) {
        auto* p = new CUcitel;
        p->m_strName = p->m_strShortName = "T" + std::to_string(i);
        rok.AddUcitel(p);
        teachers.push_back(p);
    }
    std::vector<CPredmet*> subjects;
    for (int i = 0; i < 2; ++i) {
        auto* p = new CPredmet;
        p->m_strName = p->m_strShortName = "S" + std::to_string(i);
        p->m_nRecordId = rok.m_lstPredmety.GetNextFreeId();
        rok.AddPredmet(p);
        subjects.push_back(p);
    }
    const int nLessons = ModelRand(rng, 3, 7);
    for (int i = 0; i < nLessons; ++i) {
        auto* p = new CHodina;
        p->AttachToRok(&rok);
        p->m_pPredmet = subjects[static_cast<std::size_t>(ModelRand(rng, 0, 1))];
        p->m_lstUcitelia.AddTail(teachers[static_cast<std::size_t>(ModelRand(rng, 0, 2))]);
        // About one lesson in four gets a second draw from the teachers, which can hit the same
        // teacher again.
        if (ModelRand(rng, 0, 3) == 0) p->AppendUcitelList([&] {
                CObList extra;
                extra.AddTail(teachers[static_cast<std::size_t>(ModelRand(rng, 0, 2))]);
                return extra;
            }());
        CTrieda* pTrieda = classes[static_cast<std::size_t>(ModelRand(rng, 0, 1))];
        const int nGroup = ModelRand(rng, 0, pTrieda->m_lstSkupiny.GetCount() - 1);
        p->m_lstSkupiny.AddTail(pTrieda->m_lstSkupiny.GetAt(nGroup));
        p->m_nCount = ModelRand(rng, 1, 3);
        // Counts the periods beyond the first: 1 makes a lesson of two periods.
        p->m_nLength = ModelRand(rng, 0, 1);
        p->m_nSeminar = 0;
        if (nTerms > 1 && ModelRand(rng, 0, 2) == 0) p->m_pTermDef = pTermChoice;
        if (nWeeks > 1 && ModelRand(rng, 0, 2) == 0) p->m_pTyzdenDef = pWeekChoice;
        const int nSlots = ModelRand(rng, 0, 2);
        p->m_nSlotCount = nSlots;
        // Each room enters each slot with an even chance, so a slot may end up with no rooms, and
        // one room may stand in both slots of a lesson.
        for (int s = 0; s < nSlots; ++s)
            for (CUcebna* pRoom : rooms)
                if (ModelRand(rng, 0, 1) == 0) p->GetSlotList(s).AddTail(pRoom);
        // Runs after the slot lists are filled and before the lesson joins the year.
        p->RebuildSlotUcebna();
        rok.AddHodina(p);
        rok.CreateMissingKarta(p);
    }

    c->alg = std::make_unique<CAlgoritmus>(&rok, "", false, nullptr, false, c->host.get());
    CAlgoritmus& alg = *c->alg;
    alg.BuildModel();

    // The watched objects: teachers and rooms with the checks the model made, classes and
    // groups with a two-cards constraint over their own areas.
    for (CObject* p : alg.GetHelpers(HelperKindUcitel)) {
        auto* pUcitel = static_cast<CUcitelHelper*>(p);
        SModelCase::SWatched w;
        w.name = pUcitel->m_sName;
        w.plocha = pUcitel->GetOwnPlocha();
        // Only the constraint's first check is watched. If several constraints match, the last one
        // stays.
        for (CObject* q : pUcitel->m_Podmienky)
            if (auto* pTwo = DynamicDowncast<CPodmDveKartyNaPozicii>(q)) w.check = static_cast<CCheck*>(pTwo->m_lstChecks.GetAt(0));
        for (CObject* q : pUcitel->m_Hodiny) w.lessons.push_back(static_cast<CHodina*>(q));
        c->watched.push_back(w);
    }
    for (CObject* p : alg.GetHelpers(HelperKindUcebna)) {
        auto* pUcebna = static_cast<CUcebnaHelper*>(p);
        SModelCase::SWatched w;
        w.name = pUcebna->m_sName;
        w.plocha = pUcebna->GetOwnPlocha();
        w.limit = pUcebna->m_nCapacity;
        // For a room any constraint that has a check is accepted, whatever its type; the last one
        // found stays.
        for (CObject* q : pUcebna->m_Podmienky)
            if (auto* pPodmienka = DynamicDowncast<CPodmienka>(q); pPodmienka && !pPodmienka->m_lstChecks.IsEmpty())
                w.check = static_cast<CCheck*>(pPodmienka->m_lstChecks.GetAt(0));
        w.room = pUcebna;
        c->watched.push_back(w);
    }
    auto watchMini = [&](CMiniHelper* pHelper) {
        SModelCase::SWatched w;
        w.name = pHelper->m_sName;
        w.plocha = pHelper->GetOwnPlocha();
        // Made after the build, over the area the helper already has, so its check has to agree
        // with the occupancy from here on. The limit stays at 1 card per cell.
        auto* pTwo = new CPodmDveKartyNaPozicii(w.plocha, 0);
        w.check = static_cast<CCheck*>(pTwo->m_lstChecks.GetAt(0));
        for (CObject* q : pHelper->m_Hodiny) w.lessons.push_back(static_cast<CHodina*>(q));
        c->watched.push_back(w);
    };
    for (CObject* p : alg.GetHelpers(HelperKindTrieda)) watchMini(static_cast<CMiniHelper*>(p));
    for (CObject* p : alg.GetHelpers(HelperKindSkupina)) watchMini(static_cast<CMiniHelper*>(p));
    return c;
}

/// The cells a card helper covers, from its week key, day key, period and its lesson's term.
template <class F>
void ForEachCoveredCell(const CSIEkvivalenciaPool& pool, const CKartaHelper& karta, F&& f) {
    // A card without a day or a period covers nothing.
    if (karta.GetDayKey() == 0 || karta.GetPeriod() < 0) return;
    // The term belongs to the lesson, not to the card. While it is 0 no term bit matches, so even
    // a card with a day and a period covers no cell.
    const int nTermKey = karta.m_pHodinaHelper->m_nTerm;
    for (int t = 0; t < pool.GetDim(STypT); ++t)
        for (int w = 0; w < pool.GetDim(STypW); ++w)
            for (int d = 0; d < pool.GetDim(STypD); ++d)
                for (int h = karta.GetPeriod(); h <= karta.GetPeriod() + karta.m_nExtraPeriods && h < pool.GetDim(STypH); ++h)
                    if (((nTermKey >> t) & 1) && ((karta.GetWeekKey() >> w) & 1) && ((karta.GetDayKey() >> d) & 1))
                        f(pool.GetPosition(t, w, d, h));
}

/// Compares every watched object's nodes with the count from scratch; "" when all agree.
std::string CompareWithScratch(SModelCase& c) {
    const CSIEkvivalenciaPool& pool = *c.alg->GetEkvivalenciaPool();
    const int nPositions = pool.GetPositionCount();
    for (SModelCase::SWatched& w : c.watched) {
        // The count uses only the cards' keys and rooms, never the nodes under test, so an error
        // in the nodes' updates cannot hide in it.
        std::vector<int> count(static_cast<std::size_t>(nPositions), 0);
        for (CObject* p : c.alg->GetHelpers(HelperKindKarta)) {
            auto* pKarta = static_cast<CKartaHelper*>(p);
            int nTimes = 0;
            if (w.room) {
                // Goes slot by slot: a card with the same room in two slots counts twice in that
                // room.
                for (int s = 0; s < pKarta->m_nRoomSlotCount; ++s) nTimes += pKarta->GetRoom(s) == w.room ? 1 : 0;
            } else {
                for (CHodina* pHodina : w.lessons) nTimes += pKarta->m_pKarta->m_pHodina == pHodina ? 1 : 0;
            }
            if (nTimes > 0) ForEachCoveredCell(pool, *pKarta, [&](int q) { count[static_cast<std::size_t>(q)] += nTimes; });
        }
        CSInteger* pPos = w.plocha->GetAggregate(PAK_POS);
        long long nExcess = 0;
        for (int q = 0; q < nPositions; ++q) {
            const int nExpected = count[static_cast<std::size_t>(q)];
            if (pPos->GetValue(q) != nExpected)
                return w.name + ": POS at " + std::to_string(q) + " is " + std::to_string(pPos->GetValue(q)) + ", counted " +
                       std::to_string(nExpected);
            // With limit 1, three cards in a cell add 2; with limit 2 they add 1. A cell below its
            // limit adds 0 and does not make up for a full one.
            nExcess += std::max(0, nExpected - w.limit);
        }
        // Comes after the occupancy loop, so a wrong cell is reported before a fault of the check.
        if (!w.check) return w.name + ": no two-cards check";
        if (w.check->IsSatisfied() != (nExcess == 0)) return w.name + ": check satisfied " + std::to_string(w.check->IsSatisfied());
        // The penalty node is optional. Where there is one, its single value is the sum over all
        // cells.
        if (w.check->m_pPenalty && w.check->m_pPenalty->GetValue(0) != nExcess)
            return w.name + ": collisions " + std::to_string(w.check->m_pPenalty->GetValue(0)) + ", counted " +
                   std::to_string(nExcess);
    }
    return {};
}

/// One random step through the helpers' variables (and now and then the helpers directly).
void RandomModelStep(SModelCase& c, Rng& rng) {
    const CFastDObList& cards = c.alg->GetHelpers(HelperKindKarta);
    if (cards.IsEmpty()) return;
    auto* pKarta = static_cast<CKartaHelper*>(cards.GetAt(ModelRand(rng, 0, cards.GetCount() - 1)));
    // Half of the steps place or move a card, a fifth change a room, and the other three kinds
    // take a tenth each. When the chosen card has no room slot or no term variable, such a step
    // matches no later branch and changes nothing.
    const int nKind = ModelRand(rng, 0, 9);
    if (nKind <= 4) {  // place or move
        CParameterKartaPozicia* pPozicia = pKarta->m_pPozicia;
        if (pPozicia->GetValueCount() > 0) pPozicia->SetValue(ModelRand(rng, 0, pPozicia->GetValueCount() - 1));
    } else if (nKind == 5) {  // take away
        pKarta->m_pPozicia->SetValue(-1);
    } else if (nKind <= 7 && pKarta->m_nRoomSlotCount > 0) {  // room change
        CParameterKartaUcebna* pUcebna = pKarta->GetRoomSlot(ModelRand(rng, 0, pKarta->m_nRoomSlotCount - 1))->m_pParameter;
        // -1 is part of the range and takes the room away.
        pUcebna->SetValue(ModelRand(rng, -1, pUcebna->GetValueCount() - 1));
    } else if (nKind == 8 && pKarta->m_pHodinaHelper->m_pTermVariable) {  // term change
        CParameterHodinaTerm* pTerm = pKarta->m_pHodinaHelper->m_pTermVariable;
        // -1 leaves the lesson without a term, so all its cards stop covering cells at once.
        pTerm->SetValue(ModelRand(rng, -1, pTerm->GetValueCount() - 1));
    } else if (nKind == 9) {  // the helper moved directly, as a move of the search does
        CParameterKartaPozicia* pPozicia = pKarta->m_pPozicia;
        int w = 0, d = 0, h = 0;
        // Calls the helper and not the variable, to show that the nodes follow this path too. With
        // no values the range becomes 0 to 0, and Decode then refuses the value.
        if (pPozicia->Decode(ModelRand(rng, 0, std::max(pPozicia->GetValueCount() - 1, 0)), w, d, h)) pKarta->SetPosition(w, d, h);
    }
}

TEST(SolverModelProperty, OccupancyAndCollisionsMatchACountFromScratch) {
    std::vector<unsigned> seeds;
    if (const char* p = std::getenv("PUX_MODEL_SEED")) {
        // Text that is not a number gives seed 0, which runs as a case of its own.
        seeds.push_back(static_cast<unsigned>(std::strtoul(p, nullptr, 10)));
    } else {
        for (unsigned s = 1; s <= 150; ++s) seeds.push_back(s);
    }
    for (unsigned nSeed : seeds) {
        Rng rng(nSeed);
        std::unique_ptr<SModelCase> c = BuildModelCase(rng);
        // A refused model could leave nothing to watch, and every comparison would then agree
        // without testing anything.
        ASSERT_FALSE(c->alg->m_bModelRefused) << "seed " << nSeed;
        std::string strFault = CompareWithScratch(*c);
        ASSERT_EQ(strFault, "") << "seed " << nSeed << " after the build";
        // Comparing after each step makes the reported step the first one that went wrong; the
        // assert stops there, since later differences could merely follow from it.
        for (int nStep = 0; nStep < 80; ++nStep) {
            RandomModelStep(*c, rng);
            strFault = CompareWithScratch(*c);
            ASSERT_EQ(strFault, "") << "seed " << nSeed << " step " << nStep;
        }
        // Everything taken away: every node back at 0.
        for (CObject* p : c->alg->GetHelpers(HelperKindKarta)) {
            static_cast<CKartaHelper*>(p)->m_pPozicia->SetValue(-1);
            static_cast<CKartaHelper*>(p)->SetPosition(0, 0, -1);  // after a direct move the variable may say -1 already
        }
        ASSERT_EQ(CompareWithScratch(*c), "") << "seed " << nSeed << " after taking every card away";
        // The comparison above would also agree if a card were still placed, so this asks for
        // truly empty cells.
        for (const SModelCase::SWatched& w : c->watched)
            ASSERT_EQ(w.plocha->GetAggregate(PAK_POS)->GetMaxValue(), 0) << "seed " << nSeed << " " << w.name;
    }
}

}  // namespace
