#include "platform/BatchHeap.h"

#include "platform/SmallBlockPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {
// Through volatile pointers: the compiler may not drop blocks nobody reads.
void* volatile g_pBatchHeapGrow = nullptr;
void* volatile g_pBatchHeapFiller = nullptr;  ///< never freed
std::atomic<bool> g_bBatchHeapHuge{true};
/// The heap's range advised for huge pages once they are known to come backed.
std::uintptr_t g_nBatchHeapAdviseFrom = 0;
std::uintptr_t g_nBatchHeapAdviseTo = 0;
/// The processor time beyond which a huge page counts as backed afresh by the host: 0.1-0.3 ms
/// for a page still backed, 7-70 ms for one the host had taken back.
constexpr std::int64_t kColdHugePageMicros = 2000;

/// The heap's reserve (PrepareBatchHeap), advised for huge pages with bHuge.
void ReserveBatchHeap(bool bHuge) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kReserve = std::size_t{256} << 20;  // address space only until touched
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // One extension of the heap of the whole reserve, never given back while the run lasts,
    // and no separate mappings for large blocks (each would fault page by page again).
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0) return;
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    // The free top of the heap starts inside a 2 MiB block the advice cannot cover (part of it
    // lies below the heap), and the next allocations come from there: a model's first
    // megabytes then faulted page by page (about 700 faults of 4 KiB on a 300-card school).
    // So the top is filled up to the next 2 MiB boundary above the heap's present end by a
    // block that is never freed and never touched past its header: everything after it comes
    // from huge pages. A 2 MiB block whose first page is touched before the advice stays on
    // small pages, so the heap first grows by a block that ends just below the boundary (the
    // free top's header lands there), that block goes back, the advice is given from the
    // boundary on, and only then the filler is taken (the top's header then lands on the
    // boundary, on a huge page).
    const auto nBreak = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (nBreak == static_cast<std::uintptr_t>(-1)) return;
    const std::uintptr_t nTop = nBreak - mallinfo2().keepcost;  // where the free top begins
    std::uintptr_t nBoundary = (nTop + kHuge - 1) & ~(kHuge - 1);
    while (nBoundary < nBreak + 4096) nBoundary += kHuge;  // reaching it grows the heap
    // A block of n bytes (n large) takes a chunk of n + 8 bytes rounded up to 16.
    g_pBatchHeapGrow = std::malloc(nBoundary - nTop - 8 - 64);
    if (!g_pBatchHeapGrow) return;
    std::free(g_pBatchHeapGrow);
    g_pBatchHeapGrow = nullptr;
    const auto nEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (nEnd == static_cast<std::uintptr_t>(-1) || nEnd <= nBoundary) return;
    if (bHuge) madvise(reinterpret_cast<void*>(nBoundary), nEnd - nBoundary, MADV_HUGEPAGE);
    g_pBatchHeapFiller = std::malloc(nBoundary - nTop - 8);
    g_nBatchHeapAdviseFrom = nBoundary;
    g_nBatchHeapAdviseTo = nEnd;
#else
    (void)bHuge;
#endif
}

}  // namespace

bool WantsWarmPool(const std::vector<std::string>& files) {
    std::uintmax_t nLargest = 0;
    for (const std::string& file : files) {
        std::error_code ec;
        const std::uintmax_t n = std::filesystem::file_size(file, ec);
        if (!ec) nLargest = std::max(nLargest, n);
    }
    return nLargest >= kWarmPoolDocumentBytes;
}

bool HugePagesStayBackedUnder(const std::filesystem::path& root) {
    // The smallest block the balloon reports: a huge page is order 9 (2 MiB of 4 KiB pages); at
    // order 10 a freed huge page goes back with its free neighbour; above 10 no block is that
    // large, so nothing is reported.
    std::ifstream order(root / "sys/module/page_reporting/parameters/page_reporting_order");
    int nOrder = 0;
    if (!(order >> nOrder) || nOrder > 10) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "sys/bus/virtio/drivers/virtio_balloon", ec)) {
        if (entry.path().filename().string().rfind("virtio", 0) != 0) continue;
        std::ifstream features(entry.path() / "features");
        std::string strBits;
        // One character a feature bit, the lowest first; bit 5 is the free page reporting.
        if (features >> strBits && strBits.size() > 5 && strBits[5] == '1') return false;
    }
    return true;
}

