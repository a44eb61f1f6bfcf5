// CHodinaHelper: construction, the term, the lesson's divisions and room slots, the
// lesson-level nodes and the lesson's constraints (aggregates: CHodinaHelper_Aggregates.cpp).

#include "engine/model/CHodinaHelper.h"

#include <algorithm>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerChangeSTyp.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerPosition.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/SDumpLinks.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CBudovaHelper.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CMnozinaUcebniHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "engine/model/CPredmetHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/CUcebnaHelper.h"
#include "engine/model/CUcitelHelper.h"
#include "engine/model/GeneratorNames.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CHodinaHelper, CHodinaPlacementBase)
IMPLEMENT_DYNAMIC(CHodinaHelperPotrebnaUcebna, CMicroHelper)
IMPLEMENT_DYNAMIC(CParameterHodinaTerm, CParameter)

namespace {

/// The network's term mask of a term key.
int HodinaTermMaskOf(int nKey) { return nKey == 0 ? kHodinaNoTermMask : nKey; }

/// The union of a definition's option masks (0 without a definition).
int HodinaOptionUnion(const CObdobie* pDef) { return pDef ? pDef->GetMaskUnion() : 0; }

/// The options of a definition (a definition without masks has one option of no bits).
int HodinaOptionCount(const CObdobie* pDef) { return pDef ? std::max(pDef->GetMaskCount(), 1) : 1; }

/// The lesson has a room setting: a slot in use or rooms listed in its first slot.
bool HodinaHasRoomSetting(const CHodina& hodina) {
    // Rooms listed in slot 0 count even when the slot count is 0; the constructor then raises the
    // count to one slot.
    return hodina.GetSlotCount() > 0 || !hodina.GetSlotList(0).IsEmpty();
}

}  // namespace

// --- construction ------------------------------------------------------------------------------

