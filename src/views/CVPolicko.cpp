// A grid column's day caption.

#include "views/CVPolicko.h"

#include "model/CObdobie.h"
#include "model/CRok.h"

std::string CVPolicko::GetCaption() const {
    if (!m_pRok) return {};
    const bool bAll = m_nTerm >= 0 && m_nWeek >= 0 && m_nDay >= 0;
    const auto nameOf = [bAll](const CObdobie* p) -> std::string {
        if (!p) return {};
        return bAll ? p->GetShortName() : p->GetName();
    };
    const int nWeeks = m_pRok->GetTyzdenCount();
    std::string parts[3];
    if (m_nTerm >= 0) parts[0] = nameOf(m_pRok->FindTermByIndex(m_nTerm));
    if (m_nWeek >= 0) parts[1] = nameOf(m_pRok->FindTyzdenByIndex(nWeeks > 0 ? m_nWeek % nWeeks : m_nWeek));
    if (m_nDay >= 0) parts[2] = nameOf(m_pRok->FindDenByIndex(m_nDay));
    const std::string separator = bAll ? "-" : " - ";
    std::string caption;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!caption.empty()) caption += separator;
        caption += part;
    }
    return caption;
}
