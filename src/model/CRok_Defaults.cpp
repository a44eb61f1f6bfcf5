// Records every new year starts with: the grades, the importance records and the
// default settings with their copy of the record palette.

#include "core/Importance.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CDefNastavenie.h"
#include "records/CGrade.h"
#include "records/CImportanceObj.h"

namespace {
constexpr int kDefaultGradeCount = 20;

struct ImportanceRecordDef {
    int nLevel;
    const char* pszText;
    bool bTranslate;
};

// The order the importance menus and lists show.
constexpr ImportanceRecordDef kImportanceRecords[] = {
    {ImportanceStrict, "#3073", true},      {ImportanceHigh, "#3066", true},
    {ImportanceNormal, "#3064", true},      {ImportanceLow, "#3065", true},
    {ImportanceOptimize, "#3309", true},    {ImportanceAlternative, "#3310", true},
    {ImportanceDisabled, "#3311", true},    {ImportanceAlternative2, "Alternative 2 to", false},
};
}  // namespace

void CRok::CreateDefaultRecords() {
    // Grade n carries record id n, so references to grades resolve the same in every year.
    for (int n = 1; n <= kDefaultGradeCount; ++n) {
        auto* pGrade = new CGrade;
        pGrade->AttachOwner(this);
        pGrade->m_nRecordId = n;
        pGrade->m_nGrade = n;
        pGrade->m_strName = GetGradeName(n);
        pGrade->m_strShortName = GetGradeShortName(n);
        m_lstGrades.Add(pGrade);
    }

    for (const ImportanceRecordDef& def : kImportanceRecords) {
        auto* pImportance = new CImportanceObj;
        pImportance->AttachOwner(this);
        pImportance->m_nRecordId = def.nLevel;
        pImportance->m_strName = def.bTranslate ? LoadTranslatedString(def.pszText) : std::string(def.pszText);
        m_lstImportance.Add(pImportance);
    }

    m_pDefNastavenie = std::make_unique<CDefNastavenie>();
    m_pDefNastavenie->m_pRok = this;
}

void CRok::SerializeGrades(CArchive& ar) { m_lstGrades.Serialize(ar, this); }
