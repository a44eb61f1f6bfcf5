/*
 * Spreads the lessons of a class over the days of the week or term.
 * BuildEvenDistributionConstraints first applies the relationships that cover the class, then a
 * generated default for subjects that still have uncovered lessons; the shared list "handled"
 * carries what is covered from one step to the next, so the relationships must come first.
 * BuildEvenDistributionForSubject cuts the lessons into sets, one per student group, and
 * EvenDistributionFits drops sets whose weekly periods are out of bounds.
 * CreateEvenDistributionConstraint then derives day and period limits for a set and makes its
 * checks. CPodmCD and CPodmCDDen add rules between whole-class and divided lessons.
 */
#include "engine/constraints/EvenDistributionConstraints.h"

#include <algorithm>
#include <vector>

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerCurriculum.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CRokHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CTriedaPredmetHelper.h"
#include "lessons/CHodina.h"
#include "lessons/CVztah.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNAMIC(CPodmVztahRovnomerne, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmCD, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmCDDen, CPodmienka)

namespace {

// Used both as the switch that turns off all of this and as the key given to PrepareChecks.
constexpr int kRovnomerneKeyDistribution = 64;
// When this key is off, the relationships are skipped but the default setting still runs.
constexpr int kRovnomerneKeyRelations = 32;
/// The level a subject without its own distribution level takes.
constexpr int kRovnomerneDefaultLevel = 3;

/// The values of a week- or term-level node, one per index of the level.
std::vector<int> RovnomerneValues(CSIEkvivalenciaPool* pPool, CSInteger* pNode, int nLevel) {
    // Terms form the outer loop and weeks the inner one: 2 terms of 3 weeks give 6 values at week
    // level and 2 at term level, read at week 0. Vectors read at the same level can therefore be
    // indexed together. A null node gives zeros.
    std::vector<int> out;
    const int nTerms = pPool->GetDim(STypT);
    const int nWeeks = nLevel == STypW ? pPool->GetDim(STypW) : 1;
    for (int t = 0; t < nTerms; ++t)
        for (int w = 0; w < nWeeks; ++w) out.push_back(pNode ? pNode->GetValue(pPool->GetPosition(t, w, 0, 0)) : 0);
    return out;
}

/// The smallest positive value of a node; 0 when none.
int RovnomerneMinPositive(const std::vector<int>& values) {
    // Zeros mean an index without any lessons and are ignored: 0, 4, 2 gives 2.
    int nMin = 0;
    for (int v : values)
        if (v > 0 && (nMin == 0 || v < nMin)) nMin = v;
    return nMin;
}

// A missing subject counts as the strictest level, 4. A negative level means none was set and
// becomes 3; larger values are cut to 4. Level 0 passes through and later switches the automatic
// limits off.
int RovnomerneLevel(const CPredmet* pPredmet) {
    if (!pPredmet) return 4;
    return pPredmet->m_nDistributionLevel < 0 ? kRovnomerneDefaultLevel : std::min(pPredmet->m_nDistributionLevel, 4);
}

/// The automatic limits of one index of the level.
struct SRovnomerneIndex {
    // The least number of days to use; merged into L1.
    int m_nDays = 1;
    // The most days that can be used; merged into L2. It keeps its value when m_nDays is lowered.
    int m_nUsable = 1;
    // The least periods on a day that has a lesson; merged into L3.
    int m_nSpread = 0;
    // The most periods on one day; merged into L4.
    int m_nPerDay = 0;
};

/// bOwnSetting: a lesson of the set has its own distribution setting, which lowers the days
/// by at least one (the cards may then pair up on a day, side by side).
SRovnomerneIndex RovnomerneAutoIndex(int nPossibleDays, int nLevelDays, int nPeriods, int nLongest, int nShortest,
                                     int nLevel, bool bSameLength, bool bOwnSetting) {
    SRovnomerneIndex r;
    // The days are capped by both counts and never fall below 1, which keeps the division below
    // valid. Without possible days the level's own count is used.
    r.m_nDays = std::max(1, std::min(nPossibleDays > 0 ? nPossibleDays : nLevelDays, nLevelDays));
    r.m_nUsable = r.m_nDays;
    const int nDays = r.m_nDays;
    // Starts from the most even split. 7 periods on 5 days round up to 2 a day; as 5 * 2 is not 7,
    // some day gets less and the least drops to 1. The least also stays within the shortest card,
    // since one such card may be alone on a day.
    r.m_nPerDay = std::max(nLongest, (nPeriods + nDays - 1) / nDays);
    r.m_nSpread = std::min(nDays * r.m_nPerDay == nPeriods ? r.m_nPerDay : r.m_nPerDay - 1, nShortest);
    // nW is the number of days that may stay empty, nB the periods by which the days may differ
    // further. Levels 3 and above leave both at 0 and keep the even split.
    int nW = 0, nB = 0;
    if (nLevel == 1) {
        if (nDays == 2) {
            if (nPeriods <= 3)
                nW = 1;
            else if (nPeriods <= 7)
                nB = 1;
            else
                nB = 2;
        } else if (nDays >= 3) {
            nW = nDays == 3 ? 1 : nDays <= 5 ? 2 : nDays <= 7 ? 3 : nDays <= 9 ? 4 : 5;
        }
    } else if (nLevel == 2) {
        if (nDays == 2)
            nB = 1;
        else if (nDays == 3)
            (nPossibleDays == 3 ? nW : nB) = 1;
    }
    // Applied after the level table, and the nW branch is tested first, so an own setting takes
    // the place of an nB from the table.
    if (bOwnSetting) nW = std::max(nW, 1);
    if (nW > 0) {
        // Level 1 with 5 periods on 5 days, single cards: nW is 2, so 3 days suffice, and the
        // daily limit grows from 1 to 2 because 3 * 1 is less than 5. The result is 3 to 5 days
        // with at most 2 periods each.
        r.m_nDays = std::min(r.m_nDays, std::max(1, r.m_nUsable - nW));
        while (r.m_nPerDay * r.m_nDays < nPeriods) ++r.m_nPerDay;
    } else if (nB > 0) {
        r.m_nSpread = std::max(1, r.m_nSpread - nB);
        // The limit is capped by what remains when the other days hold just the least. Level 2
        // with 4 single periods on 2 days: 2 a day grows to 3, and 4 - 1 * 1 is 3 too, so a 3 + 1
        // split is allowed.
        r.m_nPerDay = std::min(r.m_nPerDay + nB, nPeriods - r.m_nSpread * (r.m_nDays - 1));
        r.m_nPerDay = std::max(r.m_nPerDay, 1);
        while (r.m_nPerDay * r.m_nDays < nPeriods) ++r.m_nPerDay;
    }
    // Cards of one length can fill a day in multiples of that length alone. 6 periods in double
    // cards on 2 days give an even 3 a day, which no doubles can make; the limits become 2 and 4.
    // Skipped once the days were lowered.
    if (r.m_nSpread > 1 && r.m_nDays == r.m_nUsable && r.m_nDays > 1 && bSameLength && nLongest > 1) {
        r.m_nSpread -= r.m_nSpread % nLongest;
        r.m_nPerDay += (nLongest - r.m_nPerDay % nLongest) % nLongest;
    }
    return r;
}

/// A period-level mask of the periods up to the last one (inclusive), every day.
CSInteger* RovnomerneEarlyMask(CSIEkvivalenciaPool* pPool, int nLast, CFastObList* pOwner) {
    auto* pNode = new CSIntegerConstantH(pPool, 0, pOwner);
    // The equivalence distinguishes day and period, not term or week, so the values are written at
    // term 0 and week 0. With nLast 2 the periods 0, 1 and 2 get a 1 on each day.
    pNode->SetEkvivalencia(
        pPool->GetLevelEkvivalencia(STypH)->CombineWith(pPool->GetLevelEkvivalencia(STypD))->ProjectToLevel(STypH));
    for (int d = 0; d < pPool->GetDim(STypD); ++d)
        for (int h = 0; h <= nLast && h < pPool->GetDim(STypH); ++h) pNode->SetValue(pPool->GetPosition(0, 0, d, h), 1);
    // Set after the values are filled in; from here on the node counts as constant.
    pNode->m_bConst = true;
    return pNode;
}

/// A lesson of the entire class (a group of a division of one group).
bool RovnomerneIsWholeClass(CAlgoritmus* pAlgoritmus, CTriedaHelper* pTrieda, CObject* pHodina) {
    // Also false when the lesson has no helper or no division in this class.
    auto* pHelper = pAlgoritmus->GetHelperAs<CHodinaHelper>(pHodina);
    CDelenieHelper* pDelenie = pHelper ? pHelper->FindDivisionForClass(pTrieda) : nullptr;
    return pDelenie && pDelenie->m_bSingleGroup;
}

}  // namespace

