// CCheck: the violation report, the rows that mark a check's violating positions and
// its message line in an error item.

#include <memory>

#include "core/Importance.h"
#include "engine/constraints/CChybaItem.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CHelper.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerEdge.h"
#include "engine/expressions/CSIntegerFilter.h"
#include "engine/expressions/CSIntegerShift.h"
#include "engine/expressions/CSIntegerSum.h"
#include "engine/expressions/CSIntegerVertical.h"
#include "platform/Translate.h"

namespace {

// Aggregate kinds of the catalogue that the marking rows read.

/// The temporary nodes of one report: detached from their sources and deleted at the end,
/// also when the report fails half-way.
class CReportTempNodes {
public:
    // Declared explicitly because the deleted copy constructor below suppresses the implicit
    // default one.
    CReportTempNodes() = default;
    // Copying is forbidden since two lists would hold the same nodes and both would clean them up.
    CReportTempNodes(const CReportTempNodes&) = delete;
    CReportTempNodes& operator=(const CReportTempNodes&) = delete;
    ~CReportTempNodes() {
        // Every node leaves its sources first: the nodes of a chain listen to each other.
        for (CObject* p : m_nodes) static_cast<CSInteger*>(p)->DetachFromSources();
        m_nodes.RemoveAll();
    }
    // This list is passed as the owner to each node built for the report. The destructor casts
    // every entry to CSInteger without a check, so nothing else may be put in it.
    CFastObList* Owner() { return &m_nodes; }

private:
    CFastDObList m_nodes;
};

}  // namespace

