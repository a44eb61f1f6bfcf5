// The program's second language as a user meets it: the demo school opened in English, Help >
// Language switched to Slovak from the ribbon, then the main dialogs opened from their ribbon
// buttons at 1024 x 768 and the application menu. Every shown dialog is saved as a picture
// (artifacts "slovak/") and read: no text id ("#1234") left, no English text of the program's
// own where a Slovak one exists, and no label, check box or button too narrow for its text.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app/TyvTextFile.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtApp.h"
#include "records/CBudova.h"
#include "records/CPohlad.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CMainFrame.h"

namespace {

// PUX_ARTIFACT_DIR is used when it is set and not empty. Otherwise the pictures go below the
// system's temp folder, and "pux-artifacts" is added in that second case only. The folder is made
// on the way, and finding it already there is no error, so a repeated run writes over the pictures
// of the same names.
std::filesystem::path SlovakArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "slovak";
    std::filesystem::create_directories(path);
    return path;
}

// Finds the window by its object name among the top-level widgets, so it works only after
// InitInstance has made it. The answer is null when none has the name, and the test asserts on
// that before it goes on.
QMainWindow* SlovakMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

/// The visible ribbon button of the command, after choosing the tab that shows it.
QAbstractButton* SlovakRibbonButton(QMainWindow* pWindow, int nId) {
    // Choosing a tab is a lasting side effect: the tab on which the button was found stays the
    // current one, which keeps the button visible for the click that follows.
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    if (!pTabs) return nullptr;
    for (int i = 0; i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        // The page change has to be carried out before isVisible is asked, or the buttons of the
        // tab just left would still decide the answer.
        QCoreApplication::processEvents();
        // One command may have buttons with the same object name on several tabs, so all of them
        // are looked at and the first one visible on the current tab is taken.
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
    }
    return nullptr;
}

/// A text as the language file would hold it: without the mnemonic mark, the ellipsis and the
/// colon, trimmed.
QString SlovakPlain(QString text) {
    // The order matters: blanks go first so that the endings are really at the end, then the
    // ellipsis, then the colon. "&Name: " becomes "Name: ", then "Name:", then "Name". Texts from
    // the language file and texts from the windows both pass through here, so they stay
    // comparable.
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("..."))) text.chop(3);
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

/// The English texts of the language file that have a Slovak text of their own (and are none
/// of the Slovak texts), as SlovakPlain gives them.
std::set<QString> EnglishOnlyTexts() {
    std::vector<std::string> lines;
    // A file that cannot be read fails the test here but does not stop it. The set is then empty,
    // and no English text would be noted later.
    EXPECT_TRUE(ReadTyvFileLines(GetProgramFolder() + "lang/lang.tyv", lines));
    std::set<QString> english, slovak;
    // The English text of the entry being read. A line beginning with '#' starts a new entry and
    // clears it, so a Slovak text is never paired with the English one of the entry before. The
    // pairing relies on EN standing before SK within an entry.
    std::string en;
    for (const std::string& raw : lines) {
        const std::string line = ResolveTyvEscapes(raw);
        if (line.empty() || line[0] == '/') continue;
        if (line[0] == '#') {
            en.clear();
            continue;
        }
        if (!IsTyvTextLine(line)) continue;
        const std::string text = ExtractTyvTextToLastBracket(line);
        if (line.compare(0, 2, "EN") == 0) en = text;
        if (line.compare(0, 2, "SK") == 0) {
            slovak.insert(SlovakPlain(QString::fromStdString(text)));
            // An entry with the same text in both languages is left out, because seeing it in a
            // Slovak window proves nothing.
            if (!en.empty() && en != text) english.insert(SlovakPlain(QString::fromStdString(en)));
        }
    }
    // This needs a second pass, since a Slovak text that equals an English one may stand further
    // down the file. Texts under three characters, such as "OK", are dropped as too short to tell
    // the languages apart.
    std::set<QString> only;
    for (const QString& text : english)
        if (!slovak.count(text) && text.size() >= 3) only.insert(text);
    return only;
}

/// What a user would see wrong in a shown window: text ids, English texts, cut texts.
class CSlovakReader {
public:
    // Both sets must already hold texts in the form SlovakPlain gives, because ReadText looks up
    // that form and nothing else.
    CSlovakReader(std::set<QString> englishOnly, std::set<QString> dataNames)
        : m_englishOnly(std::move(englishOnly)), m_dataNames(std::move(dataNames)) {}