CHodinaHelper::CHodinaHelper(CAlgoritmus* pAlgoritmus, CHodina* pHodina)
    : CHodinaPlacementBase(pAlgoritmus, pHodina, pHodina->GetPeriodsPerCard()), m_pGenerator(pAlgoritmus) {
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    // Term 0 until the term is set: the cards cover nothing.
    m_nTermMask = kHodinaNoTermMask;
    m_TermNode.SetFromMask(m_nTermMask);

    // The definitions, the subject and the lesson partition.
    pAlgoritmus->SetHelperFor(pHodina, this);
    m_pTermsDef = pHodina->m_pTermDef;
    m_pWeeksDef = pHodina->m_pTyzdenDef;
    m_pDaysDef = pHodina->m_pDenDef;
    m_pPredmet = pHodina->m_pPredmet;
    m_pPredmetHelper = pAlgoritmus->GetHelperAs<CPredmetHelper>(m_pPredmet);
    // Starts from the partition of the period level and refines it by each definition the lesson
    // has. The room slots later join the result to the occupancy of their rooms, so it has to be
    // ready before they are created.
    CSIEkvivalencia* pPartition = pPool->GetLevelEkvivalencia(STypH);
    for (const CObdobie* pDef : {m_pTermsDef, m_pWeeksDef, m_pDaysDef})
        if (pDef) pPartition = pPartition->CombineWith(pPool->GetObdobieEkvivalencia(pDef));
    m_pPositionPartition = pPartition;
    m_nTerm = 0;

    m_sLessonName = GetLessonDebugName(pHodina);
    m_sName = "Hodina: " + m_sLessonName;
    m_pObject = pHodina;
    pAlgoritmus->AddHelper(HelperKindHodina, this);
    GetOwnPlocha();
    if (m_pPredmetHelper) m_pPredmetHelper->m_Hodiny.AddUnique(pHodina);

    // The group sizes form a sum of their own, which is the first source of the student total.
    // BuildDivisions adds the groups' sizes to it, so both nodes must exist before that call.
    // GetAssignedStudents may add a second source to the total later.
    m_pGroupSizes = new CSIntegerSum(STypY, &m_OwnedObjects);
    m_pGroupSizes->BindPool(pPool);
    m_pStudentTotal = new CSIntegerSum(STypY, &m_OwnedObjects);
    m_pStudentTotal->BindPool(pPool);
    m_pStudentTotal->AddSource(m_pGroupSizes);

    BuildDivisions();

    for (CObject* p : pHodina->m_lstUcitelia)
        if (CMiniHelper* pUcitel = pAlgoritmus->GetHelperFor(p)) m_UcitelHelpers.AddUnique(pUcitel);

    m_nCount = std::max(pHodina->m_nCount, 0);
    // The document's m_nLength counts the periods beyond the first: a value of 1 gives
    // m_nExtraPeriods 1 and m_nLength 2. Negative counts and lengths are treated as 0, so a card
    // has at least one period.
    m_nExtraPeriods = std::max(pHodina->m_nLength, 0);
    m_nLength = m_nExtraPeriods + 1;
    m_nDaysPerCard = m_pDaysDef ? m_pDaysDef->CountSelected() : 1;
    m_nWeeksPerCard = m_pWeeksDef ? m_pWeeksDef->CountSelected() : 1;
    m_nTermsPerCard = m_pTermsDef ? m_pTermsDef->CountSelected() : 1;
    // The coarsest definition that leaves a choice decides the level. With one term option, two
    // week options and five day options the level is STypW, because the term offers no choice and
    // the week is tested before the day. Without any choice it is STypH.
    m_nCalendarLevel = HodinaOptionCount(m_pTermsDef) > 1   ? STypT
                       : HodinaOptionCount(m_pWeeksDef) > 1 ? STypW
                       : HodinaOptionCount(m_pDaysDef) > 1  ? STypD
                                                            : STypH;

    // Room slots (the limits are checked before the model is built; the bound is kept here too).
    m_nRoomSlotCount = HodinaHasRoomSetting(*pHodina) ? std::clamp(pHodina->GetSlotCount(), 1, kMaxRoomSlots) : 0;
    // The result of new is not kept here because the slot's constructor enters the object in
    // m_aRoomSlots and in m_OwnedObjects.
    for (int i = 0; i < m_nRoomSlotCount; ++i) new CHodinaHelperPotrebnaUcebna(this, i);

    // Placed and unplaced cards; the card helpers.
    m_pPlaced = new CSIntegerSum(STypY, &m_OwnedObjects);
    m_pPlaced->BindPool(pPool);
    for (CObject* p : pHodina->m_lstKarty)
        if (auto* pKarta = DynamicDowncast<CKarta>(p)) new CKartaHelper(this, pKarta);

    // The order matters. BuildTerm searches the card helpers for a locked card, so they come
    // first. BuildForbidden reads m_pDayConst and the unplaced node below reads m_pCountNode, and
    // both are set by BuildCalendarNodes.
    BuildTerm();
    BuildCalendarNodes();
    BuildForbidden();

    m_pUnplaced = new CSIntegerThresholdY(m_pCountNode, m_pPlaced, 0, &m_OwnedObjects);
    m_pUnplaced->m_bNeverNegative = true;
    AddNamedObject("MoznyT", m_pMoznyT);
    AddNamedObject("MoznyW", m_pMoznyW);
    AddNamedObject("MoznyD", m_pMoznyD);
    AddNamedObject("UmiestnenychKarietY", m_pPlaced);
    AddNamedObject("NeumiestnenychKarietY", m_pUnplaced);
    if (CSInteger* pBreak = GetBigBreakNode()) AddNamedObject("VelkaPrestavkaPredHodinou", pBreak);

    // Cards of every term and week on one day are checked by day and period directly.
    const CRok* pRok = pAlgoritmus->GetRok();
    const bool bOneDayOptions = m_pDaysDef && m_pDaysDef->m_nTyp == ObdobieAnyOne;
    // A missing definition counts as one term or one week, so it matches the year only when the
    // year has just one. A card in all terms and all weeks with a free choice of day gets 100 for
    // a single period and 101 for a longer lesson.
    if (bOneDayOptions && m_nTermsPerCard == pRok->GetTermCount() && m_nWeeksPerCard == pRok->GetTyzdenCount())
        m_nCardKind = 100 + (m_nExtraPeriods > 0 ? 1 : 0);
    // The card helpers were created before the kind was known, so it is copied to them now.
    for (CObject* p : m_Karty) static_cast<CKartaHelper*>(p)->m_nCardKind = m_nCardKind;
}

