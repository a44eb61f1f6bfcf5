// The program ended by the system (a logout, a shutdown, kill) with a changed timetable open:
// the change is not lost. The timetable leaves a backup of itself as it was on screen (File >
// Backup lists it at the next start), and the backup opens as that timetable.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QThread>

#include <minizip/unzip.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "ui/CMainFrame.h"

namespace {

int PlacedCards(const CPuxDoc& doc) {
    int n = 0;
    for (const CKarta* p : doc.m_pRok->m_lstKarty) n += p->IsPlaced() ? 1 : 0;
    return n;
}

class TerminationWindowTest : public CAppGuiTest {
protected:
    TerminationWindowTest() : CAppGuiTest("pux-ended-gui-") {}
};

TEST_F(TerminationWindowTest, AChangedTimetableLeavesABackupWhenTheSystemEndsTheProgram) {
    const std::filesystem::path school = m_root / "school" / "plan.pux";
    std::filesystem::create_directories(school.parent_path());
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    const std::string bytes = ReadFileToString(school.string());
    const std::filesystem::path backups = m_root / "user" / "backup";
    int nPlacedBefore = 0;
    {
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({}));
        CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
        ASSERT_NE(pDoc, nullptr);
        nPlacedBefore = PlacedCards(*pDoc);
        CKarta* pTaken = nullptr;
        for (CKarta* p : pDoc->m_pRok->m_lstKarty)
            if (!pTaken && p->IsPlaced() && !p->IsLocked()) pTaken = p;
        ASSERT_NE(pTaken, nullptr);
        UnplaceKarta(pTaken);
        pDoc->SaveUndoAndSetModified();

        // The signal a logout sends; the program takes it at its next turn of the event loop.
        ASSERT_EQ(::raise(SIGTERM), 0);
        const auto ended = [&] {
            if (!std::filesystem::exists(backups)) return false;
            for (const auto& entry : std::filesystem::directory_iterator(backups))
                if (entry.path().filename().string().find("_plan_ended.ziptt") != std::string::npos) return true;
            return false;
        };
        for (int i = 0; i < 200 && !ended(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        ASSERT_TRUE(ended()) << "no backup of the changed timetable";
        EXPECT_EQ(ReadFileToString(school.string()), bytes) << "the file itself is not written unasked";
        SetQuietMode(true);
        app.ExitInstance();
        SetQuietMode(false);
    }

    // The next start: the backup's timetable, opened, is the one that was on screen.
    std::filesystem::path archive;
    for (const auto& entry : std::filesystem::directory_iterator(backups))
        if (entry.path().filename().string().find("_plan_ended.ziptt") != std::string::npos) archive = entry.path();
    const std::filesystem::path restored = m_root / "temp" / "restored.pux";
    {
        unzFile zf = unzOpen64(archive.string().c_str());
        ASSERT_NE(zf, nullptr);
        ASSERT_EQ(unzGoToFirstFile(zf), UNZ_OK);
        ASSERT_EQ(unzOpenCurrentFile(zf), UNZ_OK);
        std::string content;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(zf, buffer, sizeof buffer)) > 0) content.append(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(n, 0);
        unzCloseCurrentFile(zf);
        unzClose(zf);
        ASSERT_TRUE(WriteStringToFile(restored.string(), content));
    }
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pRestored = app.OpenDocumentFile(restored.string());
    ASSERT_NE(pRestored, nullptr) << app.GetLastOpenError();
    EXPECT_EQ(PlacedCards(*pRestored), nPlacedBefore - 1) << "the card taken off stays off";
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
    SetQuietMode(false);
}

}  // namespace
