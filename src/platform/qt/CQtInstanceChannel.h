#pragma once
// The instance channel on a Qt local socket in a folder of the current user's own (see
// platform/InstanceChannel.h). A start sends "PUX1", its arguments and an empty line; the
// running program answers "OK". Each side talks only to a program of the same user.

#include <memory>

#include "platform/InstanceChannel.h"

class CQtInstanceChannel final : public IInstanceChannel {
public:
    CQtInstanceChannel();
    ~CQtInstanceChannel() override;

    bool SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) override;
    bool Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) override;
    void Close() override;
    std::string GetLastRefusal() const override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