CHodinaHelper::~CHodinaHelper() = default;

CSIntegerSumBool* CHodinaHelper::GetAssignedStudents() {
    // Created at the first request. The node becomes a source of the student total in the same
    // step, so repeated calls cannot count the students twice, and a lesson that never asks keeps
    // a total of group sizes alone.
    if (!m_pAssignedStudents) {
        m_pAssignedStudents = new CSIntegerSumBoolY(&m_OwnedObjects);
        m_pAssignedStudents->BindPool(m_pGenerator->GetEkvivalenciaPool());
        // A section's students are those assigned to it: they count with the groups' sizes.
        m_pStudentTotal->AddSource(m_pAssignedStudents);
        AddNamedObject("PridelenychZiakov", m_pAssignedStudents);
    }
    return m_pAssignedStudents;
}

CSIntegerSumBool* CHodinaHelper::GetStudentsSecond() {
    // Also created at the first request, but unlike the node of GetAssignedStudents it does not
    // enter the student total.
    if (!m_pStudentsSecond) {
        m_pStudentsSecond = new CSIntegerSumBoolY(&m_OwnedObjects);
        m_pStudentsSecond->BindPool(m_pGenerator->GetEkvivalenciaPool());
    }
    return m_pStudentsSecond;
}

void CHodinaHelper::BuildDivisions() {
    CAlgoritmus* pAlgoritmus = m_pGenerator;
    const bool bStudentMode = pAlgoritmus->hsmode != 0;
    // Each group leads through its helper to its division, and groups of the same division share
    // one CHodinaDelenieHelper. For groups A and B of one division and C of another, two objects
    // are made: the first lists A and B, the second C. Each accepted group also adds its size node
    // and lists the lesson in its own helper.
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        // With hsmode set, automatic groups are left out completely: they add neither a size nor a
        // division nor a membership. The seminar classes handled below are considered only in that
        // mode.
        if (bStudentMode && pSkupina->m_bAutomatic != 0) continue;
        auto* pSkupinaHelper = pAlgoritmus->GetHelperAs<CSkupinaHelper>(pSkupina);
        if (!pSkupinaHelper || !pSkupinaHelper->m_pDelenie) continue;
        CDelenieHelper* pDelenie = pSkupinaHelper->m_pDelenie;
        CHodinaDelenieHelper* pHodinaDelenie = nullptr;
        // The constructor of CHodinaDelenieHelper adds the object to m_DelenieHelpers, which is
        // how the next group of the same division finds it here.
        for (CObject* q : m_DelenieHelpers)
            if (static_cast<CHodinaDelenieHelper*>(q)->m_pDelenie == pDelenie) pHodinaDelenie = static_cast<CHodinaDelenieHelper*>(q);
        if (!pHodinaDelenie) pHodinaDelenie = new CHodinaDelenieHelper(this, pDelenie);
        if (pHodinaDelenie->m_pSkupiny) pHodinaDelenie->m_pSkupiny->m_Skupiny.AddUnique(pSkupinaHelper);
        m_pGroupSizes->AddSource(pSkupinaHelper->m_pSize);
        pSkupinaHelper->m_Hodiny.AddUnique(m_pHodina);
        pSkupinaHelper->m_HodinaDelenia.AddUnique(pHodinaDelenie);
        m_MembershipHelpers.AddUnique(pSkupinaHelper);
        m_MembershipHelpers.AddUnique(pHodinaDelenie->m_pTrieda);
    }
    if (!bStudentMode) return;
    for (CObject* p : m_pHodina->m_lstSeminarTriedy) {
        auto* pTrieda = pAlgoritmus->GetHelperAs<CTriedaHelper>(p);
        if (!pTrieda || !pTrieda->m_pZiaciDelenie) continue;
        // Joins the lesson to the class's students division. No size is added to m_pGroupSizes, as
        // there is no group to take it from.
        new CHodinaDelenieHelper(this, pTrieda->m_pZiaciDelenie);
        m_MembershipHelpers.AddUnique(pTrieda);
    }
}

