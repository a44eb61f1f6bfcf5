#pragma once
// The lesson's own rule of minutes per week: the shortest and the longest period in use
// checked against the lesson's minutes.

#include "engine/model/CPodmienka.h"

class CHodinaHelper;

class CPodmHodinaMinut : public CPodmienka {
    DECLARE_DYNAMIC(CPodmHodinaMinut)
public:
    /// Two checks over the lesson's own area, types 70 and 71, each with the lesson's
    /// minutes as allowed value (-1 outside 1..4000).
    explicit CPodmHodinaMinut(CHodinaHelper* pHodinaHelper);
};