CPodmCD::CPodmCD(CMiniHelper* pHelper, CTrieda* pTrieda, CPlocha* pSpecial, const std::vector<CPlocha*>& ordinary)
    : CPodmienka(pHelper) {
    m_sName = "CPodmCD";
    SetUINameId("#1347");
    m_sNastav = "vztah";
    m_pNastavObject = pTrieda;
    CFastObList counted, plochy, lessons;
    plochy.Add(pSpecial);
    // AppendUnique keeps each lesson once, so the union area below counts no card twice.
    lessons.AppendUnique(pSpecial->m_Hodiny);
    for (CPlocha* p : ordinary) {
        counted.Add(p->GetAggregate(PAK_POS));
        plochy.Add(p);
        lessons.AppendUnique(p->m_Hodiny);
    }
    // Compares the positions of the whole-class lessons with those of each divided area, which is
    // why the order special first, ordinary after must be kept in the arguments.
    auto* pNeeded = new CSIntegerCDNeededCards(pSpecial->GetAggregate(PAK_POS), counted, &m_lstNodes);
    CPlocha* pUnion = pSpecial->m_pHelper->FindOrCreatePlocha(lessons);
    auto* pCheck = new CCheck(this);
    pCheck->AddPlocha(pSpecial);
    pCheck->m_Plochy.AppendUnique(plochy);
    // The check watches the needed cards together with the union's node for cards not yet placed,
    // as one sum with the bound 0.
    pCheck->WatchSumOf(pNeeded, pUnion->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH), 0);
    pCheck->m_nMaxRelaxation = 10;
    pCheck->SetImportance(ImportanceNormal);
    PrepareChecks(kRovnomerneKeyDistribution);
}

