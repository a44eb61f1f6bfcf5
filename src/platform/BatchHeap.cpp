#include "platform/BatchHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrepareBatchHeap() {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::size_t kReserve = std::size_t{256} << 20;  // address space only until touched
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // One extension of the heap of the whole reserve, never given back while the run lasts,
    // and no separate mappings for large blocks (each would fault page by page again).
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0) return;
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kReserve));
    void* pProbe = std::malloc(std::size_t{1} << 20);
    if (!pProbe) return;
    std::free(pProbe);
    const auto nEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (nEnd == static_cast<std::uintptr_t>(-1) || nEnd < kReserve) return;
    const std::uintptr_t nStart = (nEnd - kReserve + kHuge - 1) & ~(kHuge - 1);
    if (nStart < nEnd) madvise(reinterpret_cast<void*>(nStart), nEnd - nStart, MADV_HUGEPAGE);
#endif
}
