#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
// The heap of a process that builds a generator's model once and ends (a batch run).

/// Reserves the process heap in one large step and asks the system to back it with huge
/// pages where it can: a cold model build touches tens of megabytes of fresh small
/// allocations, and each 4 KiB page of them cost a page fault (a third of the build on the
/// loaded development machine). Call once, early, before the big allocations. Large
/// allocations then come from the heap as well, and operator new's small blocks from a pool of
/// their own (SmallBlockPool.h). Does nothing where the system has no such advice.
/// With bWarmPool a thread backs the pool's pages ahead of the blocks carved
/// (StartProcessPoolWarming): it pays on a large school's model (tens of megabytes) and costs a
/// small one a few milliseconds of processor time for pages it never needs.
/// Where the machine's balloon may take free blocks back (HugePagesStayBacked false), the pool
/// and the heap start on small pages, and with bWarmPool (a large document) a thread backs a
/// huge page of its own and times it: within 2 ms of processor time (the page was still backed)
/// the blocks of the pool and the heap not touched yet are advised for huge pages; slower,
/// everything stays on small pages and the run never waited for the page. A small document's
/// run stays on small pages.
void PrepareBatchHeap(bool bWarmPool = true);

/// Whether the batch heap and the pool ask for huge pages (true before PrepareBatchHeap and in
/// every other process): a helper forked from a batch run takes huge pages of its own only then.
bool BatchHeapOnHugePages();

/// Whether a fresh 2 MiB huge page surely comes from memory the machine still backs: false on a
/// virtual machine whose balloon takes free memory back (free page reporting) in blocks of 2 or
/// 4 MiB. There every block of a huge page's size that stays free goes back to the host within
/// seconds, and a huge page taken from it is backed afresh by the host while the kernel zeroes it
/// (7-70 ms a page measured on the development machine, against 0.2 ms for a page still backed,
/// as one freed by a process that ended a moment before), whereas small pages come from the
/// smaller free blocks the guest keeps (1.4 ms per 2 MiB). Read once from the system's files
/// under "/" (HugePagesStayBackedUnder); true where they cannot be read.
bool HugePagesStayBacked();
/// The same answer from the files under root: the order of the blocks reported
/// (sys/module/page_reporting/parameters/page_reporting_order, at most 10) and a virtio balloon
/// bound with the reporting feature (bit 5 of sys/bus/virtio/drivers/virtio_balloon/*/features).
bool HugePagesStayBackedUnder(const std::filesystem::path& root);
/// Whether a batch run of a document of this many bytes has the pool warmed: documents of
/// kWarmPoolDocumentBytes and more (about a thousand cards and up; the converted schools'
/// small ones lie below, their large ones above).
/// Asked of the files a batch run names: the largest of them counts (a name that is no readable
/// file counts as empty).
inline constexpr std::uintmax_t kWarmPoolDocumentBytes = std::uintmax_t{320} << 10;
bool WantsWarmPool(const std::vector<std::string>& files);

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
