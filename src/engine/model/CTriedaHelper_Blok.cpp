// CTriedaHelper: the class's block, maximum teaching window, active days and lunch as
// nodes, and the choice of the block windows of each week.

#include <algorithm>
#include <string>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalencia.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CPodmienka.h"
#include "engine/model/CTriedaHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"

namespace {

/// A day-level node bound to a partition, every class holding the value.
CSInteger* TriedaBlokDayNode(CSIEkvivalencia* pPartition, int nValue, CFastObList* pOwner) {
    auto* pNode = new CSIntegerD(pOwner);
    // The partition comes first because the node holds one value per class of its partition.
    pNode->SetEkvivalencia(pPartition);
    pNode->SetAllValues(nValue);
    return pNode;
}

/// True when the relation applies to the class (to every class, or the class is listed).
bool TriedaBlokRelationApplies(const CVztah* pVztah, const CTrieda* pTrieda) {
    // The cast only satisfies the parameter type of Contains; the class itself is not changed
    // here.
    return pVztah->m_bVsetkyTriedy || pVztah->m_lstTriedy.Contains(const_cast<CTrieda*>(pTrieda));
}

}  // namespace

// Builds the nodes from the inputs outwards: windows, free positions, blocks, daily sizes, then
// weekly and yearly sums. The windows hold only starting values here; ComputeBlockWindows moves
// them later and reads the sums that follow. The group helpers test m_pBlok and add to the sums
// made here, so this has to run before their block wiring.
void CTriedaHelper::BuildBlockNetwork() {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CFastObList* pOwn = &m_OwnedObjects;
    CSInteger* pVolno = m_pGenerator->m_pGlobalVolno;
    // One window per week, or one for the whole year when lessons choose their term or week.
    CSIEkvivalencia* pWindows = pPool->GetLevelEkvivalencia(m_bYearLevel ? STypY : STypW);

    // From 1 to 0 is an empty window, so the minimum block starts out with no periods. The maximum
    // window starts as the whole day.
    m_pMinBlokOd = TriedaBlokDayNode(pWindows, 1, pOwn);
    m_pMinBlokDo = TriedaBlokDayNode(pWindows, 0, pOwn);
    m_pMaxVyucOd = TriedaBlokDayNode(pWindows, 0, pOwn);
    m_pMaxVyucDo = TriedaBlokDayNode(pWindows, pPool->GetDim(STypH) - 1, pOwn);
    m_pBlok = new CSIntegerBlok(pOwn);
    m_pMaxInBlokW = new CSIntegerSumW(pOwn);
    m_pMaxInBlokMaxW = new CSIntegerSumW(pOwn);
    m_pMaxInBlokY = new CSIntegerSumY(pOwn);
    m_pMaxInBlokMaxY = new CSIntegerSumY(pOwn);
    // Bound now although they have no sources yet, because their inputs are added later with plain
    // AddSource.
    for (CSInteger* pNode : {static_cast<CSInteger*>(m_pMaxInBlokW), static_cast<CSInteger*>(m_pMaxInBlokMaxW),
                             static_cast<CSInteger*>(m_pMaxInBlokY), static_cast<CSInteger*>(m_pMaxInBlokMaxY)})
        pNode->BindPool(pPool);
    if (m_bNoBlok) {
        // Block mode 2: the block node stays 0 over a block with no usable position.
        m_pBlokVolno = new CSIntegerConstant(pPool, STypH, 0, pOwn);
        // The block node exists in this mode too, but the method returns before the maximum window
        // is made. ComputeBlockWindows recognises the mode by the null m_pMaxVyuc.
        m_pBlok->SetSources(m_pGenerator, m_pMinBlokOd, m_pMinBlokDo, m_pBlokVolno);
        AddNamedObject("PrestavkaPredHodinou", m_pPrestavkaPredHodinou);
        AddNamedObject("VelkaPrestavkaPredHodinou", m_pVelkaPrestavkaPredHodinou);
        return;
    }

    // Locked gaps: filled by the divisions (MarkLockedGaps).
    auto* pLocked = new CSIntegerConstantH(pPool, 0, pOwn);
    pLocked->m_bConst = true;
    m_pLockedGaps = pLocked;

    // Active days follow the window-or-locked count per day.
    m_pMaxVyucVolno = new CSIntegerFilterH(pVolno, GetAggregate(PAK_KRIZIKY), 0, pOwn);
    // The final true inverts the mask, so a cross mark closes an open position instead of
    // selecting it.
    static_cast<CSIntegerFilter*>(m_pMaxVyucVolno)->SetSources(pVolno, GetAggregate(PAK_KRIZIKY), true);
    m_pMaxVyuc = new CSIntegerBlok(pOwn);
    m_pMaxVyuc->SetSources(m_pGenerator, m_pMaxVyucOd, m_pMaxVyucDo, m_pMaxVyucVolno);
    m_pMaxVyucRange = new CSIntegerBlok(pOwn);
    // Uses the same window over the merely open positions, so cross-marked ones still count here,
    // unlike in m_pMaxVyuc.
    m_pMaxVyucRange->SetSources(m_pGenerator, m_pMaxVyucOd, m_pMaxVyucDo, pVolno);
    // A position counts once whether it is in the window, locked, or both. A window of 5 periods
    // with a locked card after it gives 6 for the day; a locked card inside it leaves 5.
    m_pMaxVyucPlusLockedPos = new CSIntegerSumBoolH(pOwn);
    m_pMaxVyucPlusLockedPos->BindAndAddSource(m_pMaxVyuc);
    m_pMaxVyucPlusLockedPos->BindAndAddSource(GetAggregate(PAK_LOCKEDPOS));
    m_pMaxVyucPlusLockedPosDenVelkost = new CSIntegerSumBoolD(pOwn);
    m_pMaxVyucPlusLockedPosDenVelkost->BindAndAddSource(m_pMaxVyucPlusLockedPos);
    m_pMaxVyucPlusLockedPosDni = new CSIntegerSumBoolW(pOwn);
    m_pMaxVyucPlusLockedPosDni->BindAndAddSource(m_pMaxVyucPlusLockedPosDenVelkost);

    // A switch node, because ComputeBlockWindows may replace its source later. The nodes that read
    // active days stay connected to this one and need no rewiring.
    m_pAktivneDni = new CSIntegerSwitchD(pOwn);
    m_pAktivneDni->BindPool(pPool);
    m_pAktivneDni->SetSource(m_pMaxVyucPlusLockedPosDenVelkost);
    m_pAktivnychDniW = new CSIntegerSumBoolW(pOwn);
    m_pAktivnychDniW->BindAndAddSource(m_pAktivneDni);
    if (m_bYearLevel) {
        m_pAktivnychDniY = new CSIntegerSumY(pOwn);
        m_pAktivnychDniY->BindAndAddSource(m_pAktivnychDniW);
    }

    // Free block positions: open, not cross-marked, no locked gap.
    auto* pBlocked = new CSIntegerOperator(GetAggregate(PAK_KRIZIKY), false, m_pLockedGaps, false, false, pOwn);
    auto* pBlokVolno = new CSIntegerFilterH(pVolno, pBlocked, 0, pOwn);
    pBlokVolno->SetSources(pVolno, pBlocked, true);
    m_pBlokVolno = pBlokVolno;

    m_pMinBlok = new CSIntegerBlok(pOwn);
    m_pMinBlok->SetSources(m_pGenerator, m_pMinBlokOd, m_pMinBlokDo, m_pBlokVolno);
    m_pMinBlokDen = new CSIntegerSumBoolD(pOwn);
    m_pMinBlokDen->BindAndAddSource(m_pMinBlok);
    m_pMinBlokVelkostAktivna = new CSIntegerSumW(pOwn);
    // Days that are not active add nothing: five days of 6 periods with one inactive give 24, not
    // 30.
    m_pMinBlokVelkostAktivna->BindAndAddSource(new CSIntegerFilter(m_pMinBlokDen, m_pAktivneDni, false, pOwn));

    // Takes the same window and free positions as m_pMinBlok. The two can differ only once
    // ComputeBlockWindows gives this one its extenders.
    m_pBlok->SetSources(m_pGenerator, m_pMinBlokOd, m_pMinBlokDo, m_pBlokVolno);
    auto* pBlokDen = new CSIntegerSumDenOkraj(pOwn);
    pBlokDen->BindPool(pPool);
    pBlokDen->SetSource(m_pBlok);
    m_pBlokDen = pBlokDen;
    m_pBlokVelkostAktivnaW = new CSIntegerSumW(pOwn);
    m_pBlokVelkostAktivnaW->BindAndAddSource(new CSIntegerFilter(m_pBlokDen, m_pAktivneDni, false, pOwn));
    if (m_bYearLevel) {
        m_pBlokVelkostAktivnaY = new CSIntegerSumY(pOwn);
        m_pBlokVelkostAktivnaY->BindAndAddSource(m_pBlokVelkostAktivnaW);
    }

    m_pMaxVyucDenVelkost = new CSIntegerSumBoolD(pOwn);
    m_pMaxVyucDenVelkost->BindAndAddSource(m_pMaxVyuc);
    m_pMaxVyucVelkostAktivna = new CSIntegerSumW(pOwn);
    m_pMaxVyucVelkostAktivna->BindAndAddSource(new CSIntegerFilter(m_pMaxVyucDenVelkost, m_pAktivneDni, false, pOwn));
    m_pMaxVyucVelkostAktivnaY = new CSIntegerSumY(pOwn);
    m_pMaxVyucVelkostAktivnaY->BindAndAddSource(m_pMaxVyucVelkostAktivna);

    m_pOutMinBlokVelkost = new CSIntegerSumW(pOwn);
    m_pOutMinBlokVelkost->BindAndAddSource(m_pMaxVyuc);
    // The week's teaching positions outside the minimum block, over all days and not just the
    // active ones. With no position closed, a window of 8 and a block of 5 on five days give 40 -
    // 25 = 15.
    m_pOutMinBlokVelkost->AddNegativeSource(m_pMinBlok);

    AddNamedObject("AktivneDni", m_pAktivneDni);
    AddNamedObject("AktivnychDniW", m_pAktivnychDniW);
    // The yearly active-day and block-size nodes are null without year level, so the names of the
    // yearly nodes are registered only with it.
    if (m_bYearLevel) AddNamedObject("AktivnychDniY", m_pAktivnychDniY);
    AddNamedObject("BlokVolno", m_pBlokVolno);
    AddNamedObject("MinBlokOd", m_pMinBlokOd);
    AddNamedObject("MinBlokDo", m_pMinBlokDo);
    AddNamedObject("MinBlok", m_pMinBlok);
    AddNamedObject("MinBlokVelkostAktivna", m_pMinBlokVelkostAktivna);
    AddNamedObject("Blok", m_pBlok);
    AddNamedObject("BlokVelkostAktivnaW", m_pBlokVelkostAktivnaW);
    if (m_bYearLevel) AddNamedObject("BlokVelkostAktivnaY", m_pBlokVelkostAktivnaY);
    AddNamedObject("MaxVyucVolno", m_pMaxVyucVolno);
    AddNamedObject("MaxVyucOd", m_pMaxVyucOd);
    AddNamedObject("MaxVyucDo", m_pMaxVyucDo);
    AddNamedObject("MaxVyuc", m_pMaxVyuc);
    AddNamedObject("MaxVyucRange", m_pMaxVyucRange);
    AddNamedObject("MaxVyucDenVelkost", m_pMaxVyucDenVelkost);
    AddNamedObject("MaxVyucVelkostAktivna", m_pMaxVyucVelkostAktivna);
    AddNamedObject("MaxVyucPlusLockedPos", m_pMaxVyucPlusLockedPos);
    AddNamedObject("MaxVyucPlusLockedPosDenVelkost", m_pMaxVyucPlusLockedPosDenVelkost);
    AddNamedObject("MaxVyucPlusLockedPosDni", m_pMaxVyucPlusLockedPosDni);
    AddNamedObject("MaxInBlokW", m_pMaxInBlokW);
    if (m_bYearLevel) AddNamedObject("MaxInBlokY", m_pMaxInBlokY);
    AddNamedObject("MaxInBlokMaxW", m_pMaxInBlokMaxW);
    if (m_bYearLevel) AddNamedObject("MaxInBlokMaxY", m_pMaxInBlokMaxY);
    AddNamedObject("OutMinBlokVelkost", m_pOutMinBlokVelkost);
    AddNamedObject("PrestavkaPredHodinou", m_pPrestavkaPredHodinou);
    AddNamedObject("VelkaPrestavkaPredHodinou", m_pVelkaPrestavkaPredHodinou);
}

