/*
 * Derives week, term and year counts from finer nodes and from a lesson's placement state. Each
 * constructor joins the partitions it needs before it starts listening to its sources. From then
 * on a source change selects the affected classes, ComputeAt works out their value afresh from the
 * sources, and SetClassValue stores it. GetRiesenia runs the other way: it takes a wanted value at
 * a position and collects moves on the sources that could bring the node closer to it. Because one
 * ComputeAt call reads several sources, its result must hold for every position of a class.
 */
#include "engine/expressions/CSIntegerCurriculum.h"

#include <algorithm>
#include <vector>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CRiesenieNepriame.h"
#include "engine/expressions/CSIntegerPlacement.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerKindUtil.h"

IMPLEMENT_DYNAMIC(CSIntegerHodinaHodinFloat, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerVyberMaxNeumiestnenych, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerStepSumBoolRok, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerCDNeededCards, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerNepredbiehatUcivo, CSInteger)
IMPLEMENT_DYNAMIC(CSIntegerNepredbiehatUcivoNaKonciDna, CSIntegerNepredbiehatUcivo)

namespace {

// The index is taken modulo 32, so 33 tests bit 1, which keeps the shift inside the width of the
// mask.
bool Bit(int nMask, int nIndex) { return ((static_cast<unsigned>(nMask) >> (nIndex & 31)) & 1u) != 0; }

CSInteger* NodeAt(const CFastObList& list, int i) { return static_cast<CSInteger*>(list.GetAt(i)); }

/// Recomputes every class of the node that a change of a source class maps to.
template <class F>
void RecomputeMapped(CSInteger* pNode, CSInteger* pSource, int nIndex, F&& compute) {
    // The first position stands for the whole class, so compute has to give the same result at
    // every position of that class.
    ForEachMappedClass(pNode, pSource, nIndex, [&](int c) { pNode->SetClassValue(c, compute(pNode->GetFirstPosition(c))); });
}

/// Asks a node to become 0 at a position (an indirect move, expanded like every collection).
void AskZeroAt(CSInteger* pNode, int nPosition, CFastObList& moves) {
    // The last field is the at-least flag: 0 makes this a request to come down to 0 rather than to
    // reach at least 0.
    AppendRiesenieToList(CreateRiesenieNepriameSI(pNode, SRiesenieRequest{nPosition, 0, 0}), moves);
}

}  // namespace

// --- lesson load ------------------------------------------------------------------------------

CSIntegerHodinaHodinFloat::CSIntegerHodinaHodinFloat(int nSTyp, CHodinaPlacementBase* pLesson, int nFactor,
                                                     CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_pHodinaHelper(pLesson), m_nFactor(nFactor) {
    // The joins below need m_pPool and this constructor makes no BindPool call of its own, so the
    // attachment has to come first.
    if (pLesson->m_pAlgoritmus) SetAlgoritmus(pLesson->m_pAlgoritmus);
    if (m_pPool) {
        // The value changes from unit to unit of the level (terms, weeks): each its own class
        // (a level's base partition tells only the coordinate inside the coarser unit apart).
        if (pLesson->m_pPositionPartition) JoinEkvivalencia(pLesson->m_pPositionPartition);
        // Levels run from coarse to fine here: a T node joins only T, a W node joins T and W.
        for (int l = STypT; l <= nSTyp; ++l) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(l));
    }
    RecomputeAll();
    // The term mask reaches the node through the lesson's term node, the cards' weeks through
    // their placement events (a card may move between weeks without being unassigned).
    pLesson->m_TermNode.AddListener(SIListenerBool, this);
    for (int i = 0; i < pLesson->m_Karty.GetCount(); ++i) {
        if (CKartaPlacementBase* pKarta = pLesson->GetKarta(i)) {
            // Remembered so that the destructor unregisters from the same cards that were
            // registered here.
            m_lstKarty.Add(pKarta);
            pKarta->RegisterNode(this);
        }
    }
}

CSIntegerHodinaHodinFloat::~CSIntegerHodinaHodinFloat() {
    // Calls into every card still in the list, so a card destroyed before the node must have been
    // dropped through ForgetKarta first.
    for (CObject* p : m_lstKarty) static_cast<CKartaPlacementBase*>(p)->UnregisterNode(this);
}

