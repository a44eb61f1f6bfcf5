// CAlgoritmus: the period exchange of the repair at a pass's end ("exchange"). A pending card
// whose groups have no free window where its teachers and rooms allow it gets one by exchanging
// two windows of its length for a closed set of cards: the cards that stand in the way at the
// target window, and every card in either window that shares students with those already taken,
// change places with each other (each keeps its offset inside the window). The students' weeks
// stay as full as they were, so on a year whose student weeks are all taught the move reaches
// timetables that taking off and placing cards one at a time does not (whole lanes of parallel
// lessons move together). A plain picture of the timetable (groups, teachers, cells) proposes the
// exchanges; the model's own checks decide: an exchange is kept only when, with the pending card
// placed, no check is violated. A chain ("exchangechain") first moves the one to three cards in
// the pending card's way at a window elsewhere by exchanges of their own, then places the card.

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameter.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/search/CAlgRiesenie.h"
#include "engine/search/CBacktrack.h"
#include "engine/search/CPriebeznyProblem.h"
#include "engine/search/MixRandom.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

namespace exchange_detail {

constexpr int kExchangeMaxDays = 32;
constexpr int kExchangeMaxPeriods = 32;
/// The most cards one exchange moves, and the most exchanges the model checks for one card.
constexpr std::size_t kExchangeMaxChain = 80;
constexpr std::size_t kExchangeMaxTrials = 24;
constexpr std::int32_t kExchangeSalt = 0x2b7e1516;
constexpr std::int32_t kExchangeChainSalt = 0x3c6ef372;
/// "exchangechain" below 0: the windows of a pending card whose cards in the way a chain step
/// moves; the most cards in the way of such a window.
constexpr int kExchangeChainBlockers = 12;
constexpr std::size_t kExchangeChainMaxBlockers = 3;
constexpr std::int32_t kLaneSalt = 0x5be0cd19;
/// "exchange" below 0: the exchange is on where at least this share (percent) of the groups have
/// full weeks.
constexpr double kExchangeFullPercent = 90.0;
/// ... and its cards list at least so many groups on average (lanes of parallel lessons).
constexpr double kExchangeMinGroupsPerCard = 2.0;

/// One placed card as the exchange sees it.
struct SExchangeCard {
    CKartaHelper* pHelper = nullptr;
    CParameterKartaPozicia* pVariable = nullptr;
    int nDay = -1;
    int nPeriod = -1;
    int nLength = 1;
    bool bMovable = false;
    std::vector<int> groups;    ///< indices into the groups' tables
    std::vector<int> teachers;  ///< indices into the teachers' table
    int nPictured = -1;         ///< the value the picture shows the card at (-1: not placed)
    unsigned nPicturedKey = 0;  ///< its day key and first period
    int nPicturedPeriod = -1;
};

/// A window: a day and the first of nLength periods.
struct SExchangeWindow {
    int nDay = -1;
    int nPeriod = -1;
};

/// The plain picture of the timetable that proposes exchanges.
class CExchangePicture {
public:
    bool Build(CAlgoritmus& alg) {
        for (CObject* p : alg.GetHelpers(HelperKindKarta)) {
            auto* pHelper = DynamicDowncast<CKartaHelper>(p);
            if (!pHelper || !pHelper->m_pPozicia || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) continue;
            const CHodina* pHodina = pHelper->m_pKarta->m_pHodina;
            // Sections chosen by students and weeks of several options are not pictured: the
            // groups of a card would not tell who meets whom.
            if (pHodina->IsSeminar() || pHelper->m_pPozicia->m_nW != 1) return false;
            m_cardOf[pHelper] = static_cast<int>(m_cards.size());
            SExchangeCard card;
            card.pHelper = pHelper;
            card.pVariable = pHelper->m_pPozicia;
            card.nLength = pHelper->m_nExtraPeriods + 1;
            for (CObject* pGroup : pHodina->m_lstSkupiny) {
                const auto* pSkupina = DynamicDowncast<CSkupina>(pGroup);
                if (pSkupina) card.groups.push_back(GroupIndex(pSkupina));
            }
            for (CObject* pTeacher : pHodina->m_lstUcitelia) card.teachers.push_back(TeacherIndex(pTeacher));
            m_cards.push_back(std::move(card));
        }
        m_inChain.assign(m_cards.size(), 0);
        m_inGroups.assign(m_groupClass.size(), 0);
        m_classDivisions.assign(m_classIndex.size(), 0);
        std::size_t nCardGroups = 0;
        for (const SExchangeCard& card : m_cards) nCardGroups += card.groups.size();
        m_dGroupsPerCard = m_cards.empty() ? 0.0 : static_cast<double>(nCardGroups) / static_cast<double>(m_cards.size());
        return true;
    }

    /// The share of the groups whose students are taught every period their class can be taught
    /// (0 to 1), counted at the first call (a walk over every value of every card: ask it only
    /// where the answer matters).
    double FullShare() {
        if (m_dFullShare < 0.0) CountFullWeeks();
        return m_dFullShare;
    }
    /// The groups a card lists, on average over the cards.
    double GroupsPerCard() const { return m_dGroupsPerCard; }

    /// The cards' places and the cells as the model holds them now. Only the cards whose value
    /// changed since the last refresh move in the picture; every cell lists its cards by index
    /// and names the highest-indexed card holding each teacher, as a picture made afresh would.
    void Refresh() {
        if (m_cells.empty()) {
            m_cells.assign(static_cast<std::size_t>(kExchangeMaxDays * kExchangeMaxPeriods), {});
            m_teacherCells.assign(m_teacherCount * static_cast<std::size_t>(kExchangeMaxDays * kExchangeMaxPeriods), -1);
        }
        for (std::size_t i = 0; i < m_cards.size(); ++i) {
            SExchangeCard& card = m_cards[i];
            const int nValue = card.pVariable->GetValue();
            if (nValue != card.nPictured) {
                if (card.nPictured >= 0) Unpicture(static_cast<int>(i));
                card.nPictured = nValue;
                card.nPicturedKey = 0;
                card.nPicturedPeriod = -1;
                if (nValue >= 0) {
                    card.nPicturedKey = static_cast<unsigned>(card.pHelper->GetDayKey());
                    card.nPicturedPeriod = card.pHelper->GetPeriod();
                    Picture(static_cast<int>(i));
                }
            }
            card.nDay = -1;
            if (nValue < 0) continue;
            const bool bOneDay = std::popcount(card.nPicturedKey) == 1;
            card.bMovable = bOneDay && card.pVariable->m_pPriebeznyProblem && !card.pVariable->IsLocked();
            if (bOneDay) {
                card.nDay = std::countr_zero(card.nPicturedKey);
                card.nPeriod = card.nPicturedPeriod;
            }
        }
    }

