// CCheck: type names, violation texts and the developer texts.

#include <string>

#include "core/Importance.h"
#include "engine/expressions/CCheck.h"
#include "engine/expressions/CPlocha.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/SDumpLinks.h"
#include "platform/Translate.h"

namespace {

/// A type's name: a text id, an optional second id in parentheses, an optional literal.
struct STypeName {
    // Text id handed to TranslateText; when null, the name starts out empty and comes from the
    // literal alone.
    const char* m_pId;
    // Translated as well, then put in parentheses after the first text, so rows sharing a first id
    // can still read differently.
    const char* m_pSecondId;
    // Appended exactly as written, with no translation and no separator. A literal that follows a
    // text therefore carries its own leading space, as " (A=B)" does, while "CUSTOM" stands alone
    // and has none.
    const char* m_pLiteral;
};

// Indexed directly by the check type's number, so row order must match the order of the type
// constants; the constant named at the end of each row is the aid for keeping them aligned. Names
// are not unique: CheckTypeMinPeriodsPerLessonDay and CheckTypeMinPeriodsPerLessonDayIfAllowed use
// the same two ids and so produce the same text.
constexpr STypeName kTypeNames[] = {
    {nullptr, nullptr, "CUSTOM"},                                     // CheckTypeCustom
    {"#3915", nullptr, nullptr},                                      // CheckTypeParameter
    {"#3451", nullptr, nullptr},                                      // CheckTypeMaxCardsAtAllowed
    {"#3451", "#3879", nullptr},                                      // CheckTypeMaxCardsAtAllowedByCards
    {"#3098", nullptr, nullptr},                                      // CheckTypeMaxCardsAtPosition
    {"#3453", "#3452", nullptr},                                      // CheckTypeMinPeriodsPerLessonDay
    {"#3453", nullptr, nullptr},                                      // CheckTypeMinPeriodsPerDay
    {"#3453", "#3452", nullptr},                                      // CheckTypeMinPeriodsPerLessonDayIfAllowed
    {"#3454", nullptr, nullptr},                                      // CheckTypeMaxPeriodsPerDay
    {"#3455", nullptr, nullptr},                                      // CheckTypeMaxPeriodsPerWeek
    {"#3456", "#3457", nullptr},                                      // CheckTypeMinPeriodsPerLessonWeek
    {"#3456", nullptr, nullptr},                                      // CheckTypeMinPeriodsPerWeek
    {"#3736", nullptr, nullptr},                                      // CheckTypeMaxFirstPeriodsPerWeek
    {"#3737", nullptr, nullptr},                                      // CheckTypeMaxLastPeriodsPerWeek
    {"#3458", nullptr, nullptr},                                      // CheckTypeMaxDaysPerWeek
    {"#4186", nullptr, nullptr},                                      // CheckTypeMaxPeriodsPerTerm
    {"#3910", nullptr, nullptr},                                      // CheckTypeMaxDaysPerTerm
    {"#3459", "#3457", nullptr},                                      // CheckTypeMinDaysPerLessonWeek
    {"#3911", "#3912", nullptr},                                      // CheckTypeMinDaysPerLessonTerm
    {"#3459", nullptr, nullptr},                                      // CheckTypeMinDaysPerWeek
    {"#3913", nullptr, nullptr},                                      // CheckTypeMinDaysPerTerm
    {"#3460", nullptr, nullptr},                                      // CheckTypeMaxGapsPerDay
    {"#3461", nullptr, nullptr},                                      // CheckTypeMaxGapsPerWeek
    {"#3878", nullptr, nullptr},                                      // CheckTypeMaxGapsPerTerm
    {"#3462", nullptr, nullptr},                                      // CheckTypeMaxEmptyDaysInWeek
    {nullptr, nullptr, "Max free days between cards per all weeks"},  // CheckTypeMaxEmptyDaysInTerm
    {"#3914", nullptr, nullptr},                                      // CheckTypeMaxEmptyWeeksInYear
    {"#3463", "#3452", nullptr},                                      // CheckTypeMaxDaySpanPerPeriod
    {"#3464", nullptr, nullptr},                                      // CheckTypeMaxDaySpan
    {"#3465", nullptr, nullptr},                                      // CheckTypeMaxWeekSpan
    {"#3466", nullptr, nullptr},                                      // CheckTypeMinStudents
    {"#3467", nullptr, nullptr},                                      // CheckTypeMaxStudents
    {"#3467", nullptr, nullptr},                                      // CheckTypeMaxStudentsPerTerm
    {"#3485", nullptr, nullptr},                                      // CheckTypeMaxSetsAtPeriod
    {"#3486", nullptr, nullptr},                                      // CheckTypeMaxSetsPerDay
    {"#3877", nullptr, nullptr},                                      // CheckTypeMaxSetsPerTerm
    {"#3468", nullptr, nullptr},                                      // CheckTypeNoCardsOnTimeOff
    {"#3469", nullptr, nullptr},                                      // CheckTypeMaxQuestionPeriodsPerWeek
    {"#3470", nullptr, nullptr},                                      // CheckTypeMaxQuestionPeriodsPerDay
    {"#3471", nullptr, nullptr},                                      // CheckTypeMaxDaysInRow
    {"#3472", nullptr, nullptr},                                      // CheckTypeMaxPeriodsInRow
    {"#3473", nullptr, nullptr},                                      // CheckTypeSetsInOrder
    {"#3473", "#3474", nullptr},                                      // CheckTypeSetsInOrderDirectly
    {"#3475", "#3474", nullptr},                                      // CheckTypeNotDirectlyBefore
    {"#3476", nullptr, nullptr},                                      // CheckTypeAStartsBeforeB
    {"#3477", nullptr, nullptr},                                      // CheckTypeAEndsBeforeB
    {"#3759", nullptr, nullptr},                                      // CheckTypeOneSetBeforeOther
    {"#3873", nullptr, nullptr},                                      // CheckTypeABeforeBEachDay
    {"#3874", nullptr, nullptr},                                      // CheckTypeABeforeBEachWeek
    {"#3875", nullptr, nullptr},                                      // CheckTypeAOnEarlierDays
    {"#3484", nullptr, " (A=B)"},                                     // CheckTypeTogether
    {"#3483", nullptr, nullptr},                                      // CheckTypeSameDays
    {"#4437", nullptr, nullptr},                                      // CheckTypeGapsFitCards
    {"#3480", nullptr, nullptr},                                      // CheckTypeNoShortGaps
    {"#3626", nullptr, " (A<B)"},                                     // CheckTypeMaxAWithoutB
    {"#3625", nullptr, nullptr},                                      // CheckTypeAOnlyWithB
    {"#3733", nullptr, nullptr},                                      // CheckTypeMaxPositionChanges
    {"#3475", nullptr, nullptr},                                      // CheckTypeNotDirectlyAfterAny
    {"#2969", nullptr, nullptr},                                      // CheckTypeMaxBuildingChangesPerDay
    {"#3481", nullptr, nullptr},                                      // CheckTypeMaxBuildingChangesPerWeek
    {"#3482", nullptr, nullptr},                                      // CheckTypeBuildingChangeTime
    {"#3240", nullptr, nullptr},                                      // CheckTypeMaxDaysSamePeriod
    {"#3240", "#3848", nullptr},                                      // CheckTypeMaxDaysSamePeriodYear
    {"#3478", nullptr, nullptr},                                      // CheckTypeMaxSamePeriodPerWeek
    {"#3478", "#3876", nullptr},                                      // CheckTypeMaxSamePeriodPerTerm
    {"#4449", nullptr, nullptr},                                      // CheckTypeMaxRoomsPerYear
    {"#3291", nullptr, nullptr},                                      // CheckTypeMaxRoomsPerWeek
    {"#3290", nullptr, nullptr},                                      // CheckTypeMaxRoomsPerDay
    {"#3971", nullptr, nullptr},                                      // CheckTypeMaxSubjectsPerDay
    {"#3461", nullptr, " (Israel)"},                                  // CheckTypeMaxGapsPerWeekFromDayStart
    {"#3629", "#3457", nullptr},                                      // CheckTypeMinMinutesPerLessonWeek
    {"#3630", nullptr, nullptr},                                      // CheckTypeMaxMinutesPerWeek
    {"#4304", nullptr, nullptr},                                      // CheckTypeMaxGapsPerWeekFromFirstAllowed
    {"#4305", nullptr, nullptr},                                      // CheckTypeMaxGapsPerDayFromFirstAllowed
    {"#4306", nullptr, nullptr},                                      // CheckTypeMaxGapsPerWeekToLastAllowed
    {"#4307", nullptr, nullptr},                                      // CheckTypeMaxGapsPerDayToLastAllowed
};
// Stops the build when a type is added at the end without a row, which would otherwise let
// GetTypeName read past the table. It compares counts only: two swapped rows still compile and
// give wrong names.
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == CheckTypeLast + 1);

