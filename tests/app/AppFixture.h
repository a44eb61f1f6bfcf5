/*
 * Runs each application test against its own folder tree and profile, and clears the process-wide
 * dialog, message box and shell records before and after it. SetUp installs no main window host,
 * so a test starts headless unless it hands a CRecordingMainWindowHost to SetMainWindowHost. Tests
 * build CPuxApp from Env(); settings that start-up reads must be in the profile before
 * InitInstance, and the records are read after the action under test.
 */
#pragma once
// The application tests' fixture: a private installation (program folder with the shipped
// language file), user folder, temporary folder and profile for each test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "AppTestUtil.h"
#include "app/CPuxApp.h"
#include "document/Backup.h"
#include "platform/CProfile.h"
#include "platform/DialogModel.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"

namespace app_test {

/// A main window that only records what the application asks of it.
class CRecordingMainWindowHost final : public IMainWindowHost {
public:
    // Records the window before returning m_bCanCreate, so after a refused creation
    // HasMainWindow() still gives true.
    bool CreateMainWindow(const std::string& title) override {
        m_bWindow = true;
        m_strTitle = title;
        return m_bCanCreate;
    }
    bool HasMainWindow() const override { return m_bWindow; }
    void SetMainWindowTitle(const std::string& title) override { m_strTitle = title; }
    std::string GetMainWindowTitle() const override { return m_strTitle; }
    void ShowMainWindow(bool bMaximized) override {
        m_bVisible = true;
        m_bMaximized = bMaximized;
    }
    bool IsMainWindowVisible() const override { return m_bVisible; }
    // Without a handler the window closes at once; a handler returning false keeps it visible.
    // Closing only hides: m_bWindow stays set until DestroyMainWindow().
    void CloseMainWindow() override {
        if (!m_closeHandler || m_closeHandler()) m_bVisible = false;
    }
    void DestroyMainWindow() override { m_bWindow = m_bVisible = false; }
    void SetCloseHandler(std::function<bool()> fn) override { m_closeHandler = std::move(fn); }
    bool ShowSplash(const std::string&, const std::string& picture, int nWidth, int nHeight) override {
        ++m_nSplashes;
        m_strSplashPicture = picture;
        m_nSplashWidth = nWidth;
        m_nSplashHeight = nHeight;
        return true;
    }
    void HideSplash() override { ++m_nSplashesHidden; }
    // Returns at once, so a test that calls Run() does not block here.
    int RunMessageLoop() override { return 0; }
    void PostQuit(int) override {}
    // Drops the callback: delayed work never runs unless a test calls it directly.
    void PostDelayed(int, std::function<void()>) override {}

    bool m_bCanCreate = true;
    bool m_bWindow = false;
    bool m_bVisible = false;
    bool m_bMaximized = false;
    std::string m_strTitle;
    std::function<bool()> m_closeHandler;
    int m_nSplashes = 0;
    int m_nSplashesHidden = 0;
    int m_nSplashWidth = 0;
    int m_nSplashHeight = 0;
    std::string m_strSplashPicture;
};

class CAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Redirected first, so no later step can touch the real profile.
        SetProfilePathOverride(m_root / "config" / "pux.ini");
        std::filesystem::create_directories(m_root / "config");
        // copy_file makes no parent folders, so lang must exist first.
        std::filesystem::create_directories(ProgramFolder() + "lang");
        std::filesystem::copy_file(GetProgramDataFolder() / "lang" / "lang.tyv", ProgramFolder() + "lang/lang.tyv");
        SetMainWindowHost(nullptr);
        ResetRecords();
    }
    void TearDown() override {
        SetMainWindowHost(nullptr);
        SetProfilePathOverride({});
        SetBackupFolder({});
        ResetRecords();
    }
    // Leftover queued answers would otherwise reach a later test in the same process.
    static void ResetRecords() {
        ClearAskedBoxes();
        ClearQueuedAnswers();
        ClearDialogActions();
        ClearDialogRuns();
        ClearShellOpened();
        SetQuietMode(false);
    }

    // These folder strings end in a slash, so file names are appended directly.
    std::string ProgramFolder() const { return m_root.Folder() + "program/"; }
    std::string UserFolder() const { return m_root.Folder() + "user/"; }
    std::string TempFolder() const { return m_root.Folder() + "temp/"; }
    // Creates the user and temporary folders; repeated calls work, as create_directories accepts
    // existing folders.
    SAppEnvironment Env() const {
        std::filesystem::create_directories(UserFolder());
        std::filesystem::create_directories(TempFolder());
        return {ProgramFolder(), UserFolder(), TempFolder()};
    }
    /// The bundled demo school, a real timetable file.
    static std::string DemoFile() { return (GetProgramDataFolder() / "demos" / "demo.pux").string(); }
    /// True when a dialog of the template ran since the records were cleared.
    static bool DialogRan(int nTemplate) {
        for (const CDialogRunRecord& r : GetDialogRuns())
            if (r.m_nTemplateId == nTemplate) return true;
        return false;
    }

    CScopedFolder m_root;
};

}  // namespace app_test
