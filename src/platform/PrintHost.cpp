/*
 * Holds the process-wide print host under a mutex and hands out shared ownership, so a caller's
 * copy outlives a later SetPrintHost.
 */
#include "platform/PrintHost.h"

#include <mutex>

namespace {
std::mutex g_printHostMutex;
std::shared_ptr<IPrintHost> g_printHost;
}  // namespace

void SetPrintHost(std::shared_ptr<IPrintHost> host) {
    const std::lock_guard lock(g_printHostMutex);
    g_printHost = std::move(host);
}

std::shared_ptr<IPrintHost> GetPrintHost() {
    const std::lock_guard lock(g_printHostMutex);
    return g_printHost;
}