    int CardOf(CKartaHelper* pHelper) const {
        auto it = m_cardOf.find(pHelper);
        return it == m_cardOf.end() ? -1 : it->second;
    }

    /// Marks the placed cards that share students with card nCard (before Propose calls for it).
    /// With bTeachers a card that shares a teacher with it counts too, and the exchanges' sets
    /// are closed over the teachers as well as the students.
    void MarkMeetsPending(int nCard, bool bTeachers) {
        m_bTeachers = bTeachers;
        if (m_inTeachers.size() != m_teacherCount) m_inTeachers.assign(m_teacherCount, 0);
        // Answered card by card when asked (only the cards of the windows are), kept until the next
        // pending card.
        m_nPending = nCard;
        if (m_meetsStamp.size() != m_cards.size()) {
            m_meetsStamp.assign(m_cards.size(), 0);
            m_meetsValue.assign(m_cards.size(), 0);
        }
        if (++m_nMeetsStamp == 0) {
            std::fill(m_meetsStamp.begin(), m_meetsStamp.end(), 0u);
            m_nMeetsStamp = 1;
        }
    }

    /// Whether the cards in the way of card nCard at T all lie inside T and may move.
    bool BlockersMovable(int nCard, SExchangeWindow T, int nLength) const {
        for (int o = 0; o < nLength; ++o)
            for (int e : m_cells[Cell(T.nDay, T.nPeriod + o)])
                if (e != nCard && MeetsPending(e) &&
                    (!m_cards[static_cast<std::size_t>(e)].bMovable || !InWindow(m_cards[static_cast<std::size_t>(e)], T, nLength)))
                    return false;
        return true;
    }

    /// The exchange of windows T and C (nLength periods) for the cards in the way of card nCard at
    /// T: false when it cannot be made or leaves the card's groups or teachers busy at T; else the
    /// cards it moves, with their new values.
    bool Propose(int nCard, SExchangeWindow T, SExchangeWindow C, int nLength,
                 std::vector<std::pair<int, int>>& moves) {
        moves.clear();
        const SExchangeCard& pending = m_cards[static_cast<std::size_t>(nCard)];
        ClearChain();
        // The seed: the cards that share students with the pending card at T.
        std::vector<int> chain;
        for (int o = 0; o < nLength; ++o)
            for (int e : m_cells[Cell(T.nDay, T.nPeriod + o)])
                if (e != nCard && !m_inChain[static_cast<std::size_t>(e)] && MeetsPending(e)) {
                    if (!Take(e, T, C, nLength, chain)) return false;
                }
        if (chain.empty()) return false;
        // The closure: every card in either window that meets the students already taken.
        for (bool bGrown = true; bGrown;) {
            bGrown = false;
            for (const SExchangeWindow& W : {T, C})
                for (int o = 0; o < nLength; ++o)
                    for (int e : m_cells[Cell(W.nDay, W.nPeriod + o)]) {
                        if (e == nCard || m_inChain[static_cast<std::size_t>(e)] || !MeetsChain(m_cards[static_cast<std::size_t>(e)]))
                            continue;
                        if (!Take(e, T, C, nLength, chain)) return false;
                        bGrown = true;
                    }
        }
        // After the exchange the pending card's groups are free at T: what comes there from C
        // must not meet them.
        for (int e : chain) {
            const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
            if (card.nDay == C.nDay && card.nPeriod >= C.nPeriod && card.nPeriod < C.nPeriod + nLength &&
                Meets(card.groups, pending.groups))
                return false;
        }
        // Teachers: a moved card's teacher is not held at its new cells by a card that stays, and
        // the pending card's teachers are free at T afterwards.
        for (int e : chain) {
            const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
            const bool bFromT = InWindow(card, T, nLength);
            const SExchangeWindow from = bFromT ? T : C;
            const SExchangeWindow to = bFromT ? C : T;
            const int nNewPeriod = card.nPeriod - from.nPeriod + to.nPeriod;
            for (int t : card.teachers)
                for (int q = nNewPeriod; q < nNewPeriod + card.nLength; ++q) {
                    const int nHolder = m_teacherCells[TeacherCell(t, to.nDay, q)];
                    if (nHolder >= 0 && !m_inChain[static_cast<std::size_t>(nHolder)]) return false;
                }
            const int nValue = card.pHelper->m_pHodinaHelper->PositionIndexOf(
                card.pHelper->GetWeekKey(), 1 << to.nDay, nNewPeriod);
            if (nValue < 0) return false;
            moves.emplace_back(e, nValue);
        }
        for (int t : pending.teachers)
            for (int o = 0; o < nLength; ++o) {
                const int nAtT = m_teacherCells[TeacherCell(t, T.nDay, T.nPeriod + o)];
                if (nAtT >= 0 && !m_inChain[static_cast<std::size_t>(nAtT)]) return false;
                const int nAtC = m_teacherCells[TeacherCell(t, C.nDay, C.nPeriod + o)];
                if (nAtC >= 0 && m_inChain[static_cast<std::size_t>(nAtC)]) return false;
            }
        return true;
    }