CPodmCDDen::CPodmCDDen(CTriedaHelper* pTrieda, CVztah* pVztah, CPlocha* pWhole, CPlocha* pDivided)
    : CPodmienka(pTrieda) {
    m_sName = "CPodmCD";
    SetUINameId("#1337");
    m_sNastav = "vztah";
    m_pNastavObject = pVztah;
    CFastObList plochy;
    plochy.Add(pWhole);
    plochy.Add(pDivided);
    // The two areas are the two sets and the parameter is 1: a day may hold whole-class lessons or
    // divided ones, not both.
    CreateCheck(this, CheckTypeMaxSetsPerDay, plochy, 1)->SetImportance(ImportanceNormal);
    PrepareChecks(kRovnomerneKeyDistribution);
}

CPodmCD* CreateDivisionNeedsConstraint(CMiniHelper* pHelper, CTrieda* pTrieda, CPlocha* pSpecial,
                                       const std::vector<CPlocha*>& ordinary) {
    // With fewer than two divided areas there is nothing to balance between the parts, so no
    // constraint is made and the result is null.
    if (!pSpecial || pSpecial->m_Hodiny.IsEmpty() || ordinary.size() < 2) return nullptr;
    return new CPodmCD(pHelper, pTrieda, pSpecial, ordinary);
}

CPodmCDDen* CreateDivisionDayConstraint(CTriedaHelper* pTrieda, CVztah* pVztah, const CFastObList& lessons) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    CFastObList whole, divided;
    // Lessons without a division in this class land on the divided side, because the helper
    // returns false for them.
    for (CObject* p : lessons) (RovnomerneIsWholeClass(pAlgoritmus, pTrieda, p) ? whole : divided).Add(p);
    if (whole.IsEmpty() || divided.IsEmpty()) return nullptr;
    return new CPodmCDDen(pTrieda, pVztah, pTrieda->FindOrCreatePlocha(whole), pTrieda->FindOrCreatePlocha(divided));
}

CPodmVztahRovnomerne::CPodmVztahRovnomerne(CMiniHelper* pHelper, CVztah* pVztah, CPredmet* pPredmet, bool bDefault)
    : CPodmienka(pHelper), m_pVztah(pVztah), m_pPredmet(pPredmet), m_bDefault(bDefault) {
    m_sName = "CPodmVztahRovnomerne";
    SetUINameId("#2994");
    CAlgoritmus* pAlgoritmus = GetAlgoritmus();
    // The default relationship is generated and not in the year's list, so it gets "constraints"
    // as its settings target and the subject as its object.
    const bool bYearRelation = pAlgoritmus && pAlgoritmus->GetRok()->m_lstVztahy.Find(pVztah) >= 0;
    m_sNastav = bYearRelation ? "vztahrovnomerne" : "constraints";
    m_pNastavObject = bDefault && pPredmet ? static_cast<CObject*>(pPredmet) : static_cast<CObject*>(pVztah);
}

bool ListIsSubsetOf(const CFastObList& a, const CFastObList& b) {
    // An empty first list counts as a subset.
    for (CObject* p : a)
        if (!b.Contains(p)) return false;
    return true;
}

