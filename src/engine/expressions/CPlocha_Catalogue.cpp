// CPlocha: the catalogue of aggregate kinds, the recipes by which an area wires the
// node of a kind out of its lessons and its other kinds.

#include <algorithm>
#include <cstdio>

#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerLogic.h"
#include "engine/expressions/CSIntegerMinMax.h"
#include "engine/expressions/CSIntegerShift.h"
#include "engine/expressions/CSIntegerVertical.h"
#include "engine/expressions/CSIntegerBuilding.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerSequence.h"
#include "lessons/CHodina.h"
#include "records/CPredmet.h"

namespace {

// The index of a keyword is its kind number, so the order here must follow the PAK_ constants; a
// name inserted in the middle would shift every later kind. The numbers at the line ends give the
// range of each row. The null entries, such as 50, 51 and 99, are kinds without a keyword, and
// both lookups below test for them.
constexpr const char* kKeywords[PAK_KIND_COUNT] = {
    "POS", "LOCKEDPOS", "FIRSTPOS", "LASTPOS", "BEFOREFIRSTPOS",                                      // 0-4
    "TYZDEN_MAXNEUMIESTNENYCH", "TERM_MAXNEUMIESTNENYCH", "ROK_MAXNEUMIESTNENYCH",                    // 5-7
    "ROK_MAXNEUMIESTNENYCH_TYZDNOV", "DEN_SUM", "TYZDEN_SUM", "TERM_SUM", "ROK_SUM",                  // 8-12
    "DEN_SUMBOOL", "TYZDEN_SUMBOOL", "ROK_SUMBOOL", "TERM_SUMBOOL", "TYZDEN_SUMBOOLDNI",              // 13-17
    "TERM_SUMBOOLDNI", "ROK_SUMBOOLDNI", "ROK_SUMBOOLTYZDNOV", "DEN_PRVAHODINA", "DEN_POSLEDNAHODINA",  // 18-22
    "DEN_PRVALASTPOS", "DEN_POSLEDNAFIRSTPOS", "TYZDEN_PRVAHODINA", "TYZDEN_POSLEDNAHODINA",          // 23-26
    "TYZDEN_PRVYDEN", "TYZDEN_POSLEDNYDEN", "TERM_PRVYDEN", "TERM_POSLEDNYDEN", "ROK_PRVYTYZDEN",     // 27-31
    "ROK_POSLEDNYTYZDEN", "DEN_RANGE", "TYZDEN_DNOVYRANGE", "TERM_DNOVYRANGE", "TYZDEN_RANGE",        // 32-36
    "ROK_TYZDNOVYRANGE", "DEN_SEKVENCIA", "POS_SEKVENCIA", "POS_RANGE", "POS_GAP", "DEN_DNOVYRANGE",  // 37-42
    "DEN_DNOVADIERA", "DEN_TERM_DNOVYRANGE", "DEN_TERM_DNOVADIERA", "POS_OTAZNIKY",                   // 43-46
    "DEN_SUMBOOL_OTAZNIKY", "TYZDEN_SUMBOOL_OTAZNIKY", "CELKOVO_ZIAKOV", nullptr, nullptr,            // 47-51
    "CELKOVO_ZIAKOV_MAXNEUMIESTNENYCH", "CELKOVO_ZIAKOV_TERM", "DEN_BUILDINGCHANGES",                 // 52-54
    "TYZDEN_BUILDINGCHANGES", "BUILDINGCHANGES_NEEDEDTIME_CHECK1", "VERTICALTYZDEN_SUMBOOL",          // 55-57
    "VERTICALTERM_SUMBOOL", "VERTICALROK_SUMBOOL", "DEN_UCEBNI", "TYZDEN_UCEBNI", "ROK_UCEBNI",       // 58-62
    "DEN_PREDMETOV", "POS_MINUT", "TYZDEN_MINUT", "TYZDEN_HODIN_FLOAT", "TERM_HODIN_FLOAT",           // 63-67
    "ROK_HODIN_FLOAT", "PRIDELENAPOZICIANIC", "KRIZIKY", "OTAZNIKY", "MINDLZKA", "MAXDLZKA",          // 68-73
    "TYZDEN_DNI", "TERM_DNI", "TYZDEN_HODIN", "TERM_HODIN", "ROK_HODIN", "ROK_TYZDNOV",               // 74-79
    "TYZDEN_TARGETSUMBOOL_HEURISTIKA", "TERM_TARGETSUMBOOL_HEURISTIKA",                               // 80-81
    "ROK_TARGETSUMBOOL_HEURISTIKA", "IBAPOZICIE", "DEN_IBAPOZICII", "DEN_PRVAIBAPOZICIA",             // 82-85
    "DEN_POSLEDNAIBAPOZICIA", "POZICIE", "DEN_POZICII", "TYZDEN_POZICII", "TERM_POZICII",             // 86-90
    "ROK_POZICII", "ZAKAZANEPOZICIE", "MOZNEPOS", "DEN_MOZNEPOS", "TYZDEN_DNI_MOZNEPOS",              // 91-95
    "TERM_DNI_MOZNEPOS", "POS_VSETCIZIACI", "VYBRATA", nullptr,                                       // 96-99
};


}  // namespace

