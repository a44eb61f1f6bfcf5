#include "engine/expressions/CCheckServices.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#include "engine/expressions/CSIEkvivalenciaPool.h"

IMPLEMENT_DYNAMIC(CKolizia2, CObject)
IMPLEMENT_DYNAMIC(CParameterBase, CScriptObject)
IMPLEMENT_DYNAMIC(CPodmienkaBase, CObject)

namespace {

constexpr int kRefillCount = 100;

struct SFreeRecord {
    SFreeRecord* m_pNext;
};

// A record may be taken by one thread and deleted by another, so the chunks are kept
// for the whole process (reachable from here).
std::mutex& ChunkLock() {
    static std::mutex s_lock;
    return s_lock;
}
std::vector<void*>& Chunks() {
    static auto* s_pChunks = new std::vector<void*>;
    return *s_pChunks;
}

struct SThreadFreeRecords {
    SFreeRecord* m_pHead = nullptr;
    int m_nCount = 0;
};
thread_local SThreadFreeRecords t_freeRecords;

constexpr std::size_t kRecordSize =
    (sizeof(CKolizia2) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

void RefillRecords() {
    void* pChunk = ::operator new(kRecordSize * kRefillCount);
    {
        std::lock_guard<std::mutex> lock(ChunkLock());
        Chunks().push_back(pChunk);
    }
    auto* pBytes = static_cast<unsigned char*>(pChunk);
    for (int i = kRefillCount - 1; i >= 0; --i) {
        auto* pRecord = reinterpret_cast<SFreeRecord*>(pBytes + static_cast<std::size_t>(i) * kRecordSize);
        pRecord->m_pNext = t_freeRecords.m_pHead;
        t_freeRecords.m_pHead = pRecord;
    }
    t_freeRecords.m_nCount += kRefillCount;
}

}  // namespace

CKolizia2::~CKolizia2() = default;

void* CKolizia2::operator new(std::size_t nSize) {
    if (nSize > kRecordSize) return ::operator new(nSize);
    if (!t_freeRecords.m_pHead) RefillRecords();
    SFreeRecord* pRecord = t_freeRecords.m_pHead;
    t_freeRecords.m_pHead = pRecord->m_pNext;
    --t_freeRecords.m_nCount;
    return pRecord;
}

void CKolizia2::operator delete(void* p, std::size_t nSize) {
    if (!p) return;
    if (nSize > kRecordSize) {
        ::operator delete(p);
        return;
    }
    auto* pRecord = static_cast<SFreeRecord*>(p);
    pRecord->m_pNext = t_freeRecords.m_pHead;
    t_freeRecords.m_pHead = pRecord;
    ++t_freeRecords.m_nCount;
}

int CKolizia2::GetThreadFreeCount() { return t_freeRecords.m_nCount; }

CKolizia2* AllocKolizia() { return new CKolizia2; }

int CCheckAlgoritmus::GetTermCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypT) : 1; }
int CCheckAlgoritmus::GetWeekCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypW) : 1; }
int CCheckAlgoritmus::GetDayCount() const { return m_pEkvivalenciaPool ? m_pEkvivalenciaPool->GetDim(STypD) : 1; }

CPodmienkaBase::~CPodmienkaBase() {
    // Checks first: they refer to the nodes, the nodes never to the checks' memory.
    m_lstChecks.RemoveAll();
    m_lstNodes.RemoveAll();
}

int CPodmienkaBase::CheckPlacement(CCheck*, CParameterBase*, int, int, int, int) { return 0; }