void CHodinaHelper::BuildTerm() {
    const int nOptions = m_pTermsDef ? m_pTermsDef->GetMaskCount() : 0;
    // Without a real choice the term is fixed and no variable is made: no definition or no mask
    // means all terms, a single mask means that mask. Only two or more options reach the code
    // below, where the term stays 0 unless a card is locked.
    if (nOptions <= 1) {
        SetTerm(nOptions == 1 ? m_pTermsDef->GetFirstMask() : FullMaskOfTerms());
        return;
    }
    bool bLocked = false;
    for (CObject* p : m_Karty) bLocked = bLocked || static_cast<CKartaHelper*>(p)->m_pKarta->IsLocked();
    // One locked card is enough to fix the term of the whole lesson, since its cards share it. The
    // document's term is set before the variable is created, so GetDocumentValue can match it to
    // an option from the start, and the variable itself is then locked.
    if (bLocked) SetTerm(m_pHodina->m_nTerms);
    m_pTermVariable = new CParameterHodinaTerm(this);
    m_pTermParameter = m_pTermVariable;
    m_TermNode.m_pParameter = m_pTermVariable;
    if (bLocked) m_pTermVariable->m_aLock[ParameterLockDocument] = 1;
}

int CHodinaHelper::FullMaskOfTerms() const {
    const int nTerms = m_pGenerator->GetRok()->GetTermCount();
    // One bit per term: 3 terms give 8 - 1 = 7. From 31 terms on the shifted value no longer fits
    // a positive int, so -1 is used, which has every bit set.
    return nTerms >= 31 ? -1 : (1 << nTerms) - 1;
}

void CHodinaHelper::BuildCalendarNodes() {
    CAlgoritmus* pAlgoritmus = m_pGenerator;
    CSIEkvivalenciaPool* pPool = pAlgoritmus->GetEkvivalenciaPool();
    // The nodes are constants of the lesson's definitions, which the search never changes: the
    // lessons whose definitions allow the same terms, weeks and days share them (each chain was
    // six nodes a lesson, 2 MiB of a school of 1400 lessons).
    CFastObList* pOwner = &pAlgoritmus->m_lstNamedNodes;
    // Makes a node that is 0 except at the units whose mask bit is set. At the day level a mask of
    // 5 puts 1 on days 0 and 2. The node gets the level's own partition first, so one SetValue per
    // unit is enough, with the other coordinates left at 0.
    auto levelConstant = [&](int nLevel, int nMask) {
        auto* pNode = new CSIntegerConstant(pPool, nLevel, 0, pOwner);
        pNode->SetEkvivalencia(pPool->GetLevelEkvivalencia(nLevel));
        const int nUnits = pPool->GetDim(nLevel);
        for (int i = 0; i < nUnits; ++i) {
            if (((static_cast<unsigned>(nMask) >> (i & 31)) & 1u) == 0) continue;
            const int t = nLevel == STypT ? i : 0;
            const int w = nLevel == STypW ? i : 0;
            const int d = nLevel == STypD ? i : 0;
            pNode->SetValue(pPool->GetPosition(t, w, d, 0), 1);
        }
        return pNode;
    };
    // The key holds the union of each definition's options, not the options themselves. A lesson
    // with the separate options 1 and 2 and a lesson with the single option 3 both have the union
    // 3 and share the chain.
    const std::array<int, 3> key{HodinaOptionUnion(m_pTermsDef), HodinaOptionUnion(m_pWeeksDef),
                                 HodinaOptionUnion(m_pDaysDef)};
    // try_emplace leaves a stored chain as it is and otherwise inserts five null pointers, which
    // are filled at once. The filters build on each other: weeks within the allowed terms, then
    // days within those weeks, so each entry must exist before the next filter takes it.
    auto [it, bNew] = pAlgoritmus->m_LessonCalendarNodes.try_emplace(key);
    std::array<CSInteger*, 5>& chain = it->second;
    if (bNew) {
        chain[0] = levelConstant(STypT, key[0]);
        chain[1] = levelConstant(STypW, key[1]);
        chain[2] = new CSIntegerFilter(chain[1], chain[0], false, pOwner);
        chain[3] = levelConstant(STypD, key[2]);
        chain[4] = new CSIntegerFilter(chain[3], chain[2], false, pOwner);
    }
    m_pMoznyTConst = chain[0];
    m_pMoznyT = m_pMoznyTConst;
    m_pWeekConst = chain[1];
    m_pMoznyW = chain[2];
    m_pDayConst = chain[3];
    m_pMoznyD = chain[4];
    // The reference points into the map, so a node made for the first lesson with this card count
    // is found by the later ones.
    CSInteger*& pCount = pAlgoritmus->m_LessonCountNodes[m_nCount];
    if (!pCount) pCount = new CSIntegerConstantY(pPool, m_nCount, pOwner);
    m_pCountNode = pCount;
}