// Gives the calendar unit at which BuildSummedOverParts adds up a kind. The kinds listed here are
// the same ones that BuildAggregate sends to that method, so a new kind of this sort must be added
// in both places, or its sum would be asked for at level -1.
int SummedKindLevel(int nKind) {
    switch (nKind) {
    case PAK_TYZDEN_MAXNEUMIESTNENYCH:
    case PAK_TYZDEN_HODIN_FLOAT:
    case PAK_TYZDEN_DNI:
    case PAK_TYZDEN_HODIN:
    case PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA: return STypW;
    case PAK_TERM_MAXNEUMIESTNENYCH:
    case PAK_TERM_HODIN_FLOAT:
    case PAK_TERM_DNI:
    case PAK_TERM_HODIN:
    case PAK_TERM_TARGETSUMBOOL_HEURISTIKA: return STypT;
    case PAK_ROK_MAXNEUMIESTNENYCH:
    case PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV:
    case PAK_ROK_HODIN_FLOAT:
    case PAK_ROK_HODIN:
    case PAK_ROK_TYZDNOV:
    case PAK_ROK_TARGETSUMBOOL_HEURISTIKA: return STypY;
    default: return -1;
    }
}

// Gives a printable text for every number, even one outside the table. Kind 9 gives DEN_SUM, while
// kind 50, whose entry is null, gives PV50.
std::string CPlocha::GetAggregateName(int nKind) {
    if (nKind >= 0 && nKind < PAK_KIND_COUNT && kKeywords[nKind]) return kKeywords[nKind];
    char buf[24];
    std::snprintf(buf, sizeof buf, "PV%d", nKind);
    return buf;
}

// Matches the whole keyword, with case, and returns the first index that fits or -1. The PV texts
// made by GetAggregateName are not in the table, so they are not found here.
int CPlocha::FindAggregateKind(const std::string& strKeyword) {
    for (int k = 0; k < PAK_KIND_COUNT; ++k)
        if (kKeywords[k] && strKeyword == kKeywords[k]) return k;
    return -1;
}

// --- recipes ---------------------------------------------------------------------------

CSInteger* CPlocha::GetLessonAggregate(CHodina* pHodina, int nKind) {
    CHodinaHelperBase* pLessonHelper = GetHodinaHelper(pHodina);
    // For a lesson that is not certain for this helper, the helper's own node comes first, and the
    // node of the lesson itself serves only when the helper has none. The result is null when the
    // lesson has no helper either, so callers test it before adding it to a sum.
    if (!m_pHelper->IsLessonCertain(pHodina)) {
        if (CSInteger* pNode = m_pHelper->GetLessonAggregate(pHodina, nKind)) return pNode;
    }
    return pLessonHelper ? pLessonHelper->GetAggregate(nKind) : nullptr;
}

