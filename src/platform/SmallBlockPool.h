#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The address and thread sanitizers bring their own operator new (and must see every block):
// under them the pool is never reserved.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SMALL_BLOCK_POOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SMALL_BLOCK_POOL_SANITIZED 1
#endif
#endif
#ifndef SMALL_BLOCK_POOL_SANITIZED
#define SMALL_BLOCK_POOL_SANITIZED 0
#endif

// Small blocks of a batch process (a generator's model, a document read once) from one reserved
// range instead of the system allocator: a class of blocks per 8 bytes asked (up to
// kSmallBlockMax), carved from chunks of one class in turn and kept on a list of their class
// when freed. A block costs a few instructions instead of the allocator's hundred (a large
// school's model makes some 200 000 of them), and it takes what was asked rounded up to 16 bytes,
// without the allocator's header, so the model touches fewer pages. Memory never goes back to the
// system: a batch process builds its model once and ends.

namespace small_block_pool {

/// Larger blocks come from the system allocator. Blocks of kSmallBlockMax / 2 + 1 bytes and
/// more only while a generator's model is built (SetLargeClassesOpen): a 300-card school's
/// lesson, card and class helpers and their variables (1-2 KiB each) then share the model's
/// pages instead of taking a second huge page of the heap beside the document, and the
/// search's passing vectors of that size go to the heap, which reuses freed memory across sizes.
constexpr std::size_t kSmallBlockMax = 2048;
constexpr int kClassCount = static_cast<int>(kSmallBlockMax / 8);
constexpr std::size_t kChunkBytes = std::size_t{8} << 10;

/// One thread's blocks: the freed blocks and the chunk being carved, per class.
struct SSmallBlockCache {
    struct SFree {
        SFree* m_pNext;
    };
    SFree* m_apFree[kClassCount + 1] = {};
    char* m_apNext[kClassCount + 1] = {};
    char* m_apEnd[kClassCount + 1] = {};
    /// Blocks in use per class taken or freed through this cache (negative when it frees more
    /// than it took); written by the owning thread only, read by anyone.
    std::atomic<std::int64_t> m_anBlocks[kClassCount + 1] = {};
    bool m_bRegistered = false;
    bool m_bInTable = false;  ///< summed from the pool's table (else counted in its overflow)
};

/// A reserved range of address space that hands out chunks; pages are touched only as blocks
/// are carved from them.
class CSmallBlockPool {
public:
    /// Takes [pBase, pBase + nBytes) (aligned to kChunkBytes; nBytes a multiple of it). The
    /// chunks' classes (two bytes a chunk) go to pClassTable when given (nBytes / kChunkBytes
    /// entries, zeroed), else to the range's first chunks.
    void Attach(char* pBase, std::size_t nBytes, std::uint16_t* pClassTable = nullptr);
    bool IsActive() const { return m_nBytes != 0; }
    /// The range's start and size, and how far into it chunks have been carved.
    char* Base() const { return m_pBase; }
    std::size_t Bytes() const { return m_nBytes; }
    std::size_t UsedBytes() const { return m_nUsed.load(std::memory_order_relaxed); }
    bool Holds(const void* p) const {
        return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(m_pBase) < m_nBytes;
    }
    /// A block of 0..kSmallBlockMax bytes, 16-aligned; nullptr when the range is used up.
    void* Allocate(SSmallBlockCache& cache, std::size_t nSize) {
        const int nClass = nSize == 0 ? 1 : static_cast<int>((nSize + 7) >> 3);
        void* pBlock = cache.m_apFree[nClass];
        if (pBlock) {
            cache.m_apFree[nClass] = cache.m_apFree[nClass]->m_pNext;
        } else {
            char* pNext = cache.m_apNext[nClass];
            const std::size_t nStride = StrideOf(nClass);
            if (static_cast<std::size_t>(cache.m_apEnd[nClass] - pNext) < nStride)
                return AllocateFromNewChunk(cache, nClass);
            pBlock = pNext;
            cache.m_apNext[nClass] = pNext + nStride;
        }
        Count(cache, nClass, 1);
        return pBlock;
    }
    /// A block this pool holds (Holds(p)), back on the cache's list of its class.
    void Free(SSmallBlockCache& cache, void* p) {
        const std::size_t nOffset = reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(m_pBase);
        const int nClass = m_pChunkClass[nOffset / kChunkBytes];
        auto* pFree = static_cast<SSmallBlockCache::SFree*>(p);
        pFree->m_pNext = cache.m_apFree[nClass];
        cache.m_apFree[nClass] = pFree;
        if (!cache.m_bRegistered) Register(cache);
        Count(cache, nClass, -1);
    }
    /// Blocks in use over every cache that has used this pool, as the system allocator would
    /// count them (its mallinfo2's uordblks for the same blocks).
    std::int64_t BytesInUse() const;

