/*
 * Turns one student into solver nodes: what the student is sure to attend, plus what the course
 * requests could add. The constructor must run after the class helper is registered; it fills the
 * lesson list and creates one helper per request, and these add their seminar lessons to the same
 * list. BuildNodes then takes the area of the uncertain lessons and feeds its hour counts to the
 * class's students division. CreateAggregate answers such area requests, using IsLessonCertain to
 * decide whether a lesson counts directly or through the options.
 */
#include "engine/model/CZiakHelper.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CZiakSeminarPredmetHelper.h"
#include "lessons/CHodina.h"
#include "records/CSkupina.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CZiakHelper, CHelper)

namespace {

/// The sum of the sources at the level (a single source at that level itself).
CSInteger* ZiakSumAtLevel(CSIEkvivalenciaPool* pPool, int nSTyp, const CFastObList& sources, CFastObList* pOwner) {
    // A lone source already at the level is handed back as it is, so pOwner does not own the
    // result in that case. One at another level still goes through a sum node to reach nSTyp.
    if (sources.GetCount() == 1 && static_cast<CSInteger*>(sources.GetAt(0))->GetSTyp() == nSTyp)
        return static_cast<CSInteger*>(sources.GetAt(0));
    return CreateSumNode(pPool, nSTyp, sources, pOwner);
}

}  // namespace

// m_pZiaciDelenie is initialised from m_pTrieda, so the header has to keep m_pTrieda declared
// first: members are initialised in declaration order. A student whose class has no helper gets
// null for both and joins no class lists.
CZiakHelper::CZiakHelper(CAlgoritmus* pAlgoritmus, CZiak* pZiak)
    : CHelper(pAlgoritmus), m_pGenerator(pAlgoritmus), m_pZiak(pZiak),
      m_pTrieda(pAlgoritmus->GetHelperAs<CTriedaHelper>(pZiak->m_pTrieda)),
      m_pZiaciDelenie(m_pTrieda ? m_pTrieda->m_pZiaciDelenie : nullptr), m_cGender(pZiak->m_cGender) {
    m_pSeminarMaxInBlok = new CSIntegerSumW(&m_OwnedObjects);
    m_pSeminarMaxInBlokY = new CSIntegerSumY(&m_OwnedObjects);
    m_pObject = pZiak;
    pAlgoritmus->SetHelperFor(pZiak, this);
    m_sName = "Ziak: " + pZiak->GetName();

    pAlgoritmus->AddHelper(HelperKindZiak, this);
    if (m_pTrieda) m_pTrieda->m_Ziaci.Add(this);
    if (m_pZiaciDelenie && m_pZiaciDelenie->m_pZiaci) m_pZiaciDelenie->m_pZiaci->m_Ziaci.Add(this);
    if (CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool()) {
        m_pSeminarMaxInBlok->BindPool(pPool);
        m_pSeminarMaxInBlokY->BindPool(pPool);
    }

    // The certain lessons: those of a groups division where the student is in a group.
    if (m_pTrieda)
        for (CObject* p : m_pTrieda->m_Hodiny) {
            auto* pHodina = static_cast<CHodina*>(p);
            auto* pHodinaHelper = pAlgoritmus->GetHelperAs<CHodinaHelper>(pHodina);
            CDelenieHelper* pDelenie = pHodinaHelper ? pHodinaHelper->FindDivisionForClass(m_pTrieda) : nullptr;
            // Only a division into groups can make a lesson certain; lessons of other divisions
            // may come in later through the course requests.
            if (!pDelenie || !pDelenie->m_pSkupiny) continue;
            for (CObject* q : pHodina->m_lstSkupiny) {
                auto* pSkupina = static_cast<CSkupina*>(q);
                // Automatic groups do not count as membership. One matching group is enough, hence
                // the break.
                if (pSkupina && !pSkupina->m_bAutomatic && pZiak->GetSkupinaMembership(pSkupina) >= 0) {
                    m_Hodiny.AddUnique(pHodina);
                    break;
                }
            }
        }

    // The request helpers look this student up through the generator and append to
    // m_SeminarPredmety and m_Hodiny, so the registration and the certain lessons above must come
    // first.
    for (CObject* p : pZiak->m_lstZiakPredmety)
        if (auto* pRequest = static_cast<CZiakPredmet*>(p); pRequest && pRequest->m_pPredmet)
            new CZiakSeminarPredmetHelper(pAlgoritmus, pRequest);
    // A second pass, because a request can be the alternative of one that stands later in the
    // list.
    for (CObject* p : m_SeminarPredmety) static_cast<CZiakSeminarPredmetHelper*>(p)->LinkAlternative();
}

