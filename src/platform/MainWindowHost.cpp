/*
 * Keeps the process-wide main window host behind a mutex; callers get a shared_ptr copy, so a host
 * replaced meanwhile lives until they release it.
 */
#include "platform/MainWindowHost.h"

#include <mutex>

namespace {

std::mutex g_mainWindowHostMutex;
std::shared_ptr<IMainWindowHost> g_mainWindowHost;

}  // namespace

void SetMainWindowHost(std::shared_ptr<IMainWindowHost> host) {
    std::lock_guard lock(g_mainWindowHostMutex);
    g_mainWindowHost = std::move(host);
}

std::shared_ptr<IMainWindowHost> GetMainWindowHost() {
    std::lock_guard lock(g_mainWindowHostMutex);
    return g_mainWindowHost;
}