// Splits the lessons of the area among the sub helpers, takes the finished node of each part and
// adds the lessons that no sub helper holds one by one. Each lesson goes into one operand only.
// With lessons A, B, C, a first sub helper holding A and B and a second holding B and C, the
// operands are the area {A, B} of the first and the area {C} of the second.
CSInteger* CPlocha::BuildSummedOverParts(int nKind, int nLevel) {
    // These kinds are not narrowed by a mask: an area with a parent hands back the parent's node
    // unchanged, unlike PAK_POS, which is filtered.
    if (m_pParent) return m_pParent->GetAggregate(nKind);
    CFastObList operands;
    CFastObList remaining(m_Hodiny);
    for (CObject* pObject : m_pHelper->m_SubHelpers) {
        auto* pSub = static_cast<CHelper*>(pObject);
        CFastObList inSub;
        CFastObList rest;
        // Sorts what is still unassigned into the lessons this sub helper holds and the others, so
        // an earlier sub helper wins a lesson that two of them share.
        for (CObject* p : remaining) (pSub->m_Hodiny.Contains(p) ? inSub : rest).Add(p);
        if (inSub.IsEmpty()) continue;
        if (CSInteger* pNode = pSub->FindOrCreatePlocha(inSub)->GetAggregate(nKind)) operands.Add(pNode);
        // The lessons of this part leave the list even when the part gave no node, so they are not
        // tried again one by one below.
        remaining.Assign(rest);
    }
    for (CObject* p : remaining)
        if (CSInteger* pNode = GetLessonAggregate(static_cast<CHodina*>(p), nKind)) operands.Add(pNode);
    return CreateSumNode(m_pAlgoritmus->GetEkvivalenciaPool(), nLevel, operands, &m_Nodes);
}

// Builds one node per room that tells whether the lessons use the room in a unit, then counts
// those nodes. The kind and the level must name the same unit, because the branch without a mask
// takes its sums by kind while the maximum and the final count work at nLevel.
CSInteger* CPlocha::BuildRoomsPerUnit(int nKind, int nLevel) {
    CSIEkvivalenciaPool* pPool = m_pAlgoritmus->GetEkvivalenciaPool();
    const int nSumKind = nKind == PAK_DEN_UCEBNI ? PAK_DEN_SUM : nKind == PAK_TYZDEN_UCEBNI ? PAK_TYZDEN_SUM : PAK_ROK_SUM;
    // The union of the rooms of all lessons: a room shared by several lessons appears once and is
    // therefore counted once.
    CFastObList rooms;
    for (CObject* p : m_Hodiny)
        if (CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p))) rooms.AppendUnique(pHelper->m_Ucebne);
    CFastObList roomNodes;
    for (CObject* pRoom : rooms) {
        CFastObList operands;
        for (CObject* p : m_Hodiny) {
            CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p));
            if (!pHelper || !pHelper->m_Ucebne.Contains(pRoom)) continue;
            for (CObject* pObject : pHelper->m_Karty) {
                auto* pCard = static_cast<CKartaHelperBase*>(pObject);
                CSInteger* pInRoom = pCard->GetInRoomNode(pRoom);
                // A card may have no node for a room, as with the default GetInRoomNode of
                // CKartaPlacementBase, and then adds nothing.
                if (!pInRoom) continue;
                // Without a mask the card's ready sum for the unit can be filtered by the room.
                // With a mask the cut has to be made on single positions first and the sum taken
                // afterwards, because a total for a day or a week no longer tells which positions
                // it came from.
                if (!m_pMask) {
                    if (CSInteger* pSum = pCard->GetPositionAggregate(nSumKind))
                        operands.Add(new CSIntegerFilter(pSum, pInRoom, false, &m_Nodes));
                } else if (CSInteger* pPos = pCard->GetPositionAggregate(PAK_POS)) {
                    auto* pInside = new CSIntegerFilter(new CSIntegerFilter(pPos, pInRoom, false, &m_Nodes), m_pMask, false, &m_Nodes);
                    operands.Add(CreateLevelSumNode(pInside, nLevel, &m_Nodes));
                }
            }
        }
        if (operands.IsEmpty()) continue;
        // A single operand already serves as the node of the room, so no maximum is put over it.
        if (operands.GetCount() == 1) {
            roomNodes.Add(operands.GetAt(0));
            continue;
        }
        // A maximum joins the cards because the final count only asks whether the room is used at
        // all. Two cards in one room on the same day still make one room.
        auto* pMax = new CSIntegerMax(nLevel, &m_Nodes);
        pMax->BindPool(pPool);
        for (CObject* p : operands) pMax->AddSource(static_cast<CSInteger*>(p));
        roomNodes.Add(pMax);
    }
    return CreateSumBoolNode(pPool, nLevel, roomNodes, &m_Nodes);
}