CZiakHelper::~CZiakHelper() = default;

void CZiakHelper::BuildNodes() {
    if (!m_pZiaciDelenie) return;
    CDelenieHelper* pDelenie = m_pZiaciDelenie;
    CPlocha* pSeminar = GetSeminarPlocha();
    CSInteger* pHours = pSeminar ? pSeminar->GetAggregate(PAK_TYZDEN_HODIN) : nullptr;
    if (pHours && pDelenie->m_pHodinMax) pDelenie->m_pHodinMax->AddSource(pHours);
    // The hours source above is wanted for every class with a students division; all that follows
    // needs a block and stops here without one.
    if (!m_pTrieda || m_pTrieda->m_bNoBlok || !m_pTrieda->m_pBlok || !pSeminar) return;
    if (pHours && pDelenie->m_pMaxInBlokMaxW) pDelenie->m_pMaxInBlokMaxW->AddSource(pHours);
    if (pDelenie->m_pMaxInBlokW) pDelenie->m_pMaxInBlokW->AddSource(m_pSeminarMaxInBlok);
    const bool bYear = m_pTrieda->m_bYearLevel;
    if (bYear) {
        if (CSInteger* pYear = pSeminar->GetAggregate(PAK_ROK_HODIN); pYear && pDelenie->m_pMaxInBlokMaxY)
            pDelenie->m_pMaxInBlokMaxY->AddSource(pYear);
        if (pDelenie->m_pMaxInBlokY) pDelenie->m_pMaxInBlokY->AddSource(m_pSeminarMaxInBlokY);
    }
    auto* pInBlok = new CSIntegerOperator(pSeminar->GetAggregate(PAK_POS), false, m_pTrieda->m_pBlok, false, true,
                                          &m_OwnedObjects);
    m_pSeminarMaxInBlok->AddSource(pInBlok);
    // Unplaced cards have no position yet, so the block node cannot count them and they are added
    // separately: 4 positions inside the block and 2 unplaced cards give 6.
    if (CSInteger* pUnplaced = pSeminar->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH)) m_pSeminarMaxInBlok->AddSource(pUnplaced);
    if (bYear) {
        m_pSeminarMaxInBlokY->AddSource(pInBlok);
        if (CSInteger* pUnplaced = pSeminar->GetAggregate(PAK_ROK_MAXNEUMIESTNENYCH)) m_pSeminarMaxInBlokY->AddSource(pUnplaced);
    }
    AddNamedObject("SeminarMaxInBlok", m_pSeminarMaxInBlok);
}

CPlocha* CZiakHelper::GetSeminarPlocha() {
    // The area is fixed by the first call: a lesson added to m_Hodiny afterwards would not enter
    // it, so all request helpers must exist by then.
    if (m_pSeminarPlocha) return m_pSeminarPlocha;
    CFastObList lessons;
    for (CObject* p : m_Hodiny)
        if (!IsLessonCertain(static_cast<CHodina*>(p))) lessons.Add(p);
    m_pSeminarPlocha = FindOrCreatePlocha(lessons);
    return m_pSeminarPlocha;
}

CPlocha* CZiakHelper::GetSeminarPlochaForPredmety(const CFastObList& predmety) {
    CFastObList lessons;
    for (CObject* p : m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (!IsLessonCertain(pHodina) && predmety.Contains(pHodina->m_pPredmet)) lessons.Add(p);
    }
    return FindOrCreatePlocha(lessons);
}

CZiakSeminarPredmetHelper* CZiakHelper::FindSeminarPredmetHelper(const CPredmet* pPredmet) const {
    // With two requests for one subject only the earlier is found. The constructor makes helpers
    // only for requests that have a subject, so a null pPredmet finds nothing.
    for (CObject* p : m_SeminarPredmety) {
        auto* pHelper = static_cast<CZiakSeminarPredmetHelper*>(p);
        if (pHelper->m_pRequest->m_pPredmet == pPredmet) return pHelper;
    }
    return nullptr;
}

void CZiakHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    if (request.m_strKey.empty()) {
        request.m_childKeys.push_back("seminarpredmety");
        request.m_childKeys.push_back("plochaseminare");
    } else if (request.m_strKey == "seminarpredmety") {
        request.m_strCaption = "SeminarPredmety: " + std::to_string(m_SeminarPredmety.GetCount());
        request.m_childObjects.Append(m_SeminarPredmety);
    } else if (request.m_strKey == "plochaseminare") {
        request.m_strCaption = "PlochaSeminare ";
        // Shown only if already built; a dump does not create the area.
        if (m_pSeminarPlocha) request.m_childObjects.Add(m_pSeminarPlocha);
    }
}

