#pragma once
// The record base that carries the 64-bit unique id and the names.

#include <cstdint>
#include <string>

#include "model/CChrontaObj.h"

class CRokObjectBase : public CChrontaObj {
    DECLARE_DYNAMIC(CRokObjectBase)
public:
    std::int64_t m_nChrId = 0;   ///< 64-bit unique id ("zelqachrid"); 0 = not set
    std::string m_strName;
    std::string m_strName2;      ///< second name; the subclasses that use it store it themselves
    std::string m_strShortName;

    const std::string& GetName() const override { return m_strName; }
    const std::string& GetShortName() const override { return m_strShortName; }
    /// The short name when it is not empty, else the name.
    virtual const std::string& GetShortOrName() const;
};
