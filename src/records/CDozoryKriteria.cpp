/*
 * Fills the fourteen weights and their captions on construction and exchanges the weights alone
 * with an archive; the captions are text ids derived from the index, so they are left out of it.
 */
#include "records/CDozoryKriteria.h"

#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CDozoryKriteria, CObject)

namespace {
constexpr double kDozoryDefaultWeights[CDozoryKriteria::kCount] = {
    -500.0, -500.0, 10.0, 10.0, 100.0, 10.0, 50.0, 50.0, -100000.0, -200.0, -50.0, -50.0, 0.0, 5.0,
};
}  // namespace

CDozoryKriteria::CDozoryKriteria() {
    for (int i = 0; i < kCount; ++i) m_aCaptions[static_cast<std::size_t>(i)] = "#" + std::to_string(3207 + i);
    SetDefaults();
}

CDozoryKriteria::~CDozoryKriteria() = default;

void CDozoryKriteria::SetDefaults() {
    for (int i = 0; i < kCount; ++i) m_aWeights[static_cast<std::size_t>(i)] = kDozoryDefaultWeights[i];
}

void CDozoryKriteria::Serialize(CArchive& ar) {
    // The archive holds no count, so changing kCount changes the stored layout.
    for (double& d : m_aWeights) ar.Exchange(d);
}