// Starts from all the lesson's cards, falls to 0 when m_pMoznyT, m_pMoznyW or the term mask
// excludes the unit, and below T takes off each card held to other weeks. With 3 cards, one of
// them masked away from this week, and a factor of 2, the result is (3 - 1) * 2 = 4. A missing
// m_pMoznyT or m_pMoznyW excludes nothing.
int CSIntegerHodinaHodinFloat::ComputeAt(int nPosition) const {
    const CHodinaPlacementBase& lesson = *m_pHodinaHelper;
    const CSIEkvivalenciaPool& pool = *m_pPool;
    const int c = lesson.m_Karty.GetCount();
    int b = !lesson.m_pMoznyT || lesson.m_pMoznyT->GetValue(nPosition) >= 1 ? c : 0;
    if (lesson.m_pTermParameter && lesson.m_nTermMask != 0 && lesson.m_nTermMask != kHodinaPlacementNoTerm &&
        !Bit(lesson.m_nTermMask, pool.GetCoord(STypT, nPosition)))
        b = 0;
    if (b > 0 && m_nSTyp > STypT) {
        if (lesson.m_pMoznyW && lesson.m_pMoznyW->GetValue(nPosition) < 1) {
            b = 0;
        } else {
            const int w = pool.GetCoord(STypW, nPosition);
            for (int i = 0; i < c; ++i) {
                const CKartaPlacementBase* pKarta = lesson.GetKarta(i);
                if (!pKarta || pKarta == m_pLeaving) continue;
                // A week mask of 0 puts no limit on the card, so it goes on counting in every
                // week.
                if (pKarta->m_nWeekMask != 0 && !Bit(pKarta->m_nWeekMask, w)) --b;
            }
        }
    }
    return WrapMul(b, m_nFactor);
}

void CSIntegerHodinaHodinFloat::RecomputeAll() {
    if (!m_pEkvivalencia) return;
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

// Both events redo the whole node, because a card event carries no index that could be mapped to
// classes.
void CSIntegerHodinaHodinFloat::HandleEvent(int nCode, CObject* pSender) {
    if (nCode == ScriptEventPlaced) {
        RecomputeAll();
    } else if (nCode == ScriptEventRemoved) {
        // The card is told before it lets go of its placement: count it as unplaced already.
        m_pLeaving = DynamicDowncast<CKartaPlacementBase>(pSender);
        RecomputeAll();
        // Must be cleared again, or later computations would go on counting this card in every
        // week whatever its new mask says.
        m_pLeaving = nullptr;
    }
}

// The index is ignored because ComputeAt reads the lesson's term mask, and a new mask can change
// classes of several terms at once.
void CSIntegerHodinaHodinFloat::OnSourceChanged(CSInteger*, int, int) { RecomputeAll(); }

void CSIntegerHodinaHodinFloat::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!request.m_bAtLeast || !m_pEkvivalencia) return;
    const CHodinaPlacementBase& lesson = *m_pHodinaHelper;
    const int p = request.m_nPosition;
    // The value tops out at card count times factor: with 3 cards and factor 2 a target of 7 is
    // beyond 6 and gets no moves. The product is formed in long long so that a large factor cannot
    // overflow it.
    if (static_cast<long long>(request.m_nTarget) > static_cast<long long>(lesson.m_Karty.GetCount()) * m_nFactor) return;
    // A unit where the lesson may not be taught cannot be raised, not even step by step.
    if (lesson.m_pMoznyT && lesson.m_pMoznyT->GetValue(p) < 1) return;
    if (m_nSTyp > STypT && lesson.m_pMoznyW && lesson.m_pMoznyW->GetValue(p) < 1) return;
    if (ProposeStepMove(request, moves)) return;
    CParameterNetworkBase* pTerm = lesson.m_pTermParameter;
    // The term parameter is freed only when the mask is what excludes this unit, by the same tests
    // as in ComputeAt; a locked parameter is left alone.
    if (lesson.m_nTermMask != 0 && lesson.m_nTermMask != kHodinaPlacementNoTerm && !Bit(lesson.m_nTermMask, m_pPool->GetCoord(STypT, p)) &&
        pTerm && !pTerm->IsLocked())
        AddParameterRiesenie(pTerm, moves);
    if (m_nSTyp <= STypT) return;
    const int w = m_pPool->GetCoord(STypW, p);
    for (int i = 0; i < lesson.m_Karty.GetCount(); ++i) {
        CKartaPlacementBase* pKarta = lesson.GetKarta(i);
        // A card without a week mask, or whose mask holds this week, is already counted here, so
        // moving it would gain nothing. Only cards held to other weeks are asked to move, and of
        // those only the ones whose position is not locked.
        if (!pKarta || pKarta->m_nWeekMask == 0 || Bit(pKarta->m_nWeekMask, w)) continue;
        if (!pKarta->IsPositionLocked()) AddParameterRiesenie(pKarta->m_pPositionParameter, moves, pKarta);
    }
}

