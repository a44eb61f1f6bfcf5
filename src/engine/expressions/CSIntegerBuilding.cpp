/*
 * Keeps two linked counts up to date: placements in one building per period, and changes of
 * building per day. The per-period node takes in cards through placed and removed events and
 * remembers the exact placement it added for each, so that it can later subtract the same amount.
 * The per-day node holds such nodes as sources, reduces their values at a period to one site
 * number, and recounts a whole day when a source reports a change. When asked for moves, both
 * return nothing for an at-least request, try a step move first, and only then propose moves of
 * their own that empty periods of the building.
 */
#include "engine/expressions/CSIntegerBuilding.h"

#include "engine/expressions/CPlochaServices.h"
#include "engine/expressions/CPositionServices.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerKindUtil.h"
#include "lessons/CHodina.h"

IMPLEMENT_DYNAMIC(CSIntegerHodinyBudovaFilter, CSIntegerH)
IMPLEMENT_DYNAMIC(CSIntegerSiteChangesPerDay, CSIntegerD)

// --- CSIntegerHodinyBudovaFilter ----------------------------------------------------------

CSIntegerHodinyBudovaFilter::CSIntegerHodinyBudovaFilter(CAlgoritmusBase* pAlgoritmus, const CFastObList& lessonHelpers,
                                                         CObject* pBudova, CFastObList* pOwner)
    : CSIntegerH(pOwner), m_lstHodiny(lessonHelpers), m_pBudova(pBudova) {
    m_bNeverNegative = true;
    // The generator is set before any card is registered, because Count asks it for the pool when
    // the node is not yet bound.
    SetAlgoritmus(pAlgoritmus);
    for (CObject* p : lessonHelpers)
        if (auto* pHelper = dynamic_cast<IHodinaPlacement*>(p)) Register(pHelper);
}

CSIntegerHodinyBudovaFilter::CSIntegerHodinyBudovaFilter(CPlochaAlgoritmus* pAlgoritmus, const CFastObList& lessons,
                                                         CObject* pBudova, CFastObList* pOwner)
    : CSIntegerH(pOwner), m_lstHodiny(lessons), m_pBudova(pBudova) {
    m_bNeverNegative = true;
    SetAlgoritmus(pAlgoritmus);
    // Without a generator no lesson can be resolved to its helper, so the node is left with no
    // cards registered.
    if (!pAlgoritmus) return;
    for (CObject* p : lessons) {
        auto* pHodina = DynamicDowncast<CHodina>(p);
        if (!pHodina) continue;
        if (auto* pHelper = dynamic_cast<IHodinaPlacement*>(pAlgoritmus->GetHodinaHelper(pHodina))) Register(pHelper);
    }
}

// The partition is refined before anything is counted. A card that is already placed is counted
// here, since its placed event came before this node began to listen.
void CSIntegerHodinyBudovaFilter::Register(IHodinaPlacement* pHelper) {
    JoinEkvivalencia(pHelper->GetPositionPartition());
    for (int i = 0; i < pHelper->GetCardCount(); ++i) {
        IKartaPlacement* pKarta = pHelper->GetCard(i);
        if (!pKarta) continue;
        pKarta->AddRoomListener(this);
        if (pKarta->IsPlaced()) Count(pKarta);
    }
}

// One matching room is enough, so a card with two rooms in the building still counts once. A null
// m_pBudova matches nothing, even a room whose building is null.
bool CSIntegerHodinyBudovaFilter::IsInBuilding(const IKartaPlacement& karta) const {
    for (int i = 0; i < karta.GetRoomCount(); ++i)
        if (karta.GetRoomBuilding(i) == m_pBudova && m_pBudova) return true;
    return false;
}