// Works in two independent stages: with a body it adds the marking rows for the check type, then
// in every case it composes the text and appends the message line. A check without a body
// therefore still gets its message, just no rows.
void CCheck::DescribeViolations(CChybaItem& item) {
    std::string strText;
    if (m_pBody) {
        // Must be declared before any node is made and outlive all rows added in the switch.
        // Pointers to temporary nodes are invalid once this block ends.
        CReportTempNodes temp;
        CSInteger* pOutput = GetOutputNode();
        CPlocha* pOwn = m_pPlocha;
        // The mark of a node: its value where the output is at least 1.
        auto mark = [&](CSInteger* pNode) -> CSInteger* {
            // Null passes through, so a missing aggregate can be handed in directly; the row is
            // then still added, only without marks.
            if (!pNode || !pOutput) return nullptr;
            return new CSIntegerFilter(pNode, pOutput, false, temp.Owner());
        };
        // A null area gives a null aggregate, which mark() accepts in turn.
        auto agg = [&](CPlocha* pPlocha, int nKind) { return pPlocha ? pPlocha->GetAggregate(nKind) : nullptr; };
        // Only a null area suppresses the row. A null node still produces one, so the reader sees
        // the area concerned even when nothing can be marked.
        auto row = [&](CPlocha* pPlocha, CSInteger* pNode) {
            if (pPlocha)
                item.AddRowForObject(pPlocha->m_pHelper, &pPlocha->m_Hodiny, nullptr, nullptr, false, pNode, pPlocha->m_pMask);
        };
        // Null when the check's algorithm is not of this class; every use below has a fallback for
        // that.
        auto* pPlochaAlgoritmus = dynamic_cast<CPlochaAlgoritmus*>(m_pAlgoritmus);
        switch (m_nTyp) {
        case CheckTypeParameter:
            // Setting the text here also keeps the type-name branch after the switch from
            // replacing it. If the kind name is empty or there is no object, that branch can still
            // apply.
            if (m_pParamObject) strText = m_pParamObject->GetKindName();
            item.AddRowForObject(m_pParamObject ? m_pParamObject->GetSchoolObject() : nullptr, nullptr, nullptr, nullptr,
                                 !IsSatisfied());
            break;
        // The output itself is the marking here, with no aggregate filtered through it.
        case CheckTypeMaxCardsAtPosition: row(pOwn, pOutput); break;
        case CheckTypeMinPeriodsPerLessonDay:
        case CheckTypeMinPeriodsPerDay:
        case CheckTypeMinPeriodsPerLessonDayIfAllowed:
        case CheckTypeMinPeriodsPerLessonWeek:
        case CheckTypeMinPeriodsPerWeek:
        case CheckTypeMaxRoomsPerYear:
        case CheckTypeMaxRoomsPerWeek:
        case CheckTypeMaxRoomsPerDay:
        case CheckTypeMaxSubjectsPerDay: {
            // The area's own mask is preferred, otherwise the algorithm's full set of positions.
            // Lesson positions would not do for the minimum checks, because a shortfall can lie
            // where no lesson stands.
            CSInteger* pMask = pOwn && pOwn->m_pMask ? pOwn->m_pMask : (pPlochaAlgoritmus ? pPlochaAlgoritmus->m_pPozicie : nullptr);
            row(pOwn, mark(pMask));
            break;
        }
        case CheckTypeMaxPeriodsPerDay:
        case CheckTypeMaxPeriodsPerWeek:
        case CheckTypeMaxPeriodsPerTerm:
        case CheckTypeMaxPositionChanges:
        case CheckTypeMinMinutesPerLessonWeek:
        case CheckTypeMaxMinutesPerWeek: row(pOwn, mark(agg(pOwn, PAK_POS))); break;
        case CheckTypeMaxFirstPeriodsPerWeek: row(pOwn, mark(agg(pOwn, PAK_FIRSTPOS))); break;
        case CheckTypeMaxLastPeriodsPerWeek: row(pOwn, mark(agg(pOwn, PAK_LASTPOS))); break;
        case CheckTypeMaxDaysPerWeek:
        case CheckTypeMaxDaysPerTerm: {
            // Two filters in a row: the usable positions are first cut down to the days that
            // count, then to where the output is violated. If either aggregate is missing the row
            // stays unmarked.
            CSInteger* pUsable = agg(pOwn, PAK_IBAPOZICIE);
            CSInteger* pDays = agg(pOwn, PAK_DEN_SUMBOOL);
            row(pOwn, pUsable && pDays ? mark(new CSIntegerFilter(pUsable, pDays, false, temp.Owner())) : nullptr);
            break;
        }
        case CheckTypeMaxGapsPerDay:
        case CheckTypeMaxGapsPerWeek:
        case CheckTypeMaxGapsPerTerm:
        case CheckTypeGapsFitCards:
        case CheckTypeNoShortGaps: row(pOwn, mark(agg(pOwn, PAK_POS_GAP))); break;
        case CheckTypeMaxEmptyDaysInWeek: row(pOwn, mark(agg(pOwn, PAK_DEN_DNOVADIERA))); break;
        case CheckTypeMaxEmptyDaysInTerm: row(pOwn, mark(agg(pOwn, PAK_DEN_TERM_DNOVADIERA))); break;
        case CheckTypeMaxSetsPerTerm:
        case CheckTypeSetsInOrder:
        case CheckTypeSetsInOrderDirectly:
            // All areas are filtered by the same output, so each row shows its own lessons at the
            // shared violating places.
            for (CObject* p : m_Plochy) row(static_cast<CPlocha*>(p), mark(agg(static_cast<CPlocha*>(p), PAK_POS)));
            break;
        case CheckTypeMaxQuestionPeriodsPerWeek:
        case CheckTypeMaxQuestionPeriodsPerDay:
            // Two rows for one area: this one carries the aggregate as second marking, without a
            // mask, and the next one marks the violating positions.
            if (pOwn) item.AddRowForObject(pOwn->m_pHelper, &pOwn->m_Hodiny, nullptr, nullptr, false, nullptr, nullptr,
                                           agg(pOwn, PAK_OTAZNIKY));
            row(pOwn, mark(agg(pOwn, PAK_POS_OTAZNIKY)));
            break;
        case CheckTypeMaxDaysInRow:
        case CheckTypeMaxPeriodsInRow: {
            // The violating days (periods) and, through the shift chain, the following ones with lessons.
            if (!pOutput) break;
            const bool bDays = m_nTyp == CheckTypeMaxDaysInRow;
            CSInteger* pCondition = agg(pOwn, bDays ? PAK_DEN_SUMBOOL : PAK_POS);
            // Collects the marks as a yes/no union; the day or period variant must match the shift
            // built below.
            CSIntegerSumBool* pMarked = bDays ? static_cast<CSIntegerSumBool*>(new CSIntegerSumBoolD(temp.Owner()))
                                              : static_cast<CSIntegerSumBool*>(new CSIntegerSumBoolH(temp.Owner()));
            pMarked->BindAndAddSource(pOutput);
            if (pCondition) {
                CSInteger* pShift = bDays ? static_cast<CSInteger*>(new CSIntegerDayShift(pMarked, 1, temp.Owner()))
                                          : static_cast<CSInteger*>(new CSIntegerHodinaShift(pMarked, 1, temp.Owner()));
                // Feeds the node back into itself: a marked day marks the next one if that has
                // lessons. With output on day 2 and lessons on days 2, 3 and 4 but not 5, the
                // marks spread to 3 and 4 and stop. Without the filter nothing would stop the
                // chain at a free day.
                pMarked->AddSource(new CSIntegerFilter(pShift, pCondition, false, temp.Owner()));
            }
            row(pOwn, pMarked);
            break;
        }
        case CheckTypeNotDirectlyBefore:
        case CheckTypeNotDirectlyAfterAny: {
            if (!pOutput) break;
            auto* pMarked = new CSIntegerSumBoolH(temp.Owner());
            pMarked->BindAndAddSource(pOutput);
            CSInteger* pShift = new CSIntegerHodinaShift(pOutput, 1, temp.Owner());
            // Stays null with fewer than two areas, which sends the code below to the plain shift.
            CPlocha* pSecond = m_Plochy.GetCount() > 1 ? static_cast<CPlocha*>(m_Plochy.GetAt(1)) : nullptr;
            CSInteger* pSecondPos = agg(pSecond, PAK_POS);
            // With a positive limit the mark reaches further than the next period, so it is
            // filtered to the second area's lessons. Otherwise just the directly following period
            // is marked, whether or not it holds a lesson.
            if (m_nTyp == CheckTypeNotDirectlyBefore && m_nLimit > 0 && pSecondPos)
                pMarked->AddSource(new CSIntegerFilter(new CSIntegerHodinaExtend(pShift, m_nLimit, temp.Owner()), pSecondPos,
                                                       false, temp.Owner()));
            else
                pMarked->AddSource(pShift);
            for (CObject* p : m_Plochy) row(static_cast<CPlocha*>(p), pMarked);
            break;
        }
        case CheckTypeBuildingChangeTime:
            // The negative length extends the marks the opposite way from the extension above.
            // Without the algorithm's setting the length is 0.
            if (pOutput)
                row(pOwn, new CSIntegerHodinaExtend(pOutput, pPlochaAlgoritmus ? -pPlochaAlgoritmus->m_nBuildingChangePeriods : 0,
                                                    temp.Owner()));
            break;
        case CheckTypeMaxDaysSamePeriod:
        case CheckTypeMaxDaysSamePeriodYear: {
            auto* pVertical =
                new CSIntegerVerticalSumBool(STypH, m_nTyp == CheckTypeMaxDaysSamePeriod ? STypW : STypY, temp.Owner());
            // The type picks both the aggregate and the span given to the vertical node, week or
            // year, and the two must agree. Without a marking the node gets no source but the row
            // is still added.
            if (CSInteger* pMarked = mark(agg(
                    pOwn, m_nTyp == CheckTypeMaxDaysSamePeriod ? PAK_VERTICALTYZDEN_SUMBOOL : PAK_VERTICALROK_SUMBOOL)))
                pVertical->SetSource(pMarked);
            row(pOwn, pVertical);
            break;
        }
        case CheckTypeMaxSamePeriodPerWeek:
        case CheckTypeMaxSamePeriodPerTerm: {
            auto* pVertical = new CSIntegerVerticalSumBool(
                STypH, m_nTyp == CheckTypeMaxSamePeriodPerWeek ? STypW : STypT, temp.Owner());
            // The order is reversed compared with the case above: the output is spread over the
            // week or term first, and the lessons are then filtered by it, so only real lessons
            // are marked.
            if (pOutput) pVertical->SetSource(pOutput);
            CSInteger* pPos = agg(pOwn, PAK_POS);
            row(pOwn, pPos ? new CSIntegerFilter(pPos, pVertical, false, temp.Owner()) : nullptr);
            break;
        }
        case CheckTypeMaxGapsPerWeekFromDayStart:
        case CheckTypeMaxGapsPerWeekFromFirstAllowed:
        case CheckTypeMaxGapsPerDayFromFirstAllowed:
        case CheckTypeMaxGapsPerWeekToLastAllowed:
        case CheckTypeMaxGapsPerDayToLastAllowed: {
            CSInteger* pFirst = nullptr;
            CSInteger* pLast = nullptr;
            // The three branches differ only in the bounds of the span searched for empty periods:
            // day start to last lesson, first allowed position to last lesson, or first lesson to
            // last allowed position.
            if (m_nTyp == CheckTypeMaxGapsPerWeekFromDayStart) {
                CSIEkvivalenciaPool* pPool = m_pBody->GetPool();
                // A constant node needs the body's pool; without one pFirst stays null and the row
                // is added unmarked.
                if (pPool)
                    pFirst = new CSIntegerConstantD(pPool, pPlochaAlgoritmus ? pPlochaAlgoritmus->m_nFirstPeriodIndex : 0,
                                                    temp.Owner());
                pLast = agg(pOwn, PAK_DEN_POSLEDNAHODINA);
            } else if (m_nTyp <= CheckTypeMaxGapsPerDayFromFirstAllowed) {
                // Chosen by a numeric comparison, so the enum must keep both "from first allowed"
                // types at or below the per-day one and both "to last allowed" types above it.
                pFirst = agg(pOwn, PAK_DEN_PRVAIBAPOZICIA);
                pLast = agg(pOwn, PAK_DEN_POSLEDNAHODINA);
            } else {
                pFirst = agg(pOwn, PAK_DEN_PRVAHODINA);
                pLast = agg(pOwn, PAK_DEN_POSLEDNAIBAPOZICIA);
            }
            CSInteger* pPos = agg(pOwn, PAK_POS);
            if (pFirst && pLast && pPos) {
                // With first 1, last 6 and lessons in periods 1, 2, 5 and 6, the inverted filter
                // leaves 3 and 4, which are then limited to violating places.
                auto* pSpan = new CSIntegerMedzi(STypH, pFirst, pLast, temp.Owner());
                // The empty periods between the first and the last.
                row(pOwn, mark(new CSIntegerFilter(pSpan, pPos, true, temp.Owner())));
            } else {
                row(pOwn, nullptr);
            }
            break;
        }
        default: {
            // Handles every type not listed above, custom ones included, with one row per area; no
            // areas means no rows.
            const int nAreas = m_Plochy.GetCount();
            for (int i = 0; i < nAreas; ++i) {
                auto* pPlocha = static_cast<CPlocha*>(m_Plochy.GetAt(i));
                CSInteger* pMask = pPlocha->m_pMask;
                CSInteger* pSecondMark = nullptr;
                if (nAreas == 2 && i == 1) {
                    // The second of two areas shows its mask as the second marking.
                    pSecondMark = pMask ? pMask : (pPlochaAlgoritmus ? pPlochaAlgoritmus->m_pPozicie : nullptr);
                    // Cleared so that the same node is not passed both as mask and as second
                    // marking.
                    pMask = nullptr;
                }
                item.AddRowForObject(pPlocha->m_pHelper, &pPlocha->m_Hodiny, nullptr, nullptr, false, pOutput, pMask, pSecondMark);
            }
            break;
        }
        }
    }

    // Applies to custom types that have no text yet; lower types without one go on with an empty
    // text. A violation text wins over the limit: a type named "X" with limit 3 and no violation
    // text gives "X: 3". A negative limit adds nothing, while 0 is printed.
    if (strText.empty() && m_nTyp >= CheckTypeCustom) {
        strText = GetTypeName(m_nTyp);
        std::string strViolation = GetViolationText();
        if (strViolation.empty() && m_nLimit >= 0) strViolation = std::to_string(m_nLimit);
        if (!strViolation.empty()) strText += ": " + strViolation;
    }
    if (!strText.empty()) {
        // Optimisation takes precedence over importance, so such a check shows no importance
        // suffix. Importances other than the three tested leave the text as it is.
        if (m_bOptimize)
            strText = "(" + strText + " - " + TranslateText("#3489") + ")";
        else if (m_nImportance == ImportanceStrict)
            strText += " (" + TranslateText("#3073") + ")";
        else if (m_nImportance == ImportanceHigh)
            strText += " (" + TranslateText("#3066") + ")";
        else if (m_nImportance == ImportanceLow)
            strText += " (" + TranslateText("#3723") + ")";
    }
    // A violated check gives 1 even if it is descriptive; a satisfied descriptive one gives 2, and
    // any other satisfied check gives -1.
    const int nSeverity = !IsSatisfied() ? 1 : m_bDescriptive ? 2 : -1;
    // Called even when the text is empty, so the severity is passed on for every check.
    item.AppendMessage(strText, nSeverity);
}
