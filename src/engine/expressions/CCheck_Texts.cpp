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
    const char* m_pId;
    const char* m_pSecondId;
    const char* m_pLiteral;
};

constexpr STypeName kTypeNames[] = {
    {nullptr, nullptr, "CUSTOM"},   // 0
    {"#3915", nullptr, nullptr},    // 1
    {"#3451", nullptr, nullptr},    // 2
    {"#3451", "#3879", nullptr},    // 3
    {"#3098", nullptr, nullptr},    // 4
    {"#3453", "#3452", nullptr},    // 5
    {"#3453", nullptr, nullptr},    // 6
    {"#3453", "#3452", nullptr},    // 7
    {"#3454", nullptr, nullptr},    // 8
    {"#3455", nullptr, nullptr},    // 9
    {"#3456", "#3457", nullptr},    // 10
    {"#3456", nullptr, nullptr},    // 11
    {"#3736", nullptr, nullptr},    // 12
    {"#3737", nullptr, nullptr},    // 13
    {"#3458", nullptr, nullptr},    // 14
    {"#4186", nullptr, nullptr},    // 15
    {"#3910", nullptr, nullptr},    // 16
    {"#3459", "#3457", nullptr},    // 17
    {"#3911", "#3912", nullptr},    // 18
    {"#3459", nullptr, nullptr},    // 19
    {"#3913", nullptr, nullptr},    // 20
    {"#3460", nullptr, nullptr},    // 21
    {"#3461", nullptr, nullptr},    // 22
    {"#3878", nullptr, nullptr},    // 23
    {"#3462", nullptr, nullptr},    // 24
    {nullptr, nullptr, "Max free days between cards per all weeks"},  // 25
    {"#3914", nullptr, nullptr},    // 26
    {"#3463", "#3452", nullptr},    // 27
    {"#3464", nullptr, nullptr},    // 28
    {"#3465", nullptr, nullptr},    // 29
    {"#3466", nullptr, nullptr},    // 30
    {"#3467", nullptr, nullptr},    // 31
    {"#3467", nullptr, nullptr},    // 32
    {"#3485", nullptr, nullptr},    // 33
    {"#3486", nullptr, nullptr},    // 34
    {"#3877", nullptr, nullptr},    // 35
    {"#3468", nullptr, nullptr},    // 36
    {"#3469", nullptr, nullptr},    // 37
    {"#3470", nullptr, nullptr},    // 38
    {"#3471", nullptr, nullptr},    // 39
    {"#3472", nullptr, nullptr},    // 40
    {"#3473", nullptr, nullptr},    // 41
    {"#3473", "#3474", nullptr},    // 42
    {"#3475", "#3474", nullptr},    // 43
    {"#3476", nullptr, nullptr},    // 44
    {"#3477", nullptr, nullptr},    // 45
    {"#3759", nullptr, nullptr},    // 46
    {"#3873", nullptr, nullptr},    // 47
    {"#3874", nullptr, nullptr},    // 48
    {"#3875", nullptr, nullptr},    // 49
    {"#3484", nullptr, " (A=B)"},   // 50
    {"#3483", nullptr, nullptr},    // 51
    {"#4437", nullptr, nullptr},    // 52
    {"#3480", nullptr, nullptr},    // 53
    {"#3626", nullptr, " (A<B)"},   // 54
    {"#3625", nullptr, nullptr},    // 55
    {"#3733", nullptr, nullptr},    // 56
    {"#3475", nullptr, nullptr},    // 57
    {"#2969", nullptr, nullptr},    // 58
    {"#3481", nullptr, nullptr},    // 59
    {"#3482", nullptr, nullptr},    // 60
    {"#3240", nullptr, nullptr},    // 61
    {"#3240", "#3848", nullptr},    // 62
    {"#3478", nullptr, nullptr},    // 63
    {"#3478", "#3876", nullptr},    // 64
    {"#4449", nullptr, nullptr},    // 65
    {"#3291", nullptr, nullptr},    // 66
    {"#3290", nullptr, nullptr},    // 67
    {"#3971", nullptr, nullptr},    // 68
    {"#3461", nullptr, " (Israel)"},  // 69
    {"#3629", "#3457", nullptr},    // 70
    {"#3630", nullptr, nullptr},    // 71
    {"#4304", nullptr, nullptr},    // 72
    {"#4305", nullptr, nullptr},    // 73
    {"#4306", nullptr, nullptr},    // 74
    {"#4307", nullptr, nullptr},    // 75
};
static_assert(sizeof(kTypeNames) / sizeof(kTypeNames[0]) == CheckTypeLast + 1);

