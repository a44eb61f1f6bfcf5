#pragma once
// The heap of a process that builds a generator's model once and ends (a batch run).

/// Reserves the process heap in one large step and asks the system to back it with huge
/// pages where it can: a cold model build touches tens of megabytes of fresh small
/// allocations, and each 4 KiB page of them cost a page fault (a third of the build on the
/// loaded development machine). Call once, early, before the big allocations. Large
/// allocations then come from the heap as well. Does nothing where the system has no such
/// advice.
void PrepareBatchHeap();