bool EvenDistributionFits(CAlgoritmus* pAlgoritmus, const CVztah* pVztah, const CFastObList& lessons) {
    const CVztahRovnomerne* pSetting = pVztah->m_pRovnomerne.get();
    // A missing or non-positive bound means no bound; with neither set, every set of lessons fits.
    if (!pSetting || (pSetting->m_nMinHodinVTriede <= 0 && pSetting->m_nMaxHodinVTriede <= 0)) return true;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    // The sum node serves this one test and lives in a local list, not in the pool's or a
    // helper's.
    CFastDObList temporary;
    auto* pSum = new CSIntegerSumW(&temporary);
    for (CObject* p : lessons)
        if (auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p))
            if (CSInteger* pHodin = pHodina->GetAggregate(PAK_TYZDEN_HODIN)) pSum->BindAndAddSource(pHodin);
    const std::vector<int> values = RovnomerneValues(pPool, pSum, STypW);
    // The values are copied out first; then the nodes are detached, so the lessons' aggregates
    // keep no link to a sum that ends with this call.
    for (CObject* p : temporary) static_cast<CSInteger*>(p)->DetachFromSources();
    if (pSetting->m_nMinHodinVTriede > 0) {
        // Weeks without lessons are left out of the lower bound. With a minimum of 3, weeks of 0
        // and 4 periods fit, while weeks of 2 and 4 do not.
        const int nMinPositive = RovnomerneMinPositive(values);
        if (values.empty() || (nMinPositive > 0 && nMinPositive < pSetting->m_nMinHodinVTriede)) return false;
    }
    const int nLargest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return pSetting->m_nMaxHodinVTriede <= 0 || pSetting->m_nMaxHodinVTriede >= nLargest;
}

