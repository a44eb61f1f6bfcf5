// CTriedaHelper: the split of a set of the class's lessons into independent groups
// (what one set of students attends), and the aggregates the class computes from its
// divisions.

#include <algorithm>
#include <vector>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CDelenieHelper.h"
#include "engine/model/CHodinaDelenieHelper.h"
#include "engine/model/CHodinaHelper.h"
#include "engine/model/CSkupinaHelper.h"
#include "engine/model/CTriedaHelper.h"
#include "lessons/CHodina.h"

namespace {

/// Both lesson lists hold the same lessons.
bool TriedaPartitionSameSet(const std::vector<CHodina*>& a, const std::vector<CHodina*>& b) {
    // Equal sizes plus containment in one direction prove equality only while neither list repeats
    // a lesson; order does not matter.
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&b](CHodina* p) { return std::find(b.begin(), b.end(), p) != b.end(); });
}

/// The calendar level of a heuristic target aggregate kind (80 week, 81 term, 82 year).
int TriedaTargetLevel(int nKind) { return nKind == PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA ? STypW : nKind == PAK_TERM_TARGETSUMBOOL_HEURISTIKA ? STypT : STypY; }

}  // namespace

// Starts with one part holding every lesson and refines it division by division: each group of a
// division takes a copy of each part, without the lessons of that division it does not attend.
// Parts may overlap. With A for g1 and B for g2 in one division, C for g3 and D for g4 in another,
// the first pass gives {A,C,D} and {B,C,D}, the second {A,C}, {B,C}, {A,D} and {B,D}.
bool CTriedaHelper::PartitionLessonsByGroups(const CFastObList& lessons, std::vector<std::vector<CHodina*>>& groups) {
    struct SEntry {
        CHodina* m_pHodina;
        CHodinaDelenieHelper* m_pDelenie;
    };
    std::vector<SEntry> entries;
    std::vector<CDelenieHelper*> divisions;
    for (CObject* p : lessons) {
        auto* pHodina = DynamicDowncast<CHodina>(p);
        auto* pLesson = pHodina ? m_pGenerator->GetHelperAs<CHodinaHelper>(pHodina) : nullptr;
        CHodinaDelenieHelper* pDelenie = pLesson ? pLesson->FindHodinaDelenieForClass(this) : nullptr;
        // One lesson without a division entry for this class makes the whole split fail, since it
        // could not be assigned to any group.
        if (!pDelenie || !pDelenie->m_pDelenie) return false;
        entries.push_back({pHodina, pDelenie});
        CDelenieHelper* pDivision = pDelenie->m_pDelenie;
        // Only divisions that really split the class are collected, each once. Lessons of a
        // single-group division, or of one without m_pSkupiny, pass the filter below for every
        // group and so stay in every part.
        if (!pDivision->m_bSingleGroup && pDivision->m_pSkupiny &&
            std::find(divisions.begin(), divisions.end(), pDivision) == divisions.end())
            divisions.push_back(pDivision);
    }
    std::vector<CObject*> allGroups;
    for (CDelenieHelper* pDivision : divisions)
        for (CObject* p : pDivision->m_pSkupiny->m_Skupiny)
            if (std::find(allGroups.begin(), allGroups.end(), p) == allGroups.end()) allGroups.push_back(p);
    const bool bSeveral = divisions.size() >= 2;
    // The limits of 10 groups here and 10 parts below apply only when two or more divisions are
    // combined, because their parts multiply; a lone division may yield any number.
    if (bSeveral && allGroups.size() > 10) return false;

    // Without a splitting division this single part is the result, so an empty lesson list yields
    // one empty group, not zero groups.
    std::vector<std::vector<SEntry>> parts{entries};
    for (CDelenieHelper* pDivision : divisions) {
        std::vector<std::vector<SEntry>> newParts;
        for (CObject* pGroup : allGroups) {
            if (!pDivision->m_pSkupiny->m_Skupiny.Contains(pGroup)) continue;
            for (const auto& part : parts) {
                std::vector<SEntry> subset;
                for (const SEntry& entry : part)
                    if (entry.m_pDelenie->m_pDelenie != pDivision ||
                        (entry.m_pDelenie->m_pSkupiny && entry.m_pDelenie->m_pSkupiny->m_Skupiny.Contains(pGroup)))
                        subset.push_back(entry);
                std::vector<CHodina*> subsetLessons;
                for (const SEntry& entry : subset) subsetLessons.push_back(entry.m_pHodina);
                // Groups that leave the same lessons give one part. A group that attends nothing
                // still yields a part, possibly an empty one.
                const bool bKnown = std::any_of(newParts.begin(), newParts.end(), [&](const std::vector<SEntry>& known) {
                    std::vector<CHodina*> knownLessons;
                    for (const SEntry& entry : known) knownLessons.push_back(entry.m_pHodina);
                    return TriedaPartitionSameSet(knownLessons, subsetLessons);
                });
                if (!bKnown) newParts.push_back(subset);
                if (bSeveral && newParts.size() > 10) return false;
            }
        }
        parts = std::move(newParts);
    }
    // The output is replaced only here, so a false return leaves the caller's list as it was.
    groups.clear();
    for (const auto& part : parts) {
        std::vector<CHodina*> list;
        for (const SEntry& entry : part) list.push_back(entry.m_pHodina);
        groups.push_back(std::move(list));
    }
    return true;
}

