/*
 * Keeps a copy of a generator's result figures and variable values, so that a search can return to
 * it, and measures CPU time between two calls. Capture fills the copy, IsCurrentBetter compares
 * the live generator with it, and Restore writes the values back by list position, so the order of
 * the variables must not change in between. The time record is independent of the copy.
 */
#include "engine/search/CAlgRiesenie.h"

#include <sys/resource.h>

#include <algorithm>

#include "engine/model/CAlgoritmus.h"
#include "engine/model/CParameter.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

IMPLEMENT_DYNAMIC(CAlgRiesenie, CObject)

namespace {

/// This thread's cycle counter (the time stamp counter where there is one).
std::int64_t SnapshotReadCycles() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<std::int64_t>(__rdtsc());
#else
    return 0;
#endif
}

/// This thread's kernel and user times in 100 ns units.
void SnapshotReadThreadTimes(std::int64_t& nKernel, std::int64_t& nUser) {
    // Zeroed first, so the times read as 0 if the call fails.
    rusage usage{};
#ifdef RUSAGE_THREAD
    getrusage(RUSAGE_THREAD, &usage);
#else
    // Without per-thread figures the times cover the whole process.
    getrusage(RUSAGE_SELF, &usage);
#endif
    const auto toUnits = [](const timeval& tv) {
        // One second is 10,000,000 units and one microsecond 10, so 1.5 s gives 15,000,000.
        return static_cast<std::int64_t>(tv.tv_sec) * 10000000 + static_cast<std::int64_t>(tv.tv_usec) * 10;
    };
    nKernel = toUnits(usage.ru_stime);
    nUser = toUnits(usage.ru_utime);
}

double SnapshotWeightedViolations(int nViolated, const std::array<int, 8>& byType) {
    // With one violation of type 2, three of type 1 and five in all, the result is 100 + 30 + 5 =
    // 135.
    return 100.0 * byType[2] + 10.0 * byType[1] + static_cast<double>(nViolated);
}

}  // namespace

CAlgRiesenie::CAlgRiesenie(CAlgoritmus* pAlgoritmus) : m_pAlgoritmus(pAlgoritmus) {
    m_nCount = pAlgoritmus->m_lstParametre.GetCount();
    m_Values.assign(static_cast<std::size_t>(m_nCount), -1);
    Capture();
}

CAlgRiesenie::~CAlgRiesenie() = default;

void CAlgRiesenie::Capture() {
    CAlgoritmus& alg = *m_pAlgoritmus;
    m_nViolated = alg.m_nViolated;
    m_aViolatedByType = alg.m_aViolatedByType;
    m_nUnplaced = alg.m_nUnplaced;
    m_nPoints = alg.m_nBody;
    // The smaller count keeps both lists in range if the generator's list has changed length since
    // construction.
    const int nCount = std::min(m_nCount, alg.m_lstParametre.GetCount());
    for (int i = 0; i < nCount; ++i)
        m_Values[static_cast<std::size_t>(i)] = static_cast<CParameter*>(alg.m_lstParametre.GetAt(i))->GetValue();
}

void CAlgRiesenie::Restore() {
    CAlgoritmus& alg = *m_pAlgoritmus;
    alg.m_nViolated = m_nViolated;
    alg.m_aViolatedByType = m_aViolatedByType;
    alg.m_nUnplaced = m_nUnplaced;
    const int nCount = std::min(m_nCount, alg.m_lstParametre.GetCount());
    for (int i = 0; i < nCount; ++i) {
        auto* pParameter = static_cast<CParameter*>(alg.m_lstParametre.GetAt(i));
        const int nValue = m_Values[static_cast<std::size_t>(i)];
        if (pParameter->GetValue() == nValue) continue;
        // The network sees a removal, then the placement.
        pParameter->SetValue(-1);
        pParameter->SetValue(nValue);
    }
}

bool CAlgRiesenie::IsCurrentBetter() const {
    const CAlgoritmus& alg = *m_pAlgoritmus;
    if (alg.m_nUnplaced < m_nUnplaced) return true;
    if (alg.m_nUnplaced > m_nUnplaced) return false;
    return SnapshotWeightedViolations(m_nViolated, m_aViolatedByType) >
           SnapshotWeightedViolations(alg.m_nViolated, alg.m_aViolatedByType);
}

void CAlgRiesenie::StartThreadTimes() {
    SnapshotReadThreadTimes(m_nKernelStart, m_nUserStart);
    m_nCyclesStart = SnapshotReadCycles();
}

void CAlgRiesenie::MeasureThreadTimes() {
    SnapshotReadThreadTimes(m_nKernelEnd, m_nUserEnd);
    m_nCyclesEnd = SnapshotReadCycles();
    // 10,000 units of 100 ns make a millisecond; the division drops the remainder.
    m_nKernelMs = (m_nKernelEnd - m_nKernelStart) / 10000;
    m_nUserMs = (m_nUserEnd - m_nUserStart) / 10000;
    m_nCycles = m_nCyclesEnd - m_nCyclesStart;
}
