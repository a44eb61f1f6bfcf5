// A real generation of the demo school started from the ribbon, as a user sees it:
// the start dialog, the progress dialog while the worker runs (the window keeps
// handling events) and the summary, each saved as a PNG. A run that is still going
// after a while is asked to finish its pass, so the summary always comes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <set>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "core/CRecord.h"
#include "document/CPuxDoc.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/FileUtil.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/CMainFrame.h"

namespace {

std::filesystem::path GenerationTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "generation";
    std::filesystem::create_directories(path);
    return path;
}

/// Clicks the button with the control id in the dialog window; false when there is none.
bool GenerationTestClick(QWidget* pDialog, int nId) {
    for (QAbstractButton* p : pDialog->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible() && p->isEnabled()) {
            // Later, from the event loop: the click may open a modal dialog of its own, and
            // this timer does not fire again while its handler runs.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return true;
        }
    return false;
}

/// Whether the progress dialog's status line has a text (set at its first update).
bool GenerationTestStatusShown(QWidget* pDialog) {
    for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
        if (pLabel->property("puxControlId").toInt() == 1821) return !pLabel->text().isEmpty();
    return false;
}

/// Calls back when the watched window is hidden: the progress dialog updates its figures one
/// last time before it closes, so a run shorter than the dialog's first update still shows
/// them there, whatever the tests' own timer saw.
class GenerationTestHideWatch : public QObject {
public:
    explicit GenerationTestHideWatch(std::function<void(QWidget*)> onHide) : m_onHide(std::move(onHide)) {}
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Hide)
            if (auto* pWidget = qobject_cast<QWidget*>(pObject)) m_onHide(pWidget);
        return false;
    }

private:
    std::function<void(QWidget*)> m_onHide;
};

class GenerationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / ("pux-generation-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::path m_root;
};

TEST_F(GenerationWindowTest, DemoSchoolGeneratedFromTheRibbon) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    const std::filesystem::path out = GenerationTestArtifacts();
    std::set<std::string> seen;
    QElapsedTimer clock;
    QElapsedTimer progressClock;
    int nProgressShots = 0;
    bool bAskedToFinish = false;
    QString summaryUnplaced;
    QString summaryTeacher;
    QString summaryClass;
    GenerationTestHideWatch progressHidden([&](QWidget* pDialog) {
        if (!GenerationTestStatusShown(pDialog)) return;
        pDialog->grab().save(QString::fromStdString((out / "progress.png").string()));
        nProgressShots = 1;
    });
    // The modal dialogs run their own event loops; a timer answers them as a user would.
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const std::string name = pModal->objectName().toStdString();
        auto save = [&](const std::string& file) {
            pModal->grab().save(QString::fromStdString((out / file).string()));
        };
        if (name == "dialog563") {
            save("start.png");
            seen.insert(name);
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog148") {
            if (!seen.count(name)) {
                progressClock.start();
                pModal->installEventFilter(&progressHidden);
            }
            seen.insert(name);
            // After the first update (the status line then has a text), saved again on every
            // later tick and as the dialog closes, so the picture shows the run as far as it got.
            if (GenerationTestStatusShown(pModal)) {
                save("progress.png");
                nProgressShots = 1;
            }
            if (!bAskedToFinish && progressClock.elapsed() > 20000) {
                bAskedToFinish = true;
                GenerationTestClick(pModal, 1064);  // stop: the question follows
            }
        } else if (name == "dialog336") {
            save("stop_question.png");
            // Finish the pass. A run that only improves a complete timetable does not offer
            // that answer: it goes on (cancel) and its improvement ends by itself.
            if (!GenerationTestClick(pModal, 7)) GenerationTestClick(pModal, 2);
        } else if (name == "dialog394") {
            save("end.png");
            seen.insert(name);
            for (QLineEdit* pField : pModal->findChildren<QLineEdit*>())
                switch (pField->property("puxControlId").toInt()) {
                case 1515: summaryUnplaced = pField->text(); break;
                case 1507: summaryTeacher = pField->text(); break;
                case 1508: summaryClass = pField->text(); break;
                default: break;
                }
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog575") {
            save("end_relax.png");
            seen.insert(name);
            GenerationTestClick(pModal, 1);
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->grab().save(QString::fromStdString((out / ("other_" + name + ".png")).string()));
            pDialog->reject();
        }
    });
    driver.start(100);
    clock.start();
    app.GetMainFrame()->OnCommand(32772);
    driver.stop();

    EXPECT_TRUE(seen.count("dialog563"));
    EXPECT_TRUE(seen.count("dialog148"));
    EXPECT_TRUE(seen.count("dialog394"));
    EXPECT_EQ(nProgressShots, 1) << "the progress dialog closed without showing its figures";
    int nPlaced = 0;
    for (CKarta* k : pDoc->m_pRok->m_lstKarty) nPlaced += k->IsPlaced() ? 1 : 0;
    EXPECT_GT(nPlaced, 0);
    // The summary's count against a plain count over the timetable.
    EXPECT_EQ(summaryUnplaced.toInt(), pDoc->m_pRok->m_lstKarty.GetCount() - nPlaced);
    // The run's tries are charged to its cards: the summary names the most demanding teacher
    // and class, and each is a record of this school year.
    auto namesRecordOf = [](const auto& list, const QString& name) {
        for (CObject* p : list)
            if (auto* pRecord = dynamic_cast<CRecord*>(p); pRecord && QString::fromStdString(pRecord->GetName()) == name)
                return true;
        return false;
    };
    EXPECT_FALSE(summaryTeacher.isEmpty());
    EXPECT_FALSE(summaryClass.isEmpty());
    EXPECT_TRUE(namesRecordOf(pDoc->m_pRok->m_lstUcitelia, summaryTeacher)) << summaryTeacher.toStdString();
    EXPECT_TRUE(namesRecordOf(pDoc->m_pRok->m_lstTriedy, summaryClass)) << summaryClass.toStdString();
    std::printf("generation: %d of %d cards placed in %lld ms\n", nPlaced, pDoc->m_pRok->m_lstKarty.GetCount(),
                static_cast<long long>(clock.elapsed()));
    EXPECT_FALSE(pDoc->m_bGenerating.load());

    SetQuietMode(true);  // closing asks nothing: the generated timetable is not saved
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}


