/*
 * Turns a teacher's working-pattern limits into checks on the area of the teacher's own lessons.
 * The Add functions decide whether a rule applies and whether its limit comes from the school year
 * or the teacher's record, then create the rule. Each rule's constructor fills in its name and
 * settings page, attaches its checks through one shared helper and ends with PrepareChecks, which
 * gets the key of the rule's group. The same keys are asked of IsZlavaOff beforehand, so a group
 * that is switched off gets no rule from the Add functions.
 */
#include "engine/constraints/TeacherConstraints.h"

#include <algorithm>

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/model/CAlgoritmus.h"
#include "engine/model/CUcitelHelper.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"

IMPLEMENT_DYNAMIC(CPodmUcitelLimit, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmUcitelDiery, CPodmUcitelLimit)
IMPLEMENT_DYNAMIC(CPodmUcitelDieryDen, CPodmUcitelLimit)
IMPLEMENT_DYNAMIC(CPodmUcitelZaSebou, CPodmUcitelLimit)
IMPLEMENT_DYNAMIC(CPodmUcitelDni, CPodmUcitelLimit)
IMPLEMENT_DYNAMIC(CPodmUcitelMinMaxHodinDen, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmUcitelMaxBuildingChanges, CPodmienka)
IMPLEMENT_DYNAMIC(CPodmUcitelJeCasNaPrechod, CPodmienka)

namespace {

// The keys are distinct single bits. An Add function must test the same key its rule passes to
// PrepareChecks, or switching the group off would miss the rule.
constexpr int kUcitelKeyGaps = 8192;
constexpr int kUcitelKeyConsecutive = 32768;
// Shared by three rules: days per week, building changes and the time to move between buildings.
constexpr int kUcitelKeyDays = 65536;
constexpr int kUcitelKeyPeriodsDay = 16384;

// A negative nImportance leaves the importance as CreateCheckForNode set it; the
// consecutive-periods rule relies on this.
CCheck* UcitelCheck(CPodmienka* pPodmienka, CUcitelHelper* pUcitel, int nType, int nLimit, int nImportance) {
    CCheck* pCheck = CreateCheckForNode(pPodmienka, nType, pUcitel->GetOwnPlocha(), nLimit);
    if (nImportance >= 0) pCheck->SetImportance(nImportance);
    return pCheck;
}

// Large enough that std::min with a real limit returns that limit, so an unknown bound changes
// nothing.
constexpr int kUcitelNoDaysBound = 1 << 30;

/// The most days a week on which the teacher can teach at least nMinPerDay periods: a day
/// counts when the teacher's time off leaves it that many valid periods (in some term and
/// week), and the teacher's periods a week (every card of the own lessons) fill at most
/// periods / nMinPerDay such days. Both bounds only ever count too many, never too few.
int UcitelReachableTeachingDays(CUcitelHelper* pUcitel, int nMinPerDay) {
    const CRok* pRok = pUcitel->GetAlgoritmus() ? pUcitel->GetAlgoritmus()->GetRok() : nullptr;
    CUcitel* pRecord = pUcitel->m_pUcitel;
    if (!pRok || nMinPerDay <= 0) return kUcitelNoDaysBound;
    int nPeriods = 0;
    for (CObject* p : pUcitel->GetOwnPlocha()->m_Hodiny) {
        const auto* pHodina = static_cast<const CHodina*>(p);
        // Three cards of two periods add 6.
        nPeriods += pHodina->m_nCount * pHodina->GetPeriodsPerCard();
    }
    // The grid's blocks are read as they stand (reading through AccessCells would create the
    // missing ones, copies of the first): a period is open when some block leaves it open.
    const CVolno* pVolno = pRecord->m_pVolno;
    // Without a time-off record, or with no blocks and an open default, every period is open. Once
    // blocks exist this is false and the blocks alone decide; with no blocks and an unavailable
    // default no period opens, so the result is 0.
    const bool bAllOpen = !pVolno || (pVolno->GetBlockCount() == 0 && pVolno->GetDefaultValue() != kVolnoUnavailable);
    int nDays = 0;
    // Days and periods are cut to the grid's fixed size, so a year with a larger timetable never
    // reads a cell outside it.
    for (int d = 0; d < std::min(pRok->GetDenCount(), CVolnoTT::kDays); ++d) {
        int nOpen = 0;
        for (int h = pRok->GetFirstPeriod(); h < std::min(pRok->GetPeriodCount(), CVolnoTT::kPeriods); ++h) {
            bool bOpen = bAllOpen;
            for (int b = 0; !bOpen && pVolno && b < pVolno->GetBlockCount(); ++b)
                bOpen = pVolno->GetBlockAt(b)->Cell(d, h) != kVolnoUnavailable;
            if (bOpen) ++nOpen;
        }
        if (nOpen >= nMinPerDay) ++nDays;
    }
    // The division rounds down because a started day below the minimum does not count: with 5 open
    // days, 11 periods and a minimum of 4, 11 / 4 gives 2, so the answer is 2.
    return std::min(nDays, nPeriods / nMinPerDay);
}

}  // namespace

