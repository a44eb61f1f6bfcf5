// The monitor of the generator threads: notifications with and without waiters, exclusive
// holding, in every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/search/CJavaSync.h"

namespace {

// Drives CJavaSync from several threads in modes 0, 1 and 2, taking it both by Lock and Unlock and
// through std::lock_guard. The mode is set before any other thread touches the monitor. The flags
// and counters the threads share are plain variables, so their final values are right only if the
// monitor really excludes; the main thread reads the results after joining.
TEST(Monitor, NotifyAllWithoutWaiterOnlyRaisesTheCountOfModesOneAndTwo) {
    struct Case {
        int nMode;
        int nCountAfter;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        CJavaSync sync;
        sync.SetMode(c.nMode);
        sync.Lock();
        EXPECT_TRUE(sync.IsHeld());
        sync.NotifyAll();
        EXPECT_EQ(sync.GetNotifyCount(), c.nCountAfter);
        EXPECT_EQ(sync.GetWaiterCount(), 0);
        sync.Unlock();
        // The monitor is free again: another thread takes it at once.
        std::thread other([&] {
            std::lock_guard<CJavaSync> guard(sync);
            EXPECT_TRUE(sync.IsHeld());
        });
        // The join must come before the end of the iteration, because the thread uses this
        // iteration's sync by reference.
        other.join();
    }
}

TEST(Monitor, TwoWaitersBothWakeAndTakeTheMonitorInTurn) {
    for (int nMode = 0; nMode <= 2; ++nMode) {
        SCOPED_TRACE(nMode);
        CJavaSync sync;
        sync.SetMode(nMode);
        bool bGo = false;
        int nWoken = 0;
        int nInside = 0;
        int nMaxInside = 0;
        std::vector<std::thread> waiters;
        for (int i = 0; i < 2; ++i)
            waiters.emplace_back([&] {
                std::lock_guard<CJavaSync> guard(sync);
                while (!bGo) sync.Wait();
                ++nInside;
                // Two threads inside at once could raise nInside to 2, and this maximum would keep
                // it.
                nMaxInside = std::max(nMaxInside, nInside);
                ++nWoken;
                --nInside;
            });
        // Both are waiting (each has released the monitor) before the one notification.
        for (;;) {
            // The guard is made anew on each turn, so the monitor is free between polls and the
            // waiters can get in to wait.
            std::lock_guard<CJavaSync> guard(sync);
            if (sync.GetWaiterCount() == 2) {
                // Set under the same hold as the notification, so a woken waiter that has the
                // monitor back finds bGo true and leaves its loop.
                bGo = true;
                sync.NotifyAll();
                break;
            }
        }
        for (std::thread& t : waiters) t.join();
        EXPECT_EQ(nWoken, 2);
        EXPECT_EQ(nMaxInside, 1);
    }
}

TEST(Monitor, HoldingIsExclusive) {
    for (int nMode = 0; nMode <= 2; ++nMode) {
        CJavaSync sync;
        sync.SetMode(nMode);
        long nCounter = 0;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 2000; ++i) {
                    std::lock_guard<CJavaSync> guard(sync);
                    ++nCounter;
                }
            });
        for (std::thread& t : threads) t.join();
        // Four threads add 2000 each; an increment lost to overlapping holders would leave less
        // than 8000.
        EXPECT_EQ(nCounter, 8000) << "mode " << nMode;
    }
}

}  // namespace
