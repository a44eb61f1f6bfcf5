// The fixture of the window tests that work on the demo school: the application started in the
// test's own folders with its main window, a copy of the demo opened, and at the end the window
// closed without saving.

#pragma once

#include <QCoreApplication>

#include <filesystem>
#include <memory>

#include "AppGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"

class CAppDemoGuiTest : public CAppGuiTest {
protected:
    using CAppGuiTest::CAppGuiTest;
    void SetUp() override {
        CAppGuiTest::SetUp();
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
        m_pDoc = m_pApp->OpenDocumentFile((m_root / "demo.pux").string());
        ASSERT_NE(m_pDoc, nullptr);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (m_pApp) {
            SetQuietMode(true);  // the changed timetable is not saved
            GetMainWindowHost()->CloseMainWindow();
            m_pApp->ExitInstance();
            SetQuietMode(false);
            m_pApp.reset();
        }
        CAppGuiTest::TearDown();
    }

    std::unique_ptr<CPuxApp> m_pApp;
    CPuxDoc* m_pDoc = nullptr;
};
