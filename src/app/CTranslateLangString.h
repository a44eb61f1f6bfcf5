#pragma once
// CTranslateLangString: one entry of the list of recently shown texts that the
// translation editor offers; its only own field is the text id.

#include "model/CRokObject.h"

class CTranslateLangString : public CRokObject {
public:
    explicit CTranslateLangString(int nTextId = 0) : m_nTextId(nTextId) {}

    int m_nTextId;  ///< the full text id (1000 .. 6999)
};
