#include "platform/SmallBlockPool.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#include <time.h>
#endif

namespace small_block_pool {

void CSmallBlockPool::Attach(char* pBase, std::size_t nBytes, std::uint16_t* pClassTable) {
    // Without a table of its own, the chunks' classes at the range's start, the chunks after them.
    const std::size_t nTable =
        pClassTable ? 0 : ((nBytes / kChunkBytes) * sizeof(std::uint16_t) + kChunkBytes - 1) & ~(kChunkBytes - 1);
    if (nBytes <= nTable + kChunkBytes) return;
    m_pChunkClass = pClassTable ? pClassTable : reinterpret_cast<std::uint16_t*>(pBase);
    m_nUsed.store(nTable, std::memory_order_relaxed);
    m_pBase = pBase;
    m_nBytes = nBytes;
}

void CSmallBlockPool::Register(SSmallBlockCache& cache) {
    cache.m_bRegistered = true;
    const int n = m_nCaches.fetch_add(1, std::memory_order_relaxed);
    cache.m_bInTable = n < kMaxCaches;
    if (cache.m_bInTable) m_apCaches[n].store(&cache, std::memory_order_release);
}

void* CSmallBlockPool::AllocateFromNewChunk(SSmallBlockCache& cache, int nClass) {
    if (!cache.m_bRegistered) Register(cache);
    const std::size_t nChunk = m_nUsed.fetch_add(kChunkBytes, std::memory_order_relaxed);
    if (nChunk > m_nBytes - kChunkBytes) {
        m_nUsed.store(m_nBytes, std::memory_order_relaxed);
        return nullptr;
    }
    m_pChunkClass[nChunk / kChunkBytes] = static_cast<std::uint16_t>(nClass);
    char* pChunk = m_pBase + nChunk;
    cache.m_apEnd[nClass] = pChunk + kChunkBytes;
    cache.m_apNext[nClass] = pChunk + StrideOf(nClass);
    Count(cache, nClass, 1);
    return pChunk;
}

std::int64_t CSmallBlockPool::BytesInUse() const {
    std::int64_t nBytes = m_nUnregisteredBytes.load(std::memory_order_relaxed);
    const int nCaches = std::min(m_nCaches.load(std::memory_order_relaxed), kMaxCaches);
    for (int k = 0; k < nCaches; ++k)
        if (const SSmallBlockCache* pCache = m_apCaches[k].load(std::memory_order_acquire))
            for (int nClass = 1; nClass <= kClassCount; ++nClass)
                nBytes += pCache->m_anBlocks[nClass].load(std::memory_order_relaxed) *
                          SystemChunkBytes(static_cast<std::size_t>(nClass) << 3);
    return nBytes;
}

// --- the process's pool ------------------------------------------------------------------

constinit CSmallBlockPool g_processPool;

namespace {

#if defined(__linux__) && !SMALL_BLOCK_POOL_SANITIZED
/// This thread's processor clock.
timespec ThreadClockNow() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now;
}

/// The processor time this thread took since start, in microseconds.
std::int64_t ThreadMicrosSince(const timespec& start) {
    const timespec end = ThreadClockNow();
    return (end.tv_sec - start.tv_sec) * 1000000 + (end.tv_nsec - start.tv_nsec) / 1000;
}

/// Backs the pages of p..p+n now (MADV_POPULATE_WRITE, Linux 5.14) and answers the processor
/// time it took this thread in microseconds: a wait for the core is no cost of the pages', the
/// host's backing is (the zeroing stalls on it). -1 where the kernel cannot.
std::int64_t PopulateMicros(char* p, std::size_t n) {
    constexpr int kPopulateWrite = 23;
    const timespec start = ThreadClockNow();
    if (madvise(p, n, kPopulateWrite) != 0) return -1;
    return ThreadMicrosSince(start);
}

/// Backs the pages of p..p+n, a mapping of the caller's own that nothing else reads, by writing
/// a byte of every 4 KiB page, and answers the processor time it took this thread in
/// microseconds. A write's fault holds only the lock of its own mapping, where
/// MADV_POPULATE_WRITE holds the process's lock of its address space until every page is
/// backed: a huge page the host backs afresh (7-70 ms) then kept every other thread's map,
/// unmap and advice waiting, the main thread's start-up among them.
std::int64_t TouchMicros(char* p, std::size_t n) {
    constexpr std::size_t kPage = 4096;
    const timespec start = ThreadClockNow();
    for (std::size_t i = 0; i < n; i += kPage) static_cast<volatile char*>(p)[i] = 1;
    return ThreadMicrosSince(start);
}
#endif

std::atomic<bool> g_bPoolOnSmallPages{false};
std::atomic<bool> g_bPoolAdvisedHuge{false};

}  // namespace

