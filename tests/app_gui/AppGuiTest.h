// The fixture of the application's window tests: a work folder of the test's own (user and
// temp folders, the settings file), a user who has chosen English and switched web contact
// off, and the Qt back-end installed.

#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/CProfile.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"

class CAppGuiTest : public ::testing::Test {
protected:
    /// pszFolder names the work folder in the temp folder (the process id is added).
    explicit CAppGuiTest(const char* pszFolder) : m_strFolder(pszFolder) {}
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / (m_strFolder + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        // A test that ends its program quietly leaves the next test its message boxes.
        SetQuietMode(false);
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    std::string m_strFolder;
    std::filesystem::path m_root;
};
