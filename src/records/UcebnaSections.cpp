/*
 * Sorts a room list into its quality sections in one pass, where the head test decides whether an
 * entry switches the target list or is appended to it, and supplies the section names.
 */
#include "records/UcebnaSections.h"

#include "model/RokTypes.h"
#include "platform/CObList.h"
#include "platform/Translate.h"
#include "records/CUcebna.h"

int GetUcebnaSectionKind(const CObject* pEntry) {
    const auto* pUcebna = DynamicDowncast<CUcebna>(pEntry);
    if (!pUcebna) return 0;
    const int nKind = pUcebna->m_nSpecialKind;
    return nKind >= UcebnaSpecialOptimal && nKind <= UcebnaSpecialEmergency ? nKind : 0;
}

void SplitUcebnaSections(const CObList& list, CObList& optimal, CObList& normal, CObList& bad, CObList& emergency) {
    CObList* sections[] = {&optimal, &normal, &bad, &emergency};
    CObList* pCurrent = &optimal;
    for (CObject* p : list) {
        if (const int nKind = GetUcebnaSectionKind(p)) {
            // Kinds 5 to 8 become indexes 0 to 3, so a head of kind 7 selects the bad list.
            pCurrent = sections[nKind - UcebnaSpecialOptimal];
            continue;
        }
        // The output lists are not emptied first; entries go behind whatever they already hold.
        pCurrent->AddTail(p);
    }
}

std::string GetUcebnaQualityName(int nSection, bool bShort) {
    static constexpr const char* kNames[4][2] = {
        {"#4358", "#4359"}, {"#4360", "#4361"}, {"#4362", "#4363"}, {"#4364", "#4365"}};
    if (nSection < 0 || nSection > 3) return {};
    return TranslateText(kNames[nSection][bShort ? 1 : 0]);
}
