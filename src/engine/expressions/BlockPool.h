#pragma once
// Per-thread free lists of fixed-size blocks for the generator's small objects that
// are made and dropped by the million (moves, collision records). A class routes its
// operator new/delete through CBlockPool<sizeof(Class)>. Blocks never go back to the
// heap: one thread may take a block and another free it, so every chunk stays
// reachable for the life of the process.

#include <cstddef>
#include <new>

/// Keeps a chunk of raw blocks reachable for the life of the process.
void KeepBlockPoolChunk(void* pChunk);

template <std::size_t kObjectSize>
class CBlockPool {
public:
    static constexpr std::size_t kBlockSize =
        (kObjectSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
    static constexpr int kRefillCount = 100;

    static void* Allocate(std::size_t nSize) {
        if (nSize > kBlockSize) return ::operator new(nSize);
        SList& list = Local();
        if (!list.m_pHead) Refill(list);
        SFree* p = list.m_pHead;
        list.m_pHead = p->m_pNext;
        --list.m_nCount;
        return p;
    }

    static void Free(void* p, std::size_t nSize) {
        if (!p) return;
        if (nSize > kBlockSize) {
            ::operator delete(p);
            return;
        }
        SList& list = Local();
        auto* pFree = static_cast<SFree*>(p);
        pFree->m_pNext = list.m_pHead;
        list.m_pHead = pFree;
        ++list.m_nCount;
    }

    /// Free blocks held by the calling thread.
    static int GetThreadFreeCount() { return Local().m_nCount; }

private:
    struct SFree {
        SFree* m_pNext;
    };
    struct SList {
        SFree* m_pHead = nullptr;
        int m_nCount = 0;
    };
    static SList& Local() {
        thread_local SList t_list;
        return t_list;
    }
    static void Refill(SList& list) {
        void* pChunk = ::operator new(kBlockSize * kRefillCount);
        KeepBlockPoolChunk(pChunk);
        auto* pBytes = static_cast<unsigned char*>(pChunk);
        for (int i = kRefillCount - 1; i >= 0; --i) {
            auto* pFree = reinterpret_cast<SFree*>(pBytes + static_cast<std::size_t>(i) * kBlockSize);
            pFree->m_pNext = list.m_pHead;
            list.m_pHead = pFree;
        }
        list.m_nCount += kRefillCount;
    }
};
