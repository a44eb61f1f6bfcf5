#pragma once
// CGenerWindowHost: the generator's host of the program with its window. The program
// installs it at start-up (SetGeneratorHost) and the generations of the window run on it:
// the start dialog's multi-core choices (LoadGenerAppSettings, the profile) decide the threads, the
// user's engine text is kept here (the improve dialog changes it for its passes), and
// the messages of a run (the fixed seed's warning, a result) are message boxes. The
// folders of "autogenerparam.txt", the core count, developer mode and the two upload
// values are those of a headless host. Tests of the window install one of their own.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/Generator.h"

class CGenerWindowHost : public IGeneratorHost {
public:
    CGenerWindowHost();

    bool IsBatchMode() const override { return false; }
    bool IsTutorialRunning() const override { return m_bTutorial; }
    std::string GetEngineParameters() const override;
    void SetEngineParameters(const std::string& strText) override;
    std::vector<std::filesystem::path> GetParameterFileFolders() const override;
    /// The start dialog's "several cores" choice.
    bool AllowsSeveralCores() const override;
    bool UsesSecondThreadTable() const override;
    /// The start dialog's core count when it sets one, else the machine's; one fewer (at least
    /// one) when it leaves one core free.
    int GetProcessorCoreCount() const override;
    bool IsProgressWindowSuppressed() const override;
    bool IsCloudDialogOpen() const override { return false; }
    bool IsDeveloperMode() const override;
    /// None: the window's generations show their own progress dialog, and a quick model's
    /// build is short.
    std::unique_ptr<IGeneratorProgress> CreateProgress() override { return nullptr; }
    void AddActivityLine(const std::string&) override {}
    /// A message box (the user's answer).
    int ShowMessage(const std::string& strText, unsigned nStyle) override;
    void SetProfilingValue(int nValue) override;
    int GetProfilingValue() const override;
    void SetSaveFileValue(int nValue) override;
    int GetSaveFileValue() const override;

    /// A tutorial lesson is running (the program sets it).
    std::atomic<bool> m_bTutorial{false};

private:
    CHeadlessGeneratorHost m_defaults;  ///< folders, cores, developer mode, upload values
    mutable std::mutex m_mutex;         ///< the engine text (read by the generator's thread)
    std::string m_strEngineParameters;
};
