#pragma once
// What the generator needs of the application around it, owned by the engine and
// implemented above it: the user's own settings (batch mode, the engine parameter
// text, the generation start dialog's options), the processor count, a progress
// window, the messages of a run (a fixed seed, the result), and the two upload
// switches that the engine text may set. The headless host answers for tests, batch
// runs and analysis threads; the program installs its own at start-up
// (SetGeneratorHost). The engine never reaches the user interface otherwise: it opens
// no message box and no window of its own.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// The application's default engine parameter text.
std::string GetDefaultEngineParameters();

/// A progress display of a long generator step (the model build, the duty generator).
class IGeneratorProgress {
public:
    virtual ~IGeneratorProgress() = default;
    /// The range of the positions given to SetProgress.
    virtual void SetRange(int nLower, int nUpper) = 0;
    /// Shows the share of the position within the range (FormatProgressPercent).
    virtual void SetProgress(int nPosition) = 0;
    /// Lets the display react (window messages) while the generator works.
    virtual void PumpMessages() = 0;
};

/// The share of the position within the range as "%.2f%": "37.50%"; "0.00%" for an empty range.
std::string FormatProgressPercent(int nPosition, int nLower, int nUpper);

class IGeneratorHost {
public:
    virtual ~IGeneratorHost() = default;

    /// The program runs a batch generation ("/g", "/G").
    virtual bool IsBatchMode() const = 0;
    /// A tutorial lesson is running.
    virtual bool IsTutorialRunning() const = 0;
    /// The engine parameter text of the user's own settings (the application keeps it).
    virtual std::string GetEngineParameters() const = 0;
    /// Replaces that text (the improve dialog sets a pass's budgets and restores the text after).
    virtual void SetEngineParameters(const std::string& strText) = 0;
    /// The folders searched for "autogenerparam.txt", in order: the first that holds the
    /// file gives it (the program's data folder, then the executable's folder).
    virtual std::vector<std::filesystem::path> GetParameterFileFolders() const = 0;
    /// The start dialog allows several generator threads.
    virtual bool AllowsSeveralCores() const = 0;
    /// The start dialog's second (alternative) thread table.
    virtual bool UsesSecondThreadTable() const = 0;
    /// The number of processor cores (CountProcessorCores).
    virtual int GetProcessorCoreCount() const = 0;
    /// No progress window may open (the application's switch).
    virtual bool IsProgressWindowSuppressed() const = 0;
    /// The cloud generation dialog is open.
    virtual bool IsCloudDialogOpen() const = 0;
    /// Developer mode (profile "Develop", "Quorvex" non-zero).
    virtual bool IsDeveloperMode() const = 0;
    /// A new progress display; null when none can be shown.
    virtual std::unique_ptr<IGeneratorProgress> CreateProgress() = 0;
    /// Adds a line to the application's activity log.
    virtual void AddActivityLine(const std::string& text) = 0;
    /// A message of the run for the user (the fixed seed's warning, the result of a run);
    /// nStyle: the message-box style (MB_OK, MB_YESNO, ...). Answers the button chosen; a host
    /// without a user answers the style's default button. May be called on the generator's thread.
    virtual int ShowMessage(const std::string& strText, unsigned nStyle) = 0;

    /// The profiling and save-file values ("profile", "savefile" of the user's engine text).
    /// They outlive the generator; a result upload attaches the timetable file when either is
    /// non-zero.
    virtual void SetProfilingValue(int nValue) = 0;
    virtual int GetProfilingValue() const = 0;
    virtual void SetSaveFileValue(int nValue) = 0;
    virtual int GetSaveFileValue() const = 0;
};

/// The host of a run without a user interface. Every setting is a plain member that the
/// caller may set; the two upload values are atomic (generators of several threads may
/// write them).
class CHeadlessGeneratorHost : public IGeneratorHost {
public:
    CHeadlessGeneratorHost();

    bool IsBatchMode() const override { return m_bBatchMode; }
    bool IsTutorialRunning() const override { return m_bTutorial; }
    std::string GetEngineParameters() const override { return m_strEngineParameters; }
    void SetEngineParameters(const std::string& strText) override { m_strEngineParameters = strText; }
    std::vector<std::filesystem::path> GetParameterFileFolders() const override {
        return {m_programFolder, m_executableFolder};
    }
    bool AllowsSeveralCores() const override { return m_bSeveralCores; }
    bool UsesSecondThreadTable() const override { return m_bSecondThreadTable; }
    int GetProcessorCoreCount() const override;
    bool IsProgressWindowSuppressed() const override { return m_bNoProgress; }
    bool IsCloudDialogOpen() const override { return m_bCloudDialogOpen; }
    bool IsDeveloperMode() const override;
    /// A one-line display on a terminal (nothing when the output is not a terminal).
    std::unique_ptr<IGeneratorProgress> CreateProgress() override;
    void AddActivityLine(const std::string&) override {}
    /// Keeps the message (m_messages) and answers the style's default button.
    int ShowMessage(const std::string& strText, unsigned nStyle) override;
    void SetProfilingValue(int nValue) override { m_nProfile = nValue; }
    int GetProfilingValue() const override { return m_nProfile; }
    void SetSaveFileValue(int nValue) override { m_nSaveFile = nValue; }
    int GetSaveFileValue() const override { return m_nSaveFile; }

    bool m_bBatchMode = false;
    bool m_bTutorial = false;
    std::string m_strEngineParameters;     ///< GetDefaultEngineParameters at construction
    std::filesystem::path m_programFolder;     ///< the program's data folder at construction
    std::filesystem::path m_executableFolder;  ///< the executable's folder at construction
    bool m_bSeveralCores = true;
    bool m_bSecondThreadTable = false;
    int m_nCores = 0;                      ///< 0: count the machine's cores
    bool m_bNoProgress = true;
    bool m_bCloudDialogOpen = false;
    int m_nDeveloperMode = -1;             ///< -1: read the profile; else the answer

    /// A message the run gave (ShowMessage), in order.
    struct SMessage {
        std::string m_strText;
        unsigned m_nStyle = 0;
    };
    /// The messages given so far (read them once the run has ended).
    std::vector<SMessage> GetMessages() const;

private:
    mutable std::mutex m_messageLock;
    std::vector<SMessage> m_messages;
    std::atomic<int> m_nProfile{0};
    std::atomic<int> m_nSaveFile{0};
};

/// Installs the application's host (null: the process's headless host).
void SetGeneratorHost(std::shared_ptr<IGeneratorHost> pHost);
/// The installed host, or the process's headless host.
std::shared_ptr<IGeneratorHost> GetGeneratorHost();