    /// One text as shown: a text id or an English text is noted.
    void ReadText(const QString& text, const std::string& where, const char* pszWhat) {
        if (text.isEmpty()) return;
        // The pattern may match anywhere in the text, so an id left in the middle of a longer line
        // is found too. "#1234" matches, while "#60" has too few digits.
        static const QRegularExpression textId(QStringLiteral("#[0-9]{3,5}"));
        if (textId.match(text).hasMatch())
            m_problems.push_back(where + ": a text id in " + pszWhat + " \"" + text.toStdString() + "\"");
        const QString plain = SlovakPlain(text);
        // The whole text has to equal an English one; an English word inside a longer line is not
        // noticed here. A name from the school's data is let through even if it happens to equal a
        // text of the program.
        if (m_englishOnly.count(plain) && !m_dataNames.count(plain))
            m_problems.push_back(where + ": English " + pszWhat + " \"" + text.toStdString() + "\"");
    }

    // Problems are only collected here and not reported, so one bad label does not keep the
    // remaining widgets and windows from being read.
    void Read(QWidget* pTop, const std::string& where) {
        const auto note = [&](const QString& text, const char* pszWhat) { ReadText(text, where, pszWhat); };
        note(pTop->windowTitle(), "title");
        for (QWidget* pWidget : pTop->findChildren<QWidget*>()) {
            // Visibility is asked relative to the window being read, which leaves out controls the
            // dialog itself has hidden.
            if (!pWidget->isVisibleTo(pTop)) continue;
            if (auto* pLabel = qobject_cast<QLabel*>(pWidget)) {
                // Rich text is skipped altogether, for the wording as well as for the size, since
                // its markup would not compare with the plain texts of the file.
                if (pLabel->textFormat() == Qt::RichText || pLabel->text().startsWith(QLatin1Char('<'))) continue;
                note(pLabel->text(), "label");
                if (!pLabel->text().isEmpty() && pLabel->pixmap().isNull()) {
                    // A wrapping label is cut when it needs more height at its present width, a
                    // single-line one when it needs more width. One pixel is allowed: at a width
                    // of 100, a need of 101 passes and 102 is noted.
                    const bool bCut = pLabel->wordWrap()
                                          ? pLabel->heightForWidth(pLabel->width()) > pLabel->height() + 1
                                          : pLabel->sizeHint().width() > pLabel->width() + 1;
                    if (bCut) m_problems.push_back(where + ": cut label \"" + pLabel->text().toStdString() + "\"");
                }
            } else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget)) {
                // The wording is checked for tool buttons as well, but they are left out of the
                // width check below.
                note(pButton->text(), "button");
                if (!pButton->text().isEmpty() && !qobject_cast<QToolButton*>(pButton) &&
                    pButton->sizeHint().width() > pButton->width() + 1)
                    m_problems.push_back(where + ": cut button \"" + pButton->text().toStdString() + "\" (" +
                                         std::to_string(pButton->width()) + " of " +
                                         std::to_string(pButton->sizeHint().width()) + ")");
            } else if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget)) {
                note(pGroup->title(), "group");
            } else if (auto* pTabs = qobject_cast<QTabBar*>(pWidget)) {
                for (int i = 0; i < pTabs->count(); ++i) note(pTabs->tabText(i), "tab");
            } else if (auto* pCombo = qobject_cast<QComboBox*>(pWidget)) {
                // All entries are read, including those a user sees only after opening the list.
                for (int i = 0; i < pCombo->count(); ++i) note(pCombo->itemText(i), "list item");
            }
        }
    }

    // Fills up over the main window, the dialogs and the file menu, and is turned into test
    // failures at the end of the test.
    std::vector<std::string> m_problems;

private:
    std::set<QString> m_englishOnly;
    std::set<QString> m_dataNames;
};

class SlovakWindowTest : public CAppGuiTest {
protected:
    SlovakWindowTest() : CAppGuiTest("pux-slovak-gui-") {}
};

