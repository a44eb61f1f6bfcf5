#include "engine/search/CJavaSync.h"

IMPLEMENT_DYNAMIC(CJavaSync, CObject)

void CJavaSync::Lock() {
    m_mutex.lock();
    m_bHeld = 1;
}

void CJavaSync::Unlock() {
    m_bHeld = 0;
    m_mutex.unlock();
}

void CJavaSync::Wait() {
    // The generation is read with the monitor held, so a notification between the release
    // and the first look is not lost.
    const std::uint64_t nSeen = m_nGeneration;
    ++m_nWaiters;
    m_bHeld = 0;
    std::unique_lock<std::mutex> held(m_mutex, std::adopt_lock);
    m_wake.wait(held, [&] { return m_nGeneration != nSeen; });
    held.release();
    m_bHeld = 1;
    --m_nWaiters;
}

void CJavaSync::NotifyAll() {
    ++m_nGeneration;
    if (m_nMode != 0) ++m_nNotifyCount;
    m_wake.notify_all();
}
