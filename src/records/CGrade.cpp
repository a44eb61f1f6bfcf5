/*
 * Keeps a grade's two names in step with its number: they are built from translated texts, so a
 * grade loaded under another language shows names in the current one. Reading the grade column
 * gives the number as text.
 */
#include "records/CGrade.h"

#include <cstdint>

#include "model/CCustomFields.h"
#include "model/DbFields.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"

IMPLEMENT_DYNCREATE(CGrade, CRokObject)

std::string GetGradeName(int nNumber) { return LoadTranslatedString("#3665") + " " + std::to_string(nNumber); }

std::string GetGradeShortName(int nNumber) { return LoadTranslatedString("#3666") + " " + std::to_string(nNumber); }

CGrade::CGrade() { m_pCustomFields = std::make_unique<CCustomFields>(this, kGradeCustomFieldTable); }

CGrade::~CGrade() = default;

void CGrade::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    // The stored names are still read on loading, though replaced below, because the number
    // follows them in the archive.
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    std::int32_t nGrade = m_nGrade;
    ar.Exchange(nGrade);
    if (ar.IsLoading()) {
        m_nGrade = nGrade;
        m_strName = GetGradeName(m_nGrade);
        m_strShortName = GetGradeShortName(m_nGrade);
    }
}

std::string CGrade::GetDbColumnValue(int nField, IDbColumnContext* pContext) const {
    if (nField == DbFieldGrade) return std::to_string(m_nGrade);
    return CRokObject::GetDbColumnValue(nField, pContext);
}

bool CGrade::SetDbColumnValue(int nField, const std::string& value, IDbColumnContext* pContext) {
    return CRokObject::SetDbColumnValue(nField, std::string(value), pContext);
}