bool ReserveProcessPool(bool bHugePages) {
#if defined(__linux__) && defined(MAP_NORESERVE) && !SMALL_BLOCK_POOL_SANITIZED
    if (g_processPool.IsActive()) return true;
    // Address space only: pages are backed as blocks are carved, on huge pages where the
    // system gives them (the model's blocks are read all through the search).
    constexpr std::size_t kReserve = std::size_t{1} << 30;
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    void* pRaw =
        mmap(nullptr, kReserve + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pRaw == MAP_FAILED) return false;
    // The chunks' classes in a mapping of their own on small pages: a school of a few
    // megabytes touches one page of the table, and the chunks begin at the first huge page's
    // start instead of 256 KiB into it.
    void* pTable = mmap(nullptr, (kReserve / kChunkBytes) * sizeof(std::uint16_t), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pTable == MAP_FAILED) {
        munmap(pRaw, kReserve + kHuge);
        return false;
    }
    const auto nRaw = reinterpret_cast<std::uintptr_t>(pRaw);
    const std::uintptr_t nBase = (nRaw + kHuge - 1) & ~(kHuge - 1);
#if defined(MADV_HUGEPAGE)
    if (bHugePages) madvise(reinterpret_cast<void*>(nBase), kReserve, MADV_HUGEPAGE);
#endif
    g_processPool.Attach(reinterpret_cast<char*>(nBase), kReserve, static_cast<std::uint16_t*>(pTable));
    g_bPoolAdvisedHuge.store(bHugePages, std::memory_order_release);
    return g_processPool.IsActive();
#else
    (void)bHugePages;
    return false;
#endif
}

bool ProcessPoolOnSmallPages() { return g_bPoolOnSmallPages.load(std::memory_order_acquire); }

bool HugePageComesBacked(std::int64_t nColdMicros) {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !SMALL_BLOCK_POOL_SANITIZED
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    void* pRaw = mmap(nullptr, 2 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pRaw == MAP_FAILED) return false;
    char* const pPage = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(pRaw) + kHuge - 1) & ~(kHuge - 1));
    madvise(pPage, kHuge, MADV_HUGEPAGE);
    const std::int64_t nMicros = TouchMicros(pPage, kHuge);
    // Given back at once: a page still backed goes to the next huge page asked for.
    munmap(pRaw, 2 * kHuge);
    return nMicros >= 0 && nMicros <= nColdMicros;
#else
    (void)nColdMicros;
    return false;
#endif
}

void AdviseProcessPoolHugeAbove() {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !SMALL_BLOCK_POOL_SANITIZED
    if (!g_processPool.IsActive()) return;
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    // From the block after the one being carved: the blocks touched so far stay on small pages.
    const std::size_t nFrom = ((g_processPool.UsedBytes() + kHuge - 1) & ~(kHuge - 1)) + kHuge;
    if (nFrom >= g_processPool.Bytes()) return;
    madvise(g_processPool.Base() + nFrom, g_processPool.Bytes() - nFrom, MADV_HUGEPAGE);
    g_bPoolAdvisedHuge.store(true, std::memory_order_release);
#endif
}

void StartProcessPoolWarming(std::int64_t nColdMicros) {
#if defined(__linux__) && !SMALL_BLOCK_POOL_SANITIZED
    if (!g_processPool.IsActive()) return;
    const auto warm = [nColdMicros] {
        // A fresh huge page costs this machine 0.1-0.3 ms to back (zeroed by the kernel), 7-70
        // ms where the host had taken the block back; done here, beside the read and the build,
        // instead of in them. Backing a page already touched changes nothing in it.
        constexpr std::size_t kStep = std::size_t{2} << 20;
        constexpr std::size_t kLead = std::size_t{4} << 20;
        constexpr auto kIdleEnd = std::chrono::milliseconds(50);
        char* const pBase = g_processPool.Base();
        const std::size_t nBytes = g_processPool.Bytes();
        std::size_t nDone = 0;
        auto idleSince = std::chrono::steady_clock::now();
        for (;;) {
            const std::size_t nUsed = g_processPool.UsedBytes();
            const std::size_t nWant = std::min(((nUsed + kStep - 1) & ~(kStep - 1)) + kLead, nBytes);
            if (nDone < nWant) {
                const std::int64_t nMicros = PopulateMicros(pBase + nDone, kStep);
                if (nMicros < 0) return;  // an older kernel
                nDone += kStep;
                // A huge page the host had to back again: the blocks freed a moment before are
                // used up, and the rest of the pool goes on small pages.
                if (nColdMicros > 0 && nMicros > nColdMicros && nDone < nBytes &&
                    g_bPoolAdvisedHuge.load(std::memory_order_acquire) &&
                    !g_bPoolOnSmallPages.exchange(true, std::memory_order_acq_rel))
                    madvise(pBase + nDone, nBytes - nDone, MADV_NOHUGEPAGE);
                idleSince = std::chrono::steady_clock::now();
                continue;
            }
            if (std::chrono::steady_clock::now() - idleSince > kIdleEnd) return;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    };
    // Only a help: where the system gives no thread, the build backs its own pages as before.
    try {
        std::thread(warm).detach();
    } catch (const std::system_error&) {}
#else
    (void)nColdMicros;
#endif
}

std::int64_t ProcessPoolBytesInUse() { return g_processPool.IsActive() ? g_processPool.BytesInUse() : 0; }

}  // namespace small_block_pool
