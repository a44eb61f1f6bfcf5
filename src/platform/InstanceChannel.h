#pragma once
// One running program per user receives the files that later starts are given (the
// desktop's "open with"). A GUI back-end installs a channel (the Qt one uses a local
// socket that only the user can reach); without one every start runs on its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    /// Hands the arguments to the running program of that name; true when it took them.
    /// Arguments holding a line break are never sent (false).
    virtual bool SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) = 0;
    /// Becomes the running program of that name: the arguments of later starts reach the
    /// handler on the user-interface thread. False when another program already listens.
    virtual bool Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) = 0;
    /// Stops listening.
    virtual void Close() = 0;
};

/// Installs the channel; null: every start runs on its own.
void SetInstanceChannel(std::shared_ptr<IInstanceChannel> channel);
std::shared_ptr<IInstanceChannel> GetInstanceChannel();
/// The channel name of the program for the current user.
std::string GetDefaultInstanceChannelName();