bool CZiakHelper::IsLessonCertain(CHodina* pHodina) {
    auto* pHodinaHelper = m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina);
    // Membership is not tested here: the constructor takes a group lesson into m_Hodiny only after
    // checking it. A lesson with no helper, or with no division for the class, counts as not
    // certain.
    CDelenieHelper* pDelenie = pHodinaHelper ? pHodinaHelper->FindDivisionForClass(m_pTrieda) : nullptr;
    return pDelenie && pDelenie->m_pSkupiny;
}

CSInteger* CZiakHelper::GetLessonAggregate(CHodina* pHodina, int nKind) {
    if (!pHodina) return nullptr;
    // The subject leads to the request, the lesson's section to the option, and the option to the
    // item; a miss at any step gives null.
    CZiakSeminarPredmetHelper* pHelper = FindSeminarPredmetHelper(pHodina->m_pPredmet);
    CZiakSeminarPredmetHelperMoznost* pMoznost = pHelper ? pHelper->FindMoznost(pHodina->m_nSeminarGroup) : nullptr;
    if (!pMoznost) return nullptr;
    if (nKind == PAK_VYBRATA) return pMoznost->m_pValueNode;
    if (nKind != PAK_POS && (nKind < PAK_TYZDEN_MAXNEUMIESTNENYCH || nKind > PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV))
        return nullptr;
    CZiakSeminarPredmetHelperMoznostHodina* pItem = pMoznost->FindHodina(pHodina);
    return pItem ? pItem->GetAggregate(nKind) : nullptr;
}

void CZiakHelper::CreateAggregate(CPlocha& plocha, int nKind) {
    // The student sums its own per-week, term and year kinds; the rest are left to the area.
    const int nLevel = SummedKindLevel(nKind);
    if (nLevel < 0) return;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CFastObList* pNodes = &plocha.m_Nodes;
    CFastObList sources;
    CFastObList setAside;
    for (CObject* p : plocha.m_Hodiny) {
        auto* pHodina = static_cast<CHodina*>(p);
        if (IsLessonCertain(pHodina)) {
            auto* pHodinaHelper = m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina);
            if (CSInteger* pNode = pHodinaHelper ? pHodinaHelper->GetAggregate(nKind) : nullptr) sources.Add(pNode);
        } else {
            setAside.Add(pHodina);
        }
    }
    if (!setAside.IsEmpty())
        for (CObject* p : m_SeminarPredmety) {
            auto* pHelper = static_cast<CZiakSeminarPredmetHelper*>(p);
            if (!pHelper->m_Hodiny.ContainsAny(setAside)) continue;
            CFastObList optionSums;
            for (CObject* q : pHelper->m_Moznosti) {
                auto* pMoznost = static_cast<CZiakSeminarPredmetHelperMoznost*>(q);
                CFastObList items;
                for (CObject* r : pMoznost->m_Items) {
                    auto* pItem = static_cast<CZiakSeminarPredmetHelperMoznostHodina*>(r);
                    // The area may hold only part of the option's lessons, so the others are left
                    // out of its sum.
                    if (!setAside.Contains(pItem->m_pHodina)) continue;
                    if (CSInteger* pNode = pItem->GetAggregate(nKind)) items.Add(pNode);
                }
                if (!items.IsEmpty()) optionSums.Add(ZiakSumAtLevel(pPool, nLevel, items, pNodes));
            }
            if (optionSums.GetCount() == 1) {
                sources.Add(optionSums.GetAt(0));
            } else if (optionSums.GetCount() > 1) {
                // The options of a request exclude each other, so they are not added up: if
                // section 1 brings 3 + 1 hours and section 2 brings 3, the sources are 4 and 3 and
                // the request counts 4, not 7. Different requests each add their own source to the
                // final sum.
                auto* pMax = new CSIntegerMax(nLevel, pNodes);
                if (pPool) pMax->BindPool(pPool);
                for (CObject* q : optionSums) pMax->AddSource(static_cast<CSInteger*>(q));
                sources.Add(pMax);
            }
        }
    plocha.SetAggregate(nKind, ZiakSumAtLevel(pPool, nLevel, sources, pNodes));
}
