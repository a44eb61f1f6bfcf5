// The advanced relationship's stored forms: the timetable archive (gated by the
// document format version) and the "cardrelationships" JSON form.

#include <cstdint>
#include <string>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "lessons/CVztahAdv.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "students/CZiak.h"

namespace {

// Format versions from which the archive carries an item.
constexpr int kCommonFieldsFrom = 221;
constexpr int kOldTypeNumbersUpTo = 255;  ///< types 8 and above were renumbered after this
constexpr int kSideBFrom = 101;           ///< teachers B, apply-to, importance
constexpr int kUcebneFrom = 108;
constexpr int kFiltersFrom = 119;
constexpr int kNoteFrom = 284;
constexpr int kZiaciFrom = 332;
constexpr int kOrderFrom = 501;
constexpr int kColourFrom = 502;          ///< older files read as white

/// A record list: its count, then each record id. Loading empties the list and takes the
/// records of the ids found in the lookup list, each once; other ids are dropped.
void ExchangeIdList(CArchive& ar, CXList& list, const CFastObList* pLookup) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(list.GetCount());
        for (CObject* p : list) {
            const auto* pRecord = DynamicDowncast<CRecord>(p);
            ar << static_cast<std::int32_t>(pRecord ? pRecord->GetRecordId() : -1);
        }
        return;
    }
    list.RemoveAll();
    const int nCount = ar.ReadCount("an advanced relationship", "records");
    for (int i = 0; i < nCount; ++i) {
        std::int32_t nId = 0;
        ar >> nId;
        if (pLookup)
            if (CRokObject* pRecord = FindRokObjectById(*pLookup, nId)) list.AddUnique(pRecord);
    }
}

/// An id array with its all-flag. Reading the all form ([""]) sets the flag and keeps the
/// list; any other array clears the flag and replaces the list by the records its ids
/// name (ids without a record are left out). A missing or non-array member changes nothing.
void ExchangeIdListAll(JSONNode& node, const char* pszKey, bool bWrite, int& bAll, CXList& list,
                       const CFastObList& lookup) {
    if (bWrite) {
        node.ExchangeIdListAll(bAll, list, pszKey, true, lookup);
        return;
    }
    CXList read;
    int bReadAll = bAll;
    if (!node.ExchangeIdListAll(bReadAll, read, pszKey, false, lookup)) return;
    bAll = bReadAll ? 1 : 0;
    if (bAll) return;
    list.RemoveAll();
    list.AppendUnique(read);
}

/// The number that "typ" holds from its third character on: its leading decimal digits,
/// 0 when there are none (or the text is shorter).
int ParseTypeText(const std::string& text) {
    if (text.size() <= 2) return 0;
    long long n = 0;
    for (std::size_t i = 2; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > 1000000) break;  // far beyond any type; the name is empty either way
    }
    return static_cast<int>(n);
}

}  // namespace