// Subtracts the stored placement, not the card's present one, which may have changed since it was
// counted. The placement is copied first because erase invalidates the entry. A card that was
// never counted is left alone.
void CSIntegerHodinyBudovaFilter::Withdraw(IKartaPlacement* pKarta) {
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        if (m_active[i].m_pKarta != pKarta) continue;
        const SKartaPlacement placement = m_active[i].m_placement;
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        AddOverPlacement(*this, placement, 0, -1);
        return;
    }
}

// Withdrawing first keeps at most one entry per card, so a repeated placed event does not count
// twice. It comes before the building test so that a card now roomed elsewhere also loses its old
// count.
void CSIntegerHodinyBudovaFilter::Count(IKartaPlacement* pKarta) {
    Withdraw(pKarta);
    if (!IsBound()) BindPool(m_pAlgoritmus ? m_pAlgoritmus->GetEkvivalenciaPool() : nullptr);
    if (!IsInBuilding(*pKarta)) return;
    const SKartaPlacement placement = pKarta->GetPlacement();
    m_active.push_back({pKarta, placement});
    AddOverPlacement(*this, placement, 0, +1);
}

void CSIntegerHodinyBudovaFilter::HandleEvent(int nCode, CObject* pSender) {
    if (nCode == ScriptEventSourceAttached) {
        JoinOnSourceEvent(nCode, pSender);
        return;
    }
    if (nCode != ScriptEventPlaced && nCode != ScriptEventRemoved) return;
    IKartaPlacement* pKarta = KartaPlacementOf(pSender);
    if (!pKarta) return;
    if (nCode == ScriptEventPlaced)
        Count(pKarta);
    else
        Withdraw(pKarta);
}

void CSIntegerHodinyBudovaFilter::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    const int p = request.m_nPosition;
    // Only lowering is handled: with a value of 3, a target of 2 goes on, while a target of 3 is
    // already met.
    if (request.m_nTarget >= GetValue(p)) return;
    if (ProposeStepMove(request, moves)) return;
    for (const SActive& active : m_active) {
        if (!PlacementCovers(*m_pPool, active.m_placement, 0, p)) continue;
        IKartaPlacement* pKarta = active.m_pKarta;
        // Moving the card in time is preferred; the room is tried only when the position is locked
        // or has no parameter.
        if (pKarta->GetPositionParameter() && !pKarta->IsPositionLocked()) {
            AddParameterRiesenie(pKarta->GetPositionParameter(), moves, pKarta);
            continue;
        }
        // A locked card can still leave the building through its room, when it has one
        // room and the lesson may use another.
        const IHodinaPlacement* pHelper = pKarta->GetHodinaPlacement();
        if (pKarta->GetRoomCount() == 1 && pHelper && pHelper->GetPossibleRoomCount() >= 2 && pKarta->GetRoomParameter(0) &&
            !pKarta->IsRoomParameterLocked(0))
            AddParameterRiesenie(pKarta->GetRoomParameter(0), moves);
    }
}

// --- CSIntegerSiteChangesPerDay -------------------------------------------------------------

CSIntegerSiteChangesPerDay::CSIntegerSiteChangesPerDay(CFastObList* pOwner) : CSIntegerD(pOwner) { m_bNeverNegative = true; }

void CSIntegerSiteChangesPerDay::AddSource(CSInteger* pBudovaNode) {
    if (!pBudovaNode) return;
    m_lstSources.InsertAt(0, pBudovaNode);
    BindPool(pBudovaNode->GetPool());
    JoinEkvivalenciaOf(pBudovaNode);
    // A bool listener is enough, because SiteAt only tests whether a source is above 0.
    pBudovaNode->AddListener(SIListenerBool, this);
}

// Source values 0, 2, 0 give site 2, while 1, 0, 3 give -2. The negative sign lets callers tell a
// shared period from a single building.
int CSIntegerSiteChangesPerDay::SiteAt(int nPosition) const {
    int nCount = 0;
    int nFirst = 0;
    for (int i = 0; i < m_lstSources.GetCount(); ++i) {
        if (static_cast<const CSInteger*>(m_lstSources.GetAt(i))->GetValue(nPosition) <= 0) continue;
        if (++nCount == 1) nFirst = i + 1;
    }
    return nCount == 0 ? 0 : nCount == 1 ? nFirst : -nCount;
}

