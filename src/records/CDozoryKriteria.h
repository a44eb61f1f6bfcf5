#pragma once
// CDozoryKriteria: the fourteen weights by which the supervision-duty generator assigns
// teachers to duties, with their captions. The year owns one; the generator dialog edits
// a copy and writes the weights back on OK. Negative weights are penalties, positive ones
// bonuses; what each one weighs is the generator's matter.

#include <array>
#include <string>

#include "platform/CObject.h"

class CArchive;

class CDozoryKriteria : public CObject {
    DECLARE_DYNCREATE(CDozoryKriteria)
public:
    static constexpr int kCount = 14;

    /// The captions "#3207" .. "#3220" and the default weights.
    CDozoryKriteria();
    ~CDozoryKriteria() override;

    std::array<double, kCount> m_aWeights{};     ///< the weights in table order
    std::array<std::string, kCount> m_aCaptions; ///< one caption (text id) per weight

    /// The default weights: -500, -500, 10, 10, 100, 10, 50, 50, -100000, -200, -50, -50, 0, 5.
    void SetDefaults();
    /// The 14 weights as 8-byte doubles in table order, both directions.
    void Serialize(CArchive& ar) override;
};