// Lets SplitBySubject divide the area by subject, takes the daily sum of each part and counts the
// parts that have lessons that day. Daily sums of 2, 0 and 1 for three subjects give 2.
CSInteger* CPlocha::BuildSubjectsPerDay() {
    CFastObList dayCounts;
    CFastObList areas;
    SplitBySubject(areas);
    for (CObject* p : areas)
        if (CSInteger* pNode = static_cast<CPlocha*>(p)->GetAggregate(PAK_DEN_SUM)) dayCounts.Add(pNode);
    return CreateSumBoolNode(m_pAlgoritmus->GetEkvivalenciaPool(), STypD, dayCounts, &m_Nodes);
}

// Folds the card lengths of all lessons into one constant node. Lengths 1, 2 and 3 give 1 for the
// minimum and 3 for the maximum. The value is read once, when the node is built.
CSInteger* CPlocha::BuildLengthConstant(bool bMax) {
    // The minimum starts from a high bound so that the first shorter lesson replaces it, which
    // also means that the result never exceeds 1000.
    int nValue = bMax ? 0 : 1000;
    for (CObject* p : m_Hodiny) {
        CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p));
        // A lesson without a helper falls back on the length stored in the lesson itself.
        const int nLength = pHelper ? pHelper->GetLength() : static_cast<CHodina*>(p)->GetPeriodsPerCard();
        nValue = bMax ? std::max(nValue, nLength) : std::min(nValue, nLength);
    }
    // Without this an empty area would report its starting bound of 1000 as the shortest length.
    if (m_Hodiny.IsEmpty()) nValue = 0;
    return new CSIntegerConstantY(m_pAlgoritmus->GetEkvivalenciaPool(), nValue, &m_Nodes);
}