// Lets the text builders below pass nodes that may not have been set: a null node counts as 0.
int MaxOf(const CSInteger* pNode) { return pNode ? pNode->GetMaxValue() : 0; }

// Takes long long so that sums of a node value and a limit are formatted without being narrowed
// back to int.
std::string Num(long long n) { return std::to_string(n); }

}  // namespace

// Builds the name from the type's table row: first text, second text in parentheses, then the
// literal. CheckTypeTogether, for example, gives the translation of #3484 followed by " (A=B)".
std::string CCheck::GetTypeName(int nType) {
    // Must come before the range test and the lookup, since CheckTypeNone has no row of its own
    // and borrows the custom one.
    if (nType == CheckTypeNone) nType = CheckTypeCustom;
    // An unknown number gets a visible marker instead of an out-of-bounds read, so callers may
    // pass an unchecked type.
    if (nType < 0 || nType > CheckTypeLast) return "Check???";
    const STypeName& name = kTypeNames[nType];
    std::string text;
    if (name.m_pId) text = TranslateText(name.m_pId);
    if (name.m_pSecondId) text += " (" + TranslateText(name.m_pSecondId) + ")";
    if (name.m_pLiteral) text += name.m_pLiteral;
    return text;
}

// Gives the violation as "actual<limit" or "actual>limit", using the largest value of the node
// that suits the type. An empty result does not prove the check is satisfied: a violated check
// whose type and text form have no numeric text returns one too.
std::string CCheck::GetViolationText() const {
    if (IsSatisfied()) return {};
    // Widened once here so that the additions and subtractions below run in 64 bits and cannot
    // overflow int.
    const long long nLimit = m_nLimit;
    switch (m_nTyp) {
    case CheckTypeMinPeriodsPerLessonDay:
    case CheckTypeMinPeriodsPerDay:
    case CheckTypeMinPeriodsPerLessonDayIfAllowed:
    case CheckTypeMinDaysPerLessonWeek:
    case CheckTypeMinDaysPerLessonTerm:
    case CheckTypeMinDaysPerWeek:
    case CheckTypeMinDaysPerTerm:
    // For these minimums the output is read as the shortfall, so the actual amount is the limit
    // minus it: limit 5 and a largest output of 2 give "3<5".
    case CheckTypeMinMinutesPerLessonWeek: return Num(nLimit - MaxOf(m_pOutput)) + "<" + Num(nLimit);
    case CheckTypeMaxPeriodsPerDay:
    case CheckTypeMaxPeriodsPerWeek:
    case CheckTypeMaxDaysPerWeek:
    case CheckTypeMaxPeriodsPerTerm:
    case CheckTypeMaxDaysPerTerm:
    case CheckTypeMaxQuestionPeriodsPerWeek:
    case CheckTypeMaxQuestionPeriodsPerDay:
    case CheckTypeMaxBuildingChangesPerDay:
    // Here the body already holds the amount being limited, so it is shown as it is: body 7
    // against limit 6 gives "7>6".
    case CheckTypeMaxMinutesPerWeek: return Num(MaxOf(m_pBody)) + ">" + Num(nLimit);
    case CheckTypeMaxGapsPerDay:
    case CheckTypeMaxGapsPerWeek:
    case CheckTypeMaxGapsPerTerm:
    case CheckTypeMaxRoomsPerYear:
    case CheckTypeMaxRoomsPerWeek:
    case CheckTypeMaxRoomsPerDay:
    case CheckTypeMaxSubjectsPerDay:
    case CheckTypeMaxGapsPerWeekFromDayStart:
    case CheckTypeMaxGapsPerWeekFromFirstAllowed:
    case CheckTypeMaxGapsPerDayFromFirstAllowed:
    case CheckTypeMaxGapsPerWeekToLastAllowed:
    // These types take the output as the excess over the limit and add the limit back to get the
    // actual amount: limit 2 and a largest output of 1 give "3>2".
    case CheckTypeMaxGapsPerDayToLastAllowed: return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit);
    // The student counts and the in-row types read a separate node kept for display, because
    // neither body nor output is used for their actual amount.
    case CheckTypeMinStudents: return Num(MaxOf(m_pShownNode)) + "<" + Num(nLimit);
    case CheckTypeMaxStudents:
    case CheckTypeMaxStudentsPerTerm:
    case CheckTypeMaxDaysInRow:
    case CheckTypeMaxPeriodsInRow: return Num(MaxOf(m_pShownNode)) + ">" + Num(nLimit);
    default: break;
    }
    // Reached only by types without a case above, since every listed case returns; setting
    // m_nTextForm on a listed type has no effect. Form 1 treats the output as an excess over the
    // limit.
    if (m_nTextForm == 1) return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit);
    // Form 2 adds a second comparison, the body against the permitted number of exceptions. With
    // limit 3, output 2, body 4 and 1 exception allowed, the text is "5>3, Allowed exceptions:
    // 4>1".
    if (m_nTextForm == 2)
        return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit) + ", Allowed exceptions: " + Num(MaxOf(m_pBody)) + ">" +
               Num(m_nAllowedExceptions);
    return {};
}