// The cards are not listed here, since their changes arrive through RegisterNode and not through a
// listened node.
void CSIntegerHodinaHodinFloat::GetSources(CFastObList& list) const { list.AddUnique(&m_pHodinaHelper->m_TermNode); }

// --- three-way selection -------------------------------------------------------------------------

CSIntegerVyberMaxNeumiestnenych::CSIntegerVyberMaxNeumiestnenych(int nSTyp, CSInteger* pSelect, CSInteger* pBlock,
                                                                 CSInteger* pOtherwise, CSInteger* pSelected,
                                                                 CFastObList* pOwner)
    : CSInteger(nSTyp, pOwner), m_pSelect(pSelect), m_pBlock(pBlock), m_pOtherwise(pOtherwise), m_pSelected(pSelected) {
    BindPool(pSelect->GetPool());
    // Every source is read while another replays: the node is fine enough for all of them first.
    for (CSInteger* pSource : {pSelect, pBlock, pOtherwise, pSelected}) JoinEkvivalenciaOf(pSource);
    // For the first two sources only reaching 1 matters, so they are heard as bool; the other two
    // hand their value through and are heard as int. All four must be non-null, as each is called
    // here.
    pSelect->AddListener(SIListenerBool, this);
    pBlock->AddListener(SIListenerBool, this);
    pOtherwise->AddListener(SIListenerInt, this);
    pSelected->AddListener(SIListenerInt, this);
    // Runs over every class with all four sources attached, so the stored values do not depend on
    // what arrived while they were being attached.
    for (int c = 0; c < GetClassCount(); ++c) SetClassValue(c, ComputeAt(GetFirstPosition(c)));
}

// The order of the tests is the priority. With m_pSelect and m_pBlock both at 1 and m_pSelected at
// 5 the result is 5, not 0.
int CSIntegerVyberMaxNeumiestnenych::ComputeAt(int nPosition) const {
    if (m_pSelect->GetValue(nPosition) >= 1) return m_pSelected->GetValue(nPosition);
    if (m_pBlock->GetValue(nPosition) >= 1) return 0;
    return m_pOtherwise->GetValue(nPosition);
}

// The delta cannot simply be added: when m_pBlock goes from 0 to 1 the result may drop by the
// whole of m_pOtherwise. The mapped classes are therefore computed again from all four sources.
void CSIntegerVyberMaxNeumiestnenych::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    RecomputeMapped(this, pSource, nIndex, [this](int p) { return ComputeAt(p); });
}

