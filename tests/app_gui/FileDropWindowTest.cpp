// Files dropped on the main window, as a file manager drops them: a timetable opens as File >
// Open opens it, a damaged file says why in one message and opens nothing, and a drag that
// carries no local file is not taken.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"

namespace {

QMainWindow* DropTestMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

/// Drags the mime data over the window's centre and drops it; answers whether the window took
/// the drag (accepted its enter event).
bool DropOnWindow(QMainWindow* pWindow, QMimeData& data) {
    const QPoint centre = pWindow->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWindow, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWindow, &drop);
    return drop.isAccepted();
}

class FileDropWindowTest : public CAppGuiTest {
protected:
    FileDropWindowTest() : CAppGuiTest("pux-drop-gui-") {}
};

TEST_F(FileDropWindowTest, ADroppedTimetableOpensAndADamagedOneSaysWhy) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = DropTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    QCoreApplication::processEvents();

    const std::filesystem::path folder = m_root / "Rozvrhy školy";
    std::filesystem::create_directories(folder);
    const std::filesystem::path school = folder / "náš rozvrh.pux";
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    const std::string bytes = ReadFileToString(school.string());
    const std::filesystem::path half = folder / "half.pux";
    std::ofstream(half, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    // Every message box is read and answered.
    std::vector<std::string> boxes;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!pBox || pBox->property("puxDropRead").toBool()) return;
        pBox->setProperty("puxDropRead", true);
        boxes.push_back(pBox->text().toStdString());
        QTimer::singleShot(0, pBox, [pBox] { pBox->accept(); });
    });
    answer.start(50);
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
        return done();
    };

    // Text without a file: not taken.
    QMimeData text;
    text.setText(QStringLiteral("Mathematics"));
    EXPECT_FALSE(DropOnWindow(pWindow, text));

    // The damaged file and the timetable dropped together: one message for the one, the other
    // opens, under its own name and path.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(half.string())),
                   QUrl::fromLocalFile(QString::fromStdString(school.string()))});
    ASSERT_TRUE(DropOnWindow(pWindow, files));
    ASSERT_TRUE(waitFor([&] { return app.GetOpenDocuments().size() == 1 && !boxes.empty(); }));
    answer.stop();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find(half.string()), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("it ends too early"), std::string::npos) << boxes[0];
    CPuxDoc* pDoc = app.GetActiveFrameDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->GetPathName(), school.string());
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_NE(pWindow->windowTitle().toStdString().find("náš rozvrh"), std::string::npos)
        << pWindow->windowTitle().toStdString();
    EXPECT_EQ(ReadFileToString(school.string()), bytes) << "opening writes nothing";

    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