    /// The lane move's exchange of windows T and C for card nCard (after MarkMeetsPending with
    /// the teachers): seeded with the cards that share students or a teacher with it at T, closed
    /// over the students alone (whole lanes of the classes concerned). A card that stays and holds
    /// the teacher of a moved card at its new cells, or of the pending card at T, is in the way
    /// (inTheWay, at most nWide of them, each movable); false when the exchange cannot be made so.
    bool ProposeLane(int nCard, SExchangeWindow T, SExchangeWindow C, int nLength, std::size_t nWide,
                     bool bStudentsInWay, std::vector<std::pair<int, int>>& moves, std::vector<int>& inTheWay) {
        moves.clear();
        inTheWay.clear();
        const SExchangeCard& pending = m_cards[static_cast<std::size_t>(nCard)];
        ClearChain();
        std::vector<int> chain;
        for (int o = 0; o < nLength; ++o)
            for (int e : m_cells[Cell(T.nDay, T.nPeriod + o)])
                if (e != nCard && !m_inChain[static_cast<std::size_t>(e)] && MeetsPending(e)) {
                    // A card in the way at T that reaches outside the window cannot change places.
                    if (!Take(e, T, C, nLength, chain)) return false;
                }
        if (chain.empty()) return false;
        // The closure over the students only: the lanes of the classes the seed touches.
        m_bStudentsOnly = true;
        bool bTaken = true;
        for (bool bGrown = true; bGrown && bTaken;) {
            bGrown = false;
            for (const SExchangeWindow& W : {T, C})
                for (int o = 0; o < nLength && bTaken; ++o)
                    for (int e : m_cells[Cell(W.nDay, W.nPeriod + o)]) {
                        if (e == nCard || m_inChain[static_cast<std::size_t>(e)] ||
                            !MeetsChain(m_cards[static_cast<std::size_t>(e)]))
                            continue;
                        // A card of C that shares students with the pending card would come to T.
                        if (bStudentsInWay && W.nDay == C.nDay && MeetsPending(e) &&
                            InWindow(m_cards[static_cast<std::size_t>(e)], C, nLength)) {
                            if (!m_cards[static_cast<std::size_t>(e)].bMovable) {
                                bTaken = false;
                                break;
                            }
                            if (std::find(inTheWay.begin(), inTheWay.end(), e) == inTheWay.end()) inTheWay.push_back(e);
                            if (inTheWay.size() > nWide) {
                                bTaken = false;
                                break;
                            }
                            continue;
                        }
                        if (!Take(e, T, C, nLength, chain)) {
                            bTaken = false;
                            break;
                        }
                        bGrown = true;
                    }
        }
        m_bStudentsOnly = false;
        if (!bTaken) return false;
        for (int e : chain) {
            const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
            if (card.nDay == C.nDay && card.nPeriod >= C.nPeriod && card.nPeriod < C.nPeriod + nLength &&
                Meets(card.groups, pending.groups))
                return false;
        }
        const auto inWay = [&](int nHolder) {
            if (nHolder < 0 || m_inChain[static_cast<std::size_t>(nHolder)] || nHolder == nCard) return true;
            // A card in the way already comes off.
            if (!m_cards[static_cast<std::size_t>(nHolder)].bMovable) return false;
            if (std::find(inTheWay.begin(), inTheWay.end(), nHolder) == inTheWay.end()) inTheWay.push_back(nHolder);
            return inTheWay.size() <= nWide;
        };
        for (int e : chain) {
            const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
            const bool bFromT = InWindow(card, T, nLength);
            const SExchangeWindow from = bFromT ? T : C;
            const SExchangeWindow to = bFromT ? C : T;
            const int nNewPeriod = card.nPeriod - from.nPeriod + to.nPeriod;
            for (int t : card.teachers)
                for (int q = nNewPeriod; q < nNewPeriod + card.nLength; ++q)
                    if (!inWay(m_teacherCells[TeacherCell(t, to.nDay, q)])) return false;
            const int nValue =
                card.pHelper->m_pHodinaHelper->PositionIndexOf(card.pHelper->GetWeekKey(), 1 << to.nDay, nNewPeriod);
            if (nValue < 0) return false;
            moves.emplace_back(e, nValue);
        }
        for (int t : pending.teachers)
            for (int o = 0; o < nLength; ++o) {
                if (!inWay(m_teacherCells[TeacherCell(t, T.nDay, T.nPeriod + o)])) return false;
                const int nAtC = m_teacherCells[TeacherCell(t, C.nDay, C.nPeriod + o)];
                if (nAtC >= 0 && m_inChain[static_cast<std::size_t>(nAtC)]) return false;
            }
        return true;
    }

    const SExchangeCard& Card(int n) const { return m_cards[static_cast<std::size_t>(n)]; }

    /// Whether every cell of the window holds a card of a class of the card's groups: a cell no
    /// card of the class uses (a break, a period the class is kept free) is left out.
    bool ClassUses(int nCard, SExchangeWindow W, int nLength) const {
        const SExchangeCard& card = m_cards[static_cast<std::size_t>(nCard)];
        for (int o = 0; o < nLength; ++o) {
            bool bUsed = false;
            for (int e : m_cells[Cell(W.nDay, W.nPeriod + o)]) {
                for (int g : m_cards[static_cast<std::size_t>(e)].groups) {
                    for (int h : card.groups)
                        if (m_groupClass[static_cast<std::size_t>(g)] == m_groupClass[static_cast<std::size_t>(h)]) {
                            bUsed = true;
                            break;
                        }
                    if (bUsed) break;
                }
                if (bUsed) break;
            }
            if (!bUsed) return false;
        }
        return true;
    }