void CHodinaHelper::BuildForbidden() {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    m_pForbidden = new CSIntegerSumBoolH(&m_OwnedObjects);
    m_pForbidden->BindPool(pPool);
    // Terms that no option contains are forbidden outright. In a year of 4 terms with the union 3,
    // terms 2 and 3 get the value 1. The node is built at the term level and converted to the
    // period level, the level of the sum it joins. A definition that covers all terms needs no
    // such node.
    if (m_pTermsDef && !m_pTermsDef->CoversAll()) {
        auto* pOutside = new CSIntegerConstant(pPool, STypT, 0, &m_OwnedObjects);
        pOutside->SetEkvivalencia(pPool->GetLevelEkvivalencia(STypT));
        const int nUnion = HodinaOptionUnion(m_pTermsDef);
        for (int t = 0; t < pPool->GetDim(STypT); ++t)
            if (((static_cast<unsigned>(nUnion) >> (t & 31)) & 1u) == 0) pOutside->SetValue(pPool->GetPosition(t, 0, 0, 0), 1);
        m_pForbidden->AddSource(new CSIntegerChangeSTyp(STypH, pOutside, &m_OwnedObjects));
    }
    // This source needs both a restricting day definition and the generator's m_pGlobalVolno; if
    // either is missing, nothing is added for the days.
    if (m_pDaysDef && !m_pDaysDef->CoversAll() && m_pGenerator->m_pGlobalVolno)
        m_pForbidden->AddSource(new CSIntegerFilter(m_pGenerator->m_pGlobalVolno, m_pDayConst, true, &m_OwnedObjects));
    // The generator's node is shared by the lessons and is only referenced as a source, while the
    // sum itself belongs to this lesson.
    if (m_pGenerator->m_pZakazanePozicie) m_pForbidden->AddSource(m_pGenerator->m_pZakazanePozicie);
    m_pZakazane = m_pForbidden;
}

// --- term ------------------------------------------------------------------------------------

void CHodinaHelper::SetTerm(int nKey) {
    // An unchanged key must cost nothing, since a change moves every placed card. The key is
    // stored before the mask is applied, so code that runs while the cards come back already reads
    // the new term.
    if (nKey == m_nTerm) return;
    m_nTerm = nKey;
    // Every placed card is taken away and comes back under the new key (the rooms with it).
    SetTermMask(HodinaTermMaskOf(nKey));
}

void CHodinaHelper::CollectParameters(CFastObList& list) {
    if (m_pTermVariable) list.AddUnique(m_pTermVariable);
    for (CObject* p : m_Karty) static_cast<CKartaHelper*>(p)->CollectParameters(list);
}

// --- lookups ----------------------------------------------------------------------------------

CHodinaDelenieHelper* CHodinaHelper::FindHodinaDelenieForClass(const CTriedaHelper* pTrieda) const {
    // The first match in creation order is returned. A lesson that meets the class in several
    // divisions is therefore represented by the earliest one, and callers that need them all must
    // go through m_DelenieHelpers themselves.
    for (CObject* p : m_DelenieHelpers)
        if (static_cast<CHodinaDelenieHelper*>(p)->m_pTrieda == pTrieda) return static_cast<CHodinaDelenieHelper*>(p);
    return nullptr;
}

CDelenieHelper* CHodinaHelper::FindDivisionForClass(const CTriedaHelper* pTrieda) const {
    CHodinaDelenieHelper* pHodinaDelenie = FindHodinaDelenieForClass(pTrieda);
    return pHodinaDelenie ? pHodinaDelenie->m_pDelenie : nullptr;
}

CSInteger* CHodinaHelper::GetAggregateAtLevel(int nKind, int nLevel) {
    CPlocha* pPlocha = GetOwnPlocha();
    return pPlocha ? pPlocha->GetAggregateAtLevel(nKind, nLevel) : nullptr;
}

