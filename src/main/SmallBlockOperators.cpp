// The program's operator new and delete: the process pool's small blocks once a batch process
// has reserved it (platform/SmallBlockPool.h), the system allocator's before that, for anything
// larger and in every other process; a block freed goes back where it came from (the pool knows
// its own by their address). Linked into the executables only: a module loaded later (the
// window's) has no room for the caches' thread-local storage and uses the program's operators.

#include <cstdlib>
#include <new>

#include "platform/SmallBlockPool.h"

#if !SMALL_BLOCK_POOL_SANITIZED
namespace {
using small_block_pool::g_processPool;

/// Each thread's blocks, at a fixed offset of its thread block (the program's own storage).
constinit thread_local small_block_pool::SSmallBlockCache t_cache __attribute__((tls_model("initial-exec")));

void* AllocateFromSystem(std::size_t nSize) {
    if (nSize == 0) nSize = 1;
    for (;;) {
        if (void* p = std::malloc(nSize)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

inline void* AllocateBlock(std::size_t nSize) {
    if ((nSize <= small_block_pool::kSmallBlockMax / 2 ||
         (nSize <= small_block_pool::kSmallBlockMax && small_block_pool::AreLargeClassesOpen())) &&
        g_processPool.IsActive())
        if (void* p = g_processPool.Allocate(t_cache, nSize)) return p;
    return AllocateFromSystem(nSize);
}

inline void FreeBlock(void* p) noexcept {
    if (g_processPool.Holds(p)) {
        g_processPool.Free(t_cache, p);
        return;
    }
    std::free(p);
}
}  // namespace

void* operator new(std::size_t nSize) { return AllocateBlock(nSize); }
void* operator new[](std::size_t nSize) { return AllocateBlock(nSize); }
void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
    try {
        return AllocateBlock(nSize);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t nSize, const std::nothrow_t&) noexcept {
    try {
        return AllocateBlock(nSize);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { FreeBlock(p); }
void operator delete[](void* p) noexcept { FreeBlock(p); }
void operator delete(void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete[](void* p, std::size_t) noexcept { FreeBlock(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { FreeBlock(p); }
#endif