    /// The movable placed cards standing in card nCard's way in the windows: a card in one of
    /// their cells that shares students or a teacher with it (each once, by index).
    void Blockers(int nCard, const std::vector<SExchangeWindow>& windows, int nLength, std::vector<int>& out) const {
        out.clear();
        const SExchangeCard& pending = m_cards[static_cast<std::size_t>(nCard)];
        for (const SExchangeWindow& W : windows)
            for (int o = 0; o < nLength; ++o)
                for (int e : m_cells[Cell(W.nDay, W.nPeriod + o)]) {
                    const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
                    if (e == nCard || !card.bMovable) continue;
                    if (Meets(card.groups, pending.groups) || SharesTeacher(card, pending)) out.push_back(e);
                }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    /// Whether placed card e shares students (with MarkMeetsPending's bTeachers, or a teacher)
    /// with the pending card.
    bool MeetsPending(int e) const {
        const auto i = static_cast<std::size_t>(e);
        if (m_meetsStamp[i] != m_nMeetsStamp) {
            m_meetsStamp[i] = m_nMeetsStamp;
            const SExchangeCard& pending = m_cards[static_cast<std::size_t>(m_nPending)];
            m_meetsValue[i] = m_cards[i].nDay >= 0 && e != m_nPending &&
                              (Meets(m_cards[i].groups, pending.groups) || (m_bTeachers && SharesTeacher(m_cards[i], pending)));
        }
        return m_meetsValue[i] != 0;
    }

    /// Enters card i into the cells of its pictured place.
    void Picture(int i) {
        const SExchangeCard& card = m_cards[static_cast<std::size_t>(i)];
        ForPicturedCells(card, [&](int d, int q) {
            std::vector<int>& cell = m_cells[Cell(d, q)];
            cell.insert(std::lower_bound(cell.begin(), cell.end(), i), i);
            for (int t : card.teachers) {
                int& nHolder = m_teacherCells[TeacherCell(t, d, q)];
                nHolder = std::max(nHolder, i);
            }
        });
    }
    /// Takes card i out of the cells of its pictured place.
    void Unpicture(int i) {
        const SExchangeCard& card = m_cards[static_cast<std::size_t>(i)];
        ForPicturedCells(card, [&](int d, int q) {
            std::vector<int>& cell = m_cells[Cell(d, q)];
            const auto it = std::lower_bound(cell.begin(), cell.end(), i);
            if (it != cell.end() && *it == i) cell.erase(it);
            for (int t : card.teachers) {
                int& nHolder = m_teacherCells[TeacherCell(t, d, q)];
                if (nHolder != i) continue;
                nHolder = -1;
                for (int e : cell)
                    if (std::find(m_cards[static_cast<std::size_t>(e)].teachers.begin(),
                                  m_cards[static_cast<std::size_t>(e)].teachers.end(), t) !=
                        m_cards[static_cast<std::size_t>(e)].teachers.end())
                        nHolder = std::max(nHolder, e);
            }
        });
    }
    template <class Visit>
    static void ForPicturedCells(const SExchangeCard& card, Visit visit) {
        for (int d = 0; d < kExchangeMaxDays; ++d) {
            if (!(card.nPicturedKey & (1u << d))) continue;
            for (int q = std::max(0, card.nPicturedPeriod); q < card.nPicturedPeriod + card.nLength && q < kExchangeMaxPeriods; ++q)
                visit(d, q);
        }
    }

    /// A class's week: every cell some value of one of its cards covers, less the class's time
    /// off. A group's students are taught at least the periods of its own cards plus, for each
    /// other division of its class, the fewest periods of one of that division's groups (groups
    /// of two divisions meet). The group's week is full when that reaches the class's week.
    void CountFullWeeks() {
        const std::size_t nClasses = m_classIndex.size();
        // A class's cells as one mask of periods a day.
        std::vector<std::array<std::uint32_t, kExchangeMaxDays>> classCells(nClasses);
        for (auto& row : classCells) row.fill(0u);
        std::vector<int> groupLoad(m_groupClass.size(), 0);
        std::vector<int> classOf;
        for (const SExchangeCard& card : m_cards) {
            classOf.clear();
            for (int g : card.groups) {
                groupLoad[static_cast<std::size_t>(g)] += card.nLength;
                classOf.push_back(m_groupClass[static_cast<std::size_t>(g)]);
            }
            std::sort(classOf.begin(), classOf.end());
            classOf.erase(std::unique(classOf.begin(), classOf.end()), classOf.end());
            CParameterKartaPozicia* pPozicia = card.pVariable;
            for (int v = 0; v < pPozicia->GetValueCount(); ++v) {
                int nWeekKey = 0;
                int nDayKey = 0;
                int nPeriod = -1;
                if (!pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod) || nPeriod < 0 || nPeriod >= kExchangeMaxPeriods) continue;
                const int nEnd = std::min(nPeriod + card.nLength, kExchangeMaxPeriods);
                if (nEnd <= nPeriod) continue;
                const std::uint32_t nSpan = (nEnd - nPeriod >= 32 ? ~0u : ((1u << (nEnd - nPeriod)) - 1u)) << nPeriod;
                for (unsigned nKey = static_cast<unsigned>(nDayKey); nKey != 0; nKey &= nKey - 1) {
                    const auto d = static_cast<std::size_t>(std::countr_zero(nKey));
                    for (int c : classOf) classCells[static_cast<std::size_t>(c)][d] |= nSpan;
                }
            }
        }
        // The fewest periods of a group of each division of each class.
        std::vector<std::array<int, 32>> fewest(nClasses);
        for (auto& row : fewest) row.fill(-1);
        for (std::size_t g = 0; g < groupLoad.size(); ++g) {
            int& n = fewest[static_cast<std::size_t>(m_groupClass[g])][static_cast<std::size_t>(std::countr_zero(m_groupDivisionBit[g]))];
            n = n < 0 ? groupLoad[g] : std::min(n, groupLoad[g]);
        }
        // The week of a class: its cells outside its time off (a break is time off of the class),
        // counted once for all its groups (-1: not counted yet).
        std::vector<int> classWeek(nClasses, -1);
        std::size_t nFull = 0;
        for (std::size_t g = 0; g < groupLoad.size(); ++g) {
            const auto c = static_cast<std::size_t>(m_groupClass[g]);
            const int nDivision = std::countr_zero(m_groupDivisionBit[g]);
            int nTaught = groupLoad[g];
            for (int d = 0; d < 32; ++d)
                if (d != nDivision && fewest[c][static_cast<std::size_t>(d)] > 0) nTaught += fewest[c][static_cast<std::size_t>(d)];
            if (classWeek[c] < 0) {
                const CSkupina* pSkupina = m_groupRecords[g];
                CVolno* pClassOff = pSkupina->m_pTrieda ? pSkupina->m_pTrieda->m_pVolno : nullptr;
                int nWeek = 0;
                for (int d = 0; d < kExchangeMaxDays; ++d)
                    for (std::uint32_t nCells = classCells[c][static_cast<std::size_t>(d)]; nCells != 0; nCells &= nCells - 1)
                        if (!pClassOff ||
                            pClassOff->AccessCellsAt(-1, -1, d, std::countr_zero(nCells), nullptr, CVolno::OpMin) > kVolnoUnavailable)
                            ++nWeek;
                classWeek[c] = nWeek;
            }
            if (classWeek[c] > 0 && nTaught >= classWeek[c]) ++nFull;
        }
        m_dFullShare = groupLoad.empty() ? 0.0 : static_cast<double>(nFull) / static_cast<double>(groupLoad.size());
    }

    static std::size_t Cell(int nDay, int nPeriod) {
        return static_cast<std::size_t>(nDay * kExchangeMaxPeriods + std::clamp(nPeriod, 0, kExchangeMaxPeriods - 1));
    }
    std::size_t TeacherCell(int nTeacher, int nDay, int nPeriod) const {
        return static_cast<std::size_t>(nTeacher) * static_cast<std::size_t>(kExchangeMaxDays * kExchangeMaxPeriods) +
               Cell(nDay, nPeriod);
    }
    static bool InWindow(const SExchangeCard& card, SExchangeWindow W, int nLength) {
        return card.nDay == W.nDay && card.nPeriod >= W.nPeriod && card.nPeriod + card.nLength <= W.nPeriod + nLength;
    }

