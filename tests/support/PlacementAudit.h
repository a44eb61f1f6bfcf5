#pragma once
// A plain count over the placed cards of a year, independent of the placement code:
// how many placed cards break a timetable rule. A teacher, a room beyond its cards per
// position, or a class's groups that overlap (the whole class with anything, two groups of
// different divisions, a group with itself) at one position; a card outside the year's
// days, periods, weeks and terms; a card over time off of its teachers, classes, rooms or subject; a card
// whose lesson has rooms to choose from in a slot that the card leaves empty. A slot that asks
// for a room but has none to choose from (kept to the home classroom of a class that has
// none) is counted apart: its card stands without a room, and nothing could give it one.

#include <map>
#include <tuple>
#include <vector>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

struct SPlacementAudit {
    int nPlaced = 0;
    int nOutside = 0;          ///< placed cards reaching outside the year's days or periods
    int nTeacherClashes = 0;   ///< extra cards of one teacher at one position
    int nGroupClashes = 0;     ///< pairs of overlapping groups of one class at one position
    int nRoomOverflows = 0;    ///< cards beyond a room's cards per position
    int nOnTimeOff = 0;        ///< placed cards over a resource's time off
    int nWithoutRoom = 0;      ///< placed cards with a room slot of their lesson (with rooms to choose) left empty
    int nNoRoomToChoose = 0;   ///< placed cards with a room slot that asks for rooms and resolves to none
};

inline SPlacementAudit AuditPlacement(CRok& rok) {
    SPlacementAudit a;
    using Pos = std::tuple<const void*, int, int>;
    std::map<Pos, int> teacherUse, roomUse;
    std::map<Pos, std::vector<const CSkupina*>> classGroups;
    const auto offUnder = [](CRokObject* p, const CKarta* k) {
        return p && p->m_pVolno && p->m_pVolno->MinValueOverKarta(k) == kVolnoUnavailable;
    };
    for (CKarta* k : rok.m_lstKarty) {
        if (!k->IsPlaced() || !k->m_pHodina) continue;
        ++a.nPlaced;
        CHodina* h = k->m_pHodina;
        const int nLen = k->GetLength();
        // Weeks and terms: -1 stands for all of them; other bits must lie below the counts.
        const auto beyond = [](int nMask, int nCount) {
            return nMask != -1 && nCount < 32 && (static_cast<unsigned>(nMask) >> nCount) != 0;
        };
        if (k->m_nDays == 0 || (k->m_nDays >> rok.GetDenCount()) != 0 || k->m_nPeriod < rok.GetFirstPeriod() ||
            k->m_nPeriod + nLen > rok.GetPeriodCount() || beyond(k->m_nWeeks, rok.GetTyzdenCount()) ||
            beyond(h->m_nTerms, rok.GetTermCount()))
            ++a.nOutside;
        bool bLacks = false;
        bool bNoneToChoose = false;
        for (int nSlot = 0; nSlot < std::min(h->GetSlotCount(), CKarta::kSlotCount); ++nSlot) {
            const auto n = static_cast<std::size_t>(nSlot);
            if (h->GetSlotList(nSlot).IsEmpty() || k->m_anUcebnaAssigned[n]) continue;
            bool bResolvesToRoom = false;
            for (CObject* r : h->m_aResolvedUcebne[n]) bResolvesToRoom = bResolvesToRoom || dynamic_cast<CUcebna*>(r);
            (bResolvesToRoom ? bLacks : bNoneToChoose) = true;
        }
        a.nWithoutRoom += bLacks ? 1 : 0;
        a.nNoRoomToChoose += bNoneToChoose ? 1 : 0;
        CFastObList rooms;
        k->AppendUcebna(rooms);
        bool bOff = offUnder(h->m_pPredmet, k);
        for (CObject* t : h->m_lstUcitelia) bOff = bOff || offUnder(static_cast<CUcitel*>(t), k);
        for (CObject* g : h->m_lstSkupiny) bOff = bOff || offUnder(static_cast<CSkupina*>(g)->m_pTrieda, k);
        for (CObject* r : rooms) bOff = bOff || offUnder(static_cast<CUcebna*>(r), k);
        a.nOnTimeOff += bOff ? 1 : 0;
        for (int d = 0; d < 31; ++d) {
            if (!(k->m_nDays & (1 << d))) continue;
            for (int p = k->m_nPeriod; p < k->m_nPeriod + nLen; ++p) {
                for (CObject* t : h->m_lstUcitelia)
                    if (++teacherUse[{t, d, p}] > 1) ++a.nTeacherClashes;
                for (CObject* r : rooms) {
                    const auto* pRoom = static_cast<const CUcebna*>(r);
                    if (++roomUse[{r, d, p}] > std::max(1, pRoom->m_nMaxCardsPerPosition)) ++a.nRoomOverflows;
                }
                for (CObject* g : h->m_lstSkupiny) {
                    const auto* s = static_cast<const CSkupina*>(g);
                    auto& others = classGroups[{s->m_pTrieda, d, p}];
                    for (const CSkupina* o : others)
                        if (o == s || o->m_bEntireClass || s->m_bEntireClass || o->m_nDelenie != s->m_nDelenie)
                            ++a.nGroupClashes;
                    others.push_back(s);
                }
            }
        }
    }
    return a;
}