// Emits the same decision as ComputeAt, reading the sources at each mapped class's first position.
// The two have to be changed together, or emitted code and direct calls would store different
// values.
void CSIntegerVyberMaxNeumiestnenych::EmitJitChange(CScriptObject* pRoot, CSJitEmitter& cc, CSInteger* pSource,
                                                    SJitVar index, SJitVar delta) {
    if (IsJitInlinedInto(pRoot) || !m_pEkvivalencia || !m_pSelect || !m_pBlock || !m_pOtherwise || !m_pSelected) {
        EmitJitCall(pRoot, cc, pSource, index, delta);
        return;
    }
    pRoot->AddJitContent(this);
    EmitJitForEachMappedClass(cc, pSource, index, [&](SJitVar c) {
        const SJitVar p = cc.NewVar();
        const SJitVar v = cc.NewVar();
        const SJitLabel notSelected = cc.NewLabel();
        const SJitLabel notBlocked = cc.NewLabel();
        const SJitLabel set = cc.NewLabel();
        cc.LoadIndexed(p, m_pEkvivalencia->GetFirstPositionTable(), c);
        m_pSelect->EmitJitLoadValue(pRoot, cc, p, v);
        // Jumping on less than 1 is the reverse of the >= 1 test in ComputeAt, so the fall-through
        // path is the selected case.
        cc.JumpIf(v, EJitCond::Lt, 1, notSelected);
        m_pSelected->EmitJitLoadValue(pRoot, cc, p, v);
        cc.Jump(set);
        cc.Bind(notSelected);
        m_pBlock->EmitJitLoadValue(pRoot, cc, p, v);
        cc.JumpIf(v, EJitCond::Lt, 1, notBlocked);
        cc.SetImm(v, 0);
        cc.Jump(set);
        cc.Bind(notBlocked);
        m_pOtherwise->EmitJitLoadValue(pRoot, cc, p, v);
        // All three paths arrive here with their answer in v, so the store is emitted only once.
        cc.Bind(set);
        EmitJitSetClassValue(pRoot, cc, c, v);
    });
}

void CSIntegerVyberMaxNeumiestnenych::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!request.m_bAtLeast) return;
    const int p = request.m_nPosition;
    // m_pOtherwise is tested whatever the selection: if it is below the target, no move is
    // proposed, even when m_pSelected supplies the value.
    if (m_pOtherwise->GetValue(p) < request.m_nTarget) return;
    if (m_pSelect->GetValue(p) < 1) {
        // Clearing the block uncovers m_pOtherwise, which is already known to reach the target.
        // Without a block the value is m_pOtherwise itself, so the request is met and nothing is
        // added.
        if (m_pBlock->GetValue(p) >= 1) AskZeroAt(m_pBlock, p, moves);
        return;
    }
    // While selected, the node's value is that of m_pSelected, so the request can be passed on
    // unchanged.
    m_pSelected->GetRiesenia(request, moves);
}

void CSIntegerVyberMaxNeumiestnenych::GetSources(CFastObList& list) const {
    for (CSInteger* pSource : {m_pSelect, m_pBlock, m_pOtherwise, m_pSelected}) AddSourceOnce(list, pSource);
}

// --- weeks of the year at a position of the week --------------------------------------------------

CSIntegerStepSumBoolRok::CSIntegerStepSumBoolRok(CSInteger* pSource, CFastObList* pOwner)
    : CSInteger(pSource->GetSTyp(), pOwner), m_pSource(pSource) {
    m_bNeverNegative = true;
    BindPool(pSource->GetPool());
    if (m_pPool) {
        // Only the position inside the week matters: every week shares the classes.
        for (int l = STypD; l <= m_nSTyp; ++l) JoinEkvivalencia(m_pPool->GetLevelEkvivalencia(l));
    }
    pSource->AddListener(SIListenerBool, this);
}

// Visits the same offset in each week of the year. With a stride of 40, position 85 starts at 85 %
// 40 = 5 and reads 5, 45, 85 and so on, adding 1 for each place where the source is at least 1.
int CSIntegerStepSumBoolRok::ComputeAt(int nPosition) const {
    const int u = m_pPool->GetStride(STypW);
    const int nPositions = m_pPool->GetPositionCount();
    int n = 0;
    for (int q = nPosition % u; q < nPositions; q += u) n += m_pSource->GetValue(q) >= 1;
    return n;
}

void CSIntegerStepSumBoolRok::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    // The node's classes do not refine the source's: find the node classes the source class meets.
    const CSIEkvivalencia* pSourcePartition = pSource->GetEkvivalencia();
    // Positions of one source class in different weeks fall into the same node class. The flags
    // make sure that each node class runs the scan over the year only once.
    std::vector<bool> done(static_cast<std::size_t>(GetClassCount()), false);
    // The positions of a class form a chain that ends with a negative value.
    for (int p = pSourcePartition->GetFirstPosition(nIndex); p >= 0; p = pSourcePartition->GetNextPosition(p)) {
        const int c = GetClassOf(p);
        if (done[static_cast<std::size_t>(c)]) continue;
        done[static_cast<std::size_t>(c)] = true;
        SetClassValue(c, ComputeAt(GetFirstPosition(c)));
    }
}