    int GroupIndex(const CSkupina* pSkupina) {
        auto it = m_groupIndex.find(pSkupina);
        if (it != m_groupIndex.end()) return it->second;
        auto itClass = m_classIndex.find(pSkupina->m_pTrieda);
        if (itClass == m_classIndex.end())
            itClass = m_classIndex.emplace(pSkupina->m_pTrieda, static_cast<int>(m_classIndex.size())).first;
        const int n = static_cast<int>(m_groupClass.size());
        m_groupClass.push_back(itClass->second);
        m_groupDivisionBit.push_back(1u << std::clamp(pSkupina->m_nDelenie, 0, 31));
        m_groupIndex.emplace(pSkupina, n);
        m_groupRecords.push_back(pSkupina);
        return n;
    }
    int TeacherIndex(const CObject* pTeacher) {
        auto it = m_teacherIndex.find(pTeacher);
        if (it == m_teacherIndex.end()) it = m_teacherIndex.emplace(pTeacher, static_cast<int>(m_teacherCount++)).first;
        return it->second;
    }

    /// Two groups meet when they are one group or groups of two divisions of one class.
    bool GroupsMeet(int a, int b) const {
        return a == b || (m_groupClass[static_cast<std::size_t>(a)] == m_groupClass[static_cast<std::size_t>(b)] &&
                          m_groupDivisionBit[static_cast<std::size_t>(a)] != m_groupDivisionBit[static_cast<std::size_t>(b)]);
    }
    bool Meets(const std::vector<int>& a, const std::vector<int>& b) const {
        for (int x : a)
            for (int y : b)
                if (GroupsMeet(x, y)) return true;
        return false;
    }
    static bool SharesTeacher(const SExchangeCard& a, const SExchangeCard& b) {
        for (int x : a.teachers)
            for (int y : b.teachers)
                if (x == y) return true;
        return false;
    }
    bool MeetsChain(const SExchangeCard& card) const {
        if (m_bTeachers && !m_bStudentsOnly)
            for (int t : card.teachers)
                if (m_inTeachers[static_cast<std::size_t>(t)]) return true;
        for (int g : card.groups) {
            if (m_inGroups[static_cast<std::size_t>(g)]) return true;
            const std::uint32_t nDivisions = m_classDivisions[static_cast<std::size_t>(m_groupClass[static_cast<std::size_t>(g)])];
            if (nDivisions & ~m_groupDivisionBit[static_cast<std::size_t>(g)]) return true;
        }
        return false;
    }
    bool Take(int e, SExchangeWindow T, SExchangeWindow C, int nLength, std::vector<int>& chain) {
        const SExchangeCard& card = m_cards[static_cast<std::size_t>(e)];
        if (!card.bMovable || chain.size() >= kExchangeMaxChain) return false;
        if (!InWindow(card, T, nLength) && !InWindow(card, C, nLength)) return false;
        // A card of C that shares students with the pending card would come to T.
        if (MeetsPending(e) && InWindow(card, C, nLength)) return false;
        m_inChain[static_cast<std::size_t>(e)] = 1;
        chain.push_back(e);
        m_chainTouched.push_back(e);
        if (m_bTeachers)
            for (int t : card.teachers)
                if (!m_inTeachers[static_cast<std::size_t>(t)]) {
                    m_inTeachers[static_cast<std::size_t>(t)] = 1;
                    m_teachersTouched.push_back(t);
                }
        for (int g : card.groups) {
            if (!m_inGroups[static_cast<std::size_t>(g)]) {
                m_inGroups[static_cast<std::size_t>(g)] = 1;
                m_groupsTouched.push_back(g);
            }
            m_classDivisions[static_cast<std::size_t>(m_groupClass[static_cast<std::size_t>(g)])] |=
                m_groupDivisionBit[static_cast<std::size_t>(g)];
        }
        return true;
    }
    void ClearChain() {
        for (int e : m_chainTouched) m_inChain[static_cast<std::size_t>(e)] = 0;
        for (int g : m_groupsTouched) m_inGroups[static_cast<std::size_t>(g)] = 0;
        for (int t : m_teachersTouched) m_inTeachers[static_cast<std::size_t>(t)] = 0;
        m_teachersTouched.clear();
        m_chainTouched.clear();
        m_groupsTouched.clear();
        std::fill(m_classDivisions.begin(), m_classDivisions.end(), 0u);
    }

    std::vector<SExchangeCard> m_cards;
    std::unordered_map<const CKartaHelper*, int> m_cardOf;
    std::unordered_map<const CSkupina*, int> m_groupIndex;
    std::unordered_map<const CObject*, int> m_classIndex;
    std::unordered_map<const CObject*, int> m_teacherIndex;
    std::size_t m_teacherCount = 0;
    std::vector<int> m_groupClass;
    std::vector<std::uint32_t> m_groupDivisionBit;
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_teacherCells;
    std::vector<char> m_inChain;
    int m_nPending = -1;
    mutable std::vector<unsigned> m_meetsStamp;
    mutable std::vector<char> m_meetsValue;
    unsigned m_nMeetsStamp = 0;
    std::vector<char> m_inGroups;
    std::vector<char> m_inTeachers;
    std::vector<int> m_teachersTouched;
    bool m_bTeachers = false;
    /// While set (the lane move's closure), the sets are closed over the students alone whatever
    /// m_bTeachers says of the pending card's meetings.
    bool m_bStudentsOnly = false;
    std::vector<std::uint32_t> m_classDivisions;
    std::vector<int> m_chainTouched;
    std::vector<int> m_groupsTouched;
    double m_dFullShare = -1.0;  ///< below 0: not counted yet
    double m_dGroupsPerCard = 0.0;
    std::vector<const CSkupina*> m_groupRecords;
};

/// The groups a card lists on average, as the picture would count them (CExchangePicture::Build,
/// GroupsPerCard), without making the picture's tables: false (and 0) for a year the picture
/// cannot show.
static bool CountGroupsPerCard(CAlgoritmus& alg, double& dGroupsPerCard) {
    dGroupsPerCard = 0.0;
    std::size_t nCards = 0;
    std::size_t nCardGroups = 0;
    for (CObject* p : alg.GetHelpers(HelperKindKarta)) {
        auto* pHelper = DynamicDowncast<CKartaHelper>(p);
        if (!pHelper || !pHelper->m_pPozicia || !pHelper->m_pKarta || !pHelper->m_pKarta->m_pHodina) continue;
        const CHodina* pHodina = pHelper->m_pKarta->m_pHodina;
        if (pHodina->IsSeminar() || pHelper->m_pPozicia->m_nW != 1) return false;
        ++nCards;
        for (CObject* pGroup : pHodina->m_lstSkupiny)
            if (DynamicDowncast<CSkupina>(pGroup)) ++nCardGroups;
    }
    if (nCards > 0) dGroupsPerCard = static_cast<double>(nCardGroups) / static_cast<double>(nCards);
    return true;
}

}  // namespace exchange_detail