// Has to follow BuildBlockNetwork, because the lunch nodes read the class block's edges and the
// active days. Without them, or without a lunch rule, the class gets an empty lunch range.
void CTriedaHelper::BuildLunchNodes() {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CFastObList* pOwn = &m_OwnedObjects;
    CSIEkvivalencia* pYear = pPool->GetLevelEkvivalencia(STypY);
    const int nFirst = m_pGenerator->GetFirstPeriodIndex();
    const int nLast = m_pGenerator->GetLastPeriodIndex();
    const bool bLunch = m_pTrieda->m_bLunch != 0 && m_pBlok && !m_bNoBlok && m_pAktivneDni;
    if (bLunch) {
        // The class's lunch range is cut to the periods the school uses: 5 to 9 with a last period
        // of 8 becomes 5 to 8.
        const int nFrom = std::max(nFirst, m_pTrieda->m_nLunchPeriodFrom);
        const int nTo = std::min(m_pTrieda->m_nLunchPeriodTo, nLast);
        m_pObedRange = new CSIntegerMedzi(STypH, TriedaBlokDayNode(pYear, nFrom, pOwn), TriedaBlokDayNode(pYear, nTo, pOwn), pOwn);
        m_pObedBlok = new CSIntegerBlok(pOwn);
        // Borrows the start and end of the class block, so a lunch period counts only while it
        // lies inside the block.
        m_pObedBlok->SetSources(m_pGenerator, &m_pBlok->m_BlokStart, &m_pBlok->m_BlokEnd, m_pObedRange);
        // A lunch gap is a lunch period inside the block where the class has no card.
        auto* pDiera = new CSIntegerFilter(m_pObedBlok, GetAggregate(PAK_POS), true, pOwn);
        auto* pDieraDen = new CSIntegerSumBoolD(pOwn);
        pDieraDen->BindAndAddSource(pDiera);
        auto* pNotKriz = new CSIntegerNot(GetAggregate(PAK_KRIZIKY), pOwn);
        // The two negations cancel out: the filter drops positions that are not crossed, leaving
        // the gaps that carry a cross mark.
        auto* pDieraKriz = new CSIntegerFilter(pDiera, pNotKriz, true, pOwn);
        auto* pDieraKrizDen = new CSIntegerSumBoolD(pOwn);
        pDieraKrizDen->BindAndAddSource(pDieraKriz);
        m_pObedDieraKrizikDen = pDieraKrizDen;
        // True on a day with at least one lunch gap and no crossed one. Crossed positions are
        // already missing from the block's free positions, so such a day needs no lunch
        // correction.
        auto* pAnd = new CSIntegerOperator(pDieraDen, false, pDieraKrizDen, true, true, pOwn);
        m_pObedInBlok = new CSIntegerFilter(pAnd, m_pAktivneDni, false, pOwn);
        auto* pInBlokW = new CSIntegerSumW(pOwn);
        pInBlokW->BindAndAddSource(m_pObedInBlok);
        m_pObedInBlokW = pInBlokW;
        AddNamedObject("obedBlok", m_pObedBlok);
        AddNamedObject("obedDiera", pDiera);
        AddNamedObject("obedDieraKrizik", pDieraKriz);
        AddNamedObject("obedDieraKrizikDen", pDieraKrizDen);
        AddNamedObject("obedInBlok", m_pObedInBlok);
    } else {
        const int nPeriods = pPool->GetDim(STypH);
        // From nPeriods to -1 contains no period, so the range is 0 everywhere. m_pObedInBlok
        // stays null, which makes ComputeBlockWindows skip its lunch correction.
        m_pObedRange = new CSIntegerMedzi(STypH, TriedaBlokDayNode(pYear, nPeriods, pOwn), TriedaBlokDayNode(pYear, -1, pOwn), pOwn);
        m_pObedDieraKrizikDen = m_pGenerator->m_pZeroD;
    }
    AddNamedObject("obedRange", m_pObedRange);
}

