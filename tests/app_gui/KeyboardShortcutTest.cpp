// The main window's keyboard shortcuts as a user presses them over the demo school: every key
// of the command table is bound once, the ribbon's tooltips and menus show the keys, and each
// key does what its command does (a file dialog, a save, an undone move, the find box), while
// an edit field keeps the keys it uses itself and a command that is not there yet stays quiet.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/DialogRunner.h"
#include "platform/qt/CQtDialogPresenter.h"
#include "platform/qt/QtApp.h"
#include "ui/CCommandTable.h"
#include "ui/CMainFrame.h"

namespace {

QMainWindow* KeysTestMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow") && w->isVisible()) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

/// Help and web addresses are recorded, never opened: a test starts no browser.
class KeysTestShellRecorder final : public CQtDialogPresenter {
public:
    bool OpenShellTarget(const std::string& target) override {
        m_opened.push_back(target);
        return true;
    }
    std::vector<std::string> m_opened;
};

/// Closes every modal window that a key opens (file dialogs, message boxes) and notes its
/// class and title, so a key that opens one cannot hang the test.
class KeysTestModalWatch {
public:
    KeysTestModalWatch() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pModal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!pModal) return;
            m_seen.push_back(std::string(pModal->metaObject()->className()) + ": " +
                             pModal->windowTitle().toStdString());
            pModal->reject();
        });
        m_timer.start();
    }
    std::vector<std::string> Take() { return std::exchange(m_seen, {}); }

private:
    QTimer m_timer;
    std::vector<std::string> m_seen;
};

class KeyboardShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / ("pux-keys-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        // F1 opens the help pages only where the settings name their address.
        WriteProfileString("Web", "HelpSite", "https://help.invalid/");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        m_pShell = std::make_shared<KeysTestShellRecorder>();
        SetDialogPresenter(m_pShell);
        m_school = m_root / "school.pux";
        std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_school);
    }
    void TearDown() override {
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }
    SAppEnvironment Env() const { return {GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()}; }

    /// Presses and releases a key on the focused widget as the window system would deliver
    /// it: Qt offers it to the focused widget first, then to the window's shortcuts.
    static void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(pTarget, nullptr);
        QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
        QApplication::sendEvent(pTarget, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
        QApplication::sendEvent(pTarget, &release);
        QCoreApplication::processEvents();
    }
    /// Presses the first key of a sequence (the key a shortcut of the window is bound to).
    static void PressSequence(const QKeySequence& keys) {
        ASSERT_FALSE(keys.isEmpty());
        Press(keys[0].key(), keys[0].keyboardModifiers());
    }
    /// The key the window binds to a command.
    static QKeySequence BoundKey(QMainWindow* pWindow, int nId) {
        auto* pShortcut = pWindow->findChild<QShortcut*>(QStringLiteral("key_%1").arg(nId));
        return pShortcut ? pShortcut->key() : QKeySequence();
    }
    /// Gives the modal watch time to see and close what a key opened.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
            QThread::msleep(10);
        }
    }
    static void FocusDocument(QMainWindow* pWindow) {
        auto* pHolder = pWindow->findChild<QWidget*>(QStringLiteral("puxDocumentWindow"));
        QWidget* pView = pHolder ? pHolder->findChild<QWidget*>() : nullptr;
        (pView ? pView : pWindow->centralWidget())->setFocus();
        QCoreApplication::processEvents();
    }

    std::filesystem::path m_root;
    std::filesystem::path m_school;
    std::shared_ptr<KeysTestShellRecorder> m_pShell;
};

CKarta* KeysTestPlacedCard(CRok& rok) {
    for (CKarta* pKarta : rok.m_lstKarty)
        if (pKarta->IsPlaced() && !pKarta->IsLocked()) return pKarta;
    return nullptr;
}