struct CAlgoritmus::SExchangeState {
    exchange_detail::CExchangePicture picture;
    /// A chain's target: the exchanges that move the cards in its way leave these cells alone
    /// (nAvoidDay below 0: none).
    int nAvoidDay = -1;
    int nAvoidFirst = 0;
    int nAvoidEnd = 0;
    bool bBuilt = false;  ///< the picture made (the rule may be decided without it)
    bool bUsable = false;
    int nRuleForm = -1;  ///< the rule's form once decided (-1: not yet)
};

void CAlgoritmus::ExchangeStateDeleter::operator()(SExchangeState* p) const { delete p; }

CAlgoritmus::SExchangeState* CAlgoritmus::ExchangeState() {
    if (!m_pExchange) m_pExchange.reset(new SExchangeState);
    if (!m_pExchange->bBuilt) {
        m_pExchange->bBuilt = true;
        m_pExchange->bUsable = m_pExchange->picture.Build(*this);
    }
    return m_pExchange.get();
}

int CAlgoritmus::ExchangeForm() {
    if (m_nengine_exchange >= 0) return m_nengine_exchange;
    // By the rule: where nearly every student week is full and the cards are parallel lanes of
    // several groups each, a card fits only where all its groups are free at once, and moving
    // whole lanes is what places it. Where a card holds one group the kick-out search moves it as
    // well (Saudi Arabia, Concordia 2016, Spain 2: full weeks, one group a card, 1.1 to 1.2 times
    // the tries with the exchange on); where weeks have free periods a card finds a free window.
    // The groups a card come first: the full weeks take a walk over every value of every card,
    // and most schools have about one group a card. Where they have, the picture is not made
    // at all (its tables of cards, groups and teachers serve the exchange alone).
    if (!m_pExchange) m_pExchange.reset(new SExchangeState);
    if (m_pExchange->nRuleForm < 0) {
        double dGroupsPerCard = 0.0;
        const bool bUsable = exchange_detail::CountGroupsPerCard(*this, dGroupsPerCard);
        std::string strLog = "exchange: " + std::to_string(dGroupsPerCard) + " groups a card";
        m_pExchange->nRuleForm = 0;
        if (bUsable && dGroupsPerCard >= exchange_detail::kExchangeMinGroupsPerCard) {
            exchange_detail::CExchangePicture& picture = ExchangeState()->picture;
            strLog += ", " + std::to_string(picture.FullShare()) + " of the groups' weeks full";
            if (picture.FullShare() * 100.0 >= exchange_detail::kExchangeFullPercent) m_pExchange->nRuleForm = 2;
        }
        AddDeveloperLog(strLog + "\n");
    }
    return m_pExchange->nRuleForm;
}

bool CAlgoritmus::ExchangeInLoop() {
    if (m_nengine_exchangeloop == 0) return false;
    if (m_nengine_exchangeloop < 0 && m_nengine_exchange >= 0) return false;
    return ExchangeForm() > 0;
}

namespace exchange_detail {

/// The windows of a card: its own values on one-day keys whose every cell its class uses.
static void CardWindows(CExchangePicture& picture, CParameterKartaPozicia* pPozicia, int nCard, int nLength,
                        std::vector<std::pair<SExchangeWindow, int>>& windows) {
    windows.clear();
    for (int v = 0; v < pPozicia->GetValueCount(); ++v) {
        int nWeekKey = 0;
        int nDayKey = 0;
        int nPeriod = -1;
        if (!pPozicia->Decode(v, nWeekKey, nDayKey, nPeriod)) continue;
        const unsigned nKey = static_cast<unsigned>(nDayKey);
        if (std::popcount(nKey) != 1 || nPeriod < 0 || nPeriod + nLength > kExchangeMaxPeriods) continue;
        const SExchangeWindow W{std::countr_zero(nKey), nPeriod};
        if (picture.ClassUses(nCard, W, nLength)) windows.push_back({W, v});
    }
}

}  // namespace exchange_detail

