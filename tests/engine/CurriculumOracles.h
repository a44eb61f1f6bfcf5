/*
 * Pairs network nodes with slow, plain recomputations of the same values, so that an incremental
 * update that goes wrong shows as a difference. For a source-driven kind, a build function creates
 * the node and notes in the node's record what it settled, and a value function later recomputes
 * the result from that record and the expected source values. For the event-driven nodes, one
 * world object owns the model, the nodes and a list of undo closures, and its oracles read the
 * model's current fields, never the nodes under test. The world builds its nodes last, because
 * nodes and oracles keep raw pointers into the model. The stream runner then alternates random
 * steps with full comparisons and finally unwinds the undo list.
 */
#pragma once
// Oracles of the lesson-load, curriculum, card, room and decision-variable nodes.
//
// The kinds that follow source nodes (the three-way selection, the weeks-of-the-year
// count, the parallel-source shortfall, the curriculum drift, the student's option
// filter) join the shared property harness as SOracleKinds. The kinds that follow
// placement events and variable values (card and room positions, lesson load, the
// variable nodes, term sections) run in their own random streams here: a random tiny
// model of lessons, cards, rooms and variables is placed, moved and changed step by
// step, every node is compared with a from-scratch value after each step, and the
// stream is undone at the end. A failure reports its seed.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CheckTestDoubles.h"
#include "NetworkOracle.h"
#include "NodeKindOracles.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerParameter.h"
#include "engine/expressions/CSIntegerPosition.h"

namespace pux_oracle {

namespace curriculum {

// The index wraps at 32, so the shift stays defined for any i. The unsigned cast makes a mask of
// -1 read as all bits set, which Covers relies on for "every term".
inline bool Bit(int nMask, int i) { return ((static_cast<unsigned>(nMask) >> (i & 31)) & 1u) != 0; }

/// The student-choice helper the option filters of the harness hang on (no choice variable).
inline CZiakSeminarPredmetHelperBase* NoChoiceHelper() {
    // Created on first use and shared by every filter node the harness builds, so it outlives each
    // single network. It is given no algorithm and no choice variable, which is why the filter's
    // expected value depends on the two sources alone.
    static CZiakSeminarPredmetHelperBase s_helper(nullptr);
    return &s_helper;
}

}  // namespace curriculum

inline SOracleKind VyberKind() {
    SOracleKind k;
    k.m_strName = "vyber";
    k.m_nMinSources = k.m_nMaxSources = 4;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        return new CSIntegerVyberMaxNeumiestnenych(n.m_nLevel, net.Get(n.m_sources[0]), net.Get(n.m_sources[1]),
                                                   net.Get(n.m_sources[2]), net.Get(n.m_sources[3]), &net.Owner());
    };
    // The order of the tests matters: source 0 outranks source 1. With sources 0..3 equal to (1,
    // 1, 5, 7) the value is 7, with (0, 1, 5, 7) it is 0, and with (0, 0, 5, 7) it is 5.
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        if (kinds::AtUnit(net, n, n.m_sources[0], pos) >= 1) return kinds::AtUnit(net, n, n.m_sources[3], pos);
        if (kinds::AtUnit(net, n, n.m_sources[1], pos) >= 1) return 0;
        return kinds::AtUnit(net, n, n.m_sources[2], pos);
    };
    return k;
}

