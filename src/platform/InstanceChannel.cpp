#include "platform/InstanceChannel.h"

#include <mutex>

#include <unistd.h>

namespace {

std::mutex g_instanceChannelMutex;
std::shared_ptr<IInstanceChannel> g_instanceChannel;

}  // namespace

void SetInstanceChannel(std::shared_ptr<IInstanceChannel> channel) {
    std::lock_guard lock(g_instanceChannelMutex);
    g_instanceChannel = std::move(channel);
}

std::shared_ptr<IInstanceChannel> GetInstanceChannel() {
    std::lock_guard lock(g_instanceChannelMutex);
    return g_instanceChannel;
}

std::string GetDefaultInstanceChannelName() { return "pux-" + std::to_string(::getuid()); }
