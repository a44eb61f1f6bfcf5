/*
 * Models one division of a class, made up either of its groups or, for a negative division number,
 * of its students. The constructor creates the limit nodes and the member container, and registers
 * the division with its class and the algorithm. BuildNodes later gathers the groups' lessons and
 * links the limits to the class's nodes, so the groups must have their lessons by then.
 * MarkLockedGaps writes into the class's shared gap node, while GetAggregateForLessons combines
 * the members' values for a chosen set of lessons.
 */
#include "engine/model/CDelenieHelper.h"

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalencia.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerDayShape.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "engine/model/GeneratorNames.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"

IMPLEMENT_DYNAMIC(CDelenieHelper, CMiniHelper)
IMPLEMENT_DYNAMIC(CDelenieHelper_Skupiny, CObject)
IMPLEMENT_DYNAMIC(CDelenieHelper_Ziaci, CObject)

CDelenieHelper::CDelenieHelper(CTriedaHelper* pTrieda, int nDelenie)
    : CMiniHelper(pTrieda), m_pGenerator(pTrieda->m_pGenerator), m_pTrieda(pTrieda), m_nDelenie(nDelenie) {
    m_pAlgoritmus = m_pGenerator;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    // These nodes are created before the branch on nDelenie, so both kinds of division have them.
    // They get no sources here.
    m_pHodinMax = new CSIntegerMaxW(&m_OwnedObjects);
    m_pMaxInBlokW = new CSIntegerMinW(&m_OwnedObjects);
    m_pMaxInBlokY = new CSIntegerMinY(&m_OwnedObjects);
    m_pMaxInBlokMaxW = new CSIntegerMinW(&m_OwnedObjects);
    m_pMaxInBlokMaxY = new CSIntegerMinY(&m_OwnedObjects);
    for (CSInteger* pNode : {static_cast<CSInteger*>(m_pHodinMax), static_cast<CSInteger*>(m_pMaxInBlokW),
                             static_cast<CSInteger*>(m_pMaxInBlokY), static_cast<CSInteger*>(m_pMaxInBlokMaxW),
                             static_cast<CSInteger*>(m_pMaxInBlokMaxY)})
        pNode->BindPool(pPool);
    pTrieda->m_Delenia.Add(this);
    m_pGenerator->AddHelper(HelperKindDelenie, this);

    const CTrieda* pRecord = pTrieda->m_pTrieda;
    CFastObList skupiny;
    // A division of students returns early, which leaves m_pSkupiny unset; the other methods use
    // that pointer to tell the two kinds apart.
    if (nDelenie < 0) {
        m_pZiaci = new CDelenieHelper_Ziaci(this);
        m_OwnedObjects.Add(m_pZiaci);
        pTrieda->m_pZiaciDelenie = this;
        m_sName = "Delenie: " + GetDivisionDebugName(pRecord, nullptr, true);
        return;
    }
    m_pSkupiny = new CDelenieHelper_Skupiny(this, nDelenie);
    m_OwnedObjects.Add(m_pSkupiny);
    // The class record lists the groups of all its divisions, so they are filtered by number. For
    // division 2, groups numbered 1, 2, 2 give a count of 2 and m_bSingleGroup stays false.
    for (CObject* p : pRecord->m_lstSkupiny) {
        auto* pSkupina = DynamicDowncast<CSkupina>(p);
        if (pSkupina && pSkupina->m_nDelenie == nDelenie) skupiny.Add(pSkupina);
    }
    m_pSkupiny->m_nSkupinCount = skupiny.GetCount();
    m_bSingleGroup = skupiny.GetCount() == 1;
    // Runs after m_pSkupiny is set up, since the members are later read from its m_Skupiny list.
    for (CObject* p : skupiny) new CSkupinaHelper(this, static_cast<CSkupina*>(p));
    m_sName = "Delenie: " + GetDivisionDebugName(pRecord, &skupiny, true);
}

std::string CDelenieHelper::GetDebugName() const {
    std::string text = "DelenieHelper: " + m_pTrieda->m_pTrieda->GetName() + ":" +
                       (m_nDelenie < 0 ? std::string("ziaci") : std::to_string(m_nDelenie)) + "\r\n" + "JednoznacnyUcitelia: ";
    for (CObject* p : m_JednoznacnyUcitelia) {
        const auto* pUcitel = DynamicDowncast<CUcitel>(static_cast<CMiniHelper*>(p)->m_pObject);
        text += (pUcitel ? pUcitel->GetShortName() : std::string()) + ", ";
    }
    return text + "\r\n";
}

