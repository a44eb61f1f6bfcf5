// The cards tied to start together by the together rule (CheckTypeTogether): which cards are tied
// to which, and how many of a card's tied areas could start a card with it at a place, for the
// value order "tiedorder" (CBacktrack::RankTiedBand).

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CKartaHelper.h"
#include "engine/model/CParameterKartaPozicia.h"
#include "lessons/CHodina.h"

namespace {

/// The lesson helper of a lesson of an area, or null.
CHodinaHelper* TiedLessonHelper(CAlgoritmus& algoritmus, CObject* pLesson) {
    return DynamicDowncast<CHodinaHelper>(algoritmus.GetHodinaHelper(static_cast<const CHodina*>(pLesson)));
}

/// Whether the card stands with its first period at the place.
bool TiedCardStartsAt(const CKartaHelper& card, int nWeekKey, int nDayKey, int nPeriod) {
    // A day key of 0 on the card never matches, even when the place asked for has day key 0 as
    // well.
    return card.GetDayKey() != 0 && card.GetDayKey() == nDayKey && card.GetWeekKey() == nWeekKey &&
           card.GetPeriod() == nPeriod;
}

}  // namespace

// Returns the card's partner lists, one list for each distinct tied area. The first call builds
// the table for all cards from the together checks; later calls only look it up while
// m_bTiedPartnersMade stays set, so a change to the checks does not show by itself. The reference
// points into m_TiedPartners and holds only as long as that table is not rebuilt.
const std::vector<std::vector<CKartaHelper*>>& CAlgoritmus::TiedPartnersOf(const CKartaHelper& card) {
    if (!m_bTiedPartnersMade) {
        m_bTiedPartnersMade = true;
        m_TiedPartners.assign(static_cast<std::size_t>(GetHelpers(HelperKindKarta).GetCount()), {});
        for (CObject* pObject : m_lstChecks) {
            auto* pCheck = static_cast<CCheck*>(pObject);
            if (pCheck->m_nTyp != CheckTypeTogether || pCheck->m_Plochy.GetCount() < 2) continue;
            // Every ordered pair of areas is visited, so the tie is recorded in both directions:
            // with areas A, B and C, a card in A gets one list from B and one from C.
            for (CObject* pArea : pCheck->m_Plochy)
                for (CObject* pOtherArea : pCheck->m_Plochy) {
                    if (pOtherArea == pArea) continue;
                    std::vector<CKartaHelper*> others;
                    // Cards are appended lesson by lesson, which keeps those of one lesson next to
                    // each other. TiedPartnersAbleAt relies on this order when it skips the
                    // further cards of a lesson.
                    for (CObject* pOtherLesson : static_cast<CPlocha*>(pOtherArea)->m_Hodiny)
                        if (CHodinaHelper* pOther = TiedLessonHelper(*this, pOtherLesson))
                            for (CObject* p : pOther->m_Karty)
                                if (auto* pPartner = DynamicDowncast<CKartaHelper>(p)) others.push_back(pPartner);
                    if (others.empty()) continue;
                    for (CObject* pLesson : static_cast<CPlocha*>(pArea)->m_Hodiny) {
                        CHodinaHelper* pHelper = TiedLessonHelper(*this, pLesson);
                        if (!pHelper) continue;
                        for (CObject* pCardObject : pHelper->m_Karty) {
                            auto* pCard = DynamicDowncast<CKartaHelper>(pCardObject);
                            if (!pCard || pCard->m_nIndex < 0 || pCard->m_nIndex >= static_cast<int>(m_TiedPartners.size()))
                                continue;
                            // A double starts with the tied area's double, a single with its singles.
                            std::vector<CKartaHelper*> same;
                            for (CKartaHelper* pPartner : others)
                                if (pPartner != pCard && pPartner->m_nExtraPeriods == pCard->m_nExtraPeriods)
                                    same.push_back(pPartner);
                            // With no partner of the card's own length, all the area's cards stand
                            // in: a card with 1 extra period facing two cards with 0 gets both.
                            // The card itself is left out, as its lesson may belong to both areas.
                            if (same.empty())
                                for (CKartaHelper* pPartner : others)
                                    if (pPartner != pCard) same.push_back(pPartner);
                            auto& lists = m_TiedPartners[static_cast<std::size_t>(pCard->m_nIndex)];
                            // Two checks that tie the same areas can yield the same list twice.
                            // Keeping one stops that area from weighing double in the share
                            // TiedPartnersAbleAt returns.
                            if (!same.empty() && std::find(lists.begin(), lists.end(), same) == lists.end())
                                lists.push_back(std::move(same));
                        }
                    }
                }
        }
    }
    // A static empty list gives the function something lasting to refer to when the card's index
    // is outside the table.
    static const std::vector<std::vector<CKartaHelper*>> kNone;
    if (card.m_nIndex < 0 || card.m_nIndex >= static_cast<int>(m_TiedPartners.size())) return kNone;
    return m_TiedPartners[static_cast<std::size_t>(card.m_nIndex)];
}

// Gives the share of the card's tied areas, from 0 to 1, that have a card starting at the place or
// able to start there; 2 able areas of 3 give about 0.67. An untied card gets 0.0, the same as one
// whose areas are all unable.
double CAlgoritmus::TiedPartnersAbleAt(const CKartaHelper& card, int nWeekKey, int nDayKey, int nPeriod) {
    const std::vector<std::vector<CKartaHelper*>>& areas = TiedPartnersOf(card);
    if (areas.empty()) return 0.0;
    int nAble = 0;
    for (const std::vector<CKartaHelper*>& partners : areas) {
        bool bAble = std::any_of(partners.begin(), partners.end(), [&](const CKartaHelper* pPartner) {
            return TiedCardStartsAt(*pPartner, nWeekKey, nDayKey, nPeriod);
        });
        // One unplaced card of each lesson is asked: the lesson's other cards would answer the same.
        const CHodinaHelper* pAsked = nullptr;
        for (std::size_t i = 0; !bAble && i < partners.size(); ++i) {
            CParameterKartaPozicia* pVariable = partners[i]->m_pPozicia;
            // Only free cards are asked: those with a variable that is neither placed nor locked.
            // pAsked is set after this test, so a placed or locked card does not use up its
            // lesson's turn and the next card of that lesson is still tried.
            if (!pVariable || pVariable->GetValue() >= 0 || pVariable->IsLocked() || partners[i]->m_pHodinaHelper == pAsked)
                continue;
            pAsked = partners[i]->m_pHodinaHelper;
            const int nValue = pAsked->PositionIndexOf(nWeekKey, nDayKey, nPeriod);
            // The position must exist for the lesson and lie within the variable's values before
            // its penalty is looked up; the area counts as able when that penalty does not exceed
            // 0.
            bAble = nValue >= 0 && nValue < pVariable->GetValueCount() && !pVariable->ValuePenaltyExceeds(nValue, 0);
        }
        if (bAble) ++nAble;
    }
    return static_cast<double>(nAble) / static_cast<double>(areas.size());
}
