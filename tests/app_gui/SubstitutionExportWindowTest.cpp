// The substitution exports in the real window: in substitution mode on the demo school's data,
// with a teacher away, the ribbon's "Export" offers the export selection; the day workbook is
// chosen, named in the file dialog and written as a real .xlsx.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLinkButton>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplSpreadsheet.h"

namespace {

// Starts the program on a copy of the demo's substitution data, records an absence directly in the
// document and exports the day through the ribbon. A timer answers the modal windows in two
// stages, first the export selection and then the file dialog, and two flags record how far it has
// come. The test waits until the file is named and no modal window is left, then checks how the
// written file begins. The year's summary workbook is written by a direct call, without windows.
class SubstitutionExportWindowTest : public CAppGuiTest {
protected:
    SubstitutionExportWindowTest() : CAppGuiTest("pux_subst_export_") {}
};

QMainWindow* SuplExportWinWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

// Clicks the first enabled button of the command and answers false if there is none. The click may
// itself run a dialog, so whatever is to answer that dialog must be set up beforehand.
bool SuplExportWinRibbon(QMainWindow* pWindow, int nId) {
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(QStringLiteral("cmd_%1").arg(nId)))
        if (p->isEnabled()) {
            p->click();
            return true;
        }
    return false;
}

std::filesystem::path SuplExportWinArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // An unset variable and an empty one both lead to the system's temporary folder, for example
    // /tmp/pux-artifacts/substitutions.
    std::filesystem::path out = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    out /= "substitutions";
    std::filesystem::create_directories(out);
    return out;
}

TEST_F(SubstitutionExportWindowTest, DayWorkbookFromTheExportSelection) {
    // This lies inside the user folder handed to the program below, and is filled before the
    // program starts.
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    const std::filesystem::path xlsx = m_root / "day.xlsx";
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({"-Z1"}));
    QMainWindow* pWindow = SuplExportWinWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    CSuplDoc* pDoc = app.GetSubstitutionDocument();
    ASSERT_NE(pDoc, nullptr);
    // A teacher of the current day's timetable is away (the day's lessons need cover).
    const CRok* pRok = pDoc->GetRokForDay(-1);
    ASSERT_NE(pRok, nullptr);
    ASSERT_FALSE(pDoc->m_teachers.empty());
    auto pAbsence = std::make_unique<CChybajuci>();
    pAbsence->m_pUcitel = pDoc->m_teachers.front().get();
    // First and last day are the same, so the absence covers just the current day.
    pAbsence->m_nFirstDay = pAbsence->m_nLastDay = pDoc->m_nCurrentDay;
    // The absence is handed over by move; the local pointer must not be used afterwards.
    pDoc->AddAbsence(std::move(pAbsence));

    bool bChose = false, bNamed = false;
    std::string texts;
    QTimer timer;
    timer.setInterval(30);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible()) return;
        // Until a suitable entry turns up, each tick tries again. The entries' texts are gathered
        // on the way for the failure message, so they may repeat there.
        if (!bChose) {
            QCommandLinkButton* pDay = nullptr;
            for (QCommandLinkButton* p : pModal->findChildren<QCommandLinkButton*>()) {
                texts += p->text().toStdString() + "|";
                // The first entry with "(Excel)" is taken, so the order of the buttons decides;
                // the loop goes on only to gather the texts.
                if (!pDay && p->text().contains(QStringLiteral("(Excel)"))) pDay = p;
            }
            if (!pDay) return;
            pModal->grab().save(QString::fromStdString((SuplExportWinArtifacts() / "export_selection.png").string()));
            // Set before the queued click, so that the next tick does not choose a second time.
            bChose = true;
            QTimer::singleShot(0, pDay, [pDay] { pDay->click(); });
            return;
        }
        if (auto* pDialog = qobject_cast<QFileDialog*>(pModal); pDialog && !bNamed) {
            auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Without its name field the dialog is not marked as named, and the next tick looks
            // again.
            if (!pName) return;
            bNamed = true;
            pName->setText(QString::fromStdString(xlsx.string()));
            // Qt takes over posted events and deletes them after delivery, so they must be made
            // with new. They arrive after this handler has returned.
            QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
        }
    });
    timer.start();
    ASSERT_TRUE(SuplExportWinRibbon(pWindow, 2203));
    const QDeadlineTimer deadline(60000);
    // The absence of a modal window is not enough, since none may be open yet at the start; the
    // name must have been given too. After 60 seconds the loop gives up and the checks below
    // report it.
    while (!(bNamed && !QApplication::activeModalWidget()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    timer.stop();
    EXPECT_TRUE(bChose) << texts;
    ASSERT_TRUE(bNamed);
    std::ifstream in(xlsx, std::ios::binary);
    // Filled with zero bytes beforehand, so a file that is missing or too short fails the
    // comparison.
    std::string head(2, '\0');
    in.read(head.data(), 2);
    EXPECT_EQ(head, "PK");  // a zip: the workbook
    std::error_code ec;
    // With the error code a failed copy neither throws nor fails the test; a workbook from an
    // earlier run is replaced.
    std::filesystem::copy_file(xlsx, SuplExportWinArtifacts() / "day.xlsx",
                               std::filesystem::copy_options::overwrite_existing, ec);
    // The summary workbook of the whole year on the demo's data.
    const auto summary = SuplExportWinArtifacts() / "summary.xlsx";
    std::string error;
    // Days count from 0 and the last one is included: 365 days would give 0 to 364.
    EXPECT_TRUE(ExportSummaryToSpreadsheet(*pDoc, 0, pDoc->m_nDayCount - 1, summary.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(summary, ec), 1000u);
    app.ExitInstance();
}

}  // namespace
