#pragma once
// The instance channel on a Qt local socket, open to the current user only. A start sends
// "PUX1", its arguments and an empty line; the running program answers "OK".

#include <memory>

#include "platform/InstanceChannel.h"

class CQtInstanceChannel final : public IInstanceChannel {
public:
    CQtInstanceChannel();
    ~CQtInstanceChannel() override;

    bool SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) override;
    bool Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) override;
    void Close() override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