inline SOracleKind StepSumBoolRokKind() {
    SOracleKind k;
    k.m_strName = "stepsumboolrok";
    k.m_nMinSources = k.m_nMaxSources = 1;
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        // The constructor takes no level, so the record takes over the level of the source. The
        // value function needs it to find the start of the unit a position lies in.
        n.m_nLevel = net.Get(n.m_sources[0])->m_nSTyp;
        return new CSIntegerStepSumBoolRok(net.Get(n.m_sources[0]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int u = net.Pool().GetStride(STypW);
        int v = 0;
        // The unit start is reduced to its offset within a week, then the loop visits that offset
        // in every week of every term. With two weeks of 30 positions, a period-level position 45
        // gives offset 15, so 15 and 45 are visited and the result lies between 0 and 2.
        for (int q = kinds::UnitStartOf(net, n.m_nLevel, pos) % u; q < net.Pool().GetPositionCount(); q += u)
            v += net.Expected(n.m_sources[0], q) >= 1;
        return v;
    };
    return k;
}

inline SOracleKind CDNeededCardsKind() {
    SOracleKind k;
    k.m_strName = "cdneededcards";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 4;
    k.m_levels = {STypW};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        // Source 0 is the separator and the remaining sources are the counted ones. With a single
        // source the counted list is empty and the value is 0.
        CFastObList counted;
        for (std::size_t i = 1; i < n.m_sources.size(); ++i) counted.Add(net.Get(n.m_sources[i]));
        return new CSIntegerCDNeededCards(net.Get(n.m_sources[0]), counted, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        const int u = net.Pool().GetStride(STypW);
        const int s = pos / u * u;
        std::vector<int> counters(n.m_sources.size(), 0);
        int v = 0;
        // Walks one week and splits it into stretches that end where source 0 is at least 1.
        // Within a stretch each counted source collects the positions where it is at least 1. The
        // closing position itself is not counted, and a stretch still open at the end of the week
        // adds nothing.
        for (int q = s; q < s + u; ++q) {
            if (net.Expected(n.m_sources[0], q) < 1) {
                for (std::size_t i = 1; i < n.m_sources.size(); ++i) counters[i] += net.Expected(n.m_sources[i], q) >= 1;
                continue;
            }
            int m = 0;
            for (std::size_t i = 1; i < counters.size(); ++i) m = std::max(m, counters[i]);
            // Each counter adds what it lacks to the largest one. Counters 3, 1 and 2 give 0 + 2 +
            // 1 = 3. Slot 0 belongs to the separator and stays 0, so both loops start at 1.
            if (m > 0)
                for (std::size_t i = 1; i < counters.size(); ++i) v += m - counters[i];
            std::fill(counters.begin(), counters.end(), 0);
        }
        return v;
    };
    return k;
}

/// Sources taken in pairs (positions, reserve); an odd last source has no reserve.
inline SOracleKind NepredbiehatKind() {
    SOracleKind k;
    k.m_strName = "nepredbiehat";
    k.m_nMinSources = 1;
    k.m_nMaxSources = 6;
    k.m_levels = {STypW};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng& rng) -> CSInteger* {
        // The drawn variant is kept in the record because the value function has to apply the same
        // check points and threshold as the node built here.
        n.m_params = {RandInt(rng, 0, 1)};  // day-end check points
        CFastObList positions;
        CFastObList reserves;
        for (std::size_t i = 0; i < n.m_sources.size(); i += 2) {
            positions.Add(net.Get(n.m_sources[i]));
            // Both lists must stay the same length, since a reserve belongs to the area with the
            // same index. A null entry stands for a missing reserve, which the value function
            // reads as 0.
            reserves.Add(i + 1 < n.m_sources.size() ? net.Get(n.m_sources[i + 1]) : nullptr);
        }
        if (n.m_params[0]) return new CSIntegerNepredbiehatUcivoNaKonciDna(&net.Pool(), positions, reserves, &net.Owner());
        return new CSIntegerNepredbiehatUcivo(&net.Pool(), positions, reserves, &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // Rounds up so that an odd last source still counts as an area: five sources make three
        // areas. Fewer than two areas leave nothing to compare.
        const std::size_t nAreas = (n.m_sources.size() + 1) / 2;
        if (nAreas < 2) return 0;
        const bool bDayEnd = n.m_params[0] != 0;
        const int u = net.Pool().GetStride(STypW);
        const int nH = net.Pool().GetDim(STypH);
        const int s = pos / u * u;
        std::vector<long long> counts(nAreas, 0);
        std::vector<long long> totals(nAreas, 0);
        // An area's total starts from its reserve, read once at the start of the week, while its
        // count starts from 0. Both then grow together, so the total is always the count plus the
        // reserve.
        for (std::size_t a = 0; a < nAreas; ++a)
            if (2 * a + 1 < n.m_sources.size()) totals[a] = net.Expected(n.m_sources[2 * a + 1], s);
        int v = 0;
        for (int q = s; q < s + u; ++q) {
            bool bAny = false;
            for (std::size_t a = 0; a < nAreas; ++a)
                if (net.Expected(n.m_sources[2 * a], q) >= 1) {
                    ++counts[a];
                    ++totals[a];
                    bAny = true;
                }
            // Selects the check points. The day-end variant looks only at the last period of each
            // day, and q - s works as a period index because s is the start of a week. The other
            // variant looks at every position where at least one area has a lesson. The counts
            // above are updated first, so a check point includes its own position.
            if (bDayEnd ? (q - s) % nH != nH - 1 : !bAny) continue;
            // Compares the area furthest ahead by count with the one furthest behind by total.
            // Counts 3 and 1 with reserves 0 and 1 give totals 3 and 2, so the lead is 3 - 2 = 1:
            // that adds one at a day end but nothing in the other variant, which needs a lead of
            // 2.
            v += *std::max_element(counts.begin(), counts.end()) - *std::min_element(totals.begin(), totals.end()) >=
                 (bDayEnd ? 1 : 2);
        }
        return v;
    };
    return k;
}

inline SOracleKind ZiakHodinaPosKind() {
    SOracleKind k;
    k.m_strName = "ziakhodinapos";
    k.m_nMinSources = k.m_nMaxSources = 2;
    k.m_levels = {STypH};
    k.m_build = [](COracleNetwork& net, SOracleNode& n, Rng&) -> CSInteger* {
        return new CSIntegerZiakHodinaPos(curriculum::NoChoiceHelper(), nullptr, net.Get(n.m_sources[0]),
                                          net.Get(n.m_sources[1]), &net.Owner());
    };
    k.m_value = [](const COracleNetwork& net, const SOracleNode& n, int pos) {
        // Source 1 acts as a gate and source 0 as the value: (5, 1) gives 5 and (5, 0) gives 0.
        return net.Expected(n.m_sources[1], pos) >= 1 ? net.Expected(n.m_sources[0], pos) : 0;
    };
    return k;
}

/// The source-driven kinds of this header.
inline std::vector<SOracleKind> CurriculumKinds() {
    return {VyberKind(), StepSumBoolRokKind(), CDNeededCardsKind(), NepredbiehatKind(), ZiakHodinaPosKind()};
}

// --- the event-driven kinds ------------------------------------------------------------------

/// A random tiny model of lessons, cards, rooms and variables with every event-driven node
/// over it, and the from-scratch value of each node.
class CEventWorld {
public:
    // Owns one lesson's parts. They sit behind unique_ptr because the helper and the nodes hold
    // their raw addresses, which must survive the move of this struct into the vector. A null
    // m_pMoznyT or m_pMoznyW means no restriction at that level.
    struct SLesson {
        std::unique_ptr<CHodinaPlacementBase> m_pHelper;
        std::unique_ptr<CParameterNetworkBase> m_pTerm;  ///< may be null
        std::unique_ptr<CSInteger> m_pMoznyT;
        std::unique_ptr<CSInteger> m_pMoznyW;
    };
    struct SCard {
        std::unique_ptr<CKartaPlacementBase> m_pKarta;
        std::unique_ptr<CParameterNetworkBase> m_pPosition;
        std::unique_ptr<CParameterNetworkBase> m_pRoom;
    };
    /// A node with its from-scratch value.
    struct SChecked {
        std::string m_strName;
        CSInteger* m_pNode;
        // Recomputes from the model at the time of the call, so the same closure serves after
        // every step.
        std::function<int(int nPosition)> m_value;
    };

    CEventWorld(Rng& rng, int nT, int nW, int nD, int nH) : m_pool(nT, nW, nD, nH), m_alg(&m_pool), m_rng(rng) {
        const int nLessons = RandInt(rng, 1, 3);
        for (int i = 0; i < nLessons; ++i) AddLesson();
        const int nRooms = RandInt(rng, 1, 2);
        for (int r = 0; r < nRooms; ++r) m_rooms.push_back(std::make_unique<CUcebnaHelperBase>(&m_alg));
        int nSortKey = 0;
        for (auto& lesson : m_lessons) {
            const int nCards = RandInt(rng, 1, 2);
            for (int c = 0; c < nCards; ++c) {
                SCard card;
                card.m_pKarta = std::make_unique<CKartaPlacementBase>(lesson.m_pHelper.get(), nSortKey++);
                // The position variable has four values whatever the size of the space, while the
                // room variable below has one value per room. The rooms must therefore exist
                // before the cards.
                card.m_pPosition = std::make_unique<CParameterNetworkBase>(&m_alg, 4, &m_nodes);
                card.m_pRoom = std::make_unique<CParameterNetworkBase>(&m_alg, static_cast<int>(m_rooms.size()), &m_nodes);
                card.m_pKarta->m_pPositionParameter = card.m_pPosition.get();
                card.m_pKarta->m_RoomSlots.push_back({nullptr, card.m_pRoom.get()});
                m_cards.push_back(std::move(card));
            }
        }
        // Some cards are placed before the nodes exist, the rest afterwards.
        for (int s = 0; s < 2; ++s) RandomStep();
        // The two early steps become part of the starting state, so Undo later stops at the state
        // the nodes were built over and not at an empty timetable.
        m_undo.clear();
        BuildNodes();
    }
    ~CEventWorld() {
        m_nodes.DeleteAll();  // the nodes unregister from the cards and rooms while they live
    }

    CSIEkvivalenciaPool& Pool() { return m_pool; }
    const std::vector<SChecked>& Checked() const { return m_checked; }

    /// One random change; its undo is remembered.
    void RandomStep() {
        // Two of the seven outcomes place a card, so placing comes up more often than any other
        // change.
        switch (RandInt(m_rng, 0, 6)) {
        case 0:
        case 1: {
            SCard& card = RandomCard();
            CKartaPlacementBase* pKarta = card.m_pKarta.get();
            // The old placement is copied before the change. An unplaced card has zero masks, and
            // giving them back to Place restores a state that Covers reads as covering nothing.
            const int w = pKarta->m_nWeekMask, d = pKarta->m_nDayMask, h = pKarta->m_nFirstPeriod;
            // The masks start at 1, so at least one week and one day are set; three weeks give
            // 1..7. The first period may be the last of the day, in which case a longer card runs
            // past the end and Covers finds no position for the overhang.
            pKarta->Place(RandInt(m_rng, 1, (1 << m_pool.GetDim(STypW)) - 1), RandInt(m_rng, 1, (1 << m_pool.GetDim(STypD)) - 1),
                          RandInt(m_rng, 0, m_pool.GetDim(STypH) - 1));
            m_undo.push_back([pKarta, w, d, h] { pKarta->Place(w, d, h); });
            break;
        }
        case 2: {
            CKartaPlacementBase* pKarta = RandomCard().m_pKarta.get();
            const int w = pKarta->m_nWeekMask, d = pKarta->m_nDayMask, h = pKarta->m_nFirstPeriod;
            pKarta->Remove();
            m_undo.push_back([pKarta, w, d, h] { pKarta->Place(w, d, h); });
            break;
        }
        case 3: {
            CKartaPlacementBase* pKarta = RandomCard().m_pKarta.get();
            CUcebnaHelperBase* pOld = pKarta->m_RoomSlots[0].m_pUcebna;
            // A draw of -1 takes the room away. The old room may itself be null, and the undo
            // passes it back unchanged.
            const int r = RandInt(m_rng, -1, static_cast<int>(m_rooms.size()) - 1);
            pKarta->AssignRoom(0, r < 0 ? nullptr : m_rooms[static_cast<std::size_t>(r)].get());
            m_undo.push_back([pKarta, pOld] { pKarta->AssignRoom(0, pOld); });
            break;
        }
        case 4: {
            CHodinaPlacementBase* pLesson = RandomLesson().m_pHelper.get();
            const int nOld = pLesson->m_nTermMask;
            // Zero is drawn on purpose as well: Covers takes a term mask of 0 as every term, while
            // the IntDenT oracle takes it as no term.
            pLesson->SetTermMask(RandInt(m_rng, 0, (1 << m_pool.GetDim(STypT)) - 1));
            m_undo.push_back([pLesson, nOld] { pLesson->SetTermMask(nOld); });
            break;
        }
        case 5: {
            CParameterNetworkBase* pVariable = RandomVariable();
            const int nOld = pVariable->GetValue();
            // The value -1 leaves the variable unassigned, the state in which the Neprideleny
            // oracle gives 1.
            pVariable->SetValue(RandInt(m_rng, -1, pVariable->GetValueCount() - 1));
            m_undo.push_back([pVariable, nOld] { pVariable->SetValue(nOld); });
            break;
        }
        default: {
            CParameterNetworkBase* pVariable = RandomVariable();
            const bool bOld = pVariable->GetCheckNode()->m_bRequired != 0;
            pVariable->GetCheckNode()->SetRequired(RandInt(m_rng, 0, 1) != 0);
            // The choice does not exist yet during the two steps the constructor takes, hence the
            // null test. ChangeChoice records its own undo, so one step can add two entries.
            if (m_pChoice && RandInt(m_rng, 0, 1)) ChangeChoice();
            m_undo.push_back([pVariable, bOld] { pVariable->GetCheckNode()->SetRequired(bOld); });
            break;
        }
        }
    }
    /// Takes every remembered change back, newest first.
    void Undo() {
        // Each closure restores the state just before its own change, so the order must be
        // reversed. A card moved from A to B to C goes back to B and then to A; oldest first would
        // leave it at B.
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) (*it)();
        m_undo.clear();
    }

    /// Empty when every node equals its value, else the first difference.
    std::string Compare() const {
        // Every position is asked, also of nodes at term or week level, so a wrong value in a
        // single unit is found. The search stops at the first difference.
        for (const SChecked& c : m_checked)
            for (int p = 0; p < m_pool.GetPositionCount(); ++p)
                if (c.m_pNode->GetValue(p) != c.m_value(p))
                    return c.m_strName + " position " + std::to_string(p) + ": network " + std::to_string(c.m_pNode->GetValue(p)) +
                           ", oracle " + std::to_string(c.m_value(p));
        return {};
    }
    // The rows follow the order of m_checked, which is fixed once the nodes are built, so two
    // snapshots can be compared directly.
    std::vector<std::vector<int>> Snapshot() const {
        std::vector<std::vector<int>> all;
        for (const SChecked& c : m_checked) {
            std::vector<int> v;
            for (int p = 0; p < m_pool.GetPositionCount(); ++p) v.push_back(c.m_pNode->GetValue(p));
            all.push_back(std::move(v));
        }
        return all;
    }

private:
    void AddLesson() {
        SLesson lesson;
        lesson.m_pHelper = std::make_unique<CHodinaPlacementBase>(&m_alg, nullptr, RandInt(m_rng, 1, 2));
        CHodinaPlacementBase& helper = *lesson.m_pHelper;
        if (RandInt(m_rng, 0, 1)) helper.m_pPositionPartition = RandomPartition(m_pool, STypH, m_rng);
        if (RandInt(m_rng, 0, 1)) {
            lesson.m_pTerm = std::make_unique<CParameterNetworkBase>(&m_alg, 2, &m_nodes);
            helper.m_pTermParameter = lesson.m_pTerm.get();
        }
        helper.SetTermMask(RandInt(m_rng, 0, (1 << m_pool.GetDim(STypT)) - 1));
        auto possible = [&](int nLevel) {
            auto p = std::make_unique<CSInteger>(nLevel);
            p->SetEkvivalencia(m_pool.GetLevelEkvivalencia(nLevel));
            // Only a draw of 0 out of 0..3 forbids the class, so most units stay possible and the
            // loads do not collapse to 0.
            for (int c = 0; c < p->GetClassCount(); ++c) p->SetClassValue(c, RandInt(m_rng, 0, 3) ? 1 : 0);
            return p;
        };
        if (RandInt(m_rng, 0, 1)) lesson.m_pMoznyT = possible(STypT);
        if (RandInt(m_rng, 0, 1)) lesson.m_pMoznyW = possible(STypW);
        // An option that was not drawn stays null here, and LessonLoad then applies no restriction
        // at that level.
        helper.m_pMoznyT = lesson.m_pMoznyT.get();
        helper.m_pMoznyW = lesson.m_pMoznyW.get();
        m_lessons.push_back(std::move(lesson));
    }

    // Needs at least one card, which holds because the constructor makes at least one lesson and
    // gives each lesson one or two cards.
    SCard& RandomCard() { return m_cards[static_cast<std::size_t>(RandInt(m_rng, 0, static_cast<int>(m_cards.size()) - 1))]; }
    SLesson& RandomLesson() {
        return m_lessons[static_cast<std::size_t>(RandInt(m_rng, 0, static_cast<int>(m_lessons.size()) - 1))];
    }
    CParameterNetworkBase* RandomVariable() {
        // Collected afresh on each call because term variables are optional and the choice
        // variable appears only in BuildNodes. The cards alone keep the list from being empty.
        std::vector<CParameterNetworkBase*> all;
        for (auto& card : m_cards) {
            all.push_back(card.m_pPosition.get());
            all.push_back(card.m_pRoom.get());
        }
        for (auto& lesson : m_lessons)
            if (lesson.m_pTerm) all.push_back(lesson.m_pTerm.get());
        if (m_pChoice) all.push_back(m_pChoice.get());
        return all[static_cast<std::size_t>(RandInt(m_rng, 0, static_cast<int>(all.size()) - 1))];
    }
    void ChangeChoice() {
        // The helper's keys change and it tells its nodes (the undo restores both).
        const int nOldDefault = m_choiceHelper->m_nDefaultSection;
        const std::vector<int> oldOverrides = m_choiceHelper->m_OverrideKeys;
        m_choiceHelper->m_nDefaultSection = RandInt(m_rng, -1, 2);
        for (int& k : m_choiceHelper->m_OverrideKeys) k = RandInt(m_rng, -1, 2);
        // The keys must be in place before the notification, so that nodes refreshing themselves
        // read the new ones. The undo keeps the same order.
        m_choiceHelper->NotifyChoiceChanged();
        CZiakSeminarPredmetHelperBase* pHelper = m_choiceHelper.get();
        m_undo.push_back([pHelper, nOldDefault, oldOverrides] {
            pHelper->m_nDefaultSection = nOldDefault;
            pHelper->m_OverrideKeys = oldOverrides;
            pHelper->NotifyChoiceChanged();
        });
    }

    /// The card covers the position in a mode, from coordinates.
    bool Covers(const CKartaPlacementBase& k, int nMode, int p) const {
        if (k.m_nWeekMask == 0 || k.m_nDayMask == 0) return false;
        // A term mask of 0 is widened to all bits, so a lesson without a term restriction covers
        // every term.
        const int nTerms = k.m_pLessonHelper->m_nTermMask == 0 ? -1 : k.m_pLessonHelper->m_nTermMask;
        if (!curriculum::Bit(nTerms, m_pool.GetCoord(STypT, p)) || !curriculum::Bit(k.m_nWeekMask, m_pool.GetCoord(STypW, p)) ||
            !curriculum::Bit(k.m_nDayMask, m_pool.GetCoord(STypD, p)))
            return false;
        const int h = m_pool.GetCoord(STypH, p);
        // For a first period of 2 and a length of 2 the last period is 3. Mode -1 then covers only
        // period 2, mode 1 only period 3, and mode 0 both.
        const int nLast = k.m_nFirstPeriod + k.m_pLessonHelper->GetCardLength() - 1;
        if (nMode < 0) return h == k.m_nFirstPeriod;
        if (nMode > 0) return h == nLast;
        return h >= k.m_nFirstPeriod && h <= nLast;
    }
    /// Cards in the room (once per slot naming it) covering the position.
    int InRoom(const CUcebnaHelperBase* pRoom, const std::vector<const CHodinaPlacementBase*>* pLessons, int p) const {
        int v = 0;
        for (const SCard& card : m_cards) {
            const CKartaPlacementBase& k = *card.m_pKarta;
            // A null list means no filter, whereas an empty list rejects every card and gives 0.
            if (pLessons && std::find(pLessons->begin(), pLessons->end(), k.m_pLessonHelper) == pLessons->end()) continue;
            for (const SKartaRoomSlot& slot : k.m_RoomSlots)
                if (slot.m_pUcebna == pRoom && Covers(k, 0, p)) ++v;
        }
        return v;
    }
    int LessonLoad(const SLesson& lesson, int nLevel, int nFactor, int p) const {
        const CHodinaPlacementBase& h = *lesson.m_pHelper;
        const int c = h.m_Karty.GetCount();
        // Starts from all cards of the lesson or from none. Two cards with factor 3, one of them
        // placed in week 0 only, give 2 * 3 = 6 in week 0 and 1 * 3 = 3 in week 1; at term level
        // both terms keep 6 as long as they are possible.
        int b = !h.m_pMoznyT || h.m_pMoznyT->GetValue(p) >= 1 ? c : 0;
        // The term mask excludes a term only if the lesson has a term variable and the mask is not
        // 0.
        if (h.m_pTermParameter && h.m_nTermMask != 0 && !curriculum::Bit(h.m_nTermMask, m_pool.GetCoord(STypT, p))) b = 0;
        if (b > 0 && nLevel > STypT) {
            if (h.m_pMoznyW && h.m_pMoznyW->GetValue(p) < 1) return 0;
            for (int i = 0; i < c; ++i) {
                const int w = h.GetKarta(i)->m_nWeekMask;
                // A placed card leaves the weeks outside its mask. A card with a zero week mask is
                // unplaced and still counts in every possible week.
                if (w != 0 && !curriculum::Bit(w, m_pool.GetCoord(STypW, p))) --b;
            }
        }
        return b * nFactor;
    }

    void BuildNodes() {
        for (SCard& card : m_cards) {
            for (int nMode = -1; nMode <= 1; ++nMode) {
                auto* pNode = new CSIntegerKartaPos(card.m_pKarta.get(), &m_nodes, nMode);
                const CKartaPlacementBase* pKarta = card.m_pKarta.get();
                m_checked.push_back({"KartaPos mode " + std::to_string(nMode), pNode,
                                     [this, pKarta, nMode](int p) { return Covers(*pKarta, nMode, p) ? 1 : 0; }});
            }
            CParameterNetworkBase* pVariable = card.m_pPosition.get();
            // The variable's own nodes have the same value at every position, so these oracles
            // ignore the position they are given.
            m_checked.push_back({"Neprideleny", pVariable->GetUnassignedNode(), [pVariable](int) { return pVariable->GetValue() < 0 ? 1 : 0; }});
            m_checked.push_back({"CheckPrideleny", pVariable->GetCheckNode(), [pVariable](int) {
                                     return pVariable->GetCheckNode()->m_bRequired && pVariable->GetValue() < 0 ? 1 : 0;
                                 }});
            const int v = RandInt(m_rng, 0, pVariable->GetValueCount() - 1);
            m_checked.push_back({"Hodnota", pVariable->GetValueNode(v), [pVariable, v](int) { return pVariable->GetValue() == v ? 1 : 0; }});
            std::vector<int> table;
            // With four values the table has three entries, so the value 3 lies beyond its end.
            // The oracle gives 0 there, as it does for an unassigned variable.
            for (int i = 0; i < pVariable->GetValueCount() - 1; ++i) table.push_back(RandInt(m_rng, -2, 5));  // one short
            auto* pToInt = new CSIntegerParameterToInt(pVariable, table, &m_nodes);
            m_checked.push_back({"ToInt", pToInt, [pVariable, table](int) {
                                     const int i = pVariable->GetValue();
                                     return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : 0;
                                 }});
        }
        for (auto& room : m_rooms) {
            const CUcebnaHelperBase* pRoom = room.get();
            m_checked.push_back({"UcebnaPos2", new CSIntegerUcebnaPos2(room.get(), &m_nodes),
                                 [this, pRoom](int p) { return InRoom(pRoom, nullptr, p); }});
            CFastObList listed;
            // Shared ownership keeps the list alive after this pass of the loop, since the closure
            // is copied into m_checked. It is filled before the closure is stored, and it may stay
            // empty.
            auto pLessons = std::make_shared<std::vector<const CHodinaPlacementBase*>>();
            for (auto& lesson : m_lessons)
                if (RandInt(m_rng, 0, 1)) {
                    listed.Add(lesson.m_pHelper.get());
                    pLessons->push_back(lesson.m_pHelper.get());
                }
            m_checked.push_back({"HodinyUcebnaPos", new CSIntegerHodinyUcebnaPos(room.get(), listed, &m_nodes),
                                 [this, pRoom, pLessons](int p) { return InRoom(pRoom, pLessons.get(), p); }});
        }
        for (SLesson& lesson : m_lessons) {
            // The closures keep the address of this vector element, so m_lessons must not grow or
            // be reordered after this point.
            const SLesson* pLesson = &lesson;
            for (int nLevel : {STypT, STypW}) {
                const int nFactor = RandInt(m_rng, 1, 3);
                m_checked.push_back({"HodinaHodinFloat at " + GetLevelLetter(nLevel),
                                     new CSIntegerHodinaHodinFloat(nLevel, lesson.m_pHelper.get(), nFactor, &m_nodes),
                                     [this, pLesson, nLevel, nFactor](int p) { return LessonLoad(*pLesson, nLevel, nFactor, p); }});
            }
            const CHodinaPlacementBase* pHelper = lesson.m_pHelper.get();
            // This node is a member of the lesson helper and is not owned by m_nodes, so only its
            // address is registered for comparison.
            m_checked.push_back({"IntDenT", &lesson.m_pHelper->m_TermNode, [this, pHelper](int p) {
                                     return curriculum::Bit(pHelper->m_nTermMask, m_pool.GetCoord(STypT, p)) ? 1 : 0;
                                 }});
        }
        // A student's seminar subject with term sections.
        m_choiceHelper = std::make_unique<CZiakSeminarPredmetHelperBase>(&m_alg);
        m_pChoice = std::make_unique<CParameterNetworkBase>(&m_alg, 3, &m_nodes);
        m_choiceHelper->m_pChoice = m_pChoice.get();
        m_choiceHelper->m_SectionKeys = {0, 1, 2};
        m_choiceHelper->m_nDefaultSection = RandInt(m_rng, -1, 2);
        // One key per term, where -1 means the term has no override and falls back to the default
        // section.
        for (int t = 0; t < m_pool.GetDim(STypT); ++t) m_choiceHelper->m_OverrideKeys.push_back(RandInt(m_rng, -1, 2));
        for (int nSection = 0; nSection < 3; ++nSection) {
            const CZiakSeminarPredmetHelperBase* pHelper = m_choiceHelper.get();
            m_checked.push_back({"TermSectionOverride", new CSIntegerTermSectionOverride(m_choiceHelper.get(), nSection, &m_nodes),
                                 [this, pHelper, nSection](int p) {
                                     // Without a default section the value is 0 for every section,
                                     // even in terms with an override. With default 1 and
                                     // overrides -1 and 2, section 1 has value 1 in the first term
                                     // and section 2 in the second.
                                     if (pHelper->m_nDefaultSection < 0) return 0;
                                     const int o = pHelper->GetOverrideKey(m_pool.GetCoord(STypT, p));
                                     return (o >= 0 ? o : pHelper->m_nDefaultSection) == nSection ? 1 : 0;
                                 }});
        }
    }

    // Must stay the first member: m_alg is constructed from its address, and members are destroyed
    // in reverse order.
    CSIEkvivalenciaPool m_pool;
    pux_test::CTestAlgoritmus m_alg;
    // The caller's generator, shared by construction and all steps. Adding, removing or reordering
    // a draw changes the stream that a given seed replays.
    Rng& m_rng;
    std::vector<SLesson> m_lessons;
    std::vector<std::unique_ptr<CUcebnaHelperBase>> m_rooms;
    std::vector<SCard> m_cards;
    std::unique_ptr<CZiakSeminarPredmetHelperBase> m_choiceHelper;
    std::unique_ptr<CParameterNetworkBase> m_pChoice;
    CFastDObList m_nodes;  // declared last: deleted first
    std::vector<SChecked> m_checked;
    std::vector<std::function<void()>> m_undo;
};

