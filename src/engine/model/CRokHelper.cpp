/*
 * Attaches the school year to the root helper as its object.
 */
#include "engine/model/CRokHelper.h"

#include "engine/model/CAlgoritmus.h"
#include "model/CRok.h"

CRokHelper::CRokHelper(CAlgoritmus* pAlgoritmus, CRok* pRok) : CHelper(pAlgoritmus) {
    m_pObject = pRok;
    m_sName = "Rok";
}