CHodinaHelperPotrebnaUcebna* CHodinaHelper::GetRoomSlot(int nSlot) const {
    // The limit is the number of slots in use, not the size of the array, so an unused slot gives
    // null like an index out of range.
    return nSlot >= 0 && nSlot < m_nRoomSlotCount ? m_aRoomSlots[static_cast<std::size_t>(nSlot)] : nullptr;
}

int CHodinaHelper::GetStartPeriodCount() const {
    // A card must end within the day, so the last m_nExtraPeriods periods cannot be starts. With
    // period indexes 1 to 8 and a double lesson there are 8 - 1 = 7 starts; a lesson longer than
    // the day has 0.
    const int nPeriods = m_pGenerator->GetLastPeriodIndex() - m_pGenerator->GetFirstPeriodIndex() + 1;
    return std::max(nPeriods - m_nExtraPeriods, 0);
}

int CHodinaHelper::PositionIndexOf(int nWeekKey, int nDayKey, int nPeriod) const {
    // Passes the number of possible starts instead of the number of periods, so the index has to
    // be read back with the same GetStartPeriodCount.
    return ::PositionIndexOf(m_pWeeksDef, m_pDaysDef, m_pGenerator->GetFirstPeriodIndex(), GetStartPeriodCount(), nWeekKey,
                             nDayKey, nPeriod);
}

CSInteger* CHodinaHelper::GetBigBreakNode() const {
    for (CObject* p : m_pHodina->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (!pSkupina) continue;
        // Only the first real group of the lesson is asked. If its class has no node of its own,
        // the loop still ends at the break and the generator's common node is used, even when a
        // later group's class has one.
        if (auto* pTrieda = m_pGenerator->GetHelperAs<CTriedaHelper>(pSkupina->m_pTrieda))
            if (pTrieda->m_pVelkaPrestavkaPredHodinou) return pTrieda->m_pVelkaPrestavkaPredHodinou;
        break;
    }
    return m_pGenerator->m_pVelkaPrestavkaPredHodinou;
}

// --- developer texts ---------------------------------------------------------------------------

void CHodinaHelper::Describe(SDumpLinks& request) {
    CHelper::Describe(request);
    // Works in two steps: a request with an empty key gets the details, the room slots and the
    // child key "karty", and a request with that key gets the cards.
    if (request.m_strKey.empty()) {
        request.m_strDetails += "\nm_nFloatStyp=" + std::to_string(m_nCalendarLevel);
        for (int i = 0; i < m_nRoomSlotCount; ++i) request.m_childObjects.Add(m_aRoomSlots[static_cast<std::size_t>(i)]);
        request.m_childKeys.push_back("karty");
    } else if (request.m_strKey == "karty") {
        request.m_strCaption = "Karty: " + std::to_string(m_Karty.GetCount());
        request.m_childObjects.Append(m_Karty);
    }
}

std::string CHodinaHelper::GetDebugName() const { return "HodinaHelper: " + GetLessonDebugName(m_pHodina) + "\r\n"; }

CVolno* CHodinaHelper::GetVolno() const { return m_pPredmetHelper ? m_pPredmetHelper->GetVolno() : nullptr; }

void CHodinaHelper::CollectLinkedHelpers(CFastObList& list) {
    // AddUnique matters because several divisions of the lesson can belong to the same class.
    for (CObject* p : m_DelenieHelpers) list.AddUnique(static_cast<CHodinaDelenieHelper*>(p)->m_pTrieda);
    for (CObject* p : m_UcitelHelpers) list.AddUnique(p);
    if (m_pPredmetHelper) list.AddUnique(m_pPredmetHelper);
}

// --- room slots ---------------------------------------------------------------------------------