// Splits the union of the areas' lessons, then cuts every area down to each group. The new rows
// are appended to result, and nothing is appended on failure.
bool CTriedaHelper::PartitionAreasByGroups(const std::vector<CPlocha*>& areas, std::vector<std::vector<CPlocha*>>& result) {
    CFastObList lessons;
    // A lesson shared by two areas must enter the split once, as the set comparison relies on
    // lists without repeats.
    for (CPlocha* pArea : areas)
        for (CObject* p : pArea->m_Hodiny) lessons.AddUnique(p);
    std::vector<std::vector<CHodina*>> groups;
    if (!PartitionLessonsByGroups(lessons, groups)) return false;
    for (const auto& group : groups) {
        CFastObList groupLessons;
        for (CHodina* pHodina : group) groupLessons.Add(pHodina);
        std::vector<CPlocha*> list;
        // Every area gets an entry, even if the group attends none of its lessons, so list[i]
        // always belongs to areas[i].
        for (CPlocha* pArea : areas) list.push_back(pArea->GetSubPlocha(groupLessons));
        result.push_back(std::move(list));
    }
    return true;
}

bool CTriedaHelper::PartitionAreaByGroups(CPlocha* pArea, std::vector<CPlocha*>& areas) {
    std::vector<std::vector<CPlocha*>> result;
    if (!PartitionAreasByGroups({pArea}, result)) return false;
    // One area went in, so each row has exactly one entry and front() is valid.
    for (const auto& list : result) areas.push_back(list.front());
    return true;
}

// Builds the class's node for an area out of nodes that its divisions supply. Kinds not handled
// here return without touching the area.
void CTriedaHelper::CreateAggregate(CPlocha& plocha, int nKind) {
    CSIEkvivalenciaPool* pPool = m_pGenerator->GetEkvivalenciaPool();
    CSInteger* pNode = nullptr;
    if (nKind == PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA || nKind == PAK_TERM_TARGETSUMBOOL_HEURISTIKA ||
        nKind == PAK_ROK_TARGETSUMBOOL_HEURISTIKA) {
        CFastObList sources;
        for (CObject* p : m_Delenia) {
            auto* pDivision = static_cast<CDelenieHelper*>(p);
            CFastObList shared;
            for (CObject* q : plocha.m_Hodiny)
                if (pDivision->m_Hodiny.Contains(q)) shared.Add(q);
            // A division contributes only through the lessons it shares with the area; with none
            // shared it is not asked for a node.
            if (shared.IsEmpty()) continue;
            if (CSInteger* pPart = pDivision->GetAggregateForLessons(nKind, shared)) sources.Add(pPart);
        }
        // When no division supplies a node, the area's aggregate is left unset instead of becoming
        // an empty sum.
        if (sources.IsEmpty()) return;
        pNode = CreateSumNode(pPool, TriedaTargetLevel(nKind), sources, &m_OwnedObjects);
    } else if (nKind == kAggregatePosVsetciZiaci) {
        if (plocha.m_Hodiny.IsEmpty()) {
            pNode = m_pGenerator->m_pZeroH;
        } else {
            for (CObject* p : m_Delenia) {
                auto* pDivision = static_cast<CDelenieHelper*>(p);
                // An area that matches one division's full lesson set takes that division's node
                // directly, and the first match ends the search.
                if (IsSameHelperLessonSet(pDivision->m_Hodiny, plocha.m_Hodiny)) {
                    pNode = pDivision->GetAggregateForLessons(nKind, plocha.m_Hodiny);
                    break;
                }
            }
            // The sum over all divisions, each with its full lesson set, is used only for the
            // class's own area, and only if the match above gave no node.
            if (!pNode && &plocha == GetOwnPlocha()) {
                CFastObList sources;
                for (CObject* p : m_Delenia)
                    if (CSInteger* pPart = static_cast<CDelenieHelper*>(p)->GetAggregateForLessons(nKind, static_cast<CDelenieHelper*>(p)->m_Hodiny))
                        sources.Add(pPart);
                if (!sources.IsEmpty()) pNode = CreateSumNode(pPool, STypH, sources, &m_OwnedObjects);
            }
        }
    } else {
        return;
    }
    // For kAggregatePosVsetciZiaci the node can still be null here, when no division matches and
    // the area is not the class's own.
    plocha.SetAggregate(nKind, pNode);
}
