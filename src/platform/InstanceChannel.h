#pragma once
// One running program per user receives the files that later starts are given (the
// desktop's "open with"). A GUI back-end installs a channel (the Qt one uses a local
// socket); without one every start runs on its own.
//
// A channel's name is the full path of its socket. The socket lives in a folder that only
// its user can enter: a real folder (not a link) owned by the user, with no access for group
// or others. Both sides check the folder before they use it and refuse it otherwise (then
// every start runs on its own); the sending side also checks that the program answering is
// the user's own before it sends anything.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    /// Hands the arguments to the running program of that name; true when it took them.
    /// Arguments holding a line break are never sent (false).
    virtual bool SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) = 0;
    /// Becomes the running program of that name: the arguments of later starts reach the
    /// handler on the user-interface thread. False when another program already listens or
    /// the channel's folder is refused.
    virtual bool Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) = 0;
    /// Stops listening.
    virtual void Close() = 0;
    /// Why the last send or listen did not go through; empty when it did or nobody listened.
    virtual std::string GetLastRefusal() const { return {}; }
};

/// Installs the channel; null: every start runs on its own.
void SetInstanceChannel(std::shared_ptr<IInstanceChannel> channel);
std::shared_ptr<IInstanceChannel> GetInstanceChannel();

/// The folder of the current user's channel: "$XDG_RUNTIME_DIR/pux" when that variable names
/// an absolute folder, else "pux-run-UID" in the system's temporary folder. No trailing "/".
std::string GetDefaultInstanceChannelFolder();
/// The socket path of the program's channel for the current user: "instance" in that folder.
std::string GetDefaultInstanceChannelName();
/// Checks the folder that holds the socket of that name (its parent): a real folder owned by
/// the owner, closed to group and others. bCreate makes a missing folder (mode 0700) first.
/// Empty when it may be used, else the reason (naming the folder). A name that is not an
/// absolute path is refused.
std::string CheckInstanceChannelFolder(const std::string& name, uid_t owner, bool bCreate);