// The constructor creates one of the two containers, so a missing m_pSkupiny means that m_pZiaci
// is there.
const CFastObList& CDelenieHelper::GetMembers() const { return m_pSkupiny ? m_pSkupiny->m_Skupiny : m_pZiaci->m_Ziaci; }

void CDelenieHelper::BuildNodes() {
    if (m_pSkupiny) {
        // Rebuilt from scratch as the union of the groups' lessons, so a repeated call adds no
        // duplicates and a lesson shared by two groups stands once. A division of students keeps
        // its list as it is.
        m_Hodiny.RemoveAll();
        for (CObject* p : m_pSkupiny->m_Skupiny)
            for (CObject* q : static_cast<CSkupinaHelper*>(p)->m_Hodiny) m_Hodiny.AddUnique(q);
    }
    // The nodes below are filtered by the class's block, so without one the division keeps its
    // lessons and nothing more is built or named.
    if (m_pTrieda->m_bNoBlok || !m_pTrieda->m_pBlok) return;
    CSInteger* pPos = GetAggregate(PAK_POS);
    // Positions pass through the block filter first and are then summed by m_pBlokPozicii.
    m_pPosInBlok = new CSIntegerFilterH(pPos, m_pTrieda->m_pBlok, 0, &m_OwnedObjects);
    m_pPosInBlok->SetSources(pPos, m_pTrieda->m_pBlok, false);
    m_pBlokPozicii = new CSIntegerSumBoolW(&m_OwnedObjects);
    m_pBlokPozicii->BindAndAddSource(m_pPosInBlok);
    // Each division becomes one more source of the class's limits. The yearly pair is linked, and
    // named below, just for classes with m_bYearLevel.
    m_pTrieda->m_pMaxInBlokW->AddSource(m_pMaxInBlokW);
    m_pTrieda->m_pMaxInBlokMaxW->AddSource(m_pMaxInBlokMaxW);
    if (m_pTrieda->m_bYearLevel) {
        m_pTrieda->m_pMaxInBlokY->AddSource(m_pMaxInBlokY);
        m_pTrieda->m_pMaxInBlokMaxY->AddSource(m_pMaxInBlokMaxY);
    }
    AddNamedObject("HodinMax", m_pHodinMax);
    AddNamedObject("PosInBlok", m_pPosInBlok);
    AddNamedObject("BlokPozicii", m_pBlokPozicii);
    AddNamedObject("MaxInBlokW", m_pMaxInBlokW);
    AddNamedObject("MaxInBlokMaxW", m_pMaxInBlokMaxW);
    if (m_pTrieda->m_bYearLevel) {
        AddNamedObject("MaxInBlokY", m_pMaxInBlokY);
        AddNamedObject("MaxInBlokMaxY", m_pMaxInBlokMaxY);
    }
    AddNamedObject("Pos", pPos);
}

// Sets the class's gap node to 1 where the division has a locked position but one of its groups is
// free and none of that group's open lessons could still be placed there. It needs at least two
// groups, as a gap arises when one group has a lesson and another has none.
void CDelenieHelper::MarkLockedGaps() {
    if (!m_pSkupiny || m_pSkupiny->m_Skupiny.GetCount() < 2 || !m_pTrieda->m_pLockedGaps) return;
    CSInteger* pLocked = GetAggregate(PAK_LOCKEDPOS);
    if (!pLocked || pLocked->GetMaxValue() <= 0) return;
    CSInteger* pGaps = m_pTrieda->m_pLockedGaps;
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    // The classes are refined before they are counted. Joining the partition of pLocked lets the
    // first position of a class stand for the whole class when the locked value is read.
    pGaps->JoinEkvivalencia(pPool->GetLevelEkvivalencia(STypH)->CombineWith(pPool->GetLevelEkvivalencia(STypD)));
    pGaps->JoinEkvivalenciaOf(pLocked);
    const int nClasses = pGaps->GetClassCount();
    for (int c = 0; c < nClasses; ++c) {
        const int x = pGaps->GetFirstPosition(c);
        if (pLocked->GetValue(x) < 1) continue;
        for (CObject* p : m_pSkupiny->m_Skupiny) {
            auto* pGroup = static_cast<CSkupinaHelper*>(p);
            CSInteger* pGroupPos = pGroup->GetAggregate(PAK_POS);
            // The group has a lesson at x itself, so it has no gap there.
            if (pGroupPos && pGroupPos->GetValue(x) >= 1) continue;
            bool bSkipped = false;
            for (CObject* q : pGroup->m_HodinaDelenia) {
                CHodinaHelper* pLesson = static_cast<CHodinaDelenieHelper*>(q)->m_pHodinaHelper;
                CSInteger* pOpen = pLesson->GetAggregate(PAK_TYZDEN_MAXNEUMIESTNENYCH);
                // A lesson with nothing left to place at x cannot fill the gap and is passed over.
                if (!pOpen || pOpen->GetValue(x) <= 0) continue;
                bool bFound = false;
                for (CObject* k : pLesson->m_Karty) {
                    auto* pKarta = DynamicDowncast<CHelper>(k);
                    if (!pKarta) continue;
                    CSInteger* pKartaPos = pKarta->GetAggregate(PAK_POS);
                    CSInteger* pKriz = pKarta->GetAggregate(PAK_KRIZIKY);
                    // A card that already stands at x, or has a cross there, shows that this
                    // lesson does not fill the gap.
                    if ((pKartaPos && pKartaPos->GetValue(x) >= 1) || (pKriz && pKriz->GetValue(x) >= 1)) {
                        bFound = true;
                        break;
                    }
                }
                // One open lesson without such a card might still be put at x, so the gap is not
                // certain and the search stops.
                if (!bFound) {
                    bSkipped = true;
                    break;
                }
            }
            // Reached also by a group without open lessons, whose gap is certain. The value test
            // avoids writing 1 again when a second group of the division has the same gap.
            if (!bSkipped && pGaps->GetValue(x) != 1) pGaps->SetValue(x, 1);
        }
    }
}