bool CAlgoritmus::TryExchangeForUnit(CPriebeznyProblem* pUnit, bool bTeachers) {
    using namespace exchange_detail;
    if (!m_pBacktrack || ExchangeForm() <= 0) return false;
    CParameter* pVariable = pUnit->m_pParameter;
    if (pVariable->m_nTyp != ParameterTypeKartaPozicia || pVariable->GetValue() >= 0 || pVariable->IsLocked()) return false;
    auto* pHelper = DynamicDowncast<CKartaHelper>(pVariable->GetHelper());
    if (!pHelper) return false;
    if (!ExchangeState()->bUsable) return false;
    CExchangePicture& picture = m_pExchange->picture;
    const int nCard = picture.CardOf(pHelper);
    if (nCard < 0) return false;
    picture.Refresh();
    auto* pPozicia = static_cast<CParameterKartaPozicia*>(pVariable);
    const int nLength = pHelper->m_nExtraPeriods + 1;
    std::vector<std::pair<SExchangeWindow, int>> windows;
    CardWindows(picture, pPozicia, nCard, nLength, windows);
    if (m_pExchange->nAvoidDay >= 0)
        std::erase_if(windows, [&](const std::pair<SExchangeWindow, int>& w) {
            return w.first.nDay == m_pExchange->nAvoidDay && w.first.nPeriod < m_pExchange->nAvoidEnd &&
                   m_pExchange->nAvoidFirst < w.first.nPeriod + nLength;
        });
    struct SCandidate {
        std::size_t nChain;
        std::uint32_t nRandom;
        int nValue;
        std::vector<std::pair<int, int>> moves;
    };
    std::vector<SCandidate> candidates;
    std::vector<std::pair<int, int>> moves;
    picture.MarkMeetsPending(nCard, bTeachers);
    for (const auto& [T, nValue] : windows) {
        if (!picture.BlockersMovable(nCard, T, nLength)) continue;
        for (const auto& [C, nOther] : windows) {
            if (nOther == nValue) continue;
            // Two windows that overlap on one day cannot change places.
            if (C.nDay == T.nDay && C.nPeriod < T.nPeriod + nLength && T.nPeriod < C.nPeriod + nLength) continue;
            if (!picture.Propose(nCard, T, C, nLength, moves)) continue;
            const auto nRandom = static_cast<std::uint32_t>(
                MixRandom(static_cast<std::int32_t>(m_nSeed),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(kExchangeSalt) + m_nRandomCounter++)));
            candidates.push_back({moves.size(), nRandom, nValue, moves});
        }
    }
    ++m_nExchangeAsked;
    if (candidates.empty()) return false;
    std::sort(candidates.begin(), candidates.end(), [](const SCandidate& a, const SCandidate& b) {
        return a.nChain != b.nChain ? a.nChain < b.nChain : a.nRandom < b.nRandom;
    });
    const bool bOldCollect = m_bCollectKolizie;
    std::vector<int> oldValues;
    std::size_t nTrials = 0;
    for (const SCandidate& candidate : candidates) {
        if (nTrials++ >= kExchangeMaxTrials || m_bAbort) break;
        ++m_nExchangeTried;
        // The moved cards and the pending card's value, collecting the collisions that raises.
        oldValues.clear();
        m_bCollectKolizie = true;
        ClearCollisions();
        for (const auto& [e, nNew] : candidate.moves) {
            CParameterKartaPozicia* pMoved = picture.Card(e).pVariable;
            oldValues.push_back(pMoved->GetValue());
            pMoved->SetValue(nNew);
        }
        pVariable->SetValue(candidate.nValue);
        m_bCollectKolizie = false;
        std::set<CPriebeznyProblem*> hit;
        if (CollectViolationUnits(pUnit, hit) && hit.empty()) {
            // No check is violated: the card stands, nothing else had to go.
            m_bCollectKolizie = true;
            ClearCollisions();
            pUnit->SetRequired(true);
            ClearCollisions();
            m_bCollectKolizie = bOldCollect;
            ++m_nExchangeMade;
            return true;
        }

        // Undone exactly: every value back, the pending card unplaced again.
        m_bCollectKolizie = true;
        ClearCollisions();
        pVariable->SetValue(-1);
        for (std::size_t k = candidate.moves.size(); k-- > 0;)
            picture.Card(candidate.moves[k].first).pVariable->SetValue(oldValues[k]);
        ClearCollisions();
        m_bCollectKolizie = bOldCollect;
    }
    return false;
}

int CAlgoritmus::ExchangeChainBlockers() {
    if (m_nengine_exchangechain == 0 || ExchangeForm() <= 0) return 0;
    return m_nengine_exchangechain > 0 ? m_nengine_exchangechain : exchange_detail::kExchangeChainBlockers;
}

bool CAlgoritmus::TryExchangeChainForUnit(CPriebeznyProblem* pUnit, int nWindows, int nBudget) {
    using namespace exchange_detail;
    if (!m_pBacktrack || nWindows <= 0 || ExchangeForm() <= 0) return false;
    CParameter* pVariable = pUnit->m_pParameter;
    if (pVariable->m_nTyp != ParameterTypeKartaPozicia || pVariable->GetValue() >= 0 || pVariable->IsLocked())
        return false;
    auto* pHelper = DynamicDowncast<CKartaHelper>(pVariable->GetHelper());
    if (!pHelper || !ExchangeState()->bUsable) return false;
    CExchangePicture& picture = m_pExchange->picture;
    const int nCard = picture.CardOf(pHelper);
    if (nCard < 0) return false;
    picture.Refresh();
    const int nLength = pHelper->m_nExtraPeriods + 1;
    std::vector<std::pair<SExchangeWindow, int>> windows;
    CardWindows(picture, static_cast<CParameterKartaPozicia*>(pVariable), nCard, nLength, windows);
    // The windows where one to three cards stand in the card's way (students or a teacher), the
    // fewest first (ties by the run's seed).
    struct SWindow {
        std::size_t nBlockers;
        std::uint32_t nRandom;
        SExchangeWindow target;
        std::vector<int> blockers;
    };
    std::vector<SWindow> chosen;
    std::vector<int> blockers;
    for (const auto& w : windows) {
        picture.Blockers(nCard, {w.first}, nLength, blockers);
        if (blockers.empty() || blockers.size() > kExchangeChainMaxBlockers) continue;
        const auto nRandom = static_cast<std::uint32_t>(
            MixRandom(static_cast<std::int32_t>(m_nSeed),
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(kExchangeChainSalt) + m_nRandomCounter++)));
        chosen.push_back({blockers.size(), nRandom, w.first, blockers});
    }
    if (chosen.empty()) return false;
    std::sort(chosen.begin(), chosen.end(), [](const SWindow& a, const SWindow& b) {
        return a.nBlockers != b.nBlockers ? a.nBlockers < b.nBlockers : a.nRandom < b.nRandom;
    });
    if (chosen.size() > static_cast<std::size_t>(nWindows)) chosen.resize(static_cast<std::size_t>(nWindows));
    const bool bTeachers = ExchangeForm() >= 2;
    CAlgRiesenie before(this);
    before.Capture();
    for (const SWindow& window : chosen) {
        if (m_bAbort) break;
        ++m_nExchangeChainTried;
        // Each card in the way goes elsewhere by an exchange of its own that leaves the target's
        // cells alone (an exchange into them would bring the card's students back), then the
        // pending card tries again.
        m_pExchange->nAvoidDay = window.target.nDay;
        m_pExchange->nAvoidFirst = window.target.nPeriod;
        m_pExchange->nAvoidEnd = window.target.nPeriod + nLength;
        bool bMoved = true;
        for (int e : window.blockers) {
            CPriebeznyProblem* pOther = picture.Card(e).pVariable->m_pPriebeznyProblem;
            if (!pOther || pOther == pUnit || pOther->m_pParameter->GetValue() < 0) {
                bMoved = false;
                break;
            }
            TakeOffUnit(pOther);
            if (!TryExchangeForUnit(pOther, bTeachers)) {
                bMoved = false;
                break;
            }
        }
        m_pExchange->nAvoidDay = -1;
        if (bMoved) {
            ++m_nExchangeChainMoved;
            if (pUnit->Place(*m_pBacktrack, nBudget, true, false) || TryExchangeForUnit(pUnit, bTeachers)) {
                ++m_nExchangeChainMade;
                return true;
            }
        }
        before.Restore();
        RequireAssignedNow();
    }
    return false;
}