TEST_F(KeyboardShortcutTest, EveryKeyOfTheCommandTableWorksOnTheDemoSchool) {
    CPuxApp app(Env());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_NE(app.GetMainFrame(), nullptr);
    QMainWindow* pWindow = KeysTestMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->resize(1024, 768);
    pWindow->activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), pWindow);
    CPuxDoc* pDoc = app.OpenDocumentFile(m_school.string());
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    KeysTestModalWatch modals;

    // One shortcut per key: every key of the table is bound, none twice.
    std::set<int> bound;
    std::map<QString, int> keys;
    for (QShortcut* pShortcut : pWindow->findChildren<QShortcut*>()) {
        const int nId = pShortcut->property("commandId").toInt();
        bound.insert(nId);
        const QString text = pShortcut->key().toString(QKeySequence::PortableText);
        EXPECT_TRUE(keys.emplace(text, nId).second) << text.toStdString() << " for " << nId << " and " << keys[text];
    }
    // The number pad's keys are read from the key presses (pressed below).
    for (const SRibbonAccelerator& accelerator : app.GetMainFrame()->GetCommandTable().GetAccelerators())
        if (accelerator.m_strKeys.rfind("Num+", 0) != 0) {
            EXPECT_TRUE(bound.count(accelerator.m_nId)) << accelerator.m_nId;
        }
    EXPECT_EQ(keys[QStringLiteral("Ctrl+N")], 57600);
    EXPECT_EQ(keys[QStringLiteral("Ctrl+O")], 57601);
    EXPECT_EQ(keys[QStringLiteral("Ctrl+Z")], 57643);
    EXPECT_EQ(keys[QStringLiteral("Ctrl+Shift+A")], 41140);

    // The ribbon shows the keys: tooltips of buttons and quick-access entries, the menu column.
    auto* pUndo = pWindow->findChild<QToolButton*>(QStringLiteral("cmd_57643"));
    ASSERT_NE(pUndo, nullptr);
    EXPECT_TRUE(pUndo->toolTip().contains(QStringLiteral("(Ctrl+Z)"))) << pUndo->toolTip().toStdString();
    auto* pSaveQuick = pWindow->findChild<QAction*>(QStringLiteral("cmd_57603"));
    ASSERT_NE(pSaveQuick, nullptr);
    EXPECT_TRUE(pSaveQuick->toolTip().contains(QStringLiteral("(Ctrl+S)"))) << pSaveQuick->toolTip().toStdString();
    bool bCompareShown = false;
    for (QAction* pAction : pWindow->findChildren<QAction*>(QStringLiteral("cmd_41158")))
        bCompareShown = bCompareShown || pAction->text().endsWith(QStringLiteral("\tCtrl+L"));
    EXPECT_TRUE(bCompareShown) << "the compare menu shows Ctrl+L";
    auto* pFind = pWindow->findChild<QLineEdit*>(QStringLiteral("puxFindBox"));
    ASSERT_NE(pFind, nullptr);
    EXPECT_TRUE(pFind->toolTip().contains(QStringLiteral("(Ctrl+F)")));

    // Ctrl+F: the find box takes the focus.
    FocusDocument(pWindow);
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), pFind);

    // Inside the find box the box keeps its own keys: Ctrl+Z undoes the typing, not a move;
    // a number-pad plus is typed, it does not zoom.
    CKarta* pKarta = KeysTestPlacedCard(*pDoc->m_pRok);
    ASSERT_NE(pKarta, nullptr);
    UnplaceKarta(pKarta);
    pDoc->SaveUndoAndSetModified();
    pFind->clear();
    pFind->insert(QStringLiteral("ma"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pFind->text(), QString());
    EXPECT_FALSE(pKarta->IsPlaced()) << "Ctrl+Z in the find box left the timetable alone";
    Press(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(pFind->text(), QStringLiteral("+"));
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), 100);
    pFind->clear();

    // Ctrl+Z in the timetable takes the move back.
    FocusDocument(pWindow);
    Press(Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(pKarta->IsPlaced()) << "Ctrl+Z took the move back";
    // Redo takes the undone move again.
    PressSequence(BoundKey(pWindow, 57644));
    Settle();
    EXPECT_FALSE(pKarta->IsPlaced()) << "redo took the move again";
    EXPECT_EQ(modals.Take(), std::vector<std::string>{});

    // The number pad zooms: in, out, fit; the main keyboard's plus does not.
    Press(Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), 100);
    Press(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), 150);
    Press(Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), 100);
    Press(Qt::Key_Slash, Qt::KeypadModifier, QStringLiteral("/"));
    EXPECT_EQ(app.GetMainFrame()->GetZoom(), -1);

    // Ctrl+S saves the school.
    pDoc->SetModifiedFlag(true);
    const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(m_school, before);
    Press(Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_GT(std::filesystem::last_write_time(m_school), before);

    // Ctrl+O opens the file dialog; F1 opens the help.
    Press(Qt::Key_O, Qt::ControlModifier);
    Settle();
    const std::vector<std::string> opened = modals.Take();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("QFileDialog: ", 0), 0u) << opened[0];
    // The main window has the focus again (no window manager gives it back here).
    EXPECT_EQ(QApplication::activeWindow(), pWindow);
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc) << "cancelling the dialog keeps the school";
    Press(Qt::Key_F1);
    Settle();
    EXPECT_EQ(m_pShell->m_opened.size(), 1u);

    // Save As asks for a file name in a file dialog.
    PressSequence(BoundKey(pWindow, 57604));
    Settle();
    const std::vector<std::string> savedAs = modals.Take();
    ASSERT_FALSE(savedAs.empty()) << "Save As asked nothing";
    EXPECT_NE(savedAs[0].find("FileDialog"), std::string::npos) << savedAs[0];
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);

    // Keys of commands that are not there yet do nothing and say nothing.
    for (const auto& [nKey, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
             {Qt::Key_L, Qt::ControlModifier}, {Qt::Key_D, Qt::ControlModifier}}) {
        Press(nKey, modifiers);
        Settle();
    }
    EXPECT_EQ(modals.Take(), std::vector<std::string>{});
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);

    // Ctrl+I shows the error pane's selection display: the check's report, in mode 3. (The
    // comparison Ctrl+L opened holds the pane; a press there would close it, as a second press
    // on an open pane does.)
    // The report shows in a dialog; once it is closed the card pane has the height it had (a
    // first opening, with no height remembered, doubles the lower row while the dialog shows).
    pDoc->CloseErrorPane();
    pDoc->m_nErrorPaneHeight = 0;
    IErrorPaneSplitter* pSplitter = GetErrorPaneSplitter();
    ASSERT_NE(pSplitter, nullptr);
    int nCardPane = 0, nCardPaneAfter = 0, nMinimum = 0;
    pSplitter->GetRowInfo(1, nCardPane, nMinimum);
    Press(Qt::Key_I, Qt::ControlModifier);
    Settle();
    const std::vector<std::string> selection = modals.Take();
    ASSERT_EQ(selection.size(), 1u) << "Ctrl+I showed nothing";
    EXPECT_EQ(selection[0].rfind("QDialog: ", 0), 0u) << selection[0];
    EXPECT_EQ(pDoc->m_nErrorPaneMode, 3);
    pSplitter->GetRowInfo(1, nCardPaneAfter, nMinimum);
    EXPECT_EQ(nCardPaneAfter, nCardPane);

    // Ctrl+Shift+A shows the generator's statistics.
    Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(modals.Take(), std::vector<std::string>{"QDialog: Alg. stat"});

    // Ctrl+P prints the school's reports through the print dialog.
    Press(Qt::Key_P, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(modals.Take(), std::vector<std::string>{"QPrintDialog: Print"});
    EXPECT_EQ(app.GetActiveFrameDocument(), pDoc);

    // Ctrl+W closes the school; the find box is gone, so Ctrl+F leaves the focus where it is.
    pDoc->SetModifiedFlag(false);
    Press(Qt::Key_W, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(app.GetActiveFrameDocument(), nullptr);
    Press(Qt::Key_F, Qt::ControlModifier);
    pFind = pWindow->findChild<QLineEdit*>(QStringLiteral("puxFindBox"));
    ASSERT_NE(pFind, nullptr);
    EXPECT_FALSE(pFind->hasFocus());

    // Ctrl+N starts a new school and opens its settings sheet.
    Press(Qt::Key_N, Qt::ControlModifier);
    Settle();
    const bool bNewAsked = !modals.Take().empty();
    CPuxDoc* pNew = app.GetActiveFrameDocument();
    EXPECT_TRUE(pNew != nullptr || bNewAsked) << "Ctrl+N did nothing";
    if (pNew) pNew->SetModifiedFlag(false);  // so that quitting asks nothing

    // Ctrl+Q ends the program.
    Press(Qt::Key_Q, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(modals.Take(), std::vector<std::string>{});
    EXPECT_EQ(KeysTestMainWindow(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
