#pragma once
// CAlgRiesenie: one state of a generator, its result figures and the value of every
// decision variable, kept so that a batch of passes can return to its best pass. The
// same class measures this thread's CPU times and cycles for the run clock.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/CObject.h"

class CAlgoritmus;

class CAlgRiesenie : public CObject {
    DECLARE_DYNAMIC(CAlgRiesenie)
public:
    /// A snapshot of the generator's present state (values in its list order).
    explicit CAlgRiesenie(CAlgoritmus* pAlgoritmus);
    ~CAlgRiesenie() override;
    CAlgRiesenie(const CAlgRiesenie&) = delete;
    CAlgRiesenie& operator=(const CAlgRiesenie&) = delete;

    /// Copies the figures and every variable's value from the generator.
    void Capture();
    /// Puts the figures back; a variable whose value differs is unassigned, then set to the
    /// stored value (a variable that already holds it is left alone).
    void Restore();
    /// Fewer unplaced units than the snapshot; with as many, a smaller 100 c2 + 10 c1 + v
    /// (c1, c2: violated checks of importance 1 and 2; v: all violated checks). A tie is false.
    bool IsCurrentBetter() const;
    /// Starts the thread-time record: this thread's kernel and user times and cycle count now.
    void StartThreadTimes();
    /// The kernel and user times (ms) and cycles of this thread since StartThreadTimes.
    void MeasureThreadTimes();

    CAlgoritmus* m_pAlgoritmus;
    int m_nViolated = 0;
    std::array<int, 8> m_aViolatedByType{};
    int m_nUnplaced = 0;
    std::int64_t m_nPoints = 0;          ///< the points when captured
    int m_nCount = 0;                    ///< variables of the generator when captured
    std::vector<int> m_Values;

    // the thread-time record (kernel and user times in 100 ns units)
    std::int64_t m_nKernelStart = 0;
    std::int64_t m_nUserStart = 0;
    std::int64_t m_nCyclesStart = 0;
    std::int64_t m_nKernelEnd = 0;
    std::int64_t m_nUserEnd = 0;
    std::int64_t m_nCyclesEnd = 0;
    std::int64_t m_nKernelMs = 0;
    std::int64_t m_nUserMs = 0;
    std::int64_t m_nCycles = 0;
};
