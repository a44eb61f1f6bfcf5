/*
 * Keeps usage counters and exchanges them with the document's archive; the message settings are
 * not written here.
 */
#include "online/CFeedback.h"

#include <climits>

#include "platform/CArchive.h"

CFeedback::CFeedback() { ResetQuestions(); }

void CFeedback::ResetQuestions() {
    for (std::size_t i = 0; i < m_Questions.size(); ++i) m_Questions[i] = {static_cast<std::int32_t>(i), 0, 5};
}

void CFeedback::Increment(Counter counter) {
    std::int32_t& n = m_nCounters[static_cast<std::size_t>(counter)];
    // Stays at the maximum, since signed overflow is undefined.
    if (n < INT32_MAX) ++n;
}

void CFeedback::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(kCounters);
        for (std::int32_t n : m_nCounters) ar << n;
        return;
    }
    // Counters a shorter record lacks stay 0.
    m_nCounters.fill(0);
    const int nCount = ar.ReadCount("the feedback record", "usage counters");
    for (int i = 0; i < nCount; ++i) {
        std::int32_t n = 0;
        ar >> n;
        // With a count of 13, values 11 and 12 are still read, which leaves the archive at the
        // data that follows.
        if (i < kCounters) m_nCounters[static_cast<std::size_t>(i)] = n;
    }
}