// Multi-line developer text, each line ending in a newline. The type's number is printed beside
// its name because several types share one name.
std::string CCheck::ToString() const {
    std::string text = "typ(" + std::to_string(m_nTyp) + "): " + GetTypeName(m_nTyp) + "\n";
    text += "importance=" + GetImportanceText(m_nImportance) + "\n";
    if (m_pPenalty) {
        // The value is read only from a bound node; an unbound one shows 0. The line is labelled
        // "body" but holds the penalty's value in class 0 times the weight, not m_pBody: value 3
        // with weight 10 prints "body=30".
        const std::int64_t nPenalty = m_pPenalty->IsBound() ? m_pPenalty->GetClassValue(0) : 0;
        text += "body=" + std::to_string(nPenalty * m_nWeight) + "\n";
    }
    return text;
}

std::string CCheck::GetDebugName() const {
    // Type 0, the custom row, and any negative type get this fixed label and skip the table.
    return m_nTyp > 0 ? GetTypeName(m_nTyp) : std::string("CHECK custom");
}

// Answers one level of a debug tree per call, chosen by the request's key. The empty key describes
// the check itself and offers child keys, and each offered key has a branch below with the same
// spelling; a key without a branch leaves the request unchanged.
void CCheck::FillDebugInfo(SDumpLinks& request) {
    const std::string& strKey = request.m_strKey;
    if (strKey.empty()) {
        std::string text = GetDebugName();
        if (!m_sName.empty()) text += " " + m_sName;
        // A negative limit is left out, while a limit of 0 is a real one and appears as ": 0".
        if (m_nLimit >= 0) text += ": " + std::to_string(m_nLimit);
        if (!IsSatisfied()) text += " FAIL";
        // The parentheses are written even without an owning condition, giving "()".
        text += " (" + (m_pPodmienka ? m_pPodmienka->m_sName : std::string()) + ")";
        request.m_strCaption = text;
        request.m_strDetails = ToString();
        // A check with a single area links straight to it; otherwise the key "plochy" leads to the
        // list in m_Plochy.
        if (m_pPlocha)
            request.m_childObjects.Add(m_pPlocha);
        else
            request.m_childKeys.push_back("plochy");
        request.m_childKeys.push_back("check");
        request.m_childKeys.push_back("chyba");
    } else if (strKey == "plochy") {
        request.m_strCaption = "Plochy: " + std::to_string(m_Plochy.GetCount());
        request.m_childObjects.Append(m_Plochy);
    } else if (strKey == "check") {
        // The number after "ok=" is the body's own allowance, shown with the body so the two can
        // be compared.
        request.m_strCaption = "Check, ok=" + std::to_string(m_nAllowed);
        if (m_pBody) request.m_childObjects.Add(m_pBody);
    } else if (strKey == "chyba") {
        // The output has a separate threshold from the body, so this branch shows
        // m_nOutputThreshold and not m_nAllowed.
        request.m_strCaption = "Chyba, ok=" + std::to_string(m_nOutputThreshold);
        if (m_pOutput) request.m_childObjects.Add(m_pOutput);
    }
}
