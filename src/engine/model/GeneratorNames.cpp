/*
 * Composes one-line texts that identify a lesson, a student group, a division of a class or a
 * single record. The lesson text embeds the group text; the other functions stand alone. They only
 * read the objects passed in and keep no state between calls.
 */
#include "engine/model/GeneratorNames.h"

#include "core/CFastObList.h"
#include "core/CRecord.h"
#include "lessons/CHodina.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"

std::string GetLessonDebugName(const CHodina* pHodina) {
    if (!pHodina) return {};
    std::string text = pHodina->m_pPredmet ? pHodina->m_pPredmet->GetName() : std::string("null - asi fake");
    // Group 0 is printed as " (0)"; only a negative number leaves the part out.
    if (pHodina->m_nSeminarGroup >= 0) text += " (" + std::to_string(pHodina->m_nSeminarGroup) + ")";
    text += " -";
    for (CObject* p : pHodina->m_lstUcitelia)
        if (const auto* pRecord = DynamicDowncast<CRecord>(p)) text += " " + pRecord->GetName();
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pSkupina = DynamicDowncast<CSkupina>(p);
        // Automatic groups are left out, so a lesson that has only those shows no group part.
        if (pSkupina && !pSkupina->m_bAutomatic) text += " " + GetGroupDebugName(pSkupina);
    }
    if (pHodina->IsSeminar())
        for (CObject* p : pHodina->m_lstSeminarTriedy)
            if (const auto* pRecord = DynamicDowncast<CRecord>(p)) text += " [" + pRecord->GetName() + "]";
    return text;
}

std::string GetGroupDebugName(const CSkupina* pSkupina) {
    if (!pSkupina) return {};
    // An entire-class group of class 5A gives "[5A]", its group G1 "[5A G1]"; without a class the
    // latter becomes "[ G1]".
    std::string text = "[" + (pSkupina->m_pTrieda ? pSkupina->m_pTrieda->GetName() : std::string());
    if (!pSkupina->m_bEntireClass) text += " " + pSkupina->GetName();
    return text + "]";
}

std::string GetDivisionDebugName(const CTrieda* pTrieda, const CFastObList* pSkupiny, bool bWithClass) {
    std::string text;
    if (bWithClass && pTrieda) text = pTrieda->GetShortName() + " ";
    // A null list gets the translated text, while an empty one adds nothing after the class
    // prefix.
    if (!pSkupiny) return text + TranslateText("#2610");
    bool bFirst = true;
    for (CObject* p : *pSkupiny) {
        const auto* pRecord = DynamicDowncast<CRecord>(p);
        if (!pRecord) continue;
        // The flag, not the position, decides on the slash, so a skipped non-record leaves no
        // stray separator.
        if (!bFirst) text += "/";
        text += pRecord->GetName();
        bFirst = false;
    }
    return text;
}

std::string GetObjectCaption(const CObject* pObject, int nForm) {
    const auto* pRecord = DynamicDowncast<CRecord>(pObject);
    if (!pRecord) return {};
    switch (nForm) {
    case 0: return pRecord->GetShortName();
    case 1: return pRecord->GetName();
    default: return "(" + pRecord->GetShortName() + ") " + pRecord->GetName();
    }
}
