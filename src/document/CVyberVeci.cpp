/*
 * Writes a saved selection to an archive and reads it back in the same field order.
 */
#include "document/CVyberVeci.h"

#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CVyberVeci, CObject)

void CVyberVeci::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strKey << m_strDisplay << m_strName;
        return;
    }
    ar >> m_strKey >> m_strDisplay;
    // Without m_pRok the current format is assumed.
    const int nVersion = m_pRok ? m_pRok->GetFileVersion() : kCurrentFileVersion;
    if (nVersion >= 256)
        ar >> m_strName;
    else
        m_strName.clear();
}
