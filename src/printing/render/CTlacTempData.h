#pragma once
// CTlacTempData: scratch data of one print job of a document: the page
// orientation per page, thirteen counters and a list of objects (not owned).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/CObList.h"

class CTlacTempData : public CObject {
public:
    std::vector<std::int32_t> m_nPageOrientation;  ///< per page number; empty when none
    std::array<std::int32_t, 13> m_nCounters{};
    CObList m_Objects;
};
