/*
 * Stores chunk pointers under a lock in a vector that is never destroyed.
 */
#include "engine/expressions/BlockPool.h"

#include <mutex>
#include <vector>

void KeepBlockPoolChunk(void* pChunk) {
    static std::mutex s_lock;
    static auto* s_pChunks = new std::vector<void*>;
    std::lock_guard<std::mutex> lock(s_lock);
    s_pChunks->push_back(pChunk);
}