// Sites 1, 0, 1, 2, -2, 1 give 4: the free period keeps site 1, the step to 2 adds 1, the shared
// period adds 1 + 2, and the last 1 adds nothing because nLast was reset.
int CSIntegerSiteChangesPerDay::ComputeDay(int nPosition) const {
    if (!m_pPool) return 0;
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, nPosition);
    int nChanges = 0;
    int nLast = 0;
    for (int i = 0; i < nH; ++i) {
        const int s = SiteAt(f + i);
        if (s < 0) {
            nChanges += 1 - s;
            nLast = 0;
        } else if (s > 0) {
            if (nLast != 0 && s != nLast) ++nChanges;
            nLast = s;
        }
    }
    return nChanges;
}

void CSIntegerSiteChangesPerDay::RecomputeDay(int nPosition) { SetValue(nPosition, ComputeDay(nPosition)); }

// The whole day is recounted instead of applying the delta, since one period can alter the change
// both before and after it.
void CSIntegerSiteChangesPerDay::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    if (!m_pEkvivalencia || !pSource->m_pEkvivalencia) return;
    ForEachMappedClass(this, pSource, nIndex, [this](int c) {
        const int p = GetFirstPosition(c);
        SetValue(p, ComputeDay(p));
    });
}

// The moves for all periods of the run are merged into one compound, so that the run is emptied as
// a whole.
void CSIntegerSiteChangesPerDay::ProposeRunMoves(int nDayStart, int nFrom, int nTo, CFastObList& moves) {
    CObject* pMove = nullptr;
    for (int i = nFrom; i <= nTo; ++i)
        for (CObject* p : m_lstSources) {
            auto* pSource = static_cast<CSInteger*>(p);
            if (pSource->GetValue(nDayStart + i) > 0)
                MergeIntoCompoundRiesenie(pMove, CreateRiesenieNepriameSI(pSource, SRiesenieRequest{nDayStart + i, 0, 0}));
        }
    AppendRiesenieToList(pMove, moves);
}

void CSIntegerSiteChangesPerDay::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || request.m_bAtLeast) return;
    if (ProposeStepMove(request, moves)) return;
    const int nH = m_pPool->GetDim(STypH);
    const int f = UnitStart(*m_pPool, STypD, request.m_nPosition);
    int nLast = 0;
    int r = 0;  // the first period of the present single-building run
    for (int i = 0; i < nH; ++i) {
        const int s = SiteAt(f + i);
        // A free period also ends a run here, unlike in ComputeDay: sites 1, 1, 0, 2 yield the
        // runs 0 to 1 and 3 to 3. The loop below then proposes nothing for it, as no source is
        // above 0.
        if (s <= 0) {
            if (nLast != 0) ProposeRunMoves(f, r, i - 1, moves);
            // A period in several buildings: emptying any one of them is a move.
            for (CObject* p : m_lstSources) {
                auto* pSource = static_cast<CSInteger*>(p);
                if (pSource->GetValue(f + i) > 0) AppendRiesenieToList(CreateRiesenieNepriameSI(pSource, SRiesenieRequest{f + i, 0, 0}), moves);
            }
            nLast = 0;
            continue;
        }
        if (nLast != s) {
            if (nLast != 0) ProposeRunMoves(f, r, i - 1, moves);
            r = i;
        }
        nLast = s;
    }
    // A run that lasts to the end of the day has no later period to close it, so it is proposed
    // here.
    if (nLast != 0) ProposeRunMoves(f, r, nH - 1, moves);
}

void CSIntegerSiteChangesPerDay::GetSources(CFastObList& list) const {
    for (CObject* p : m_lstSources) AddSourceOnce(list, static_cast<CSInteger*>(p));
}