int CAlgoritmus::LaneWide() {
    // Off unless asked for: on the Malta school, where a card's only free period is held for its
    // teacher by a card of another lane, the lane moves close too seldom to pay for their time
    // (the cards they take off have no free place either).
    return m_nengine_lanewide > 0 && ExchangeForm() > 0 ? m_nengine_lanewide : 0;
}

bool CAlgoritmus::TryLaneMoveForUnit(CPriebeznyProblem* pUnit, std::size_t nWide, int nTries, int nBudget,
                                     std::int64_t nDeadlineUs) {
    using namespace exchange_detail;
    if (!m_pBacktrack || nWide == 0 || nTries <= 0 || ExchangeForm() <= 0) return false;
    CParameter* pVariable = pUnit->m_pParameter;
    if (pVariable->m_nTyp != ParameterTypeKartaPozicia || pVariable->GetValue() >= 0 || pVariable->IsLocked())
        return false;
    auto* pHelper = DynamicDowncast<CKartaHelper>(pVariable->GetHelper());
    if (!pHelper || !ExchangeState()->bUsable) return false;
    CExchangePicture& picture = m_pExchange->picture;
    const int nCard = picture.CardOf(pHelper);
    if (nCard < 0) return false;
    const auto nowUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t nFromUs = nowUs();
    struct STimer {
        std::int64_t& n;
        std::int64_t nFrom;
        std::int64_t (*now)();
        ~STimer() { n += now() - nFrom; }
    } timer{m_nLaneUs, nFromUs, +nowUs};
    ++m_nLaneAsked;
    picture.Refresh();
    const int nLength = pHelper->m_nExtraPeriods + 1;
    std::vector<std::pair<SExchangeWindow, int>> windows;
    CardWindows(picture, static_cast<CParameterKartaPozicia*>(pVariable), nCard, nLength, windows);
    struct SLane {
        std::size_t nInTheWay;
        std::size_t nMoves;
        std::uint32_t nRandom;
        int nValue;
        std::vector<std::pair<int, int>> moves;
        std::vector<int> inTheWay;
    };
    std::vector<SLane> lanes;
    std::vector<std::pair<int, int>> moves;
    std::vector<int> inTheWay;
    picture.MarkMeetsPending(nCard, true);
    for (const auto& [T, nValue] : windows) {
        for (const auto& [C, nOther] : windows) {
            if (nOther == nValue) continue;
            if (C.nDay == T.nDay && C.nPeriod < T.nPeriod + nLength && T.nPeriod < C.nPeriod + nLength) continue;
            if (!picture.ProposeLane(nCard, T, C, nLength, nWide, m_nengine_laneform == 2, moves, inTheWay)) continue;
            const auto nRandom = static_cast<std::uint32_t>(
                MixRandom(static_cast<std::int32_t>(m_nSeed),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(kLaneSalt) + m_nRandomCounter++)));
            lanes.push_back({inTheWay.size(), moves.size(), nRandom, nValue, moves, inTheWay});
        }
    }
    if (lanes.empty()) return false;
    // The fewest cards in the way first, then the fewest moved.
    std::sort(lanes.begin(), lanes.end(), [](const SLane& a, const SLane& b) {
        if (a.nInTheWay != b.nInTheWay) return a.nInTheWay < b.nInTheWay;
        if (a.nMoves != b.nMoves) return a.nMoves < b.nMoves;
        return a.nRandom < b.nRandom;
    });
    std::vector<CPriebeznyProblem*> movedUnits;
    std::vector<CPriebeznyProblem*> again;
    int nTried = 0;
    for (const SLane& lane : lanes) {
        if (nTried >= nTries || m_bAbort || (nDeadlineUs > 0 && nowUs() > nDeadlineUs)) break;
        movedUnits.clear();
        again.clear();
        bool bOk = true;
        for (const auto& [e, nNew] : lane.moves) {
            CPriebeznyProblem* pMoved = picture.Card(e).pVariable->m_pPriebeznyProblem;
            if (!pMoved || pMoved->m_pParameter->GetValue() < 0) bOk = false;
            movedUnits.push_back(pMoved);
        }
        for (int e : lane.inTheWay) {
            CPriebeznyProblem* pOther = picture.Card(e).pVariable->m_pPriebeznyProblem;
            if (!pOther || pOther->m_pParameter->GetValue() < 0 || pOther->m_pParameter->IsLocked()) bOk = false;
            again.push_back(pOther);
        }
        if (!bOk) continue;
        ++nTried;
        ++m_nLaneTried;
        CAlgRiesenie before(this);
        // The cards in the way and every card of the lanes off; the lanes at their new places, each
        // card only where it breaks nothing (one that does not fit is placed again with the cards
        // in the way), then the pending card.
        for (CPriebeznyProblem* pOther : again) TakeOffUnit(pOther);
        for (CPriebeznyProblem* pMoved : movedUnits) TakeOffUnit(pMoved);
        for (std::size_t k = 0; k < movedUnits.size(); ++k)
            if (!PlaceAtValueIfClean(movedUnits[k], lane.moves[k].second)) again.push_back(movedUnits[k]);
        bOk = again.size() <= nWide && PlaceAtValueIfClean(pUnit, lane.nValue);
        if (!bOk) ++m_nLaneRefused;
        m_nLaneAgain += bOk ? static_cast<std::int64_t>(again.size()) : 0;
        for (std::size_t i = 0; bOk && i < again.size(); ++i) {
            if (again[i]->m_pParameter->GetValue() >= 0) continue;
            bOk = again[i]->Place(*m_pBacktrack, nBudget, true, false) ||
                  (m_nengine_lanechain > 0 && EjectDepth() > 0 && EjectChain(again[i], nBudget, nDeadlineUs));
        }
        // A placement may move cards that stood: the pending card and every card of the lanes stand.
        const auto stands = [](const CPriebeznyProblem* p) { return p->m_pParameter->GetValue() >= 0; };
        if (bOk && stands(pUnit) && std::all_of(movedUnits.begin(), movedUnits.end(), stands) &&
            std::all_of(again.begin(), again.end(), stands)) {
            ++m_nLaneMade;
            return true;
        }
        before.Restore();
        RequireAssignedNow();
    }
    return false;
}
