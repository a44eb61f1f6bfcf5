#pragma once

#include <memory>
// The heap of a process that builds a generator's model once and ends (a batch run).

/// Reserves the process heap in one large step and asks the system to back it with huge
/// pages where it can: a cold model build touches tens of megabytes of fresh small
/// allocations, and each 4 KiB page of them cost a page fault (a third of the build on the
/// loaded development machine). Call once, early, before the big allocations. Large
/// allocations then come from the heap as well, and operator new's small blocks from a pool of
/// their own (SmallBlockPool.h). Does nothing where the system has no such advice.
void PrepareBatchHeap();

/// Whether this process leaves its large structures (a generator's model, the documents) to
/// the system at its end instead of freeing them piece by piece: a batch run frees tens of
/// thousands of small blocks after its last file is saved and closed, for nobody. Off unless a
/// batch run turns it on; always off in a build with the address sanitizer, whose leak check
/// wants everything freed.
void SetFreeingLeftToProcessEnd(bool bLeft);
bool IsFreeingLeftToProcessEnd();

/// Keeps the object to the process's end when freeing is left to it (the object stays
/// reachable and is never destroyed); otherwise destroys it now.
void LeaveToProcessEnd(std::shared_ptr<void> pObject);

template <typename T>
void LeaveToProcessEnd(std::unique_ptr<T> pObject) {
    if (!pObject) return;
    if (!IsFreeingLeftToProcessEnd()) return;  // destroyed here, as the caller would have
    LeaveToProcessEnd(std::shared_ptr<void>(std::move(pObject)));
}