CPodmVztahRovnomerne* CreateEvenDistributionConstraint(CPredmet* pPredmet, CVztah* pVztah, bool bDefault,
                                                       const CFastObList& lessons, CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    const CVztahRovnomerne& setting = pVztah->EnsureRovnomerne();
    const bool bUseSubject = setting.m_bPodlaPredmetu != 0;
    // 1. The importance.
    int h = pVztah->m_nImportance;
    // When the subject's settings are in force, the relationship's importance is replaced either
    // way: by the subject's own, or by -1, which lets each check use its own default.
    if (pPredmet && bUseSubject && pPredmet->m_nDistributionImportance >= 0)
        h = pPredmet->m_nDistributionImportance;
    else if (bUseSubject)
        h = -1;
    // Importance 6 makes no constraint at all. The caller still marks the lessons as handled, so
    // the default does not step in for them.
    if (h == 6) return nullptr;
    // 2. The owner, the area and the distribution level.
    CMiniHelper* pOwner = pTrieda;
    int w = 4;
    if (pPredmet) {
        pOwner = pTrieda->GetTriedaPredmetHelper(pPredmet, true);
        w = RovnomerneLevel(pPredmet);
    } else {
        bool bAny = false;
        for (CObject* p : pVztah->m_lstPredmety) {
            // The loosest subject decides for a joint set: levels 3 and 1 give 1. bAny lets the
            // first subject replace the starting 4, which stays if the list is empty.
            w = bAny ? std::min(w, RovnomerneLevel(static_cast<CPredmet*>(p)))
                     : RovnomerneLevel(static_cast<CPredmet*>(p));
            bAny = true;
        }
    }
    CPlocha* pArea = pOwner->FindOrCreatePlocha(lessons);
    // 3. Spacing and consecutive days.
    const bool bSpacing = bUseSubject ? w == 4 : setting.m_bCheckDniZaSebou != 0;
    bool bOwnSetting = false;
    // One lesson with a distribution of its own is enough: it asks for cards without gaps and
    // makes the automatic limits allow a day less.
    for (CObject* p : lessons)
        if (static_cast<CHodina*>(p)->m_nDistribution != 0) bOwnSetting = true;
    const bool bConsecutive = setting.m_bKartyZaSebou != 0 || bOwnSetting;
    // 4. The limits.
    bool bTermLevel = false;
    // Each length is compared with the one before it, which is enough to find any difference in
    // the list.
    bool bSameLength = true;
    int nFirstLength = -1;
    int nSingleTerms = 0, nSeveralTerms = 0;
    for (CObject* p : lessons) {
        auto* pHodina = pAlgoritmus->GetHelperAs<CHodinaHelper>(p);
        if (!pHodina) continue;
        // More than one week mask means the lesson's week is not fixed, so a count per week would
        // not be settled. The whole set is then limited per term.
        if (pHodina->m_pWeeksDef && pHodina->m_pWeeksDef->GetMaskCount() > 1) bTermLevel = true;
        if (pHodina->m_pTermsDef && pHodina->m_pTermsDef->GetMaskCount() > 1)
            ++nSeveralTerms;
        else
            ++nSingleTerms;
        if (nFirstLength >= 0 && nFirstLength != pHodina->m_nLength) bSameLength = false;
        nFirstLength = pHodina->m_nLength;
    }
    const int nLevel = bTermLevel ? STypT : STypW;
    auto* pPodmienka = new CPodmVztahRovnomerne(pOwner, pVztah, pPredmet, bDefault);
    // One explicit limit is enough to switch the automatic ones off. Limits left at -1 then make
    // no check.
    const bool bExplicit =
        setting.m_nMinDni >= 0 || setting.m_nMaxDni >= 0 || setting.m_nMinHodinDen >= 0 || setting.m_nMaxHodinDen >= 0;
    int L1 = -1, L2 = -1, L3 = -1, L4 = -1;
    if (bExplicit) {
        L1 = setting.m_nMinDni;
        L2 = setting.m_nMaxDni;
        L3 = setting.m_nMinHodinDen;
        L4 = setting.m_nMaxHodinDen;
    } else if (w != 0) {
        const std::vector<int> possible = RovnomerneValues(
            pPool, pArea->GetAggregate(bTermLevel ? PAK_TERM_DNI_MOZNEPOS : PAK_TYZDEN_DNI_MOZNEPOS), nLevel);
        const std::vector<int> levelDays =
            RovnomerneValues(pPool, pArea->GetAggregate(bTermLevel ? PAK_TERM_DNI : PAK_TYZDEN_DNI), nLevel);
        const std::vector<int> periods =
            RovnomerneValues(pPool, pArea->GetAggregate(bTermLevel ? PAK_TERM_HODIN : PAK_TYZDEN_HODIN), nLevel);
        CSInteger* pMax = pArea->GetAggregate(PAK_MAXDLZKA);
        CSInteger* pMin = pArea->GetAggregate(PAK_MINDLZKA);
        const int nLongest = std::max(1, pMax ? pMax->GetMaxValue() : 1);
        const int nShortest = std::max(1, pMin ? pMin->GetMinValue() : 1);
        bool bFirst = true;
        for (std::size_t i = 0; i < periods.size(); ++i) {
            // An index without periods would give a least of 1 day and weaken the merged limits,
            // so it is skipped.
            if (periods[i] <= 0) continue;
            const SRovnomerneIndex r = RovnomerneAutoIndex(possible[i], std::max(1, levelDays[i]), periods[i], nLongest,
                                                           nShortest, w, bSameLength, bOwnSetting);
            // One set of limits has to suit every week or term, so the loosest value wins on each
            // side: indexes that give 2 to 3 days and 1 to 2 days merge to 1 to 3.
            L1 = bFirst ? r.m_nDays : std::min(L1, r.m_nDays);
            L2 = bFirst ? r.m_nUsable : std::max(L2, r.m_nUsable);
            L3 = bFirst ? r.m_nSpread : std::min(L3, r.m_nSpread);
            L4 = bFirst ? r.m_nPerDay : std::max(L4, r.m_nPerDay);
            bFirst = false;
        }
        // When some lessons may move between terms and others may not, the number of days in one
        // term is not fixed. L1 at -1 drops the least-days check and also the capacity test
        // further down.
        if (nSingleTerms > 0 && nSeveralTerms > 0 && L1 > 1) L1 = -1;
    }
    pPodmienka->m_nL1 = L1;
    pPodmienka->m_nL2 = L2;
    pPodmienka->m_nL3 = L3;
    pPodmienka->m_nL4 = L4;
    // 5. The spacing value.
    int C = -1;
    // n is the number of lesson days and m the fewest days with a possible position. Two lesson
    // days among at least 3 possible ones may not be adjacent (C = 1); three among at least 4 may
    // not all be in a row (C = 2). With fewer possible days spacing could not be met, so C stays
    // -1.
    if (bSpacing && !bDefault) {
        CSInteger* pDays = pArea->GetAggregate(bTermLevel ? PAK_TERM_DNI : PAK_TYZDEN_DNI);
        const int n = std::min(pDays ? pDays->GetMaxValue() : 0, L2 >= 0 ? L2 : 1000);
        const int m = RovnomerneMinPositive(RovnomerneValues(
            pPool, pArea->GetAggregate(bTermLevel ? PAK_TERM_DNI_MOZNEPOS : PAK_TYZDEN_DNI_MOZNEPOS), nLevel));
        if (n == 2)
            C = m >= 3 ? 1 : -1;
        else if (n == 3 && m >= 4)
            C = 2;
    }
    pPodmienka->m_nSpacing = C;
    // 6. Too many single cards of one lesson for the days.
    if (lessons.GetCount() == 1 && bUseSubject) {
        auto* pHodina = static_cast<CHodina*>(lessons.GetAt(0));
        const CRok* pRok = pAlgoritmus->GetRok();
        const CObdobie* pFirstWeeks = pRok->m_lstTyzdne.IsEmpty() ? nullptr : pRok->m_lstTyzdne.GetAt(0);
        const bool bFirstWeeks = !pHodina->m_pTyzdenDef || pHodina->m_pTyzdenDef == pFirstWeeks;
        // With 5 days the threshold is 11 cards, at which some day must take at least 3. The
        // constraint is still returned, with the problem key but without checks.
        if (pHodina->m_nLength <= 0 && bFirstWeeks && pHodina->m_nCount >= pRok->GetDenCount() * 2 + 1) {
            pPodmienka->AddZlavaKey(ProblemKindTooManyCards);
            return pPodmienka;
        }
    }
    // 7. Too few periods for the limits: the checks are made inactive.
    int nTypeFlag = 0;
    {
        const std::vector<int> periods =
            RovnomerneValues(pPool, pArea->GetAggregate(bTermLevel ? PAK_TERM_HODIN : PAK_TYZDEN_HODIN), nLevel);
        int nSum = 0;
        for (int v : periods) nSum += v;
        // For example 3 days of at least 2 periods need 6, so a sum of 5 cannot meet them. The
        // flag is joined to the type of each check made below, which is why this test comes before
        // them.
        if (L1 >= 0 && L3 >= 0 && nSum < L3 * L1) {
            pPodmienka->AddZlavaKey(ProblemKindCapacity);
            nTypeFlag = kCheckTypeDescriptive;
        }
    }
    // 8. The checks.
    auto check = [&](int nType, int nParameter, int nImportance) {
        CCheck* pCheck = CreateCheckForNode(pPodmienka, nType | nTypeFlag, pArea, nParameter);
        // An importance from the relationship or subject overrides the check's own default.
        pCheck->SetImportance(h >= 0 ? h : nImportance);
        return pCheck;
    };
    // A day with a lesson has at least one period anyway, so a least of 1 needs no check.
    if (L3 > 1) check(CheckTypeMinPeriodsPerLessonDay, L3, ImportanceNormal);
    // A limit of 1 a day is weighted higher than a looser one.
    if (L4 > 0) check(CheckTypeMaxPeriodsPerDay, L4, L4 == 1 ? ImportanceHigh : ImportanceNormal);
    if (L1 >= 0)
        check(bTermLevel ? CheckTypeMinDaysPerLessonTerm : CheckTypeMinDaysPerLessonWeek, L1, ImportanceNormal);
    if (L2 >= 0) check(bTermLevel ? CheckTypeMaxDaysPerTerm : CheckTypeMaxDaysPerWeek, L2, ImportanceNormal);
    if (C >= 0) check(CheckTypeMaxDaysInRow, C, ImportanceLow);
    if (bConsecutive) check(bTermLevel ? CheckTypeMaxGapsPerTerm : CheckTypeMaxGapsPerWeek, 0, ImportanceNormal);
    if (setting.m_nPocetKarietPredHodinou > 0 && setting.m_nPredHodinou >= 0) {
        // A period past the last one is reported as a definition problem, and just this check is
        // left out; the ones above remain.
        if (setting.m_nPredHodinou > pAlgoritmus->GetLastPeriodIndex()) {
            pPodmienka->AddZlavaKey(ProblemKindDefinition);
        } else {
            // The mask is kept in the constraint's own node list, and the area made from it counts
            // the cards in the early periods alone.
            CSInteger* pMask = RovnomerneEarlyMask(pPool, setting.m_nPredHodinou, &pPodmienka->m_lstNodes);
            CPlocha* pEarly = pOwner->FindPlochaWithMask(lessons, pMask);
            CCheck* pCheck = CreateCheckForNode(pPodmienka, CheckTypeMinPeriodsPerWeek | nTypeFlag, pEarly,
                                                setting.m_nPocetKarietPredHodinou);
            pCheck->SetImportance(h >= 0 ? h : ImportanceLow);
        }
    }
    pPodmienka->PrepareChecks(kRovnomerneKeyDistribution);
    return pPodmienka;
}