CHodinaHelperPotrebnaUcebna::CHodinaHelperPotrebnaUcebna(CHodinaHelper* pHodinaHelper, int nSlot)
    : m_pGenerator(pHodinaHelper->m_pGenerator), m_pHodina(pHodinaHelper->m_pHodina), m_pHodinaHelper(pHodinaHelper),
      m_nSlot(nSlot) {
    pHodinaHelper->m_aRoomSlots[static_cast<std::size_t>(nSlot)] = this;
    pHodinaHelper->m_OwnedObjects.Add(this);
    // Only objects that really are rooms are taken from the resolved list, so the later steps can
    // rely on the type.
    for (CObject* p : m_pHodina->m_aResolvedUcebne[static_cast<std::size_t>(nSlot)])
        if (DynamicDowncast<CUcebna>(p)) m_Ucebne.Add(p);

    // The room helpers, each once; the lesson is listed with each room once.
    for (CObject* p : m_Ucebne) {
        auto* pUcebna = m_pGenerator->GetHelperAs<CUcebnaHelper>(p);
        if (!pUcebna) continue;
        // The same room may appear in several slots of the lesson. The test lets the lesson be
        // listed, and its partition joined to the occupancy, only the first time, while the slot's
        // own list below still receives the room.
        if (!pUcebna->m_Hodiny.Contains(m_pHodina)) {
            pUcebna->m_Hodiny.Add(m_pHodina);
            if (pUcebna->m_pOccupancy && pHodinaHelper->m_pPositionPartition)
                pUcebna->m_pOccupancy->JoinEkvivalencia(pHodinaHelper->m_pPositionPartition);
        }
        m_UcebnaHelpers.AddUnique(pUcebna);
        pHodinaHelper->m_Ucebne.AddUnique(pUcebna);
        if (pUcebna->m_pBudovaHelper) pHodinaHelper->m_BudovaHelpers.AddUnique(pUcebna->m_pBudovaHelper);
    }
    m_nCount = m_UcebnaHelpers.GetCount();

    // The room set of exactly these rooms.
    m_pMnozina = FindRoomSet(*m_pGenerator, m_UcebnaHelpers);
    if (!m_pMnozina) m_pMnozina = new CMnozinaUcebniHelper(m_pGenerator, m_UcebnaHelpers);
    m_pMnozina->m_Users.Add(this);
    m_pMnozina->m_Hodiny.AddUnique(m_pHodina);
    for (CObject* p : m_pHodina->m_lstKarty) {
        const auto* pKarta = DynamicDowncast<CKarta>(p);
        // A locked card that is placed but does not use this slot marks the whole set, including
        // for the other slots that share it.
        if (pKarta && pKarta->IsLocked() && pKarta->IsPlaced() && !pKarta->IsSlotUsed(nSlot)) m_pMnozina->m_bMissingRoom = true;
    }

    // Quality levels: the optimal rooms 1, the normal 2, the bad 3, the emergency rooms 4.
    for (CObject* p : m_UcebnaHelpers) {
        CObject* pRoom = static_cast<CUcebnaHelper*>(p)->m_pUcebna;
        int nLevel = 1;
        // The search runs from the last section down, so a room listed in several sections keeps
        // the worst level: one found in sections 1 and 3 gets 3 + 1 = 4. A room in none of them
        // stays at 1.
        for (int nSection = CHodina::kSectionCount - 1; nSection >= 1; --nSection) {
            if (m_pHodina->m_aSectionUcebne[static_cast<std::size_t>(nSection)][static_cast<std::size_t>(nSlot)].Contains(pRoom)) {
                nLevel = nSection + 1;
                break;
            }
        }
        // Exactly one level is stored per room helper, in the same order; GetQualityLevel and
        // Describe use one index for both lists.
        m_aPriorita.push_back(nLevel);
    }
    for (int nLevel : m_aPriorita) {
        // Comparing with the first level is enough to detect a difference: levels 1, 1, 3 set the
        // flag at the third room. With no rooms the loop does not run, so front is not called on
        // an empty list.
        if (nLevel != m_aPriorita.front()) m_bPrioritaRozne = true;
        if (nLevel > m_nMaxPrioritaBezZlavy) m_bNadMaximum = true;
    }
    // With a single candidate the room is already decided, so the lesson records the room object
    // itself, not its helper.
    if (m_UcebnaHelpers.GetCount() == 1) pHodinaHelper->m_SingleRooms.AddUnique(static_cast<CUcebnaHelper*>(m_UcebnaHelpers.GetAt(0))->m_pUcebna);
}

CHodinaHelperPotrebnaUcebna::~CHodinaHelperPotrebnaUcebna() = default;

