#include "engine/expressions/CRiesenieNepriame.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/expressions/CSInteger.h"

IMPLEMENT_DYNAMIC(CRiesenieNepriameSI, CObject)
IMPLEMENT_DYNAMIC(CRiesenieNepriameCompound, CObject)

namespace {

constexpr int kRefillCount = 100;

constexpr std::size_t RoundedBlock(std::size_t n) {
    return (n + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

struct SFreeBlock {
    SFreeBlock* m_pNext;
};

// Blocks never go back to the heap: a block may be taken by one thread and freed by
// another, so the chunks live as long as the process (kept reachable here).
void KeepChunk(void* pChunk) {
    static std::mutex s_lock;
    static auto* s_pChunks = new std::vector<void*>;
    std::lock_guard<std::mutex> lock(s_lock);
    s_pChunks->push_back(pChunk);
}

/// The calling thread's free list of blocks of one size.
template <std::size_t kBlockSize>
struct SThreadBlocks {
    static SFreeBlock*& Head() {
        thread_local SFreeBlock* t_pHead = nullptr;
        return t_pHead;
    }
    static void* Take() {
        SFreeBlock*& pHead = Head();
        if (!pHead) {
            void* pChunk = ::operator new(kBlockSize * kRefillCount);
            KeepChunk(pChunk);
            auto* pBytes = static_cast<unsigned char*>(pChunk);
            for (int i = kRefillCount - 1; i >= 0; --i) {
                auto* pBlock = reinterpret_cast<SFreeBlock*>(pBytes + static_cast<std::size_t>(i) * kBlockSize);
                pBlock->m_pNext = pHead;
                pHead = pBlock;
            }
        }
        SFreeBlock* pBlock = pHead;
        pHead = pBlock->m_pNext;
        return pBlock;
    }
    static void Give(void* p) {
        auto* pBlock = static_cast<SFreeBlock*>(p);
        pBlock->m_pNext = Head();
        Head() = pBlock;
    }
};

template <class T>
void* TakeBlock(std::size_t nSize) {
    constexpr std::size_t kBlock = RoundedBlock(sizeof(T));
    if (nSize > kBlock) return ::operator new(nSize);
    return SThreadBlocks<kBlock>::Take();
}

template <class T>
void GiveBlock(void* p, std::size_t nSize) {
    constexpr std::size_t kBlock = RoundedBlock(sizeof(T));
    if (!p) return;
    if (nSize > kBlock) {
        ::operator delete(p);
        return;
    }
    SThreadBlocks<kBlock>::Give(p);
}

}  // namespace

// --- CRiesenieNepriameSI -------------------------------------------------------------

void* CRiesenieNepriameSI::operator new(std::size_t nSize) { return TakeBlock<CRiesenieNepriameSI>(nSize); }
void CRiesenieNepriameSI::operator delete(void* p, std::size_t nSize) { GiveBlock<CRiesenieNepriameSI>(p, nSize); }

CRiesenieNepriameSI::CRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request)
    : m_pNode(pNode), m_nPosition(request.m_nPosition), m_nTarget(request.m_nTarget), m_bAtLeast(request.m_bAtLeast) {}

CRiesenieNepriameSI::~CRiesenieNepriameSI() = default;

// --- CRiesenieNepriameCompound ----------------------------------------------------------

void* CRiesenieNepriameCompound::operator new(std::size_t nSize) { return TakeBlock<CRiesenieNepriameCompound>(nSize); }
void CRiesenieNepriameCompound::operator delete(void* p, std::size_t nSize) {
    GiveBlock<CRiesenieNepriameCompound>(p, nSize);
}

CRiesenieNepriameCompound::CRiesenieNepriameCompound() = default;
CRiesenieNepriameCompound::~CRiesenieNepriameCompound() = default;

void CRiesenieNepriameCompound::RecomputeValid() {
    m_bValid = true;
    for (CObject* p : m_lstRiesenia) {
        if (!IsRiesenieValid(p)) {
            m_bValid = false;
            return;
        }
    }
}

bool IsRiesenieValid(const CObject* pMove) {
    const auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove);
    return !pCompound || pCompound->m_bValid;
}

CRiesenieNepriameCompound* AllocRiesenieNepriameCompound() { return new CRiesenieNepriameCompound; }

// --- collecting proposals -----------------------------------------------------------------

CObject* CreateRiesenieNepriameSI(CSInteger* pNode, const SRiesenieRequest& request) {
    if (!request.m_bAtLeast && request.m_nTarget == 0 && pNode->m_bZeroedByOneMove) {
        CFastObList proposals;
        pNode->GetRiesenia(request, proposals);
        if (proposals.GetCount() == 1) return proposals.GetAt(0);
        proposals.DeleteAll();
    }
    return new CRiesenieNepriameSI(pNode, request);
}

void MergeIntoCompoundRiesenie(CObject*& pSlot, CObject* pMove) {
    if (!pMove) return;
    if (!pSlot) {
        pSlot = pMove;
        return;
    }
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pSlot)) {
        pCompound->Add(pMove);
        return;
    }
    CRiesenieNepriameCompound* pCompound = AllocRiesenieNepriameCompound();
    pCompound->Add(pSlot);
    pCompound->Add(pMove);
    pSlot = pCompound;
}

void AppendRiesenieToList(CObject* pMove, CFastObList& moves) {
    if (!pMove) return;
    if (auto* pCompound = DynamicDowncast<CRiesenieNepriameCompound>(pMove)) {
        pCompound->RecomputeValid();
        moves.Add(pCompound);
        return;
    }
    if (auto* pIndirect = DynamicDowncast<CRiesenieNepriameSI>(pMove)) {
        pIndirect->m_pNode->GetRiesenia(pIndirect->GetRequest(), moves);
        delete pIndirect;
        return;
    }
    moves.Add(pMove);
}