// The index is a class of the window partition: one week, or the whole year at year level. A start
// after the end means an empty window.
void CTriedaHelper::SetMinBlokWindow(int nIndex, int nFrom, int nTo) {
    m_pMinBlokOd->SetClassValue(nIndex, nFrom);
    m_pMinBlokDo->SetClassValue(nIndex, nTo);
}

void CTriedaHelper::SetMaxVyucWindow(int nIndex, int nFrom, int nTo) {
    // The window nodes do not exist until BuildBlockNetwork has run; until then the call does
    // nothing.
    if (!m_pMaxVyucOd) return;
    m_pMaxVyucOd->SetClassValue(nIndex, nFrom);
    m_pMaxVyucDo->SetClassValue(nIndex, nTo);
}

int CTriedaHelper::WeekLoadOfBusiestStudent(int nPosition) const {
    int nLoad = 0;
    // The students' division is left out: its largest count may take in sections that no
    // student attends together.
    for (CObject* p : m_Delenia) {
        const auto* pDelenie = static_cast<CDelenieHelper*>(p);
        // A student sits in one group of each division, so the largest groups are added up: maxima
        // of 20 and 4 give 24. The maxima are fed by the group helpers' block wiring, which must
        // have run before.
        if (pDelenie->m_pSkupiny && pDelenie->m_pHodinMax) nLoad += std::max(0, pDelenie->m_pHodinMax->GetValue(nPosition));
    }
    return nLoad;
}