// Sets the teacher's record and its page as the place of the setting; rules that can take a
// school-wide limit overwrite the page afterwards.
CPodmUcitelLimit::CPodmUcitelLimit(CUcitelHelper* pUcitel, int nLimit) : CPodmienka(pUcitel), m_pUcitel(pUcitel), m_nLimit(nLimit) {
    m_pNastavObject = pUcitel->m_pUcitel;
    m_sNastav = "constraints";
}

CPodmUcitelDiery::CPodmUcitelDiery(CUcitelHelper* pUcitel, int nLimit, const char* pszNastav) : CPodmUcitelLimit(pUcitel, nLimit) {
    m_sName = "CPodmUcitelDiery";
    m_sNastav = pszNastav;
    CAlgoritmus* pAlgoritmus = pUcitel->GetAlgoritmus();
    // Exactly one of the two weekly checks is made; without a generator it is the ordinary one.
    if (pAlgoritmus && pAlgoritmus->GetRok()->m_bAlternativeGapRule)
        UcitelCheck(this, pUcitel, CheckTypeMaxGapsPerWeekFromDayStart, nLimit, ImportanceHigh);
    else
        UcitelCheck(this, pUcitel, CheckTypeMaxGapsPerWeek, nLimit, ImportanceNormal);
    PrepareChecks(kUcitelKeyGaps);
}

CPodmUcitelDieryDen::CPodmUcitelDieryDen(CUcitelHelper* pUcitel, int nLimit) : CPodmUcitelLimit(pUcitel, nLimit) {
    m_sName = "CPodmUcitelDieryDen";
    UcitelCheck(this, pUcitel, CheckTypeMaxGapsPerDay, nLimit, ImportanceNormal);
    PrepareChecks(kUcitelKeyGaps);
}

CPodmUcitelZaSebou::CPodmUcitelZaSebou(CUcitelHelper* pUcitel, int nLimit, const char* pszNastav)
    : CPodmUcitelLimit(pUcitel, nLimit) {
    m_sName = "CPodmUcitelZaSebou";
    m_sNastav = pszNastav;
    UcitelCheck(this, pUcitel, CheckTypeMaxPeriodsInRow, nLimit, -1);
    PrepareChecks(kUcitelKeyConsecutive);
}

CPodmUcitelDni::CPodmUcitelDni(CUcitelHelper* pUcitel, int nLimit) : CPodmUcitelLimit(pUcitel, nLimit) {
    m_sName = "CPodmUcitelDni";
    UcitelCheck(this, pUcitel, CheckTypeMaxDaysPerWeek, nLimit, ImportanceHigh);
    PrepareChecks(kUcitelKeyDays);
}

CPodmUcitelMinMaxHodinDen::CPodmUcitelMinMaxHodinDen(CUcitelHelper* pUcitel) : CPodmienka(pUcitel) {
    m_sName = "CPodmUcitelMinMaxHodinDen";
    m_sUINazov = CCheck::GetTypeName(CheckTypeMinPeriodsPerDay) + ", " + CCheck::GetTypeName(CheckTypeMaxPeriodsPerDay);
    m_sNastav = "constraints";
    const CUcitel* pRecord = pUcitel->m_pUcitel;
    m_pNastavObject = pUcitel->m_pUcitel;
    // A minimum of 0 drops both the minimum-periods check and the minimum-days check nested below
    // it. With 4 days set and only 2 reachable, the days check gets 2.
    if (pRecord->m_nMinPeriodsPerDay > 0) {
        UcitelCheck(this, pUcitel, CheckTypeMinPeriodsPerLessonDay, pRecord->m_nMinPeriodsPerDay, ImportanceNormal);
        // At least the allowed days, but never more days than the teacher's periods and time
        // off can give at the minimum a day: such a limit could not be met by any timetable.
        if (pRecord->m_bMaxDaysWeek)
            UcitelCheck(
                this, pUcitel, CheckTypeMinDaysPerWeek,
                std::min(pRecord->m_nMaxDaysWeek, UcitelReachableTeachingDays(pUcitel, pRecord->m_nMinPeriodsPerDay)),
                ImportanceNormal);
    }
    UcitelCheck(this, pUcitel, CheckTypeMaxPeriodsPerDay, pRecord->m_nMaxPeriodsPerDay, ImportanceNormal);
    PrepareChecks(kUcitelKeyPeriodsDay);
}

