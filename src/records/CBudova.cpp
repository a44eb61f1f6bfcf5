/*
 * Exchanges a building's two names after the common record part; a load outside a scratch copy
 * then strips control characters.
 */
#include "records/CBudova.h"

#include "model/CRok.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CBudova, CRokObject)

CBudova::CBudova() = default;
CBudova::~CBudova() = default;

void CBudova::Serialize(CArchive& ar) {
    CRokObject::Serialize(ar);
    ar.Exchange(m_strName);
    ar.Exchange(m_strShortName);
    if (ar.IsLoading() && !(m_pRok && m_pRok->IsScratchCopy())) RemoveControlCharsFromNames();
}