// Chooses the windows by trial: it writes a candidate into the window nodes, lets the network
// recompute, and reads the sums back. The group and division sums must therefore be connected
// beforehand. Afterwards it handles a failed block and adds the lunch and day-limit corrections,
// which have to wait until the trials are over.
void CTriedaHelper::ComputeBlockWindows() {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CRok* pRok = m_pGenerator->GetRok();
    const int nPeriods = pPool->GetDim(STypH);
    const int nLast = m_pGenerator->GetLastPeriodIndex();
    // The first usable period: 1 when the zero period is off, otherwise 0.
    const int f = pRok->IsZeroPeriodOff() ? 1 : 0;
    if (!m_pMaxVyuc) {
        // Block mode 2: nothing of the block is wired; the maximum window spans the day.
        m_nMaxDays = 16;
        return;
    }

    // 1. The window nodes are bound to the week (or year) partition since the block network.
    const int nIndexCount = m_pMinBlokOd->GetClassCount();

    // 2. Day limit: the class's day-count limit when it is on, else 16.
    const int nMaxDni = m_pTrieda->GetMaxDni();
    int nD = nMaxDni >= 0 ? nMaxDni : 16;
    // At year level the active days are summed over the year, so the limit grows with them: 5
    // days, 2 terms and 2 weeks give 20.
    if (m_bYearLevel) nD *= std::max(1, m_pGenerator->m_nTermCount) * std::max(1, m_pGenerator->m_nWeekCount);
    nD = std::max(1, nD);

    // 4. Block area: the lessons without the subjects of type-17 relations of the class.
    m_pBlokPlocha = GetOwnPlocha();
    CFastObList excluded;
    for (CObject* p : m_pGenerator->m_lstVztahy) {
        const auto* pVztah = static_cast<CVztah*>(p);
        if (pVztah->m_nTyp == 17 && TriedaBlokRelationApplies(pVztah, m_pTrieda))
            for (CObject* q : pVztah->m_lstPredmety) excluded.AddUnique(q);
    }
    if (!excluded.IsEmpty()) {
        CFastObList lessons;
        for (CObject* p : m_Hodiny)
            if (!excluded.Contains(static_cast<CHodina*>(p)->m_pPredmet)) lessons.Add(p);
        if (lessons.GetCount() != m_Hodiny.GetCount()) m_pBlokPlocha = FindOrCreatePlocha(lessons);
    }
    // Remembered because excluded lessons still need room after the block. With a narrower area
    // the maximum window later runs to the end of the day.
    const bool bOwnArea = m_pBlokPlocha == GetOwnPlocha();
    if (!m_bNoBlok) {
        CSInteger* pFirst = m_pBlokPlocha->GetAggregate(PAK_FIRSTPOS);
        CSInteger* pLastPos = m_pBlokPlocha->GetAggregate(PAK_LASTPOS);
        auto* pLastFilter = new CSIntegerFilter(pLastPos, m_pMaxVyuc, false, &m_OwnedObjects);
        // When both aggregates are the same node, one filter serves both ends.
        auto* pFirstFilter = pFirst == pLastPos ? pLastFilter : new CSIntegerFilter(pFirst, m_pMaxVyuc, false, &m_OwnedObjects);
        m_pBlok->SetExtenders(pLastFilter, pFirstFilter);
    }

    // 3. and 5. Windows per index.
    bool bIncomplete = false;
    // With m_bDruheHodiny set, the minimum block starts at period 2 instead of 1 and the maximum
    // window ends one period later.
    const int e = m_pTrieda->m_bDruheHodiny ? 1 : 0;
    for (int I = 0; I < nIndexCount; ++I) {
        // Block mode 2 has already returned above, so this covers a repeated call after step 6
        // switched the block off.
        if (m_bNoBlok) {
            SetMaxVyucWindow(I, 0, nPeriods - 1);
            SetMinBlokWindow(I, nPeriods, -1);
            continue;
        }
        if (m_pTrieda->m_nManualnyBlok == 1) {
            // A negative setting means not entered. An unset start becomes 32 and an unset end -1,
            // so a minimum block with only one bound given is empty. An unset maximum window spans
            // 0 to 31.
            const int nMinOd = m_pTrieda->m_nMinBlokOd < 0 ? 32 : m_pTrieda->m_nMinBlokOd;
            const int nMinDo = m_pTrieda->m_nMinBlokDo < 0 ? -1 : m_pTrieda->m_nMinBlokDo;
            const int nMaxOd = m_pTrieda->m_nMaxVyucOd < 0 ? 0 : m_pTrieda->m_nMaxVyucOd;
            const int nMaxDo = m_pTrieda->m_nMaxVyucDo < 0 ? 31 : m_pTrieda->m_nMaxVyucDo;
            SetMinBlokWindow(I, nMinOd, nMinDo);
            SetMaxVyucWindow(I, nMaxOd, nMaxDo);
            continue;
        }
        // Any position of the week or year would do, as the nodes read through it hold one value
        // for the whole range.
        const int p = m_pMinBlokOd->GetFirstPosition(I);
        auto read = [&](CSInteger* pW, CSInteger* pY) {
            CSInteger* pNode = m_bYearLevel && pY ? pY : pW;
            return pNode ? pNode->GetValue(p) : 0;
        };
        // Clears the window first, so every trial starts from an empty minimum block.
        SetMinBlokWindow(I, 1, 0);
        int nCount = 0;
        // Each pass tries a block from 1 to i, and nCount is the last length accepted. Take five
        // days, 30 periods in both sums, e = 0 and nothing closed. Length 5 gives S = 25, which
        // leaves 5, so it passes. Length 6 gives S = 30, which leaves 0 while the wider window
        // offers 40, so the loop stops with nCount = 5.
        for (int i = 1; i <= nLast; ++i) {
            SetMinBlokWindow(I, 1, i);
            // The trial window reaches two periods past the block, plus e: for i = 4 it is 1 to 6.
            SetMaxVyucWindow(I, 1, std::min(nCount + 3 + e, 31));
            const int nA = read(m_pAktivnychDniW, m_pAktivnychDniY);
            // The block size counts every active day, though only nD of them may be used, so the
            // lesson sums are scaled up to match. With 5 active days and a limit of 4, g is 1.25
            // and 24 periods compare as 30.
            const float g = nA > nD ? static_cast<float>(nA) / static_cast<float>(nD) : 1.0f;
            const int nL = m_pObedInBlokW ? m_pObedInBlokW->GetValue(p) : 0;
            // A lunch gap takes a period of the block without a lesson, so it does not have to be
            // filled.
            const float S = static_cast<float>(read(m_pBlokVelkostAktivnaW, m_pBlokVelkostAktivnaY) - nL);
            const float fInBlok = static_cast<float>(read(m_pMaxInBlokW, m_pMaxInBlokY)) * g;
            const float fBound = static_cast<float>(read(m_pMaxInBlokMaxW, m_pMaxInBlokMaxY)) * g;
            const int nMaxSize = read(m_pMaxVyucVelkostAktivna, m_pMaxVyucVelkostAktivnaY);
            // The block would have more periods than the groups can fill. An exact fit still
            // passes this test.
            if (S > fInBlok) break;
            // Fewer than two periods would be left beyond the block while the wider window offers
            // more room than the lessons fill, so a longer block is refused.
            if (fBound - S < 2.0f && static_cast<float>(nMaxSize) > fInBlok) break;
            ++nCount;
        }
        if (nCount >= 3) {
            SetMinBlokWindow(I, 1 + e, nCount);
            // With nCount = 5 and e = 0 the window ends at period 7, or at the last period of a
            // shorter day.
            int nMaxDo = bOwnArea ? std::min(nCount + 2 + e, nPeriods - 1) : nPeriods - 1;
            SetMaxVyucWindow(I, f, nMaxDo);
            // The block is sized from each division's smallest group; its larger groups teach
            // their further periods after the block, so the window grows until it holds the
            // week of the busiest student (the largest group of every division).
            if (!m_bYearLevel) {
                // Done for weekly windows only, because the busiest load is a weekly figure. With
                // f = 1 and five free days, an end at 7 offers 35 periods; a load of 37 moves it
                // to 8, which offers 40. The end of the day stops the growth.
                const int nBusiest = WeekLoadOfBusiestStudent(p);
                while (nMaxDo < nPeriods - 1 && read(m_pMaxVyucVelkostAktivna, nullptr) < nBusiest)
                    SetMaxVyucWindow(I, f, ++nMaxDo);
            }
        } else {
            SetMaxVyucWindow(I, 0, nPeriods - 1);
            SetMinBlokWindow(I, nPeriods, -1);
            // Too short a block matters only when there is something to place; a week without such
            // lessons raises no warning.
            if (read(m_pMaxInBlokMaxW, m_pMaxInBlokMaxY) > 0) bIncomplete = true;
        }
    }

    // 6. An incomplete block: open windows, the block switched off, a warning.
    if (bIncomplete) {
        // One failed week is enough: the windows of every week are opened, including those where a
        // block was found.
        for (int I = 0; I < nIndexCount; ++I) {
            SetMaxVyucWindow(I, f, nPeriods - 1);
            SetMinBlokWindow(I, nPeriods, -1);
        }
        m_pBlok->SetSuspended(true);
        m_pBlok->SetAllValues(0);
        // The edges are copied from the emptied minimum window, because the lunch block reads them
        // directly and would otherwise keep the old ones.
        m_pBlok->m_BlokStart.AssignFrom(m_pMinBlokOd);
        m_pBlok->m_BlokEnd.AssignFrom(m_pMinBlokDo);
        // From here on the class is treated as in block mode 2, although its block nodes exist.
        m_bNoBlok = true;
        m_bBlokIncomplete = true;
        CPodmWarning* pWarning = m_pGenerator->AddWarning(
            0, TranslateText("#2982") + " (" + TranslateText("#2986") + ": " + TranslateText("#2971") + ")", m_pTrieda,
            "constraints", "");
        pWarning->m_sName = "CPodmBlok-incomplete";
    }

    // 7. Lunch and day-limit corrections.
    if (m_pObedInBlok) {
        // Added only after the trials, which subtracted the lunch gaps from the block size
        // themselves. Connected earlier, the gaps would be counted twice.
        m_pMaxInBlokW->AddSource(m_pObedInBlok);
        m_pMaxInBlokMaxW->AddSource(m_pObedInBlok);
        if (m_bYearLevel) {
            m_pMaxInBlokY->AddSource(m_pObedInBlok);
            m_pMaxInBlokMaxY->AddSource(m_pObedInBlok);
        }
    }
    // Kept at 1 or more even when the windows offer no day at all.
    m_nMaxDays = std::max(1, m_pMaxVyucPlusLockedPosDni->GetMaxValue());
    if (nMaxDni >= 0 && nD < m_pMaxVyucPlusLockedPosDni->GetMaxValue()) {
        // Fewer days than the windows offer: a day is active when it has a lesson, and every
        // active day beyond the limit widens the block sizes by one day's worth.
        m_nMaxDays = nD;
        // Switched only now: during the trials active days had to follow the windows, since days
        // without placed lessons would have counted as inactive and given block sizes of 0.
        m_pAktivneDni->SetSource(GetAggregate(PAK_DEN_SUMBOOL));
        m_bDayLimitSwitch = true;
        CFastObList* pOwn = &m_OwnedObjects;
        auto* pLimit = new CSIntegerConstantW(pPool, nD, pOwn);
        // The number of active days above the limit: 5 active days with a limit of 4 give 1.
        auto* pExcess = new CSIntegerThreshold(m_pAktivnychDniW, pLimit, 0, pOwn);
        // Picks the smallest day size above 0: sizes 6, 6, 0, 5 give 5. If every day is 0 the
        // result is 0 and the correction adds nothing. The value is read once, so window changes
        // made after this point do not alter the factor.
        const auto smallestPositive = [](const CSInteger* pNode) {
            int nSmallest = 0;
            for (int c = 0; c < pNode->GetClassCount(); ++c) {
                const int v = pNode->GetValue(pNode->GetFirstPosition(c));
                if (v > 0 && (nSmallest == 0 || v < nSmallest)) nSmallest = v;
            }
            return nSmallest;
        };
        // With one day too many and a smallest day of 5, this adds 5 periods to the weekly size.
        m_pMinBlokVelkostAktivna->AddSource(
            new CSIntegerConstantMultiply(pExcess, smallestPositive(m_pMinBlokDen), false, pOwn));
        m_pBlokVelkostAktivnaW->AddSource(
            new CSIntegerConstantMultiply(pExcess, smallestPositive(m_pBlokDen), false, pOwn));
        m_pMaxVyucVelkostAktivna->AddSource(
            new CSIntegerConstantMultiply(pExcess, smallestPositive(m_pMaxVyucDenVelkost), false, pOwn));
        // The groups' sum grows by one period for each extra day, not by a whole day's size.
        m_pMaxInBlokW->AddSource(pExcess);
        if (m_bYearLevel && m_pMaxInBlokY) m_pMaxInBlokY->AddSource(pExcess);
    }
}
