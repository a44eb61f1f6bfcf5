/*
 * Holds the process's one ribbon host, shared by setter and getter.
 */
#include "platform/RibbonModel.h"

namespace {
std::shared_ptr<IRibbonHost>& RibbonModelHostSlot() {
    // Built on first call, starting null.
    static std::shared_ptr<IRibbonHost> host;
    return host;
}
}  // namespace

void SetRibbonHost(std::shared_ptr<IRibbonHost> host) { RibbonModelHostSlot() = std::move(host); }

std::shared_ptr<IRibbonHost> GetRibbonHost() { return RibbonModelHostSlot(); }
