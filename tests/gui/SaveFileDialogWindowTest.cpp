// The program's save dialog on Qt: a name typed without an extension takes the chosen filter's,
// as the desktop's own dialogs add it (a PDF export named "report" writes "report.pdf").

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/FileChooser.h"
#include "platform/qt/QtApp.h"

namespace {

class SaveFileDialogWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError(); }
    void TearDown() override { UninstallQtBackend(); }
};

/// Types the name into the open save dialog once it shows, and Enter.
void AnswerTheSaveDialog(const QString& name, bool& bAnswered) {
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, name, &bAnswered] {
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* pName = pDialog ? pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!pName || !pDialog->isVisible()) return;
        pTimer->stop();
        pTimer->deleteLater();
        pName->setText(name);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pName, &press);
        bAnswered = true;
    });
    pTimer->start(20);
}

TEST_F(SaveFileDialogWindowTest, ANameWithoutAnExtensionTakesTheFiltersOne) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "pux-save-dialog-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    struct Case {
        const char* pszFilter;
        const char* pszTyped;
        const char* pszSaved;
    };
    const Case cases[] = {
        {"PDF (*.pdf)", "report", "report.pdf"},
        {"PDF (*.pdf)", "week.pdf", "week.pdf"},
        {"Excel (*.xlsx)", "summary", "summary.xlsx"},
        {"Excel (*.xlsx)", "term.2", "term.2"},  // an extension of its own stays
        {"All files (*)", "notes", "notes"},      // a filter of every file adds none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        bool bAnswered = false;
        AnswerTheSaveDialog(QString::fromStdString((folder / c.pszTyped).string()), bAnswered);
        const std::optional<std::string> path = AskSaveFileName("Export", (folder / "proposed").string(), c.pszFilter);
        EXPECT_TRUE(bAnswered);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(std::filesystem::path(*path), folder / c.pszSaved);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
