/*
 * Implements a chained hash map and hands out the pair of such maps that a school year owns. Set
 * and Lookup hash the key with ParkMiller and search one bucket's chain; Set puts a new entry at
 * the chain's head. Entries are never removed singly, and the bucket count stays as constructed.
 */
#include "engine/model/RememberedValues.h"

#include <mutex>

#include "model/CRok.h"

CRememberedValueMap::CRememberedValueMap(std::size_t nBuckets) : m_buckets(nBuckets > 0 ? nBuckets : 1, nullptr) {}

std::uint32_t CRememberedValueMap::ParkMiller(std::uint32_t nKey) {
    const std::int64_t nHigh = nKey / 127773u;
    const std::int64_t nLow = nKey % 127773u;
    // Signed 64-bit arithmetic lets the difference go below 0: key 127773 gives -2836, then
    // 2147480811.
    std::int64_t n = 16807 * nLow - 2836 * nHigh;
    if (n < 0) n += 2147483647;
    return static_cast<std::uint32_t>(n);
}

std::uint32_t CRememberedValueMap::KeyOf(const CObject* pObject) {
    const auto n = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pObject));
    return static_cast<std::uint32_t>(n ^ (n >> 32));
}

void CRememberedValueMap::Set(std::uint32_t nKey, int nValue) {
    const std::uint32_t nHash = ParkMiller(nKey);
    SEntry*& pHead = m_buckets[nHash % m_buckets.size()];
    for (SEntry* p = pHead; p; p = p->m_pNext)
        if (p->m_nKey == nKey) {
            p->m_nValue = nValue;
            return;
        }
    if (m_nFreeInBlock == 0) {
        m_blocks.push_back(std::make_unique<SEntry[]>(kBlockEntries));
        m_nFreeInBlock = kBlockEntries;
    }
    // Blocks fill from index 0 upwards. Growing m_blocks moves only the owning pointers, so the
    // entry addresses held in the chains stay valid.
    SEntry* pEntry = &m_blocks.back()[kBlockEntries - m_nFreeInBlock--];
    pEntry->m_nKey = nKey;
    pEntry->m_nValue = nValue;
    pEntry->m_nHash = nHash;
    pEntry->m_pNext = pHead;
    pHead = pEntry;
    ++m_nCount;
}

bool CRememberedValueMap::Lookup(std::uint32_t nKey, int& nValue) const {
    const std::uint32_t nHash = ParkMiller(nKey);
    for (const SEntry* p = m_buckets[nHash % m_buckets.size()]; p; p = p->m_pNext)
        if (p->m_nHash == nHash && p->m_nKey == nKey) {
            nValue = p->m_nValue;
            return true;
        }
    return false;
}

SRememberedValues& GetRememberedValues(CRok& rok) {
    // Generators of one year may be built at once (the helpers of a multi-core run).
    static std::mutex s_mutex;
    const std::lock_guard lock(s_mutex);
    if (!rok.m_pGeneratorMemory) rok.m_pGeneratorMemory = std::make_shared<SRememberedValues>();
    // The cast relies on m_pGeneratorMemory holding nothing but an SRememberedValues.
    return *static_cast<SRememberedValues*>(rok.m_pGeneratorMemory.get());
}