void BuildEvenDistributionForSubject(CTriedaHelper* pTrieda, CVztah* pVztah, CPredmet* pPredmet, CFastObList& handled,
                                     bool bDefault) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    const CVztahRovnomerne& setting = pVztah->EnsureRovnomerne();
    // 1. The class's lessons of the subject that belong to a group of the class.
    CFastObList lessons;
    // Kept in order of first appearance, which fixes the order in which the sets and their
    // constraints are made.
    std::vector<CDelenieHelper*> divisions;
    for (CObject* p : pTrieda->m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        // For a joint set pPredmet is null and any subject of the relationship counts.
        const bool bSubject = setting.m_bSkupinaKariet == 0 ? pHodina->m_pPredmet == pPredmet
                                                            : pVztah->m_lstPredmety.Find(pHodina->m_pPredmet) >= 0;
        if (!bSubject) continue;
        auto* pHelper = pAlgoritmus->GetHelperAs<CHodinaHelper>(pHodina);
        CDelenieHelper* pDelenie = pHelper ? pHelper->FindDivisionForClass(pTrieda) : nullptr;
        // A lesson without a division in this class belongs to no group here, so it enters no set
        // and is not marked as handled.
        if (!pDelenie) continue;
        lessons.Add(pHodina);
        if (std::find(divisions.begin(), divisions.end(), pDelenie) == divisions.end()) divisions.push_back(pDelenie);
    }
    if (lessons.IsEmpty()) return;
    CFastObList special;
    bool bOrdinary = false;
    for (CObject* p : lessons) {
        if (RovnomerneIsWholeClass(pAlgoritmus, pTrieda, p))
            special.Add(p);
        else
            bOrdinary = true;
    }
    const bool bJoint = setting.m_bCheckCelaMedziDelenymi != 0;
    const bool bDay = setting.m_bCheckCelaDelenaNemozuJedenDen != 0;
    // Needs both kinds of lessons and one of the two switches; otherwise the plain sets at the end
    // apply.
    if (!special.IsEmpty() && bOrdinary && (bJoint || bDay)) {
        // 3. Split mode: each part of the division together with the whole-class lessons.
        std::vector<CFastObList> sets;
        for (CDelenieHelper* pDelenie : divisions) {
            if (pDelenie->m_bSingleGroup) continue;
            // A group with lessons A and whole-class lessons W becomes the set A + W, which is
            // what its students attend. Groups without own lessons are dropped, so W does not form
            // a set by itself.
            auto addSet = [&](const CFastObList& own) {
                if (own.IsEmpty()) return;
                CFastObList set = own;
                set.AppendUnique(special);
                sets.push_back(set);
            };
            if (!pDelenie->m_pSkupiny) {
                // Without group records the seminar group number takes their place. A lesson whose
                // number is outside 1 to 99 joins no set.
                for (int i = 1; i <= 99; ++i) {
                    CFastObList own;
                    for (CObject* p : lessons)
                        if (!special.Contains(p) && static_cast<CHodina*>(p)->m_nSeminarGroup == i) own.Add(p);
                    addSet(own);
                }
                continue;
            }
            for (CObject* g : pDelenie->m_pSkupiny->m_Skupiny) {
                CFastObList own;
                for (CObject* p : lessons)
                    if (!special.Contains(p) && static_cast<CSkupinaHelper*>(g)->m_Hodiny.Contains(p)) own.Add(p);
                addSet(own);
            }
        }
        std::vector<CPlocha*> ordinary;
        bool bMade = false;
        for (const CFastObList& set : sets) {
            if (!EvenDistributionFits(pAlgoritmus, pVztah, set) || (bDefault && ListIsSubsetOf(set, handled))) continue;
            CreateEvenDistributionConstraint(pPredmet, pVztah, bDefault, set, pTrieda);
            handled.AppendUnique(set);
            bMade = true;
            CFastObList own;
            // The divided lessons are taken out of the set again, since the division rules need
            // them apart from the whole-class ones.
            for (CObject* p : set)
                if (!special.Contains(p)) own.Add(p);
            ordinary.push_back(pTrieda->FindOrCreatePlocha(own));
        }
        // Runs after the loop because it needs the areas of all parts that passed. A single part
        // is not enough, and the call then makes nothing.
        if (bMade && bJoint) {
            CMiniHelper* pOwner =
                pPredmet ? static_cast<CMiniHelper*>(pTrieda->GetTriedaPredmetHelper(pPredmet, true)) : pTrieda;
            CreateDivisionNeedsConstraint(pOwner, pTrieda->m_pTrieda, pTrieda->FindOrCreatePlocha(special), ordinary);
        }
        // Uses all lessons found, including those of parts that did not fit.
        if (bMade && bDay) CreateDivisionDayConstraint(pTrieda, pVztah, lessons);
        return;
    }
    // 4. The sets: by group of each division, or by seminar group number without groups.
    std::vector<CFastObList> sets;
    // Whole-class divisions are included here and give sets of their own, next to those of the
    // divided groups.
    for (CDelenieHelper* pDelenie : divisions) {
        if (!pDelenie->m_pSkupiny) {
            for (int i = 1; i <= 99; ++i) {
                CFastObList set;
                for (CObject* p : lessons)
                    if (static_cast<CHodina*>(p)->m_nSeminarGroup == i) set.Add(p);
                if (!set.IsEmpty()) sets.push_back(set);
            }
            continue;
        }
        for (CObject* g : pDelenie->m_pSkupiny->m_Skupiny) {
            CFastObList set;
            for (CObject* p : lessons)
                if (static_cast<CSkupinaHelper*>(g)->m_Hodiny.Contains(p)) set.Add(p);
            if (!set.IsEmpty()) sets.push_back(set);
        }
    }
    for (const CFastObList& set : sets) {
        if (!EvenDistributionFits(pAlgoritmus, pVztah, set)) continue;
        // A default set is skipped when every lesson in it is covered. If one is not, the whole
        // set is used, covered lessons included.
        if (bDefault && ListIsSubsetOf(set, handled)) continue;
        CreateEvenDistributionConstraint(pPredmet, pVztah, bDefault, set, pTrieda);
        handled.AppendUnique(set);
    }
}

