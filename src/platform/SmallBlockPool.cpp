#include "platform/SmallBlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace small_block_pool {

void CSmallBlockPool::Attach(char* pBase, std::size_t nBytes) {
    // The chunks' classes at the range's start (a byte a chunk), the chunks after them.
    const std::size_t nTable = ((nBytes / kChunkBytes) + kChunkBytes - 1) & ~(kChunkBytes - 1);
    if (nBytes <= nTable + kChunkBytes) return;
    m_pChunkClass = reinterpret_cast<unsigned char*>(pBase);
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
    m_pChunkClass[nChunk / kChunkBytes] = static_cast<unsigned char>(nClass);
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

bool ReserveProcessPool() {
#if defined(__linux__) && defined(MAP_NORESERVE) && !SMALL_BLOCK_POOL_SANITIZED
    if (g_processPool.IsActive()) return true;
    // Address space only: pages are backed as blocks are carved, on huge pages where the
    // system gives them (the model's blocks are read all through the search).
    constexpr std::size_t kReserve = std::size_t{1} << 30;
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    void* pRaw = mmap(nullptr, kReserve + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pRaw == MAP_FAILED) return false;
    const auto nRaw = reinterpret_cast<std::uintptr_t>(pRaw);
    const std::uintptr_t nBase = (nRaw + kHuge - 1) & ~(kHuge - 1);
#if defined(MADV_HUGEPAGE)
    madvise(reinterpret_cast<void*>(nBase), kReserve, MADV_HUGEPAGE);
#endif
    g_processPool.Attach(reinterpret_cast<char*>(nBase), kReserve);
    return g_processPool.IsActive();
#else
    return false;
#endif
}

std::int64_t ProcessPoolBytesInUse() { return g_processPool.IsActive() ? g_processPool.BytesInUse() : 0; }

}  // namespace small_block_pool
