// CHodina: the JSON form and the texts the record itself needs.

#include <algorithm>
#include <cstdlib>

#include "core/JSONNode.h"
#include "core/StringUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CPrintTextKarta.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"

namespace {

/// Reads or writes one record reference of a typed pointer through its CRecord form.
template <class T>
void ExchangeRef(JSONNode& node, T*& pField, const char* key, bool bWrite, const CFastObList* pLookup) {
    // Stands in for the lookup when the caller has no year to take a list from, so the call below
    // still gets a list by reference.
    static const CFastObList kEmpty;
    CRecord* pRecord = pField;
    // The field changes only after a successful read. The cast yields null when the record found
    // is not a T, so a record of another type cannot end up behind the typed pointer.
    if (node.ExchangeObjectRef(pRecord, key, bWrite, pLookup ? *pLookup : kEmpty) && !bWrite)
        pField = dynamic_cast<T*>(pRecord);
}

/// One room slot as an array item: real rooms by id, special rooms by their keywords.
void WriteSlot(JSONNode& array, const CObList& slot, const CRok* pRok) {
    JSONNode* pItem = array.AddArrayItem(JSONNode::Array);
    pItem->MakeArray();
    for (CObject* p : slot) {
        const auto* pUcebna = dynamic_cast<const CUcebna*>(p);
        if (!pUcebna) continue;
        // The year decides the kind when the lesson has one; otherwise the room's own field does.
        // A kind above zero goes out as a keyword, everything else as a record id.
        const int nKind = pRok ? pRok->GetSpecialUcebnaKind(pUcebna) : pUcebna->m_nSpecialKind;
        if (nKind > 0) {
            if (const char* pszKey = GetSpecialUcebnaKeyword(nKind)) pItem->AddArrayItem(JSONNode::String)->SetString(pszKey);
        } else {
            pItem->AddArrayItem(JSONNode::Integer)->SetInt(pUcebna->GetRecordId());
        }
    }
}

// Takes the three entry forms: a keyword for a special room, a text starting with a digit, and a
// number. The slot is emptied before the checks, so an item that is not an array, or a lesson
// without a year, leaves it empty instead of keeping old rooms.
void ReadSlot(const JSONNode& item, CXList& slot, const CRok* pRok) {
    slot.RemoveAll();
    if (!pRok || item.GetKind() != JSONNode::Array) return;
    for (int i = 0; i < item.GetItemCount(); ++i) {
        const JSONNode* pEntry = item.GetItem(i);
        CRecord* pRoom = nullptr;
        if (pEntry->GetKind() == JSONNode::String) {
            const std::string text = pEntry->GetValueText();
            // Keywords are tried before ids. A text such as "12" is no keyword but starts with a
            // digit, so it is looked up as room id 12; other unknown text gives no room.
            if (const int nKind = ParseSpecialUcebnaKeyword(text); nKind > 0)
                pRoom = pRok->GetSpecialUcebna(nKind);
            else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) != 0))
                pRoom = pRok->FindUcebnaById(std::atoi(text.c_str()));
        } else if (pEntry->GetKind() == JSONNode::Integer || pEntry->GetKind() == JSONNode::Double) {
            pRoom = pRok->FindUcebnaById(static_cast<int>(pEntry->GetInt()));
        }
        // An entry that resolves to nothing is skipped, so the slot can end up shorter than its
        // array.
        if (pRoom) slot.AddTail(pRoom);
    }
}

}  // namespace