void BuildEvenDistributionConstraints(CTriedaHelper* pTrieda) {
    CAlgoritmus* pAlgoritmus = pTrieda->m_pGenerator;
    // Tested before anything else, so the default setting is dropped as well.
    if (pAlgoritmus->IsZlavaOff(kRovnomerneKeyDistribution)) return;
    CFastObList handled;
    if (!pAlgoritmus->IsZlavaOff(kRovnomerneKeyRelations)) {
        for (CObject* p : pAlgoritmus->m_lstVztahy) {
            auto* pVztah = static_cast<CVztah*>(p);
            if (pVztah->m_nTyp != VztahRovnomerne || !pVztah->m_pRovnomerne ||
                !pVztah->CoversTrieda(pTrieda->m_pTrieda))
                continue;
            // A joint relationship is applied once with a null subject; otherwise each of its
            // subjects gets its own sets.
            if (pVztah->m_pRovnomerne->m_bSkupinaKariet != 0) {
                BuildEvenDistributionForSubject(pTrieda, pVztah, nullptr, handled, false);
                continue;
            }
            for (CObject* q : pVztah->m_lstPredmety)
                BuildEvenDistributionForSubject(pTrieda, pVztah, static_cast<CPredmet*>(q), handled, false);
        }
    }
    // The lessons no relationship covered get the default setting, subject by subject.
    CFastObList predmety;
    // "handled" is final at this point. A subject comes in as soon as one of its lessons is
    // uncovered.
    for (CObject* p : pTrieda->m_Hodiny)
        if (!handled.Contains(p)) predmety.AddUnique(static_cast<CHodina*>(p)->m_pPredmet);
    if (predmety.IsEmpty()) return;
    auto* pDefault = new CVztah;
    pDefault->SetTyp(VztahRovnomerne);
    pDefault->m_bVsetkyTriedy = 0;
    pDefault->m_lstTriedy.AddTail(pTrieda->m_pTrieda);
    for (CObject* p : predmety)
        if (p) pDefault->m_lstPredmety.AddTail(p);
    CVztahRovnomerne& setting = pDefault->EnsureRovnomerne();
    setting.m_bSkupinaKariet = 0;
    // All four limits at -1 select the automatic limits, and the weekly bounds at -1 let every set
    // through EvenDistributionFits.
    setting.m_nMinDni = setting.m_nMaxDni = setting.m_nMinHodinDen = setting.m_nMaxHodinDen = -1;
    setting.m_nMinHodinVTriede = setting.m_nMaxHodinVTriede = -1;
    setting.m_bCheckDniZaSebou = 1;
    setting.m_bKartyZaSebou = 0;
    // With both switches off the default uses the plain sets and makes no rules between
    // whole-class and divided lessons.
    setting.m_bCheckCelaMedziDelenymi = setting.m_bCheckCelaDelenaNemozuJedenDen = 0;
    setting.m_nPocetKarietPredHodinou = setting.m_nPredHodinou = 0;
    // Importance and distribution level come from each subject.
    setting.m_bPodlaPredmetu = 1;
    // The constraints keep a pointer to this relationship, so the root helper's list holds it
    // beyond this call.
    pAlgoritmus->GetRootHelper()->m_OwnedObjects.Add(pDefault);
    for (CObject* p : predmety)
        if (p) BuildEvenDistributionForSubject(pTrieda, pDefault, static_cast<CPredmet*>(p), handled, true);
}
