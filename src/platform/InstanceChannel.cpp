/*
 * Holds the process-wide channel behind a mutex, derives the per-user socket path and vets the
 * folder around it. The default name is the default folder plus a last component, which
 * CheckInstanceChannelFolder strips again to find the folder it tests.
 */
#include "platform/InstanceChannel.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <sys/stat.h>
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

std::string GetDefaultInstanceChannelFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset, empty or relative value falls through to the temporary folder.
    if (runtime && runtime[0] == '/') return (std::filesystem::path(runtime) / "pux").lexically_normal().string();
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec || base.empty() || !base.is_absolute()) base = "/tmp";
    // Not the temporary folder of the program ("pux-UID"): that one is a folder, and the
    // socket needs a name of its own.
    return (base / ("pux-run-" + std::to_string(::getuid()))).lexically_normal().string();
}

std::string GetDefaultInstanceChannelName() { return GetDefaultInstanceChannelFolder() + "/instance"; }

std::string CheckInstanceChannelFolder(const std::string& name, uid_t owner, bool bCreate) {
    const std::filesystem::path path(name);
    if (!path.is_absolute() || !path.has_filename()) return "the channel name " + name + " is not a full path";
    const std::string folder = path.parent_path().string();
    // An existing folder is no failure here, but it must still pass the tests below. Only the last
    // level is made, so a missing parent ends in this error.
    if (bCreate && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return "the folder " + folder + " cannot be made: " + std::strerror(errno);
    struct stat st {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test instead of being
    // judged by its target.
    if (::lstat(folder.c_str(), &st) != 0) return "the folder " + folder + " cannot be read: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "the folder " + folder + " is not a real folder";
    if (st.st_uid != owner) return "the folder " + folder + " belongs to another user";
    // 077 covers the group and other bits: mode 0700 leaves 0 and passes, 0750 leaves 050 and is
    // refused.
    if ((st.st_mode & 077) != 0) return "the folder " + folder + " is open to other users";
    return {};
}