void CVztahAdv::Serialize(CArchive& ar) {
    const bool bStoring = ar.IsStoring();
    const int nVersion = bStoring ? kCurrentFileVersion : GetFileVersion();
    if (!m_pPositionsA || !m_pPositionsB) CreatePositionGrids();

    const CFastObList* pUcitelia = m_pRok ? &m_pRok->m_lstUcitelia : nullptr;
    const CFastObList* pTriedy = m_pRok ? &m_pRok->m_lstTriedy : nullptr;
    const CFastObList* pPredmety = m_pRok ? &m_pRok->m_lstPredmety : nullptr;
    const CFastObList* pUcebne = m_pRok ? &m_pRok->m_lstUcebne : nullptr;
    const CFastObList* pZiaci = m_pRok ? &m_pRok->m_lstZiaci : nullptr;

    if (bStoring || nVersion >= kCommonFieldsFrom) CRokObject::Serialize(ar);

    ar.ExchangeInt(m_bAllUcitelA);
    ar.ExchangeInt(m_bAllTriedaA);
    ar.ExchangeInt(m_bAllTriedaB);
    ar.ExchangeInt(m_bAllPredmetA);
    ar.ExchangeInt(m_bAllPredmetB);

    ExchangeIdList(ar, m_lstTriedaA, pTriedy);
    ExchangeIdList(ar, m_lstTriedaB, pTriedy);
    ExchangeIdList(ar, m_lstPredmetA, pPredmety);
    ExchangeIdList(ar, m_lstPredmetB, pPredmety);
    ExchangeIdList(ar, m_lstUcitelA, pUcitelia);

    ar.ExchangeInt(m_nType);
    ar.ExchangeInt(m_nParam1);
    ar.ExchangeInt(m_nParam2);
    if (!bStoring && nVersion <= kOldTypeNumbersUpTo && m_nType >= 8) ++m_nType;

    m_pPositionsA->Serialize(ar);
    m_pPositionsB->Serialize(ar);

    if (bStoring || nVersion >= kSideBFrom) {
        ar.ExchangeInt(m_bAllUcitelB);
        ExchangeIdList(ar, m_lstUcitelB, pUcitelia);
        ar.ExchangeInt(m_nApplyTo);
        ar.ExchangeInt(m_nImportance);
    } else {
        m_bAllUcitelB = 1;
        m_lstUcitelB.RemoveAll();
        m_nApplyTo = 0;
        m_nImportance = ImportanceNormal;
    }

    if (bStoring || nVersion >= kUcebneFrom) {
        ar.ExchangeInt(m_bAllUcebne);
        ExchangeIdList(ar, m_lstUcebne, pUcebne);
    } else {
        m_bAllUcebne = 1;
    }

    if (bStoring || nVersion >= kFiltersFrom) {
        ar.ExchangeInt(m_nFilterA);
        ar.ExchangeInt(m_nFilterB);
    }
    if (bStoring || nVersion >= kNoteFrom) ar.Exchange(m_strNote);
    if (bStoring || nVersion >= kZiaciFrom) {
        ar.ExchangeInt(m_bZiaci);
        ExchangeIdList(ar, m_lstZiaci, pZiaci);
    }
    if (bStoring || nVersion >= kOrderFrom)
        ar.ExchangeInt(m_nPoradie);
    else
        m_nPoradie = -1;

    if (bStoring) return;
    if (nVersion < kColourFrom) m_rgbColor = RGB(255, 255, 255);
    BuildCaption();
}

void CVztahAdv::ExchangeJson(JSONNode& node, bool bWrite) {
    if (!m_pPositionsA || !m_pPositionsB) CreatePositionGrids();
    static const CFastObList kNone;
    const CFastObList& ucitelia = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcitelia) : kNone;
    const CFastObList& triedy = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy) : kNone;
    const CFastObList& predmety = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstPredmety) : kNone;
    const CFastObList& ucebne = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstUcebne) : kNone;

    if (bWrite) {
        node.AddMemberNew("typ", JSONNode::String)->SetString("a_" + std::to_string(m_nType));
    } else {
        std::string typ;
        m_nType = node.ExchangeString(typ, "typ", false) ? ParseTypeText(typ) : 0;
    }
    node.ExchangeInt(m_nApplyTo, "applyto", bWrite);
    node.ExchangeInt(m_nParam1, "param1", bWrite);
    node.ExchangeInt(m_nParam2, "param2", bWrite);
    ExchangeIdListAll(node, "subjectids", bWrite, m_bAllPredmetA, m_lstPredmetA, predmety);
    ExchangeIdListAll(node, "subject2ids", bWrite, m_bAllPredmetB, m_lstPredmetB, predmety);
    ExchangeIdListAll(node, "classids", bWrite, m_bAllTriedaA, m_lstTriedaA, triedy);
    ExchangeIdListAll(node, "class2ids", bWrite, m_bAllTriedaB, m_lstTriedaB, triedy);
    ExchangeIdListAll(node, "teacherids", bWrite, m_bAllUcitelA, m_lstUcitelA, ucitelia);
    ExchangeIdListAll(node, "teacher2ids", bWrite, m_bAllUcitelB, m_lstUcitelB, ucitelia);
    ExchangeIdListAll(node, "classroomids", bWrite, m_bAllUcebne, m_lstUcebne, ucebne);
    m_pPositionsA->ExchangeJsonMember(node, "positions", bWrite);
    m_pPositionsB->ExchangeJsonMember(node, "positions2", bWrite);
    node.ExchangeImportance(m_nImportance, "importance", bWrite);
    node.ExchangeString(m_strNote, "note", bWrite);
    node.ExchangeInvertedBool(m_bEnabled, "disabled", bWrite);
    node.ExchangeInt(m_nFilterA, "filter", bWrite);
    node.ExchangeInt(m_nFilterB, "filter2", bWrite);
    node.ExchangeColor(m_rgbColor, "color_back", bWrite);
    node.ExchangeInt(m_nPoradie, "poradie", bWrite);

    if (!bWrite) BuildCaption();
}