/// The visible text of the dialog's control of that id ("" when there is none).
QString GenerationTestControlText(QWidget* pDialog, int nId) {
    for (QWidget* p : pDialog->findChildren<QWidget*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible()) {
            if (auto* pLabel = qobject_cast<QLabel*>(p)) return pLabel->text();
            if (auto* pButton = qobject_cast<QAbstractButton*>(p)) return pButton->text().remove('&');
        }
    return {};
}

/// The visible modeless window of that name, or none.
QWidget* GenerationTestVisibleWindow(const QString& name) {
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (pTop->objectName() == name && pTop->isVisible()) return pTop;
        for (QWidget* p : pTop->findChildren<QWidget*>(name))
            if (p->isVisible()) return p;
    }
    return nullptr;
}

// Generation > Improve > "reduce the broken rules of the placed cards" on the demo (some of
// its cards unplaced): each pass runs in the progress window that lies over the improve
// dialog. The pass lowers the points of the cards as they stand, and its window says so; its
// Stop ends the whole improvement with the stop message, and no further pass starts.
TEST_F(GenerationWindowTest, ImprovePassesSayWhatTheyDoAndTheirStopEndsTheImprovement) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    const std::filesystem::path out = GenerationTestArtifacts();
    QElapsedTimer clock;
    QString passStatus;
    QString passStop;
    bool bStopClicked = false;
    bool bStopMessage = false;
    bool bQuestionAsked = false;
    bool bPassAfterStop = false;
    bool bStartEnabledAfterStop = false;
    bool bListCut = false;
    QElapsedTimer afterStop;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pPass = GenerationTestVisibleWindow("dialog148");
        if (pPass && !bStopClicked && !GenerationTestControlText(pPass, 1821).isEmpty() &&
            GenerationTestControlText(pPass, 1821) != QString::fromStdString(TranslateText("#6301"))) {
            passStatus = GenerationTestControlText(pPass, 1821);
            passStop = GenerationTestControlText(pPass, 1064);
            pPass->window()->grab().save(QString::fromStdString((out / "improve_pass.png").string()));
            bStopClicked = GenerationTestClick(pPass, 1064);
            return;
        }
        if (bStopMessage && pPass) bPassAfterStop = true;
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (auto* pChoice = pModal->findChild<QAbstractButton*>(QStringLiteral("button12"))) {
            QTimer::singleShot(0, pChoice, [pChoice] { pChoice->click(); });
        } else if (name == "dialog803") {
            const bool bTimedOut = clock.elapsed() > 90000;
            if (!bStopClicked && !bTimedOut) {
                GenerationTestClick(pModal, 2263);  // start improving (once; it greys out)
            } else if ((bStopMessage && afterStop.elapsed() > 2500) || bTimedOut) {
                for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                    if (p->property("puxControlId").toInt() == 2263) bStartEnabledAfterStop = p->isEnabled();
                pModal->grab().save(QString::fromStdString((out / "improve_stopped.png").string()));
                // The problems' lines are read whole, without scrolling sideways.
                for (QListWidget* pList : pModal->findChildren<QListWidget*>())
                    bListCut |= pList->horizontalScrollBar()->isVisible();
                GenerationTestClick(pModal, 2);
            }
        } else if (name == "dialog336") {
            bQuestionAsked = true;  // the pass's own question: its Stop now ends only the pass
            GenerationTestClick(pModal, 6);
        } else if (auto* pBox = qobject_cast<QDialog*>(pModal)) {
            for (QLabel* pLabel : pBox->findChildren<QLabel*>())
                if (pLabel->text().contains("Improved was stopped.")) {
                    bStopMessage = true;
                    afterStop.start();
                }
            pBox->reject();
        }
    });
    driver.start(100);
    clock.start();
    app.GetMainFrame()->OnCommand(37958);
    driver.stop();

    EXPECT_TRUE(bStopClicked) << "no improve pass showed its window";
    EXPECT_EQ(passStatus.toStdString(), TranslateText("#6281"));
    EXPECT_EQ(passStop.toStdString(), TranslateText("#1783"));
    EXPECT_FALSE(bQuestionAsked);
    EXPECT_TRUE(bStopMessage) << "the pass window's Stop did not end the improvement";
    EXPECT_FALSE(bPassAfterStop) << "a new pass started after the stop";
    EXPECT_TRUE(bStartEnabledAfterStop);
    EXPECT_FALSE(bListCut) << "the problems' lines end cut";
    EXPECT_FALSE(pDoc->m_bGenerating.load());

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The improve dialog's problem list on a school of long names (a large school's classes and
// teachers): a line wider than the list is cut, never scrolled sideways, and its tooltip holds
// the whole line.
TEST_F(GenerationWindowTest, ImproveListCutsLongLinesAndTellsThemWholeInATooltip) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    const std::string tail = " of the upper secondary school, afternoon stream, second building";
    for (CTrieda* p : pDoc->m_pRok->m_lstTriedy) p->SetName(p->GetName() + tail);
    for (CUcitel* p : pDoc->m_pRok->m_lstUcitelia) p->SetName(p->GetName() + tail);
    QCoreApplication::processEvents();

    int nLines = 0;
    int nLongLines = 0;
    bool bSideways = false;
    QStringList faults;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (auto* pChoice = pModal->findChild<QAbstractButton*>(QStringLiteral("button12"))) {
            QTimer::singleShot(0, pChoice, [pChoice] { pChoice->click(); });
        } else if (pModal->objectName() == "dialog803") {
            if (pModal->width() > 1024) pModal->resize(1024, pModal->height());
            QCoreApplication::processEvents();
            for (QListWidget* pList : pModal->findChildren<QListWidget*>()) {
                bSideways |= pList->horizontalScrollBar()->isVisible();
                const int nWidth = pList->viewport()->width();
                for (int i = 0; i < pList->count(); ++i) {
                    QListWidgetItem* pItem = pList->item(i);
                    ++nLines;
                    if (pList->fontMetrics().horizontalAdvance(pItem->text()) > nWidth) ++nLongLines;
                    if (pItem->toolTip() != pItem->text()) faults << "no whole tooltip: " + pItem->text();
                    if (pList->visualItemRect(pItem).width() > nWidth)
                        faults << "wider than the list: " + pItem->text();
                }
            }
            pModal->grab().save(
                QString::fromStdString((GenerationTestArtifacts() / "improve_long_lines.png").string()));
            GenerationTestClick(pModal, 2);
        } else if (auto* pBox = qobject_cast<QDialog*>(pModal)) {
            pBox->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(37958);
    driver.stop();

    EXPECT_GT(nLongLines, 0) << "the school's lines all fit: nothing to cut (" << nLines << " lines)";
    EXPECT_FALSE(bSideways) << "the problems' list scrolls sideways";
    EXPECT_EQ(faults.join("\n").toStdString(), "");

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Generation > Improve > "reduce the broken rules of the placed cards" on the demo, left to run:
// each pass that lowers the points is followed by the next at once, and the improvement ends by
// itself once a pass brings no gain (or nothing is left), with a message that says so; no pass
// starts after it. The check's list is made again only at that end, not between passes (on a
// large school each making holds the window for seconds), and the points never rise.
TEST_F(GenerationWindowTest, ImprovementEndsByItselfWhenAPassBringsNoGain) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    // The timetable check's points summary (the check's own model over the document).
    const auto checkedPoints = [pDoc] {
        pDoc->RebuildErrorList();
        for (CObject* p : pDoc->m_ErrorList)
            if (const auto* pEntry = dynamic_cast<const CErrorListEntry*>(p); pEntry && pEntry->Item().GetKind() == 2)
                return pEntry->Item().GetValue();
        return std::int64_t{-1};
    };
    const std::int64_t nPointsBefore = checkedPoints();
    const auto placedCards = [pDoc] {
        int n = 0;
        for (CKarta* k : pDoc->m_pRok->m_lstKarty) n += k->IsPlaced() ? 1 : 0;
        return n;
    };
    const int nPlacedBefore = placedCards();

    const std::filesystem::path out = GenerationTestArtifacts();
    QElapsedTimer clock;
    int nTick = 0;
    bool bStarted = false;
    int nPasses = 0;
    bool bPassShown = false;
    std::set<int> listMadeAt;  // the driver's ticks at which the improve dialog's list was made
    bool bListWatched = false;
    QString endMessage;
    bool bPassAfterEnd = false;
    bool bStartEnabledAfterEnd = false;
    QElapsedTimer afterEnd;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        ++nTick;
        QWidget* pPass = GenerationTestVisibleWindow("dialog148");
        if (pPass && !bPassShown) ++nPasses;
        bPassShown = pPass != nullptr;
        if (!endMessage.isEmpty() && pPass) bPassAfterEnd = true;
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (auto* pChoice = pModal->findChild<QAbstractButton*>(QStringLiteral("button12"))) {
            QTimer::singleShot(0, pChoice, [pChoice] { pChoice->click(); });
        } else if (name == "dialog803") {
            if (!bListWatched)
                for (QListWidget* pList : pModal->findChildren<QListWidget*>()) {
                    bListWatched = true;
                    QObject::connect(pList->model(), &QAbstractItemModel::modelReset, [&] {
                        if (bStarted && endMessage.isEmpty()) listMadeAt.insert(nTick);
                    });
                }
            if (!bStarted && clock.elapsed() > 500) {
                bStarted = GenerationTestClick(pModal, 2263);
            } else if ((!endMessage.isEmpty() && afterEnd.elapsed() > 2500) || clock.elapsed() > 240000) {
                for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                    if (p->property("puxControlId").toInt() == 2263) bStartEnabledAfterEnd = p->isEnabled();
                pModal->grab().save(QString::fromStdString((out / "improve_ended.png").string()));
                GenerationTestClick(pModal, 2);
            }
        } else if (auto* pBox = qobject_cast<QDialog*>(pModal)) {
            for (QLabel* pLabel : pBox->findChildren<QLabel*>())
                if (pLabel->text().contains(QString::fromStdString(TranslateText("#6261")).left(20)) ||
                    pLabel->text().contains(QString::fromStdString(TranslateText("#4434")))) {
                    endMessage = pLabel->text();
                    afterEnd.start();
                    pBox->grab().save(QString::fromStdString((out / "improve_end_message.png").string()));
                }
            pBox->reject();
        }
    });
    driver.start(100);
    clock.start();
    app.GetMainFrame()->OnCommand(37958);
    driver.stop();

    EXPECT_TRUE(bStarted);
    EXPECT_FALSE(endMessage.isEmpty()) << "the improvement did not end by itself (" << nPasses << " passes)";
    EXPECT_GE(nPasses, 1);
    EXPECT_FALSE(bPassAfterEnd) << "a pass started after the end";
    EXPECT_TRUE(bStartEnabledAfterEnd);
    EXPECT_EQ(listMadeAt.size(), 1u) << "the check's list was made again between passes (" << nPasses << " passes)";
    const std::int64_t nPointsAfter = checkedPoints();
    EXPECT_LE(nPointsAfter, nPointsBefore) << "the check's own count";
    if (endMessage.contains(QString::fromStdString(TranslateText("#4457")))) {
        EXPECT_TRUE(endMessage.contains(QString::number(nPointsAfter))) << endMessage.toStdString();
    }
    EXPECT_EQ(placedCards(), nPlacedBefore) << "the cards off the timetable stay off, the others on";
    std::printf("improvement: %d passes, points %lld -> %lld\n", nPasses, static_cast<long long>(nPointsBefore),
                static_cast<long long>(nPointsAfter));
    EXPECT_FALSE(pDoc->m_bGenerating.load());

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Closing the program (File > Exit, the title bar's close: both close the main window) while a
// generation of a saved school runs: the run stops as its Stop does, its summary comes, and
// then the program asks about the unsaved timetable as always. Answered No, the program ends
// and the file on disk is the one saved before the run.
TEST_F(GenerationWindowTest, ClosingTheProgramDuringAGenerationStopsTheRunThenAsksAboutSaving) {
    const std::filesystem::path school = m_root / "school" / "plan.pux";
    std::filesystem::create_directories(school.parent_path());
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", school);
    const std::string bytes = ReadFileToString(school);
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    bool bCloseAsked = false;
    bool bSummary = false;
    bool bSaveAsked = false;
    bool bSaveAskedDuringRun = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (name == "dialog563") {
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog148") {
            if (!bCloseAsked && GenerationTestStatusShown(pModal)) {
                bCloseAsked = true;
                GetMainWindowHost()->CloseMainWindow();
            }
        } else if (name == "dialog394" || name == "dialog575") {
            bSummary = true;
            GenerationTestClick(pModal, 1);
        } else if (auto* pBox = qobject_cast<QDialog*>(pModal)) {
            bool bSaveQuestion = false;
            for (QLabel* pLabel : pBox->findChildren<QLabel*>()) bSaveQuestion |= pLabel->text().contains("plan");
            if (bSaveQuestion) {
                bSaveAsked = true;
                bSaveAskedDuringRun |= pDoc->m_bGenerating.load();
                for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
                    if (p->text().remove('&') == QString::fromStdString(TranslateText("#2918")) ||
                        p->objectName() == "button7" || p->text().remove('&') == "No") {
                        QTimer::singleShot(0, p, [p] { p->click(); });
                        return;
                    }
            }
            pBox->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(32772);
    // The close comes again once the run's dialogs are answered.
    QElapsedTimer clock;
    clock.start();
    while (GetMainWindowHost()->IsMainWindowVisible() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    driver.stop();

    EXPECT_TRUE(bCloseAsked);
    EXPECT_TRUE(bSummary) << "the stopped run's summary";
    EXPECT_TRUE(bSaveAsked) << "the unsaved timetable was not asked about";
    EXPECT_FALSE(bSaveAskedDuringRun);
    EXPECT_FALSE(GetMainWindowHost()->IsMainWindowVisible()) << "the program did not close";
    EXPECT_FALSE(pDoc->m_bGenerating.load());
    EXPECT_TRUE(ReadFileToString(school) == bytes) << "the file saved before the run was changed";
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
    SetQuietMode(false);
}

// Developer mode: the progress window offers its developer button ("@"); pressed during the run,
// the generator's data dialog opens after the summary over the timetable the run left. Its
// outline starts with the model's root items, "Global" shows the generator's developer report,
// and its buttons are read whole.
TEST_F(GenerationWindowTest, TheDeveloperButtonOfTheRunOpensTheGeneratorsData) {
    ASSERT_TRUE(WriteProfileInt("Develop", "Quorvex", 1));
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    const std::filesystem::path out = GenerationTestArtifacts();
    bool bDeveloperClicked = false;
    bool bAskedToFinish = false;
    QElapsedTimer progressClock;
    QStringList rows;
    QString globalText;
    bool bButtonCut = false;
    bool bDataShown = false;
    QSize dataSize;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (name == "dialog563") {
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog148") {
            if (!progressClock.isValid()) progressClock.start();
            if (!bDeveloperClicked && GenerationTestStatusShown(pModal)) {
                pModal->grab().save(QString::fromStdString((out / "progress_developer.png").string()));
                bDeveloperClicked = GenerationTestClick(pModal, 1848);
            } else if (bDeveloperClicked && !bAskedToFinish && progressClock.elapsed() > 15000) {
                bAskedToFinish = true;
                GenerationTestClick(pModal, 1064);
            }
        } else if (name == "dialog336") {
            if (!GenerationTestClick(pModal, 7)) GenerationTestClick(pModal, 2);
        } else if (name == "dialog394" || name == "dialog575") {
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog501") {
            if (!bDataShown) {
                bDataShown = true;
                dataSize = pModal->size();
                for (QListWidget* pList : pModal->findChildren<QListWidget*>()) {
                    for (int i = 0; i < pList->count(); ++i) rows << pList->item(i)->text().trimmed();
                    for (int i = 0; i < pList->count(); ++i)
                        if (pList->item(i)->text().contains("Global")) pList->setCurrentRow(i);
                }
                return;  // the text follows the selection at the next turn
            }
            for (QWidget* p : pModal->findChildren<QWidget*>())
                if (p->property("puxControlId").toInt() == 1701) {
                    if (auto* pEdit = qobject_cast<QPlainTextEdit*>(p)) globalText = pEdit->toPlainText();
                    if (auto* pEdit = qobject_cast<QTextEdit*>(p)) globalText = pEdit->toPlainText();
                    if (auto* pEdit = qobject_cast<QLineEdit*>(p)) globalText = pEdit->text();
                }
            for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                if (p->isVisible())
                    bButtonCut |= p->fontMetrics().horizontalAdvance(p->text().remove('&')) + 8 > p->width();
            pModal->grab().save(QString::fromStdString((out / "generator_data.png").string()));
            GenerationTestClick(pModal, 1);
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(32772);
    driver.stop();
    WriteProfileInt("Develop", "Quorvex", 0);

    EXPECT_TRUE(bDeveloperClicked) << "no developer button in the progress window";
    ASSERT_TRUE(bDataShown) << "the generator's data did not open after the run";
    EXPECT_LE(dataSize.width(), 1024);
    EXPECT_LE(dataSize.height(), 768);
    ASSERT_GE(rows.size(), 12) << rows.join(" | ").toStdString();
    for (const char* pRoot :
         {"Global", "Triedy", "Ucitelia", "Ucebne", "Hodiny", "EkvivalenciePool", "Poradie", "Mrtve"})
        EXPECT_TRUE(rows.filter(pRoot).size() >= 1) << pRoot;
    EXPECT_TRUE(globalText.contains("Algoritmus:")) << globalText.left(200).toStdString();
    EXPECT_FALSE(bButtonCut) << "a button's text is cut";
    EXPECT_FALSE(pDoc->m_bGenerating.load());

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// Generation with Draft chosen in the start dialog opens the draft panel: every group's name
// and state are read whole, without scrolling.
TEST_F(GenerationWindowTest, TheDraftPanelShowsEveryGroupWhole) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();

    const std::filesystem::path out = GenerationTestArtifacts();
    bool bPanel = false;
    int nRows = 0;
    bool bCut = true;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (name == "dialog563") {
            for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                if (p->property("puxControlId").toInt() == 1278) p->click();
            GenerationTestClick(pModal, 1);
        } else if (name == "dialog30757") {
            bPanel = true;
            pModal->grab().save(QString::fromStdString((out / "draft.png").string()));
            for (QListWidget* pList : pModal->findChildren<QListWidget*>()) {
                nRows = pList->count();
                bCut = pList->horizontalScrollBar()->isVisible() || pList->verticalScrollBar()->isVisible();
            }
            GenerationTestClick(pModal, 2);
        } else if (auto* pDialog = qobject_cast<QDialog*>(pModal)) {
            pDialog->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(32772);
    driver.stop();

    EXPECT_TRUE(bPanel);
    EXPECT_EQ(nRows, 19) << "the nineteen groups";
    EXPECT_FALSE(bCut) << "a group's line is cut or hidden below";
    EXPECT_FALSE(pDoc->m_bGenerating.load());

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    SetQuietMode(false);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