bool HugePagesStayBacked() {
    static const bool s_bBacked = HugePagesStayBackedUnder("/");
    return s_bBacked;
}

bool BatchHeapOnHugePages() {
    return g_bBatchHeapHuge.load(std::memory_order_acquire) && !small_block_pool::ProcessPoolOnSmallPages();
}

void PrepareBatchHeap(bool bWarmPool) {
    // Asked before the pool exists: reading the files allocates.
    const bool bBackedSurely = HugePagesStayBacked();
    // Operator new's small blocks from a pool of their own from here on (SmallBlockPool.h),
    // whatever becomes of the heap's reserve below. Where the host may have taken the free blocks
    // back, the pool and the heap start on small pages, and a thread of its own (below) tells
    // whether a huge page comes backed.
    const bool bPool = small_block_pool::ReserveProcessPool(bBackedSurely);
    if (!bBackedSurely) g_bBatchHeapHuge.store(false, std::memory_order_release);
    if (bWarmPool) small_block_pool::StartProcessPoolWarming(bBackedSurely ? 0 : kColdHugePageMicros);
    ReserveBatchHeap(bBackedSurely);
    // A small document's run stays on small pages without the timed page below: its model is a
    // few megabytes, which huge pages still backed would give it at most a few milliseconds
    // sooner, while a page the host backs afresh took the thread 7-70 ms of a core that the
    // whole process of 20-60 ms paid for (Denmark, Argentina, Bulgaria: 0.71-0.91 of the wall
    // without it, bench/RESULTS.md, "The accepted schools still above FET's time").
    if (!bPool || bBackedSurely || !bWarmPool) return;
    // A huge page backed and timed beside the start-up: one still backed (0.1-0.3 ms, a block a
    // process freed a moment before) turns the pool's and the heap's untouched blocks to huge
    // pages; one backed afresh by the host (7-70 ms) leaves them on small pages, and the run
    // never waited for it. Where the system gives no thread, small pages.
    try {
        std::thread([] {
            if (!small_block_pool::HugePageComesBacked(kColdHugePageMicros)) return;
            small_block_pool::AdviseProcessPoolHugeAbove();
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
            if (g_nBatchHeapAdviseTo > g_nBatchHeapAdviseFrom)
                madvise(reinterpret_cast<void*>(g_nBatchHeapAdviseFrom), g_nBatchHeapAdviseTo - g_nBatchHeapAdviseFrom,
                        MADV_HUGEPAGE);
#endif
            g_bBatchHeapHuge.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {}
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBatchHeapSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBatchHeapSanitized = true;
#else
constexpr bool kBatchHeapSanitized = false;
#endif
#else
constexpr bool kBatchHeapSanitized = false;
#endif

bool g_bBatchHeapLeftToEnd = false;
std::mutex g_batchHeapKeptMutex;
/// Never freed: what it holds stays reachable until the process ends.
std::vector<std::shared_ptr<void>>* g_pBatchHeapKept = nullptr;

}  // namespace

void SetFreeingLeftToProcessEnd(bool bLeft) { g_bBatchHeapLeftToEnd = bLeft && !kBatchHeapSanitized; }

bool IsFreeingLeftToProcessEnd() { return g_bBatchHeapLeftToEnd; }

void LeaveToProcessEnd(std::shared_ptr<void> pObject) {
    if (!pObject || !g_bBatchHeapLeftToEnd) return;
    std::lock_guard lock(g_batchHeapKeptMutex);
    if (!g_pBatchHeapKept) g_pBatchHeapKept = new std::vector<std::shared_ptr<void>>();
    g_pBatchHeapKept->push_back(std::move(pObject));
}