void CSIntegerStepSumBoolRok::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    // Past the step move only lowering is served; an at-least request gets nothing more.
    if (!m_pEkvivalencia || ProposeStepMove(request, moves) || request.m_bAtLeast) return;
    const int u = m_pPool->GetStride(STypW);
    const int nPositions = m_pPool->GetPositionCount();
    // Each week in use gives a move of its own: if the source is set at this offset in two weeks,
    // two separate moves are added, each clearing one of them.
    for (int q = request.m_nPosition % u; q < nPositions; q += u)
        if (m_pSource->GetValue(q) > 0) moves.Add(CreateRiesenieNepriameSI(m_pSource, SRiesenieRequest{q, 0, 0}));
}

void CSIntegerStepSumBoolRok::GetSources(CFastObList& list) const { AddSourceOnce(list, m_pSource); }

// --- parallel sources between separators ----------------------------------------------------------

CSIntegerCDNeededCards::CSIntegerCDNeededCards(CSInteger* pSeparator, const CFastObList& counted, CFastObList* pOwner)
    : CSInteger(STypW, pOwner), m_pSeparator(pSeparator), m_Counted(counted) {
    if (pSeparator->m_pAlgoritmus) SetAlgoritmus(pSeparator->m_pAlgoritmus);
    BindPool(pSeparator->GetPool());
    JoinEkvivalenciaOf(pSeparator);
    for (CObject* p : m_Counted) JoinEkvivalenciaOf(static_cast<CSInteger*>(p));
    // Listening starts only after every join, because a change in one source makes ComputeAt read
    // all the others at the same position.
    pSeparator->AddListener(SIListenerBool, this);
    for (CObject* p : m_Counted) static_cast<CSInteger*>(p)->AddListener(SIListenerBool, this);
}

// Walks the week and counts, for each source, the positions in use since the last separator. At a
// separator every source adds its distance from the largest count, and the counters restart.
// Counts of 3, 1 and 2 add 0 + 2 + 1 = 3. The sources are not read at a separator position itself,
// and positions after the week's last separator add nothing, because only a separator closes a
// stretch.
int CSIntegerCDNeededCards::ComputeAt(int nPosition) const {
    const int u = m_pPool->GetStride(STypW);
    // Integer division rounds down to the week's first position: with a stride of 40, position 85
    // gives 80.
    const int s = nPosition / u * u;
    const int n = m_Counted.GetCount();
    std::vector<int> counters(static_cast<std::size_t>(n), 0);
    int v = 0;
    for (int q = s; q < s + u; ++q) {
        if (m_pSeparator->GetValue(q) < 1) {
            for (int k = 0; k < n; ++k) counters[static_cast<std::size_t>(k)] += NodeAt(m_Counted, k)->GetValue(q) >= 1;
            continue;
        }
        // With no counted sources the vector is empty and max_element would return its end, which
        // must not be dereferenced.
        const int m = n > 0 ? *std::max_element(counters.begin(), counters.end()) : 0;
        if (m > 0)
            for (int c : counters) v += m - c;
        std::fill(counters.begin(), counters.end(), 0);
    }
    return v;
}

void CSIntegerCDNeededCards::OnSourceChanged(CSInteger* pSource, int nIndex, int) {
    RecomputeMapped(this, pSource, nIndex, [this](int p) { return ComputeAt(p); });
}

void CSIntegerCDNeededCards::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (!m_pEkvivalencia || ProposeStepMove(request, moves) || request.m_bAtLeast) return;
    const int u = m_pPool->GetStride(STypW);
    const int s = request.m_nPosition / u * u;
    // Dropping a separator joins two stretches and can let their shortfalls cancel out: counts of
    // 2, 0 and then 0, 2 cost 2 + 2, but joined they are 2, 2 and cost 0.
    for (int q = s; q < s + u; ++q)
        if (m_pSeparator->GetValue(q) > 0) AskZeroAt(m_pSeparator, q, moves);
    // Every use in the week is offered without checking whether it helps; the shortfall shrinks
    // only when the source holding the largest count loses a use.
    for (CObject* o : m_Counted) {
        auto* pSource = static_cast<CSInteger*>(o);
        for (int q = s; q < s + u; ++q)
            if (pSource->GetValue(q) > 0) AskZeroAt(pSource, q, moves);
    }
}