void CHodina::ExchangeJson(JSONNode& node, bool bWrite) {
    CRokObject::ExchangeJson(node, bWrite);
    CRok* pRok = m_pRok;

    // The subject and the teachers must be read before the room slots further down, because the
    // subject and teacher room choices are expanded through them.
    ExchangeRef(node, m_pPredmet, "subjectid", bWrite, pRok ? &pRok->m_lstPredmety : nullptr);
    node.ExchangeInt(m_nCount, "count", bWrite);
    static const JSONEnumPair kDistrib[] = {{"U", 1}, {"", 0}, {nullptr, 0}};
    node.ExchangeEnum(m_nDistribution, "distrib", bWrite, kDistrib);
    {
        // Periods per card; a value outside 1..8 cannot be held and leaves the length.
        int nPeriods = m_nLength + 1;
        // The field holds one less than the periods: a value of 2 is stored as 1, and 9 is
        // ignored. The variable starts from the present length, which is also what gets written.
        if (node.ExchangeInt(nPeriods, "durationperiods", bWrite) && !bWrite && nPeriods >= 1 && nPeriods <= 8)
            m_nLength = nPeriods - 1;
    }

    static const CFastObList kEmpty;
    if (bWrite) {
        CXList groups;
        // Automatic groups are left out of the written ids.
        for (CObject* p : m_lstSkupiny)
            if (!static_cast<const CSkupina*>(p)->m_bAutomatic) groups.AddTail(p);
        node.ExchangeIdList(groups, "groupids", true, kEmpty);
        node.ExchangeIdList(m_lstUcitelia, "teacherids", true, kEmpty);
    } else {
        node.ExchangeIdList(m_lstSkupiny, "groupids", false, pRok ? pRok->m_lstSkupiny : kEmpty);
        // Teachers are read into a list of their own and handed to AppendUcitelList, while the
        // groups are read straight into the member list.
        CXList teachers;
        if (node.ExchangeIdList(teachers, "teacherids", false, pRok ? pRok->m_lstUcitelia : kEmpty))
            AppendUcitelList(teachers);
        DropRepeatedSeminarTrieda();
    }

    // A seminar lesson writes its seminar classes and its number; an ordinary one the
    // classes of its groups and an empty number. An undecided flag follows the classes.
    if (bWrite) {
        const bool bSeminar = m_nSeminar > 0 || (m_nSeminar < 0 && !m_lstSeminarTriedy.IsEmpty());
        CXList classes;
        if (bSeminar)
            classes = m_lstSeminarTriedy;
        else
            CollectTrieda(classes, false);
        node.ExchangeIdList(classes, "classids", true, kEmpty);
        int nGroup = bSeminar ? m_nSeminarGroup : -1;
        node.ExchangeOptionalInt(nGroup, "seminargroup", true);
    } else {
        // When no number is read, the seminar state stays as it was. Class ids are read only
        // together with a real number, since an ordinary lesson's classes follow from its groups.
        int nGroup = -1;
        if (node.ExchangeOptionalInt(nGroup, "seminargroup", false)) {
            if (nGroup == -1) {
                // An ordinary lesson keeps no seminar classes.
                m_nSeminar = 0;
                m_nSeminarGroup = -1;
                m_lstSeminarTriedy.RemoveAll();
            } else {
                m_nSeminar = 1;
                m_nSeminarGroup = nGroup;
                node.ExchangeIdList(m_lstSeminarTriedy, "classids", false, pRok ? pRok->m_lstTriedy : kEmpty);
                DropRepeatedSeminarTrieda();
            }
        }
    }

    if (bWrite) {
        JSONNode* pSlots = node.AddMemberNew("metaclassroomidss", JSONNode::Array);
        pSlots->MakeArray();
        // The count is clamped before it is used as an index, so a count outside the range cannot
        // reach past the slot array.
        const int nSlots = std::clamp(m_nSlotCount, 0, kMaxSlots);
        for (int i = 0; i < nSlots; ++i) WriteSlot(*pSlots, m_aSlotUcebne[static_cast<std::size_t>(i)], pRok);
    } else if (const JSONNode* pSlots = node.FindChild("metaclassroomidss");
               pSlots && pSlots->GetKind() == JSONNode::Array) {
        // More than seven inner arrays cannot be held: the first seven are read.
        const int nSlots = std::min(pSlots->GetItemCount(), kMaxSlots);
        // Every slot is cleared, not just those about to be read, so a shorter array leaves no old
        // rooms in the slots after it.
        for (CXList& slot : m_aSlotUcebne) slot.RemoveAll();
        for (int i = 0; i < nSlots; ++i) ReadSlot(*pSlots->GetItem(i), m_aSlotUcebne[static_cast<std::size_t>(i)], pRok);
        m_nSlotCount = nSlots;
        // The order matters: the rebuild needs the new slot count and fills the resolved lists,
        // and the normalizing step then checks the cards' rooms against those lists.
        RebuildSlotUcebna();
        NormalizeUcebnaSlots();
    }

    {
        // Without a year the mask is written at its full width of 32 bits.
        const int nTermCount = pRok ? pRok->GetTermCount() : 32;
        std::string terms = bWrite ? MaskToBitString(static_cast<std::uint32_t>(m_nTerms), nTermCount) : std::string();
        if (node.ExchangeString(terms, "terms", bWrite) && !bWrite)
            m_nTerms = static_cast<int>(static_cast<std::uint32_t>(BitStringToMask(terms)));
    }
    ExchangeRef(node, m_pTermDef, "termsdefid", bWrite, pRok ? &pRok->m_lstTermy : nullptr);
    ExchangeRef(node, m_pDenDef, "daysdefid", bWrite, pRok ? &pRok->m_lstDni : nullptr);
    ExchangeRef(node, m_pTyzdenDef, "weeksdefid", bWrite, pRok ? &pRok->m_lstTyzdne : nullptr);
    node.ExchangeIntOrLabel(m_nMinStudents, "minstudents", bWrite, "");
    node.ExchangeIntOrLabel(m_nMaxStudents, "maxstudents", bWrite, "");
    node.ExchangeIntOrLabel(m_nMinutes, "minutes", bWrite, "");

    if (bWrite) {
        if (m_pPrintText) m_pPrintText->ExchangeJson(*node.AddMemberNew("texts", JSONNode::Object), true);
    } else if (JSONNode* pTexts = node.FindChild("texts"); pTexts && pTexts->GetKind() == JSONNode::Object) {
        // The texts are read into a fresh object that replaces the old one afterwards, so nothing
        // of the earlier texts is mixed in.
        auto pNew = std::make_unique<CPrintTextKarta>();
        pNew->ExchangeJson(*pTexts, false);
        m_pPrintText = std::move(pNew);
    }
    // Runs last, when it is known which of the three definitions the read left null.
    if (!bWrite && pRok && (!m_pTermDef || !m_pTyzdenDef || !m_pDenDef)) AttachToRok(pRok);
}

std::string CHodina::GetUcitelText(bool bOmitSingle, bool bShort, const CUcitel* pFirst) const {
    // This test comes before the one for an empty list, so with bOmitSingle a lesson without
    // teachers gives an empty text and not the translated one.
    if (bOmitSingle && m_lstUcitelia.GetCount() < 2) return {};
    if (m_lstUcitelia.IsEmpty()) return TranslateText("#3118");
    std::string text;
    const auto append = [&](const CObject* p) {
        const auto* pUcitel = static_cast<const CUcitel*>(p);
        if (!text.empty()) text += ",";
        text += bShort ? pUcitel->GetShortName() : pUcitel->GetName();
    };
    // pFirst moves to the front only if the lesson really lists it. Teachers A, B, C with pFirst C
    // give "C,A,B"; a teacher from elsewhere is not added and the order stays as it is.
    const bool bFirstListed = pFirst && m_lstUcitelia.Contains(pFirst);
    if (bFirstListed) append(pFirst);
    for (CObject* p : m_lstUcitelia)
        if (!(bFirstListed && p == pFirst)) append(p);
    return text;
}
