/*
 * Keeps one host per process behind a mutex and works out the headless host's less direct answers.
 * When nothing is installed, GetGeneratorHost builds a CHeadlessGeneratorHost, whose constructor
 * takes the default engine text and looks up both folders once. Messages given to that host
 * collect in a list under a lock of its own, apart from the lock on the installed host.
 */
#include "engine/model/IGeneratorHost.h"

#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/model/CConsoleProgress.h"
#include "engine/model/ProcessorCores.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"

std::string GetDefaultEngineParameters() {
    return "m_nEngine_JitCompileCount=15000 m_nEngine_JitCompileCountListeners=10";
}

std::string FormatProgressPercent(int nPosition, int nLower, int nUpper) {
    // Both differences are taken in double, so extreme int bounds cannot overflow. Position 3 in
    // 0..8 gives "37.50%"; a position outside the range is not clamped, so 12 gives "150.00%".
    const double dShare =
        nUpper > nLower ? 100.0 * (static_cast<double>(nPosition) - nLower) / (static_cast<double>(nUpper) - nLower) : 0.0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%c", dShare, '%');
    return buf;
}

namespace {

std::filesystem::path GeneratorHostExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path();
    return std::filesystem::current_path(ec);
}

std::mutex& GeneratorHostLock() {
    static std::mutex s_lock;
    return s_lock;
}

std::shared_ptr<IGeneratorHost>& InstalledGeneratorHost() {
    static std::shared_ptr<IGeneratorHost> s_pHost;
    return s_pHost;
}

}  // namespace

CHeadlessGeneratorHost::CHeadlessGeneratorHost()
    : m_strEngineParameters(GetDefaultEngineParameters()),
      m_programFolder(GetProgramDataFolder()),
      m_executableFolder(GeneratorHostExecutableFolder()) {}

int CHeadlessGeneratorHost::GetProcessorCoreCount() const { return m_nCores > 0 ? m_nCores : CountProcessorCores(); }

bool CHeadlessGeneratorHost::IsDeveloperMode() const {
    if (m_nDeveloperMode >= 0) return m_nDeveloperMode != 0;
    return GetProfileInt("Develop", "Quorvex", 0) != 0;
}

void SetGeneratorHost(std::shared_ptr<IGeneratorHost> pHost) {
    std::lock_guard<std::mutex> lock(GeneratorHostLock());
    // The replaced host lives on while a caller still holds its pointer.
    InstalledGeneratorHost() = std::move(pHost);
}

std::shared_ptr<IGeneratorHost> GetGeneratorHost() {
    std::lock_guard<std::mutex> lock(GeneratorHostLock());
    std::shared_ptr<IGeneratorHost>& pHost = InstalledGeneratorHost();
    // Made under the lock, so threads asking at once share one host. After a null install the next
    // call makes a fresh one, with default settings and no messages.
    if (!pHost) pHost = std::make_shared<CHeadlessGeneratorHost>();
    return pHost;
}

int CHeadlessGeneratorHost::ShowMessage(const std::string& strText, unsigned nStyle) {
    std::lock_guard<std::mutex> lock(m_messageLock);
    m_messages.push_back({strText, nStyle});
    return GetDefaultButton(nStyle);
}

std::vector<CHeadlessGeneratorHost::SMessage> CHeadlessGeneratorHost::GetMessages() const {
    std::lock_guard<std::mutex> lock(m_messageLock);
    return m_messages;
}

std::unique_ptr<IGeneratorProgress> CHeadlessGeneratorHost::CreateProgress() {
    return std::make_unique<CConsoleProgress>(TranslateText("#6301"));
}
