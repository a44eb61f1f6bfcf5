/*
 * Fills an item's rows from whatever object a caller reports, and appends lines to the detail
 * text. AddRowForObject reduces helpers, cards, student choices and groups to records by calling
 * itself, then finds or makes the record's row and hands the contents to AddContents. The same
 * contents go into the row of the record's school year, so that row gathers the whole finding.
 * Highlight nodes are made by EnsureNode when first needed, over the pool of the owning item.
 */
#include "engine/constraints/CChybaItem.h"

#include "engine/expressions/CHelper.h"
#include "engine/expressions/CSIEkvivalenciaPool.h"
#include "engine/expressions/CSInteger.h"
#include "engine/expressions/CSIntegerSum.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"

IMPLEMENT_DYNAMIC(CChybaItemRiadok, CObject)
IMPLEMENT_DYNAMIC(CChybaItem, CRokObject)

CChybaItemRiadok::~CChybaItemRiadok() { m_Nodes.RemoveAll(); }

// Takes the field by reference, so the new node lands in the row's own member and later calls
// return the same one. It starts at 0 and is registered in m_Nodes, which owns it.
CSInteger* CChybaItemRiadok::EnsureNode(CSInteger*& pNode) {
    if (!pNode) {
        auto* pNew = new CSIntegerConstantH(m_pOwner ? m_pOwner->m_pPool : nullptr, 0, &m_Nodes);
        pNew->m_bConst = true;
        pNode = pNew;
    }
    return pNode;
}

void CChybaItemRiadok::AssignNode(int nSlot, const CSInteger* pSource) {
    // A null source leaves the slot as it is, so copying a row makes no nodes that the source
    // lacks.
    if (!pSource) return;
    CSInteger*& pNode = nSlot == 0 ? m_pVysvietZle : nSlot == 1 ? m_pVysviet1 : m_pVysviet2;
    EnsureNode(pNode)->AssignFrom(pSource);
}

void CChybaItemRiadok::AddContents(const CFastObList* pLessons, const CFastObList* pCards, const CFastObList* pBadCards,
                                   bool bBad, CSInteger* pBad, CSInteger* pNode1, CSInteger* pNode2) {
    if (pLessons) m_RelevantneHodiny.AppendUnique(*pLessons);
    if (pCards) m_RelevantneKarty.AppendUnique(*pCards);
    if (pBadCards) m_ZleKarty.AppendUnique(*pBadCards);
    if (bBad) EnsureNode(m_pVysvietZle)->SetAllValues(1);
    // Testing the maximum first keeps a mask without positive values from creating a node, so an
    // unused highlight stays null.
    if (pBad && pBad->GetMaxValue() > 0) EnsureNode(m_pVysvietZle)->SetOneWhere(pBad);
    if (pNode1 && pNode1->GetMaxValue() > 0) EnsureNode(m_pVysviet1)->SetOneWhere(pNode1);
    if (pNode2 && pNode2->GetMaxValue() > 0) EnsureNode(m_pVysviet2)->SetOneWhere(pNode2);
}

CChybaItemRiadok* CChybaItem::AddRowForObject(CObject* pObject, const CFastObList* pLessons, const CFastObList* pCards,
                                              const CFastObList* pBadCards, bool bBad, CSInteger* pBad,
                                              CSInteger* pNode1, CSInteger* pNode2) {
    if (auto* pHelper = DynamicDowncast<CMiniHelper>(pObject)) {
        CObject* pRecord = pHelper->m_pObject;
        if (!pRecord && pHelper->GetOwner() && pHelper->GetOwner() != pHelper) pRecord = pHelper->GetOwner()->m_pObject;
        if (!pRecord) return nullptr;
        return AddRowForObject(pRecord, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
    }
    if (auto* pKarta = DynamicDowncast<CKarta>(pObject); pKarta && pKarta->m_pHodina) {
        // A card stands for the classes, teachers and subject of its lesson.
        CFastObList only;
        // The list is a local, which is enough because the nested calls below finish before it
        // goes away. A list given by the caller wins over the card itself.
        only.Add(pKarta);
        if (bBad && !pBadCards) pBadCards = &only;
        if (!bBad && !pCards) pCards = &only;
        CHodina* pHodina = pKarta->m_pHodina;
        CObList classes;
        pHodina->CollectTrieda(classes, false);
        for (CObject* pTrieda : classes)
            AddRowForObject(pTrieda, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
        for (CObject* pUcitel : pHodina->m_lstUcitelia)
            AddRowForObject(pUcitel, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
        // The rows of classes and teachers exist by now, so null here does not mean that nothing
        // was added. With a subject, its row is the one returned.
        if (!pHodina->m_pPredmet) return nullptr;
        return AddRowForObject(pHodina->m_pPredmet, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
    }
    if (auto* pChoice = DynamicDowncast<CZiakPredmet>(pObject))
        return pChoice->m_pZiak
                   ? AddRowForObject(pChoice->m_pZiak, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2)
                   : nullptr;
    if (auto* pSkupina = DynamicDowncast<CSkupina>(pObject))
        return pSkupina->m_pTrieda
                   ? AddRowForObject(pSkupina->m_pTrieda, pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2)
                   : nullptr;
    auto* pRecord = DynamicDowncast<CChrontaObj>(pObject);
    if (!pRecord) return nullptr;
    auto rowOf = [this](CObject* pFor) {
        CChybaItemRiadok* pRow = FindRow(pFor);
        if (!pRow) {
            pRow = new CChybaItemRiadok(this);
            pRow->m_pRiadokObject = pFor;
            m_Riadky.Add(pRow);
        }
        return pRow;
    };
    CChybaItemRiadok* pRow = rowOf(pRecord);
    pRow->AddContents(pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
    CRok* pRok = pRecord->GetOwningRok();
    // A lesson with two classes, one teacher and a subject, all of one year, ends with five rows:
    // four records and a single year row that FindRow returns again each time. The comparison
    // avoids filling the year's row twice when the record is the year itself.
    if (pRok && static_cast<CObject*>(pRok) != static_cast<CObject*>(pRecord)) rowOf(pRok)->AddContents(pLessons, pCards, pBadCards, bBad, pBad, pNode1, pNode2);
    return pRow;
}

CChybaItemRiadok* CChybaItem::FindRow(const CObject* pRecord) const {
    for (CObject* p : m_Riadky)
        if (static_cast<CChybaItemRiadok*>(p)->m_pRiadokObject == pRecord) return static_cast<CChybaItemRiadok*>(p);
    return nullptr;
}

void CChybaItem::AppendMessage(const std::string& strText, int nSeverity) {
    if (strText.empty()) return;
    if (nSeverity == 1) m_TextDetaily += "<imgchyba>";
    else if (nSeverity == 2) m_TextDetaily += "<imgwarning>";
    m_TextDetaily += strText + "\r\n";
}
