#pragma once
// CMCSlave: one slave thread of the generator. The thread builds its own generator over the
// master's school year (the year is only read by the build, under the year's build lock),
// then executes the master's numbered commands under the master's monitor until it is told
// to stop. Its generator, units and search never leave the thread.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/model/CGenerThread.h"
#include "platform/CObject.h"

class CAlgoritmus;
class CJavaSync;
class CMCMaster;
class CSIEkvivalenciaPool;
struct SMCCommand;

class CMCSlave : public CObject, public CGenerThread {
    DECLARE_DYNAMIC(CMCSlave)
public:
    CMCSlave(CMCMaster* pMaster, int nNumber);
    ~CMCSlave() override;
    CMCSlave(const CMCSlave&) = delete;
    CMCSlave& operator=(const CMCSlave&) = delete;

    /// Starts the thread; with bBindCore it asks the system to keep the thread on processor
    /// (number + 1) mod 32 (ignored where that is not allowed).
    void Start(bool bBindCore);
    /// Waits for the thread to end (after stop was set and it finished).
    void Join();

    int GetGenerThreadNumber() const override { return m_nNumber + 1; }
    CAlgoritmus* GetMasterAlgoritmus() const override;
    CSIEkvivalenciaPool* GetOwnPool() const override { return m_pPool.get(); }
    /// The slave's generator; null until built or after a failed build.
    CAlgoritmus* GetAlgoritmus() const { return m_pAlgoritmus.get(); }
    /// "MCSlave#" and the number.
    std::string Describe() const;

    // --- state under the master's monitor ----------------------------------------------------
    CMCMaster* m_pMaster;
    int m_nNumber;                        ///< 0-based, in creation order
    std::int64_t m_nLastSequence = -1;    ///< the last command executed
    std::uint8_t m_bReady = 0;            ///< the model is built (or the build failed)
    std::uint8_t m_bFailed = 0;           ///< the build failed; m_strError says why
    std::uint8_t m_bFinished = 0;         ///< the thread has seen stop and let its generator go
    std::uint8_t m_bStop = 0;
    std::string m_strError;
    // the thread's clocks, taken when it started
    std::int64_t m_nStartWallMs = 0;
    std::int64_t m_nStartCpuMs = 0;

private:
    void ThreadMain();
    /// Builds the generator over the master's year; false (with m_strError) when it cannot.
    bool BuildModel();
    /// Runs the command with the monitor released (codes 0 to 5) or held (7).
    void Execute(const SMCCommand& command);

    std::unique_ptr<CSIEkvivalenciaPool> m_pPool;  ///< the generator's partitions (outlives it)
    std::unique_ptr<CAlgoritmus> m_pAlgoritmus;
    std::thread m_thread;
};