    /// What the system allocator's chunk for a block of nSize bytes takes (glibc: the size plus
    /// an 8-byte header, rounded up to 16, at least 32). One class's sizes all take the same.
    static std::int64_t SystemChunkBytes(std::size_t nSize) {
        const std::size_t nChunk = (nSize + 8 + 15) & ~std::size_t{15};
        return static_cast<std::int64_t>(nChunk < 32 ? 32 : nChunk);
    }

private:
    /// A class's blocks lie 16 bytes apart or a multiple of it: every block is 16-aligned, as
    /// the system allocator's are.
    static std::size_t StrideOf(int nClass) {
        return ((static_cast<std::size_t>(nClass) << 3) + 15) & ~std::size_t{15};
    }
    /// A block of the class from a fresh chunk (nullptr when the range is used up).
    void* AllocateFromNewChunk(SSmallBlockCache& cache, int nClass);
    void Register(SSmallBlockCache& cache);
    void Count(SSmallBlockCache& cache, int nClass, int nBlocks) {
        if (cache.m_bInTable)
            cache.m_anBlocks[nClass].store(cache.m_anBlocks[nClass].load(std::memory_order_relaxed) + nBlocks,
                                           std::memory_order_relaxed);
        else
            m_nUnregisteredBytes.fetch_add(nBlocks * SystemChunkBytes(static_cast<std::size_t>(nClass) << 3),
                                           std::memory_order_relaxed);
    }

    char* m_pBase = nullptr;
    std::size_t m_nBytes = 0;
    std::atomic<std::size_t> m_nUsed{0};
    std::uint16_t* m_pChunkClass = nullptr;  ///< per chunk: its class
    static constexpr int kMaxCaches = 256;
    std::atomic<SSmallBlockCache*> m_apCaches[kMaxCaches] = {};
    std::atomic<int> m_nCaches{0};
    std::atomic<std::int64_t> m_nUnregisteredBytes{0};  ///< caches past kMaxCaches
};

/// The process's pool: the program's operator new (main/SmallBlockOperators.cpp, linked into
/// the executables only) takes its small blocks from it once it is reserved.
extern constinit CSmallBlockPool g_processPool;

/// Reserves the process's pool; once, early, in a batch process. False where the system gives
/// no such range (everything stays as it was). With bHugePages the range is advised for huge
/// pages, else it starts on small pages (AdviseProcessPoolHugeAbove).
bool ReserveProcessPool(bool bHugePages = true);
/// Backs a huge page of a mapping of its own (a write to each of its 4 KiB pages, so that no
/// other thread's map or unmap waits for it), measures the processor time it took this thread
/// and gives the page back: true when it took at most nColdMicros (the page was still backed).
/// False where the system gives no such mapping.
bool HugePageComesBacked(std::int64_t nColdMicros);
/// Advises the pool for huge pages from the 2 MiB block after the one being carved on.
void AdviseProcessPoolHugeAbove();
/// Starts a thread that backs the process pool's pages (huge pages where the system gives
/// them) a few megabytes ahead of the chunks carved so far, so that the document's read and the
/// model's build find them backed instead of waiting for each fresh page to be zeroed; the thread
/// ends once the pool has not grown for 50 ms. Nothing when the pool is not reserved. With
/// nColdMicros above 0, a huge page that takes the thread more processor time than that turns
/// the rest of the pool, while it is advised for huge pages, to small pages.
void StartProcessPoolWarming(std::int64_t nColdMicros = 0);
/// Whether the warming thread turned the pool to small pages.
bool ProcessPoolOnSmallPages();
/// The process pool's blocks in use (0 when not reserved), counted as the system allocator
/// would count them.
std::int64_t ProcessPoolBytesInUse();

/// Whether operator new takes blocks larger than kSmallBlockMax / 2 from the pool (while a
/// generator's model is built; every other block of up to kSmallBlockMax / 2 bytes always does).
inline std::atomic<bool> g_bLargeClassesOpen{false};
inline void SetLargeClassesOpen(bool bOpen) { g_bLargeClassesOpen.store(bOpen, std::memory_order_relaxed); }
inline bool AreLargeClassesOpen() { return g_bLargeClassesOpen.load(std::memory_order_relaxed); }

}  // namespace small_block_pool