CPodmUcitelMaxBuildingChanges::CPodmUcitelMaxBuildingChanges(CUcitelHelper* pUcitel) : CPodmienka(pUcitel) {
    m_sName = "CPodmUcitelMaxBuildingChanges";
    m_sNastav = "constraints";
    m_pNastavObject = pUcitel->m_pUcitel;
    const CUcitel* pRecord = pUcitel->m_pUcitel;
    // A negative limit means no check, while 0 is a real limit that allows no changes. The weekly
    // limit below works the same way.
    if (pRecord->m_nMaxPrechodovBudovDen >= 0)
        UcitelCheck(this, pUcitel, CheckTypeMaxBuildingChangesPerDay, pRecord->m_nMaxPrechodovBudovDen,
                    ImportanceNormal);
    if (pRecord->m_nMaxPrechodovBudovTyzden >= 0)
        UcitelCheck(this, pUcitel, CheckTypeMaxBuildingChangesPerWeek, pRecord->m_nMaxPrechodovBudovTyzden,
                    ImportanceNormal);
    PrepareChecks(kUcitelKeyDays);
}

CPodmUcitelJeCasNaPrechod::CPodmUcitelJeCasNaPrechod(CUcitelHelper* pUcitel) : CPodmienka(pUcitel) {
    m_sName = "CPodmUcitelJeCasNaPrechod";
    m_sNastav = "buildings";
    CAlgoritmus* pAlgoritmus = pUcitel->GetAlgoritmus();
    // The setting belongs to the school year here, not to the teacher's record as in the other
    // rules.
    m_pNastavObject = pAlgoritmus ? pAlgoritmus->GetRok() : nullptr;
    UcitelCheck(this, pUcitel, CheckTypeBuildingChangeTime, -1, ImportanceHigh);
    PrepareChecks(kUcitelKeyDays);
}

// The helper must already have a generator, since it is read without a test, unlike in the
// constructors.
void AddUcitelDieryConstraints(CUcitelHelper* pUcitel) {
    CAlgoritmus* pAlgoritmus = pUcitel->GetAlgoritmus();
    const CRok* pRok = pAlgoritmus->GetRok();
    // The school's switch also stops the per-day rule, even when the teacher has a day code.
    if (pAlgoritmus->IsZlavaOff(kUcitelKeyGaps) || !pRok->m_bUcitelDiery) return;
    const CUcitel* pRecord = pUcitel->m_pUcitel;
    int nLimit = pRok->m_nUcitelDiery;
    const char* pszNastav = "constraints/global";
    // The teacher's own limit replaces the school's even when it is looser, and a negative one
    // drops the weekly rule altogether.
    if (pRecord->m_bMaxGapsWeek) {
        nLimit = pRecord->m_nMaxGapsWeek;
        pszNastav = "constraints";
    }
    if (nLimit >= 0) new CPodmUcitelDiery(pUcitel, nLimit, pszNastav);
    // Code 2 allows 1 gap a day and any other nonzero code allows 2; this does not depend on the
    // weekly limit.
    if (pRecord->m_nMaxGapsDayCode != 0) new CPodmUcitelDieryDen(pUcitel, pRecord->m_nMaxGapsDayCode == 2 ? 1 : 2);
}

void AddUcitelZaSebouConstraint(CUcitelHelper* pUcitel) {
    CAlgoritmus* pAlgoritmus = pUcitel->GetAlgoritmus();
    const CRok* pRok = pAlgoritmus->GetRok();
    if (pAlgoritmus->IsZlavaOff(kUcitelKeyConsecutive) || !pRok->m_bUcitelZaSebou) return;
    const CUcitel* pRecord = pUcitel->m_pUcitel;
    // An own limit of 0 or less removes the rule for this teacher, even when the school's limit is
    // above 0.
    const bool bOwn = pRecord->m_bMaxConsecutive != 0;
    const int nLimit = bOwn ? pRecord->m_nMaxConsecutive : pRok->m_nUcitelZaSebou;
    if (nLimit > 0) new CPodmUcitelZaSebou(pUcitel, nLimit, bOwn ? "constraints" : "constraints/global");
}

void AddUcitelMaxBuildingChangesConstraint(CUcitelHelper* pUcitel) {
    CAlgoritmus* pAlgoritmus = pUcitel->GetAlgoritmus();
    // With at most one building there is nothing to change between, so the teacher's limits are
    // not even looked at.
    if (pAlgoritmus->IsZlavaOff(kUcitelKeyDays) || pAlgoritmus->GetHelpers(HelperKindBudova).GetCount() <= 1) return;
    if (pUcitel->m_pUcitel->m_bPrechodyBudov) new CPodmUcitelMaxBuildingChanges(pUcitel);
}
