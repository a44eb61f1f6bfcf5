/*
 * Answers the generator's questions about its surroundings when it runs under the program's
 * window. Thread choices come from the stored application settings, the engine text is held here
 * under a mutex, and most other answers are passed on to a headless host kept as a member.
 */
#include "generation_ui/dlg/CGenerWindowHost.h"

#include <algorithm>

#include "generation_ui/dlg/CGenerStartDlg.h"
#include "generation_ui/dlg/GenerAppSettings.h"
#include "platform/MessageBox.h"

CGenerWindowHost::CGenerWindowHost() : m_strEngineParameters(GetDefaultEngineParameters()) {}

std::string CGenerWindowHost::GetEngineParameters() const {
    // The returned copy is made while the lock is held, so a caller never reads a text that
    // SetEngineParameters is replacing.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strEngineParameters;
}

void CGenerWindowHost::SetEngineParameters(const std::string& strText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strEngineParameters = strText;
}

std::vector<std::filesystem::path> CGenerWindowHost::GetParameterFileFolders() const {
    return m_defaults.GetParameterFileFolders();
}

bool CGenerWindowHost::AllowsSeveralCores() const { return LoadGenerAppSettings().bMultiCore; }

bool CGenerWindowHost::UsesSecondThreadTable() const { return m_defaults.UsesSecondThreadTable(); }

int CGenerWindowHost::GetProcessorCoreCount() const {
    // Settings are loaded on each call rather than cached, so choices saved by the start dialog
    // count without a new host.
    const SGenerAppSettings settings = LoadGenerAppSettings();
    // A count of 0 or less falls back to the headless host's. With 8 cores and the limit on the
    // answer is 7; with 1 core it stays 1.
    const int nCores = settings.nCores > 0 ? settings.nCores : m_defaults.GetProcessorCoreCount();
    // "Leave one core free": the generator counts one core fewer, never none.
    return settings.bMultiCoreLimit ? std::max(1, nCores - 1) : std::max(1, nCores);
}

bool CGenerWindowHost::IsProgressWindowSuppressed() const { return m_defaults.IsProgressWindowSuppressed(); }

bool CGenerWindowHost::IsDeveloperMode() const { return m_defaults.IsDeveloperMode(); }

int CGenerWindowHost::ShowMessage(const std::string& strText, unsigned nStyle) { return tyvBox(strText, "", nStyle); }

void CGenerWindowHost::SetProfilingValue(int nValue) { m_defaults.SetProfilingValue(nValue); }
int CGenerWindowHost::GetProfilingValue() const { return m_defaults.GetProfilingValue(); }
void CGenerWindowHost::SetSaveFileValue(int nValue) { m_defaults.SetSaveFileValue(nValue); }
int CGenerWindowHost::GetSaveFileValue() const { return m_defaults.GetSaveFileValue(); }
