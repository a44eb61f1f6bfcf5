#pragma once
// CJavaSync: the monitor the generator threads share: one lock, Wait that releases the lock
// until another thread notifies, and NotifyAll. There is no notify-one: every waiter wakes
// and must look again at the condition it waits for.
//
// Modes (set by the owner before first use): 0 per-waiter wake-up, 1 and 2 a notify count
// that every NotifyAll raises. In every mode a waiter sleeps on a condition variable; no
// mode busy-waits, so idle generator threads take no processor time.

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/CObject.h"

class CJavaSync : public CObject {
    DECLARE_DYNAMIC(CJavaSync)
public:
    CJavaSync() = default;
    ~CJavaSync() override = default;
    CJavaSync(const CJavaSync&) = delete;
    CJavaSync& operator=(const CJavaSync&) = delete;

    /// Takes the monitor (not re-entrant).
    void Lock();
    void Unlock();
    /// With the monitor held: releases it until a later NotifyAll, then takes it again.
    void Wait();
    /// With the monitor held: wakes every waiting thread; modes 1 and 2 raise the notify count.
    void NotifyAll();
    /// The mode (0, 1 or 2); set before first use.
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetMode() const { return m_nMode; }
    /// With the monitor held: the notify count of modes 1 and 2.
    int GetNotifyCount() const { return m_nNotifyCount; }
    /// With the monitor held: the threads now waiting.
    int GetWaiterCount() const { return m_nWaiters; }
    /// With the monitor held: true (the calling thread holds it).
    bool IsHeld() const { return m_bHeld != 0; }

    /// The standard lockable names, so that std::lock_guard and std::unique_lock take the monitor.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

    CObject* m_pOwner = nullptr;  ///< set by the owner (the master stores its generator)

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_bHeld = 0;
    int m_nMode = 1;
    int m_nNotifyCount = 0;
    std::uint64_t m_nGeneration = 0;  ///< raised by every NotifyAll, in every mode
    int m_nWaiters = 0;
};