/// One random stream; empty on success, else what went wrong (with the seed).
inline std::string RunEventCase(std::uint64_t nSeed, int nSteps = 40) {
    Rng rng(nSeed);
    // The spaces stay tiny, from 1 position up to 2 * 3 * 3 * 4 = 72, because every node is
    // recomputed at every position after each step.
    const int nT = RandInt(rng, 1, 2), nW = RandInt(rng, 1, 3), nD = RandInt(rng, 1, 3), nH = RandInt(rng, 1, 4);
    CEventWorld world(rng, nT, nW, nD, nH);
    auto fail = [&](const std::string& what) {
        std::ostringstream s;
        s << "seed=" << nSeed << " (replay: PUX_ORACLE_SEED=" << nSeed << ") space T" << nT << " W" << nW << " D" << nD << " H"
          << nH << ", " << what;
        return s.str();
    };
    // Checked before any step, since the nodes were built over cards that may already be placed
    // and must pick up that state by themselves.
    if (std::string e = world.Compare(); !e.empty()) return fail("after building: " + e);
    const auto before = world.Snapshot();
    for (int s = 0; s < nSteps; ++s) {
        world.RandomStep();
        if (std::string e = world.Compare(); !e.empty()) return fail("after step " + std::to_string(s) + ": " + e);
    }
    world.Undo();
    if (std::string e = world.Compare(); !e.empty()) return fail("after undo: " + e);
    // The oracle comparison above shows only that nodes and model agree. Comparing with the first
    // snapshot also shows that the model itself came back to its starting state.
    if (world.Snapshot() != before) return fail("values differ from those before the stream");
    return {};
}

}  // namespace pux_oracle