// Builds a node for the given lessons across all members: the minimum for
// kAggregatePosVsetciZiaci, the maximum for the three target kinds. Other kinds give null. The
// result is a new node on each call that has sources, so a caller that needs it again should keep
// it.
CSInteger* CDelenieHelper::GetAggregateForLessons(int nKind, const CFastObList& lessons) {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    const bool bTarget = nKind == PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA || nKind == PAK_TERM_TARGETSUMBOOL_HEURISTIKA ||
                         nKind == PAK_ROK_TARGETSUMBOOL_HEURISTIKA;
    if (nKind != kAggregatePosVsetciZiaci && !bTarget) return nullptr;
    const int nLevel = nKind == PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA ? STypW
                       : nKind == PAK_TERM_TARGETSUMBOOL_HEURISTIKA ? STypT
                       : nKind == PAK_ROK_TARGETSUMBOOL_HEURISTIKA ? STypY
                                                                    : STypH;
    CFastObList sources;
    for (CObject* p : GetMembers()) {
        auto* pMember = static_cast<CMiniHelper*>(p);
        CFastObList shared;
        for (CObject* q : pMember->m_Hodiny)
            if (lessons.Contains(q)) shared.Add(q);
        // For a target a member with none of the lessons adds nothing. For the positions it goes
        // on with an empty set, because the minimum is meant to span all members.
        if (shared.IsEmpty() && bTarget) continue;
        // If the member's lessons are all included, its own area already fits; otherwise one for
        // the shared subset is looked up or created.
        CPlocha* pArea = IsSameHelperLessonSet(shared, pMember->m_Hodiny) ? pMember->GetOwnPlocha() : pMember->FindOrCreatePlocha(shared);
        if (nKind == kAggregatePosVsetciZiaci) {
            if (CSInteger* pPos = pArea ? pArea->GetAggregate(PAK_POS) : nullptr) sources.Add(pPos);
            continue;
        }
        // A member with the same owner as this division sums the targets of the single lessons,
        // while other members take the value from their area. Lessons without a helper or node are
        // left out of the sum.
        if (pMember->GetOwner() == GetOwner()) {
            CFastObList lessonNodes;
            for (CObject* q : shared)
                if (auto* pLesson = m_pGenerator->GetHelperAs<CHodinaHelper>(q))
                    if (CSInteger* pNode = pLesson->GetAggregate(nKind)) lessonNodes.Add(pNode);
            if (!lessonNodes.IsEmpty()) sources.Add(CreateSumNode(pPool, nLevel, lessonNodes, &m_OwnedObjects));
        } else if (CSInteger* pNode = pArea ? pArea->GetAggregate(nKind) : nullptr) {
            sources.Add(pNode);
        }
    }
    if (sources.IsEmpty()) return nullptr;
    // For two members with positions 1 and 0 the minimum is 0, so a position counts when every
    // source has it. For targets 2 and 3 the maximum 3 is the demand of the busiest member.
    return nKind == kAggregatePosVsetciZiaci ? CreateMinNode(pPool, STypH, sources, &m_OwnedObjects)
                                             : CreateMaxNode(pPool, nLevel, sources, &m_OwnedObjects);
}