// The steps build on each other: the language is switched first, the school's names are gathered
// next, and only then are texts judged. A click that opens a modal dialog returns only once the
// dialog is closed, so each timer is started before its click and does the work from inside the
// dialog's own event loop.
TEST_F(SlovakWindowTest, TheMainDialogsSpeakSlovakWholeAtTheSmallScreen) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow* pWindow = SlovakMainWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1024, 768);
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    QCoreApplication::processEvents();
    const std::filesystem::path out = SlovakArtifacts();

    // Help > Language, Slovak, OK: the way a user switches.
    QAbstractButton* pLanguage = SlovakRibbonButton(pWindow, 41009);
    ASSERT_NE(pLanguage, nullptr);
    bool bChosen = false;
    QTimer languageDriver;
    QObject::connect(&languageDriver, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        // The timer may tick again between choosing and the dialog closing; bChosen keeps the
        // choice from being made twice.
        if (!pModal || pModal->objectName() != QStringLiteral("dialog325") || bChosen) return;
        QAbstractButton *pSlovak = nullptr, *pOk = nullptr;
        for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>()) {
            if (p->property("puxControlId").toInt() == 1267) pSlovak = p;
            if (p->property("puxControlId").toInt() == 1) pOk = p;
        }
        if (!pSlovak || !pOk) return;
        bChosen = true;
        pSlovak->click();
        // The click is queued so that this handler returns before the dialog begins to close.
        QTimer::singleShot(0, pOk, [pOk] { pOk->click(); });
    });
    languageDriver.start(50);
    pLanguage->click();
    languageDriver.stop();
    ASSERT_TRUE(bChosen);
    QCoreApplication::processEvents();
    ASSERT_EQ(app.GetLanguage(), 's');

    // The school's own names are data, whatever their language.
    std::set<QString> dataNames;
    const CRok& rok = *pDoc->m_pRok;
    // Names are stored through SlovakPlain, the form in which ReadText compares them. The lists
    // must be gathered before the reader is built, as it keeps its own copy of the set.
    const auto addNames = [&dataNames](const auto& list) {
        for (const auto* p : list) dataNames.insert(SlovakPlain(QString::fromStdString(p->GetName())));
    };
    addNames(rok.m_lstPredmety);
    addNames(rok.m_lstTriedy);
    addNames(rok.m_lstUcitelia);
    addNames(rok.m_lstUcebne);
    addNames(rok.m_lstDni);
    addNames(rok.m_lstTermy);
    addNames(rok.m_lstTyzdne);
    addNames(rok.m_lstBudovy);
    CSlovakReader reader(EnglishOnlyTexts(), dataNames);
    reader.Read(pWindow, "main window");
    EXPECT_TRUE(pWindow->grab().save(QString::fromStdString((out / "window.png").string())));

    // Each dialog from its ribbon button: read and pictured, then closed with Esc.
    struct SCommand {
        int nId;
        const char* pszName;
    };
    const SCommand commands[] = {
        {32780, "school"},          {32775, "subjects"},      {32776, "classes"},     {32777, "teachers"},
        {32774, "rooms"},           {41008, "students"},      {38961, "relationships"},
        {42501, "record_constraints"}, {41152, "change_data"}, {45768, "workload"},   {35782, "views"},
        {36940, "parameters"},      {35935, "check"},         {36943, "advisor"},     {41149, "statistics"},
        {37959, "assign_rooms"},    {35906, "lock_all"},      {35907, "unlock_all"},  {35905, "remove_cards"},
        {41311, "settings"},        {41308, "advanced"},      {109, "tip"},           {57664, "about"},
        {36941, "support"},         {36942, "school_year"},
    };
    for (const SCommand& command : commands) {
        SCOPED_TRACE(command.pszName);
        QAbstractButton* pButton = SlovakRibbonButton(pWindow, command.nId);
        if (!pButton) {
            // A missing button fails for this command only, and the loop goes on with the next.
            ADD_FAILURE() << "no ribbon button for " << command.nId;
            continue;
        }
        // Counts the windows one command shows in turn and names their pictures: for "check" the
        // first is "check", a second one "check_1".
        int nShown = 0;
        QTimer driver;
        QElapsedTimer clock;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (!pModal) return;
            // The mark is kept on the window itself, so a further dialog opened by the same
            // command is recognised as new and gets its own name and waiting time.
            if (!pModal->property("puxSlovakRead").toBool()) {
                pModal->setProperty("puxSlovakRead", true);
                pModal->setProperty("puxSlovakName", QString::fromStdString(
                                                         std::string(command.pszName) +
                                                         (nShown ? "_" + std::to_string(nShown) : "")));
                ++nShown;
                clock.start();
                return;
            }
            // Read and pictured once it has filled itself (a test runs a while), then closed
            // with its Cancel or Close button, or Esc.
            if (clock.elapsed() < 1200 || pModal->property("puxSlovakClosing").toBool()) return;
            // Set before anything is read, so that later ticks do not read or close the same
            // window again while the queued click is pending.
            pModal->setProperty("puxSlovakClosing", true);
            const std::string name = pModal->property("puxSlovakName").toString().toStdString();
            EXPECT_LE(pModal->width(), 1024) << name;
            EXPECT_LE(pModal->height(), 768) << name;
            reader.Read(pModal, name);
            // Lines the program puts together: none begins with an English label.
            std::vector<QString> shown;
            // Unlike Read, this takes hidden controls and rich text too, and looks for the English
            // piece anywhere in the text. That catches lines such as a label followed by a value,
            // which never equal an entry of the language file.
            for (QLabel* pLabel : pModal->findChildren<QLabel*>()) shown.push_back(pLabel->text());
            for (QAbstractButton* pShown : pModal->findChildren<QAbstractButton*>()) shown.push_back(pShown->text());
            for (const QString& text : shown)
                for (const char* pszEnglish : {"Website: ", "Help pages: ", "Crash reports: ", "Error log: ",
                                               "Backups: ", "No distributor", "(not set in the settings)",
                                               "File with tips not found.", "Processor information"})
                    EXPECT_FALSE(text.contains(QString::fromUtf8(pszEnglish))) << name << ": " << text.toStdString();
            pModal->grab().save(QString::fromStdString((out / (name + ".png")).string()));
            QAbstractButton* pCancel = nullptr;
            for (QAbstractButton* p : pModal->findChildren<QAbstractButton*>())
                if (p->property("puxControlId").toInt() == 2 && p->isVisible() && p->isEnabled()) pCancel = p;
            if (pCancel)
                QTimer::singleShot(0, pCancel, [pCancel] { pCancel->click(); });
            else if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                QTimer::singleShot(0, pDialog, [pDialog] { pDialog->reject(); });
        });
        driver.start(60);
        pButton->click();
        driver.stop();
        // A command that opens no modal window would otherwise pass without anything having been
        // read.
        EXPECT_GT(nShown, 0) << command.pszName << " showed nothing";
        QCoreApplication::processEvents();
    }

    // The file menu, opened from its button, and each of its submenus.
    auto* pFileButton = pWindow->findChild<QToolButton*>(QStringLiteral("puxFileButton"));
    ASSERT_NE(pFileButton, nullptr);
    int nMenus = 0;
    QTimer menuReader;
    QObject::connect(&menuReader, &QTimer::timeout, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu) return;
        ++nMenus;
        std::vector<QMenu*> menus{pMenu};
        // The list grows while it is walked, as submenus are appended behind the menu they hang
        // on. It is therefore walked by index, which stays valid when the vector moves its
        // elements, and menus at any depth are reached.
        for (std::size_t i = 0; i < menus.size(); ++i)
            for (QAction* pAction : menus[i]->actions()) {
                // Stands before the check for an empty text, so that a submenu is followed even
                // when its own entry has no text.
                if (pAction->menu()) menus.push_back(pAction->menu());
                if (pAction->isSeparator() || pAction->text().isEmpty()) continue;
                reader.ReadText(pAction->text(), "file menu", "entry");
            }
        pMenu->grab().save(QString::fromStdString((out / "file_menu.png").string()));
        pMenu->close();
    });
    menuReader.start(60);
    // Queued because showMenu returns only after the menu has closed. It thus runs inside the
    // event loop below, where menuReader can read the menu and close it.
    QTimer::singleShot(0, pFileButton, [pFileButton] { pFileButton->showMenu(); });
    // The number of rounds is limited, so a menu that never opens ends in the failure below.
    for (int i = 0; i < 100 && nMenus == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    menuReader.stop();
    EXPECT_GT(nMenus, 0) << "the file menu did not open";

    for (const std::string& problem : reader.m_problems) ADD_FAILURE() << problem;
    // Has to come before the window is closed, so that the document no longer counts as changed by
    // then.
    pDoc->SetModifiedFlag(false);  // the questions were answered No: nothing to keep
    GetMainWindowHost()->CloseMainWindow();
    QCoreApplication::processEvents();
    SetQuietMode(true);
    EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
