#include "document/CPuxDocServices.h"

#include "document/CPuxDoc.h"

bool CPuxDocServices::GenerateForKarta(CRok* pRok, CFastObList& objects) {
    // Only the document's own year generates through it.
    if (!m_fnGenerateCards || pRok != m_doc.m_pRok) return false;
    return m_fnGenerateCards(m_doc, objects);
}