void CSIntegerCDNeededCards::GetSources(CFastObList& list) const {
    AddSourceOnce(list, m_pSeparator);
    for (CObject* p : m_Counted) AddSourceOnce(list, static_cast<CSInteger*>(p));
}

// --- curriculum drift -------------------------------------------------------------------------------

CSIntegerNepredbiehatUcivo::CSIntegerNepredbiehatUcivo(CSIEkvivalenciaPool* pPool, const CFastObList& plochy,
                                                       CFastObList* pOwner)
    : CSIntegerNepredbiehatUcivo(2, false, pPool, &plochy, nullptr, nullptr, pOwner) {}

CSIntegerNepredbiehatUcivo::CSIntegerNepredbiehatUcivo(CSIEkvivalenciaPool* pPool, const CFastObList& positions,
                                                       const CFastObList& reserves, CFastObList* pOwner)
    : CSIntegerNepredbiehatUcivo(2, false, pPool, nullptr, &positions, &reserves, pOwner) {}

// Fills the lists from areas or from node pairs; when both are given, pPlochy wins. All partitions
// are joined before the first listener is added.
CSIntegerNepredbiehatUcivo::CSIntegerNepredbiehatUcivo(int nLimit, bool bDayEnd, CSIEkvivalenciaPool* pPool,
                                                       const CFastObList* pPlochy, const CFastObList* pPositions,
                                                       const CFastObList* pReserves, CFastObList* pOwner)
    : CSInteger(STypW, pOwner), m_nLimit(nLimit), m_bDayEnd(bDayEnd) {
    BindPool(pPool);
    if (pPlochy) {
        for (CObject* o : *pPlochy) {
            auto* pPlocha = static_cast<CPlocha*>(o);
            CSInteger* pPos = pPlocha->GetAggregate(PAK_POS);
            if (!pPos) continue;  // an area without positions has nothing to compare
            // The three lists grow together, so index k means the same area in each of them. That
            // is why the reserve is added without a test of its own.
            m_Plochy.Add(pPlocha);
            m_Positions.Add(pPos);
            m_Reserves.Add(pPlocha->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH));
        }
    } else if (pPositions) {
        for (int i = 0; i < pPositions->GetCount(); ++i) {
            if (!pPositions->GetAt(i)) continue;
            m_Positions.Add(pPositions->GetAt(i));
            // The reserve list may be shorter than the positions: missing entries are stored as
            // null to keep the pairs aligned, and ComputeAt takes them as 0. A null position drops
            // its whole pair.
            m_Reserves.Add(pReserves && i < pReserves->GetCount() ? pReserves->GetAt(i) : nullptr);
        }
    }
    const int n = m_Positions.GetCount();
    for (int k = 0; k < n; ++k) {
        JoinEkvivalenciaOf(NodeAt(m_Positions, k));
        JoinEkvivalenciaOf(NodeAt(m_Reserves, k));
    }
    for (int k = 0; k < n; ++k) NodeAt(m_Positions, k)->AddListener(SIListenerBool, this);
    for (int k = 0; k < n; ++k)
        if (CSInteger* pReserve = NodeAt(m_Reserves, k)) pReserve->AddListener(SIListenerInt, this);
}

