#pragma once
// CVyberVeci: a named saved selection of records of one kind. The key text lists
// the records' names as "|" + name + "|" each ("|1A|1B|2C|"); the display text
// joins the short names with ", ", a run of neighbours in the year's list as
// "first-last" ("1A-1C, 2B"); the name is the title the user gave it.

#include <string>

#include "platform/CObject.h"

class CRok;

class CVyberVeci : public CObject {
    DECLARE_DYNCREATE(CVyberVeci)
public:
    CVyberVeci() = default;
    explicit CVyberVeci(CRok* pRok) : m_pRok(pRok) {}

    std::string m_strKey;
    std::string m_strDisplay;
    std::string m_strName;
    CRok* m_pRok = nullptr;  ///< owner, not stored; gives the format version being read

    /// Key, display text and name; files older than version 256 carry no name.
    void Serialize(CArchive& ar) override;
};