// Each case is a recipe that names its sources by kind and gets them through GetAggregate, so
// asking for one kind pulls in the whole chain below it: PAK_POS_GAP needs PAK_POS_RANGE, which
// needs the first and last hour of the day, which need PAK_POS. The recipes must stay free of
// cycles, or the calls would not end. New nodes are handed m_Nodes as their list, and a missing
// source makes the result null.
CSInteger* CPlocha::BuildAggregate(int nKind) {
    if (!m_pAlgoritmus || !m_pAlgoritmus->GetEkvivalenciaPool()) return nullptr;
    CSIEkvivalenciaPool* pPool = m_pAlgoritmus->GetEkvivalenciaPool();
    CFastObList* pNodes = &m_Nodes;
    // The source is asked for before the node is created, so a missing source leaves no half wired
    // sum behind. The other helpers below keep the same order.
    auto sumOf = [&](int nLevel, int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        if (!pSource) return nullptr;
        auto* pSum = new CSIntegerSum(nLevel, pNodes);
        pSum->BindAndAddSource(pSource);
        return pSum;
    };
    auto countOf = [&](int nLevel, int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        if (!pSource) return nullptr;
        auto* pCount = new CSIntegerSumBool(nLevel, pNodes);
        pCount->BindAndAddSource(pSource);
        return pCount;
    };
    // With nInvert 1 the value passes where the condition does not hold, which is how the recipes
    // for gaps and for open positions subtract one set from another.
    auto filterOf = [&](int nValueKind, int nConditionKind, int nInvert) -> CSInteger* {
        CSInteger* pValue = GetAggregate(nValueKind);
        CSInteger* pCondition = GetAggregate(nConditionKind);
        if (!pValue || !pCondition) return nullptr;
        return new CSIntegerFilter(pValue, pCondition, nInvert != 0, pNodes);
    };
    auto edgeOf = [&](int nLast, int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        return pSource ? new CSIntegerKrajnaHodina(nLast, pSource, pNodes) : nullptr;
    };
    auto borderOf = [&](int nLevel, int nLast, int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        return pSource ? new CSIntegerOkraj(pPool, nLevel, nLast, pSource, pNodes) : nullptr;
    };
    // Takes the last kind before the first one, while betweenOf takes the first before the last.
    // Both are plain integers, so the compiler will not notice a swap.
    auto spanOf = [&](int nLastKind, int nFirstKind) -> CSInteger* {
        CSInteger* pLast = GetAggregate(nLastKind);
        CSInteger* pFirst = GetAggregate(nFirstKind);
        return pLast && pFirst ? new CSIntegerThreshold(pLast, pFirst, -1, pNodes) : nullptr;
    };
    auto betweenOf = [&](int nLevel, int nFirstKind, int nLastKind) -> CSInteger* {
        CSInteger* pFirst = GetAggregate(nFirstKind);
        CSInteger* pLast = GetAggregate(nLastKind);
        return pFirst && pLast ? new CSIntegerMedzi(nLevel, pFirst, pLast, pNodes) : nullptr;
    };
    auto sequenceOf = [&](int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        return pSource ? new CSIntegerSekvencia(pSource, pNodes) : nullptr;
    };
    auto weekSumOf = [&](int nSourceKind) -> CSInteger* {
        CSInteger* pSource = GetAggregate(nSourceKind);
        if (!pSource) return nullptr;
        auto* pSum = new CSIntegerSumW(pNodes);
        pSum->BindAndAddSource(pSource);
        return pSum;
    };
    // Returns a node in every case. When the helper has no time off it stays the constant 0, so a
    // recipe such as PAK_POZICIE, which filters by PAK_KRIZIKY, still has a condition to work
    // with.
    auto timeOff = [&](int nLow, int nHigh) -> CSInteger* {
        auto* pNode = new CSIntegerConstantH(pPool, 0, pNodes);
        if (CVolno* pVolno = m_pHelper->GetVolno()) pNode->SetFromVolnoRange(m_pAlgoritmus, pVolno, nLow, nHigh);
        return pNode;
    };

    switch (nKind) {
    case PAK_POS:
    case PAK_LOCKEDPOS:
    case PAK_FIRSTPOS:
    case PAK_LASTPOS: {
        // A masked area cuts the parent's node down to its mask instead of adding up the lessons
        // again. This relies on m_pMask being set whenever m_pParent is.
        if (m_pParent) {
            CSInteger* pParentNode = m_pParent->GetAggregate(nKind);
            return pParentNode ? new CSIntegerFilter(pParentNode, m_pMask, false, pNodes) : nullptr;
        }
        // An area without a parent is the bottom of the recursion: its positions come straight
        // from the lessons, and the other position kinds are derived from this sum.
        CFastObList operands;
        for (CObject* p : m_Hodiny)
            if (CSInteger* pNode = GetLessonAggregate(static_cast<CHodina*>(p), nKind)) operands.Add(pNode);
        return CreateSumNode(pPool, STypH, operands, pNodes);
    }
    case PAK_TYZDEN_MAXNEUMIESTNENYCH:
    case PAK_TERM_MAXNEUMIESTNENYCH:
    case PAK_ROK_MAXNEUMIESTNENYCH:
    case PAK_ROK_MAXNEUMIESTNENYCH_TYZDNOV:
    case PAK_TYZDEN_HODIN_FLOAT:
    case PAK_TERM_HODIN_FLOAT:
    case PAK_ROK_HODIN_FLOAT:
    case PAK_TYZDEN_DNI:
    case PAK_TERM_DNI:
    case PAK_TYZDEN_HODIN:
    case PAK_TERM_HODIN:
    case PAK_ROK_HODIN:
    case PAK_ROK_TYZDNOV:
    case PAK_TYZDEN_TARGETSUMBOOL_HEURISTIKA:
    case PAK_TERM_TARGETSUMBOOL_HEURISTIKA:
    case PAK_ROK_TARGETSUMBOOL_HEURISTIKA: return BuildSummedOverParts(nKind, SummedKindLevel(nKind));
    case PAK_DEN_SUM: return sumOf(STypD, PAK_POS);
    case PAK_TYZDEN_SUM: return sumOf(STypW, PAK_POS);
    case PAK_TERM_SUM: return sumOf(STypT, PAK_POS);
    case PAK_ROK_SUM: return sumOf(STypY, PAK_POS);
    case PAK_DEN_SUMBOOL: return countOf(STypD, PAK_POS);
    case PAK_TYZDEN_SUMBOOL: return countOf(STypW, PAK_POS);
    case PAK_ROK_SUMBOOL: return countOf(STypY, PAK_POS);
    case PAK_TERM_SUMBOOL: return countOf(STypT, PAK_POS);
    // Counting days goes through the daily sums, so a day counts once however many lessons it has.
    // Daily sums of 3, 0, 2, 0 and 1 give 6 for PAK_TYZDEN_SUM but 3 for PAK_TYZDEN_SUMBOOLDNI.
    case PAK_TYZDEN_SUMBOOLDNI: return countOf(STypW, PAK_DEN_SUM);
    case PAK_TERM_SUMBOOLDNI: return countOf(STypT, PAK_DEN_SUM);
    case PAK_ROK_SUMBOOLDNI: return countOf(STypY, PAK_DEN_SUM);
    // The same step one unit higher: the weekly sums are the source, so each week with a lesson
    // counts once in the year.
    case PAK_ROK_SUMBOOLTYZDNOV: return countOf(STypY, PAK_TYZDEN_SUM);
    // In edgeOf and borderOf the flag 0 picks the first and 1 the last.
    case PAK_DEN_PRVAHODINA: return edgeOf(0, PAK_POS);
    case PAK_DEN_POSLEDNAHODINA: return edgeOf(1, PAK_POS);
    case PAK_DEN_PRVALASTPOS: return edgeOf(0, PAK_LASTPOS);
    case PAK_DEN_POSLEDNAFIRSTPOS: return edgeOf(1, PAK_FIRSTPOS);
    case PAK_TYZDEN_PRVAHODINA: return borderOf(STypW, 0, PAK_POS);
    case PAK_TYZDEN_POSLEDNAHODINA: return borderOf(STypW, 1, PAK_POS);
    // The source decides what the border is measured in: PAK_POS gives the first hour of the week,
    // the daily sums its first day.
    case PAK_TYZDEN_PRVYDEN: return borderOf(STypW, 0, PAK_DEN_SUM);
    case PAK_TYZDEN_POSLEDNYDEN: return borderOf(STypW, 1, PAK_DEN_SUM);
    case PAK_TERM_PRVYDEN: return borderOf(STypT, 0, PAK_DEN_SUM);
    case PAK_TERM_POSLEDNYDEN: return borderOf(STypT, 1, PAK_DEN_SUM);
    case PAK_ROK_PRVYTYZDEN: return borderOf(STypY, 0, PAK_TYZDEN_SUM);
    case PAK_ROK_POSLEDNYTYZDEN: return borderOf(STypY, 1, PAK_TYZDEN_SUM);
    case PAK_DEN_RANGE: return spanOf(PAK_DEN_POSLEDNAHODINA, PAK_DEN_PRVAHODINA);
    case PAK_TYZDEN_DNOVYRANGE: return spanOf(PAK_TYZDEN_POSLEDNYDEN, PAK_TYZDEN_PRVYDEN);
    case PAK_TERM_DNOVYRANGE: return spanOf(PAK_TERM_POSLEDNYDEN, PAK_TERM_PRVYDEN);
    case PAK_TYZDEN_RANGE: return weekSumOf(PAK_DEN_RANGE);
    case PAK_ROK_TYZDNOVYRANGE: return spanOf(PAK_ROK_POSLEDNYTYZDEN, PAK_ROK_PRVYTYZDEN);
    case PAK_DEN_SEKVENCIA: return sequenceOf(PAK_DEN_SUM);
    case PAK_POS_SEKVENCIA: return sequenceOf(PAK_POS);
    case PAK_POS_RANGE: return betweenOf(STypH, PAK_DEN_PRVAHODINA, PAK_DEN_POSLEDNAHODINA);
    // The span from the first to the last lesson of the day, less the positions that are taken.
    // With lessons in periods 2 and 5 the span is 2 to 5 and the gaps are 3 and 4.
    case PAK_POS_GAP: return filterOf(PAK_POS_RANGE, PAK_POS, 1);
    case PAK_DEN_DNOVYRANGE: return betweenOf(STypD, PAK_TYZDEN_PRVYDEN, PAK_TYZDEN_POSLEDNYDEN);
    // The same subtraction in whole days: lessons on Monday and Thursday only leave Tuesday and
    // Wednesday as free days inside the range.
    case PAK_DEN_DNOVADIERA: return filterOf(PAK_DEN_DNOVYRANGE, PAK_DEN_SUMBOOL, 1);
    case PAK_DEN_TERM_DNOVYRANGE: return betweenOf(STypD, PAK_TERM_PRVYDEN, PAK_TERM_POSLEDNYDEN);
    case PAK_DEN_TERM_DNOVADIERA: return filterOf(PAK_DEN_TERM_DNOVYRANGE, PAK_DEN_SUMBOOL, 1);
    case PAK_DEN_BUILDINGCHANGES: {
        // Fills m_BuildingNodes, which the loop below reads, so it has to come first. The needed
        // time check calls it as well, since either kind may be asked for first.
        BuildBuildingNodes();
        auto* pChanges = new CSIntegerSiteChangesPerDay(pNodes);
        pChanges->BindPool(pPool);
        for (CObject* p : m_BuildingNodes) pChanges->AddSource(static_cast<CSInteger*>(p));
        return pChanges;
    }
    case PAK_TYZDEN_BUILDINGCHANGES: return weekSumOf(PAK_DEN_BUILDINGCHANGES);
    case PAK_BUILDINGCHANGES_NEEDEDTIME_CHECK1: {
        BuildBuildingNodes();
        CFastObList stretched;
        // The value is read at build time and fixed in the stretched nodes; a later change of the
        // setting does not reach nodes that exist already.
        const int nChange = m_pAlgoritmus->m_nBuildingChangePeriods;
        for (CObject* p : m_BuildingNodes) stretched.Add(new CSIntegerHodinaExtend(static_cast<CSInteger*>(p), nChange, pNodes));
        // Counts, for each position, the buildings whose stretched lessons cover it. A result of 2
        // means that the lessons in two buildings lie closer together than the change allows.
        return CreateSumBoolNode(pPool, STypH, stretched, pNodes);
    }
    case PAK_DEN_PRVAIBAPOZICIA: return edgeOf(0, PAK_IBAPOZICIE);
    case PAK_DEN_POSLEDNAIBAPOZICIA: return edgeOf(1, PAK_IBAPOZICIE);
    case PAK_BEFOREFIRSTPOS: {
        CSInteger* pFirst = GetAggregate(PAK_FIRSTPOS);
        return pFirst ? new CSIntegerHodinaShift(pFirst, -1, pNodes) : nullptr;
    }
    case PAK_POS_OTAZNIKY: return filterOf(PAK_POS, PAK_OTAZNIKY, 0);
    case PAK_DEN_SUMBOOL_OTAZNIKY: return countOf(STypD, PAK_POS_OTAZNIKY);
    case PAK_TYZDEN_SUMBOOL_OTAZNIKY: return countOf(STypW, PAK_POS_OTAZNIKY);
    case PAK_VERTICALTYZDEN_SUMBOOL:
    case PAK_VERTICALTERM_SUMBOOL:
    case PAK_VERTICALROK_SUMBOOL: {
        CSInteger* pPos = GetAggregate(PAK_POS);
        const int nCounted = nKind == PAK_VERTICALTYZDEN_SUMBOOL ? STypW : nKind == PAK_VERTICALTERM_SUMBOOL ? STypT : STypY;
        return pPos ? new CSIntegerVerticalSumBoolMonday(nCounted, pPos, pNodes) : nullptr;
    }
    case PAK_DEN_UCEBNI: return BuildRoomsPerUnit(nKind, STypD);
    case PAK_TYZDEN_UCEBNI: return BuildRoomsPerUnit(nKind, STypW);
    case PAK_ROK_UCEBNI: return BuildRoomsPerUnit(nKind, STypY);
    case PAK_DEN_PREDMETOV: return BuildSubjectsPerDay();
    case PAK_POS_MINUT: {
        CSInteger* pPos = GetAggregate(PAK_POS);
        // Without position lengths there are no minutes, and PAK_TYZDEN_MINUT, which builds on
        // this kind, is null too.
        if (!pPos || !m_pAlgoritmus->m_pDlzkaPozicii) return nullptr;
        // Length times the number of lessons in the position: 2 lessons in a position of 45
        // minutes give 90.
        return new CSIntegerMultiply(m_pAlgoritmus->m_pDlzkaPozicii, pPos, pNodes);
    }
    case PAK_TYZDEN_MINUT: {
        CSInteger* pMinutes = GetAggregate(PAK_POS_MINUT);
        if (!pMinutes) return nullptr;
        auto* pSum = new CSIntegerSumW(pNodes);
        pSum->SetAlgoritmus(m_pAlgoritmus);
        pSum->AddSource(pMinutes);
        return pSum;
    }
    case PAK_PRIDELENAPOZICIANIC: {
        CFastObList operands;
        for (CObject* p : m_Hodiny) {
            CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p));
            // Only lessons that are allowed to stay unplaced take part. Their cards add the node
            // of the value that stands for no position, and cards without such a value return null
            // and are skipped.
            if (!pHelper || !pHelper->m_bMozeNeumiestnit) continue;
            for (CObject* pCard : pHelper->m_Karty)
                if (CSInteger* pNode = static_cast<CKartaHelperBase*>(pCard)->GetNoPositionValueNode()) operands.Add(pNode);
        }
        return CreateSumNode(pPool, STypY, operands, pNodes);
    }
    case PAK_KRIZIKY: return timeOff(0, 0);
    case PAK_OTAZNIKY: return timeOff(2, 2);
    case PAK_MINDLZKA: return BuildLengthConstant(false);
    case PAK_MAXDLZKA: return BuildLengthConstant(true);
    // Hands out a node that exists already and creates nothing. The kinds built on it, such as
    // PAK_POZICIE and its counts, are thereby limited to the mask without a test of their own.
    case PAK_IBAPOZICIE: return m_pMask ? m_pMask : m_pAlgoritmus->m_pPozicie;
    case PAK_DEN_IBAPOZICII: return countOf(STypD, PAK_IBAPOZICIE);
    // The positions of the area without the crossed ones: with positions 1 to 6 and crosses on 1
    // and 6, positions 2 to 5 remain.
    case PAK_POZICIE: return filterOf(PAK_IBAPOZICIE, PAK_KRIZIKY, 1);
    case PAK_DEN_POZICII: return countOf(STypD, PAK_POZICIE);
    case PAK_TYZDEN_POZICII: return countOf(STypW, PAK_POZICIE);
    case PAK_TERM_POZICII: return countOf(STypT, PAK_POZICIE);
    case PAK_ROK_POZICII: return countOf(STypY, PAK_POZICIE);
    case PAK_ZAKAZANEPOZICIE: {
        CFastObList forbidden;
        for (CObject* p : m_Hodiny) {
            CHodinaHelperBase* pHelper = GetHodinaHelper(static_cast<CHodina*>(p));
            if (pHelper && pHelper->m_pZakazane) forbidden.Add(pHelper->m_pZakazane);
        }
        // The minimum over the lessons is set only where each collected node is set. If one lesson
        // forbids 1 and 2 and another 2 and 3, only 2 is forbidden for the area.
        return CreateMinNode(pPool, STypH, forbidden, pNodes);
    }
    case PAK_MOZNEPOS: {
        CSInteger* pForbidden = GetAggregate(PAK_ZAKAZANEPOZICIE);
        if (!pForbidden) return nullptr;
        // The complement of the forbidden positions has to be taken inside the mask; a plain
        // negation would also open positions that lie outside the area.
        if (m_pMask) return new CSIntegerFilter(m_pMask, pForbidden, true, pNodes);
        return new CSIntegerNot(pForbidden, pNodes);
    }
    case PAK_DEN_MOZNEPOS: return countOf(STypD, PAK_MOZNEPOS);
    // Counts in two steps to get days and not positions: daily counts of 4, 0, 1, 0 and 0 possible
    // positions give 2 days.
    case PAK_TYZDEN_DNI_MOZNEPOS: return countOf(STypW, PAK_DEN_MOZNEPOS);
    case PAK_TERM_DNI_MOZNEPOS: return countOf(STypT, PAK_DEN_MOZNEPOS);
    case PAK_POS_NA_KRIZIKOCH: {
        CSInteger* pPos = GetAggregate(PAK_POS);
        CSInteger* pCrosses = GetAggregate(PAK_KRIZIKY);
        return pPos && pCrosses ? new CSIntegerOperator(pPos, true, pCrosses, true, true, pNodes) : nullptr;
    }
    // A keyword in the table does not promise a node: a kind without a recipe ends here, so
    // callers have to expect null.
    default: return nullptr;
    }
}