int CHodinaHelperPotrebnaUcebna::GetQualityLevel(const CObject* pUcebnaHelper) const {
    for (int i = 0; i < m_UcebnaHelpers.GetCount(); ++i)
        if (m_UcebnaHelpers.GetAt(i) == pUcebnaHelper) return m_aPriorita[static_cast<std::size_t>(i)];
    // Real levels start at 1, so 0 tells the caller that the room does not belong to this slot.
    return 0;
}

std::string CHodinaHelperPotrebnaUcebna::GetDebugName() const {
    return "PotrebnaUcebna " + (m_pHodina ? m_pHodina->GetName() : std::string()) + "#" + std::to_string(m_nSlot);
}

void CHodinaHelperPotrebnaUcebna::Describe(SDumpLinks& request) {
    if (!request.m_strKey.empty()) return;
    request.m_strCaption = GetDebugName();
    if (m_pMnozina) request.m_childObjects.Add(m_pMnozina);
    request.m_childObjects.Add(m_pHodinaHelper);
    std::string text = "m_pUcebnaPriorita:\n";
    for (int i = 0; i < m_UcebnaHelpers.GetCount(); ++i)
        text += static_cast<CUcebnaHelper*>(m_UcebnaHelpers.GetAt(i))->GetObjectName(false) + "=" +
                std::to_string(m_aPriorita[static_cast<std::size_t>(i)]) + "\n";
    text += "m_nUcebnaMaxPrioritaBezZlavy: " + std::to_string(m_nMaxPrioritaBezZlavy) + "\n";
    request.m_strDetails = text;
}

// --- term variable --------------------------------------------------------------------------------

CParameterHodinaTerm::CParameterHodinaTerm(CHodinaHelper* pHodinaHelper)
    : CParameter(pHodinaHelper, ParameterTypeHodinaTerm), m_pHodinaHelper(pHodinaHelper),
      m_pTermsDef(pHodinaHelper->m_pTermsDef) {
    m_sName = "HodinaTerm: " + pHodinaHelper->m_sName;
    // Init runs last, when m_pTermsDef, from which ComputeValueCount takes the number of options,
    // is already set.
    Init();
}

int CParameterHodinaTerm::ComputeValueCount() const { return m_pTermsDef ? m_pTermsDef->GetMaskCount() : 0; }

int CParameterHodinaTerm::GetDocumentValue() const {
    const int nKey = m_pHodinaHelper->m_nTerm;
    // The variable's value is the index of an option, while the lesson stores the mask. With masks
    // 1, 2 and 4 the key 4 gives the value 2. A term not yet set, or a key that equals no option,
    // gives -1.
    if (nKey == 0 || !m_pTermsDef) return -1;
    for (int i = 0; i < m_pTermsDef->GetMaskCount(); ++i)
        if (m_pTermsDef->m_masks[static_cast<std::size_t>(i)] == nKey) return i;
    return -1;
}

void CParameterHodinaTerm::ApplyToDocument(int nValue) {
    // The reverse of GetDocumentValue: an index becomes its mask. Any value outside the options,
    // such as -1, becomes key 0, which SetTerm turns into the mask that covers no term.
    const bool bOption = m_pTermsDef && nValue >= 0 && nValue < m_pTermsDef->GetMaskCount();
    m_pHodinaHelper->SetTerm(bOption ? m_pTermsDef->m_masks[static_cast<std::size_t>(nValue)] : 0);
}

std::string CParameterHodinaTerm::GetValueText(int nValue) const {
    std::string strName = "nepridelene";
    const CRok* pRok = m_pHodinaHelper->m_pGenerator->GetRok();
    if (nValue >= 0 && m_pTermsDef && nValue < m_pTermsDef->GetMaskCount()) {
        const int nMask = m_pTermsDef->m_masks[static_cast<std::size_t>(nValue)];
        const CTerm* pTerm = pRok ? pRok->FindTermByMask(nMask) : nullptr;
        // A mask without a named term is shown as its number, so option 2 with mask 4 reads "4:2";
        // an unassigned value of -1 reads "nepridelene:-1".
        strName = pTerm ? pTerm->GetName() : std::to_string(nMask);
    }
    return strName + ":" + std::to_string(nValue);
}
