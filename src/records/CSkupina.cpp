#include "records/CSkupina.h"

#include <cstdint>

#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CMHodina.h"
#include "model/CCustomFields.h"
#include "model/CRok.h"
#include "platform/CArchive.h"
#include "records/CPredmet.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "students/CSeminar.h"

IMPLEMENT_DYNCREATE(CSkupina, CRokObject)

std::string LoadResourceTextOr(int nResourceId, const char* pszTextId) {
    const std::string resource = LoadResourceString(nResourceId);
    return TranslateText(resource.empty() ? std::string(pszTextId) : resource);
}

namespace {
/// Group names of old files in two languages, and the string resource (with its text id)
/// whose translation replaces each.
struct LegacySkupinaName {
    const char* pszName;
    int nResourceId;
    const char* pszTextId;
};

const LegacySkupinaName kLegacySkupinaNames[] = {
    {"Celá trieda", 63092, "#1643"}, {"Egész osztály", 63092, "#1643"},
    {"1. Skupina", 63093, "#1690"},  {"1. Csoport", 63093, "#1690"},
    {"2. Skupina", 63094, "#1691"},  {"2. Csoport", 63094, "#1691"},
    {"Chlapci", 63095, "#1689"},     {"Fiúk", 63095, "#1689"},
    {"Dievčatá", 63096, "#1688"},    {"Lányok", 63096, "#1688"},
};

}  // namespace

CSkupina::CSkupina() {
    m_strName2.clear();
    CreateCustomFields(kSkupinaCustomFieldTable);
    m_nTableType = RokTableGroups;
}

CSkupina::~CSkupina() {
    // Students hold the group in their own group lists; they drop it once the student
    // records exist. Here the group only forgets them.
    m_lstZiaci.RemoveAll();
}

const std::string& CSkupina::GetName() const {
    if (!m_bAutomatic) {
        // A default group made where no translations were loaded (a tool, an old file) keeps its
        // text id, "#1690"; it is shown in the user's language.
        const bool bTextId = m_strNazov.size() > 1 && m_strNazov[0] == '#' &&
                             m_strNazov.find_first_not_of("0123456789", 1) == std::string::npos;
        if (!bTextId) return m_strNazov;
        m_strShownName = TranslateIfTextId(m_strNazov);
        return m_strShownName;
    }
    m_strShownName = LoadResourceTextOr(63227, "#2609");
    return m_strShownName;
}

void CSkupina::SetSeminar(CSeminar* pSeminar) {
    m_pSeminar = pSeminar;
    m_nSeminarId = pSeminar ? pSeminar->GetRecordId() : -1;
}

void CSkupina::ResolveSeminar() {
    SetSeminar(m_pRok && m_nSeminarId >= 0 ? m_pRok->m_lstSeminare.FindById(m_nSeminarId) : nullptr);
}

std::string CSkupina::GetZiakCountText() const {
    return m_nZiakCount == -1 ? std::string() : std::to_string(m_nZiakCount);
}

void CSkupina::SetZiakCountText(const std::string& text) {
    const int n = TextToInt(text);
    m_nZiakCount = (n >= 1 && n <= 1000) ? n : -1;
}

void CSkupina::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strNazov;
        ar << static_cast<std::int32_t>(m_bEntireClass);
        ar << static_cast<std::int32_t>(m_nDelenie);
        ar << static_cast<std::int32_t>(m_pSeminar ? m_pSeminar->GetRecordId() : m_nSeminarId);
        ar << static_cast<std::int32_t>(m_bAutomatic);
        ar << m_strName2;
        ar << static_cast<std::int32_t>(m_nZiakCount);
        return;
    }

    const int nVersion = GetFileVersion();
    ar >> m_strNazov;
    for (const LegacySkupinaName& legacy : kLegacySkupinaNames) {
        if (m_strNazov == legacy.pszName) {
            m_strNazov = LoadResourceTextOr(legacy.nResourceId, legacy.pszTextId);
            break;
        }
    }
    ar.ExchangeInt(m_bEntireClass);
    ar.ExchangeInt(m_nDelenie);
    // Old files may hold division -1: the document moves every division of such a class
    // up by one after loading. Other negative divisions cannot stand; they are taken as 0.
    if (m_nDelenie < -1) m_nDelenie = 0;
    m_nSeminarId = -1;
    if (nVersion >= 15) ar.ExchangeInt(m_nSeminarId);
    m_pSeminar = nullptr;
    if (nVersion >= 29) ar.ExchangeInt(m_bAutomatic);
    if (nVersion >= 64) ar >> m_strName2;
    if (nVersion >= 116) ar.ExchangeInt(m_nZiakCount);
    // The common part has already cleaned the base names (unless the year is a working
    // copy); the group's own name stays as read.
}

