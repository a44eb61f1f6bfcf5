#include "engine/expressions/CRieseniePostupneSI.h"

#include <mutex>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CRieseniePostupneSI, CObject)

namespace {

constexpr int kRefillCount = 100;

struct SFreeBlock {
    SFreeBlock* m_pNext;
};

// Blocks never go back to the heap: a block may be taken by one thread and freed by
// another, so the chunks live as long as the process (kept reachable here).
std::mutex& ChunkLock() {
    static std::mutex s_lock;
    return s_lock;
}
std::vector<void*>& Chunks() {
    static auto* s_pChunks = new std::vector<void*>;
    return *s_pChunks;
}

struct SThreadFreeList {
    SFreeBlock* m_pHead = nullptr;
    int m_nCount = 0;
};
thread_local SThreadFreeList t_freeList;

constexpr std::size_t kBlockSize =
    (sizeof(CRieseniePostupneSI) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

void Refill() {
    void* pChunk = ::operator new(kBlockSize * kRefillCount);
    {
        std::lock_guard<std::mutex> lock(ChunkLock());
        Chunks().push_back(pChunk);
    }
    auto* pBytes = static_cast<unsigned char*>(pChunk);
    for (int i = kRefillCount - 1; i >= 0; --i) {
        auto* pBlock = reinterpret_cast<SFreeBlock*>(pBytes + static_cast<std::size_t>(i) * kBlockSize);
        pBlock->m_pNext = t_freeList.m_pHead;
        t_freeList.m_pHead = pBlock;
    }
    t_freeList.m_nCount += kRefillCount;
}

}  // namespace

void* CRieseniePostupneSI::operator new(std::size_t nSize) {
    if (nSize > kBlockSize) return ::operator new(nSize);
    if (!t_freeList.m_pHead) Refill();
    SFreeBlock* pBlock = t_freeList.m_pHead;
    t_freeList.m_pHead = pBlock->m_pNext;
    --t_freeList.m_nCount;
    return pBlock;
}

void CRieseniePostupneSI::operator delete(void* p, std::size_t nSize) {
    if (!p) return;
    if (nSize > kBlockSize) {
        ::operator delete(p);
        return;
    }
    auto* pBlock = static_cast<SFreeBlock*>(p);
    pBlock->m_pNext = t_freeList.m_pHead;
    t_freeList.m_pHead = pBlock;
    ++t_freeList.m_nCount;
}

int CRieseniePostupneSI::GetThreadFreeCount() { return t_freeList.m_nCount; }

CRieseniePostupneSI::CRieseniePostupneSI(CSInteger* pNode, const SRiesenieRequest& request)
    : m_pNode(pNode), m_nPosition(request.m_nPosition), m_nTarget(request.m_nTarget), m_bAtLeast(request.m_bAtLeast) {}

CRieseniePostupneSI::~CRieseniePostupneSI() = default;