// Keeps two running figures per area: counts holds the lessons met so far in the week, totals the
// same plus the area's reserve. At a check point the largest count is compared with the smallest
// total, so an area is not behind if its unplaced lessons could make up the gap. With 3 lessons
// against 0 and a reserve of 1, the lead is 3 - 1 = 2 and a limit of 2 counts the point; with a
// reserve of 2 the lead is 1 and it does not.
int CSIntegerNepredbiehatUcivo::ComputeAt(int nPosition) const {
    const int n = m_Positions.GetCount();
    // One area has nobody to be ahead of, and with none the vectors below would be empty when
    // their extremes are taken.
    if (n < 2) return 0;
    const int u = m_pPool->GetStride(STypW);
    const int nH = m_pPool->GetDim(STypH);
    const int s = nPosition / u * u;
    std::vector<int> counts(static_cast<std::size_t>(n), 0);
    std::vector<int> totals(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k)
        if (const CSInteger* pReserve = NodeAt(m_Reserves, k)) totals[static_cast<std::size_t>(k)] = pReserve->GetValue(s);
    int v = 0;
    for (int q = s; q < s + u; ++q) {
        bool bAny = false;
        for (int k = 0; k < n; ++k) {
            if (NodeAt(m_Positions, k)->GetValue(q) < 1) continue;
            ++counts[static_cast<std::size_t>(k)];
            ++totals[static_cast<std::size_t>(k)];
            bAny = true;
        }
        // With 8 periods a day the day-end points are offsets 7, 15, 23 and so on, whether or not
        // a lesson is held there.
        const bool bCheckPoint = m_bDayEnd ? (q - s) % nH == nH - 1 : bAny;
        if (!bCheckPoint) continue;
        // Widened before subtracting, since the totals include a reserve and the difference might
        // not fit an int.
        const long long nAhead = static_cast<long long>(*std::max_element(counts.begin(), counts.end())) -
                                 *std::min_element(totals.begin(), totals.end());
        v += nAhead >= m_nLimit;
    }
    return v;
}

void CSIntegerNepredbiehatUcivo::OnSourceChanged(CSInteger* pSource, int nIndex, int nDelta) {
    // More unplaced lessons only widen the totals: a week already at 0 stays there. (A lesson
    // that leaves may lower another area's total and so raise the value: it is recomputed.)
    const bool bOnlyLowers = nDelta > 0 && m_Reserves.Contains(pSource) && !m_Positions.Contains(pSource);
    ForEachMappedClass(this, pSource, nIndex, [&](int c) {
        // A value above 0 still needs the scan, as the wider totals may clear some of its check
        // points.
        if (bOnlyLowers && GetClassValue(c) == 0) return;
        SetClassValue(c, ComputeAt(GetFirstPosition(c)));
    });
}

void CSIntegerNepredbiehatUcivo::GetRiesenia(const SRiesenieRequest& request, CFastObList& moves) {
    if (request.m_bAtLeast || !m_pEkvivalencia || ProposeStepMove(request, moves)) return;
    if (GetValue(request.m_nPosition) < 1) return;
    const int u = m_pPool->GetStride(STypW);
    const int s = request.m_nPosition / u * u;
    // Asks each area for at least one more unplaced lesson. If the smallest total rises from 1 to
    // 2 against a count of 3, the lead falls from 2 to 1 and no longer reaches a limit of 2.
    for (int k = 0; k < m_Reserves.GetCount(); ++k)
        if (CSInteger* pReserve = NodeAt(m_Reserves, k))
            pReserve->GetRiesenia(SRiesenieRequest{s, WrapAdd(pReserve->GetValue(s), 1), 1}, moves);
}

void CSIntegerNepredbiehatUcivo::GetSources(CFastObList& list) const {
    for (CObject* p : m_Positions) AddSourceOnce(list, static_cast<CSInteger*>(p));
    for (CObject* p : m_Reserves) AddSourceOnce(list, static_cast<CSInteger*>(p));
}

// Uses a limit of 1 at day ends, so a lead of a single lesson left at the end of a day already
// counts, where the base class's public constructors need 2 at a position in use.
CSIntegerNepredbiehatUcivoNaKonciDna::CSIntegerNepredbiehatUcivoNaKonciDna(CSIEkvivalenciaPool* pPool,
                                                                           const CFastObList& plochy, CFastObList* pOwner)
    : CSIntegerNepredbiehatUcivo(1, true, pPool, &plochy, nullptr, nullptr, pOwner) {}

CSIntegerNepredbiehatUcivoNaKonciDna::CSIntegerNepredbiehatUcivoNaKonciDna(CSIEkvivalenciaPool* pPool,
                                                                           const CFastObList& positions,
                                                                           const CFastObList& reserves,
                                                                           CFastObList* pOwner)
    : CSIntegerNepredbiehatUcivo(1, true, pPool, nullptr, &positions, &reserves, pOwner) {}