int MaxOf(const CSInteger* pNode) { return pNode ? pNode->GetMaxValue() : 0; }

std::string Num(long long n) { return std::to_string(n); }

}  // namespace

std::string CCheck::GetTypeName(int nType) {
    if (nType == CheckTypeNone) nType = CheckTypeCustom;
    if (nType < 0 || nType > CheckTypeLast) return "Check???";
    const STypeName& name = kTypeNames[nType];
    std::string text;
    if (name.m_pId) text = TranslateText(name.m_pId);
    if (name.m_pSecondId) text += " (" + TranslateText(name.m_pSecondId) + ")";
    if (name.m_pLiteral) text += name.m_pLiteral;
    return text;
}

std::string CCheck::GetViolationText() const {
    if (IsSatisfied()) return {};
    const long long nLimit = m_nLimit;
    switch (m_nTyp) {
    case 5: case 6: case 7: case 17: case 18: case 19: case 20: case 70:
        return Num(nLimit - MaxOf(m_pOutput)) + "<" + Num(nLimit);
    case 8: case 9: case 14: case 15: case 16: case 37: case 38: case 58: case 71:
        return Num(MaxOf(m_pBody)) + ">" + Num(nLimit);
    case 21: case 22: case 23: case 65: case 66: case 67: case 68: case 69: case 72: case 73: case 74: case 75:
        return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit);
    case 30:
        return Num(MaxOf(m_pShownNode)) + "<" + Num(nLimit);
    case 31: case 32: case 39: case 40:
        return Num(MaxOf(m_pShownNode)) + ">" + Num(nLimit);
    default: break;
    }
    if (m_nTextForm == 1) return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit);
    if (m_nTextForm == 2)
        return Num(MaxOf(m_pOutput) + nLimit) + ">" + Num(nLimit) + ", Allowed exceptions: " + Num(MaxOf(m_pBody)) + ">" +
               Num(m_nAllowedExceptions);
    return {};
}

std::string CCheck::ToString() const {
    std::string text = "typ(" + std::to_string(m_nTyp) + "): " + GetTypeName(m_nTyp) + "\n";
    text += "importance=" + GetImportanceText(m_nImportance) + "\n";
    if (m_pPenalty) {
        const std::int64_t nPenalty = m_pPenalty->IsBound() ? m_pPenalty->GetClassValue(0) : 0;
        text += "body=" + std::to_string(nPenalty * m_nWeight) + "\n";
    }
    return text;
}

std::string CCheck::GetDebugName() const {
    return m_nTyp > 0 ? GetTypeName(m_nTyp) : std::string("CHECK custom");
}

void CCheck::FillDebugInfo(SDumpLinks& request) {
    const std::string& strKey = request.m_strKey;
    if (strKey.empty()) {
        std::string text = GetDebugName();
        if (!m_sName.empty()) text += " " + m_sName;
        if (m_nLimit >= 0) text += ": " + std::to_string(m_nLimit);
        if (!IsSatisfied()) text += " FAIL";
        text += " (" + (m_pPodmienka ? m_pPodmienka->m_sName : std::string()) + ")";
        request.m_strCaption = text;
        request.m_strDetails = ToString();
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
        request.m_strCaption = "Check, ok=" + std::to_string(m_nAllowed);
        if (m_pBody) request.m_childObjects.Add(m_pBody);
    } else if (strKey == "chyba") {
        request.m_strCaption = "Chyba, ok=" + std::to_string(m_nOutputThreshold);
        if (m_pOutput) request.m_childObjects.Add(m_pOutput);
    }
}