void CSkupina::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);

    static const CFastObList kNoClasses;
    const CFastObList& classes = m_pRok ? static_cast<const CFastObList&>(m_pRok->m_lstTriedy) : kNoClasses;
    CRecord* pClass = m_pTrieda;
    if (node.ExchangeObjectRef(pClass, "classid", bWrite, classes) && !bWrite)
        m_pTrieda = DynamicDowncast<CTrieda>(pClass);

    node.ExchangeInt(m_bEntireClass, "entireclass", bWrite);
    if (!bWrite) m_bEntireClass = m_bEntireClass != 0 ? 1 : 0;
    node.ExchangeOptionalInt(m_nDelenie, "zelqadivision", bWrite);
    node.ExchangeString(m_strNazov, "name", bWrite);
    node.ExchangeIntOrLabel(m_nZiakCount, "students_count", bWrite, "");
    if (!bWrite && m_nDelenie < 0) m_nDelenie = 0;
}

bool CSkupina::IsInLesson(const CObject* pLesson, int nFlags) const {
    const auto* pHodina = DynamicDowncast<CHodina>(pLesson);
    if (!pHodina || !m_pTrieda) return false;
    if ((nFlags & 2) && pHodina->m_lstSeminarTriedy.Contains(m_pTrieda)) return true;
    for (CObject* p : pHodina->m_lstSkupiny) {
        const auto* pOther = DynamicDowncast<CSkupina>(p);
        if (!pOther || pOther->m_pTrieda != m_pTrieda) continue;
        if (pOther == this || pOther->m_nDelenie != m_nDelenie) return true;
    }
    return false;
}

void CSkupina::AppendLessons(CFastObList& out, int) const {
    for (CObject* p : m_lstHodiny) out.AddUnique(p);
}

std::string CSkupina::GetPeriodsPerWeekText() const {
    CMHodina hodina;
    for (CObject* p : m_lstHodiny) hodina.AddHodina(static_cast<CHodina*>(p));
    return hodina.GetText(7, 0);
}

const SLocaleTextKey& CHodinaOrderKeys::TeachersOf(const CHodina* pHodina) {
    auto it = m_keys.find(pHodina);
    if (it == m_keys.end()) it = m_keys.emplace(pHodina, MakeLocaleTextKey(pHodina->GetUcitelText())).first;
    return it->second;
}

void CSkupina::AddHodinaSorted(CHodina* pHodina, CHodinaOrderKeys* pInOrder) {
    if (!pHodina || m_lstHodiny.Contains(pHodina)) return;
    const std::string subject = pHodina->m_pPredmet ? pHodina->m_pPredmet->m_strName : std::string();
    // The listed lesson comes after the new one: a greater teacher text, or an equal one and a
    // greater subject (a comparison of texts is costly, so the subjects decide only between
    // equal teachers).
    const auto afterBySubject = [&](const CHodina* pOther, int nTeachers) {
        if (nTeachers != 3 && nTeachers != 2) return false;
        return nTeachers == 3 ||
               CompareTextLocale(pOther->m_pPredmet ? pOther->m_pPredmet->m_strName : std::string(), subject) == 3;
    };
    const int nCount = m_lstHodiny.GetCount();
    if (pInOrder) {
        // In a list in this order the lessons that come after the new one are a tail: its first
        // is the first the walk below finds (a file's lessons are put in order one by one as it
        // is read, and the walk compared each with every lesson of its groups).
        const SLocaleTextKey& teachers = pInOrder->TeachersOf(pHodina);
        int nLow = 0;
        int nHigh = nCount;
        while (nLow < nHigh) {
            const int nMid = nLow + (nHigh - nLow) / 2;
            const auto* pOther = static_cast<const CHodina*>(m_lstHodiny.GetAt(nMid));
            if (afterBySubject(pOther, CompareTextLocale(pInOrder->TeachersOf(pOther), teachers)))
                nHigh = nMid;
            else
                nLow = nMid + 1;
        }
        if (nLow < nCount)
            m_lstHodiny.InsertAt(nLow, pHodina);
        else
            m_lstHodiny.AddTail(pHodina);
        return;
    }
    // The new lesson's teacher text is prepared once for the comparisons with every lesson there.
    const SLocaleTextKey teachers = MakeLocaleTextKey(pHodina->GetUcitelText());
    for (int i = 0; i < nCount; ++i) {
        const auto* pOther = static_cast<const CHodina*>(m_lstHodiny.GetAt(i));
        if (afterBySubject(pOther, CompareTextLocale(pOther->GetUcitelText(), teachers))) {
            m_lstHodiny.InsertAt(i, pHodina);
            return;
        }
    }
    m_lstHodiny.AddTail(pHodina);
}
