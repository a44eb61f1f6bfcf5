// A grid column's day caption.

#include "views/CVPolicko.h"

#include "model/CObdobie.h"
#include "model/CRok.h"

std::string CVPolicko::GetCaption() const {
    if (!m_pRok) return {};
    // A year of one term (or one week) names no term (week): every column has the same one,
    // and "T1-W1-Mo" over every day tells the reader nothing that "Monday" does not.
    const int nTerm = m_pRok->GetTermCount() > 1 ? m_nTerm : -1;
    const int nWeek = m_pRok->GetTyzdenCount() > 1 ? m_nWeek : -1;
    const bool bAll = nTerm >= 0 && nWeek >= 0 && m_nDay >= 0;
    const auto nameOf = [bAll](const CObdobie* p) -> std::string {
        if (!p) return {};
        return bAll ? p->GetShortName() : p->GetName();
    };
    const int nWeeks = m_pRok->GetTyzdenCount();
    std::string parts[3];
    if (nTerm >= 0) parts[0] = nameOf(m_pRok->FindTermByIndex(nTerm));
    if (nWeek >= 0) parts[1] = nameOf(m_pRok->FindTyzdenByIndex(nWeeks > 0 ? nWeek % nWeeks : nWeek));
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
