// The card relationships as a user reaches them: the ribbon's Relations command opens the
// list over the demo school; Add opens the relationship dialog, where the user picks a kind
// and types a note; OK puts the relationship into the year. Cancel in the relationship
// dialog adds nothing. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "records/CVolno.h"
#include "records/dlg/CVolnoDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "gui/GuiTestUtil.h"
#include "ui/CVyberDlg.h"

namespace {

// Works out the folder for this file's screenshots and creates it with its parents. With
// PUX_ARTIFACT_DIR set to /out the result is /out/relationships; with the variable unset or empty
// it is pux-artifacts/relationships in the system's temp folder. A folder that already exists is
// kept, so several tests can call this in one run.
std::filesystem::path RelationshipsTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    // The null test must come before the look at the first character, since getenv answers null
    // for an unset variable. The "pux-artifacts" part belongs to the fallback alone.
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "relationships";
    std::filesystem::create_directories(path);
    return path;
}

// Searches all descendants, at any depth, by the number kept in the puxControlId property. A
// widget without that property reads as 0, so pass a nonzero id; null means no match, and callers
// test for it through their cast.
QWidget* RelationshipsControl(QWidget* pWindow, int nId) {
    for (QWidget* p : pWindow->findChildren<QWidget*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

/// Clicks the control once the event loop is back (the click may open a modal window).
void RelationshipsClick(QWidget* pWindow, int nId) {
    auto* pButton = qobject_cast<QAbstractButton*>(RelationshipsControl(pWindow, nId));
    // A missing or non-button control records a failure and leaves this helper alone; the calling
    // step runs on, and the test shows up as failed through gtest.
    ASSERT_NE(pButton, nullptr) << nId;
    // The click is posted so that the step returns first. Clicked directly, a button that opens a
    // modal window would run that window's event loop inside the driver's timeout handler. With
    // the button as the timer's context, the click is dropped if the button is destroyed before it
    // fires.
    QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
}

/// One step: the template of the modal window it acts on (0: a message box), and the action.
struct SRelationshipsStep {
    int nTemplate;
    // Called with the window on top. It should post its clicks and return, and whatever it
    // captures by reference has to live until RunRelationshipsSteps returns.
    std::function<void(QWidget*)> act;
};

/// The ribbon's button of the command, its tab brought to the front.
QAbstractButton* RelationshipsRibbonButton(int nId) {
    // If several main windows exist, the last one in Qt's list is taken; without one the answer is
    // null.
    QMainWindow* pWindow = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pMain = qobject_cast<QMainWindow*>(p)) pWindow = pMain;
    if (!pWindow) return nullptr;
    // Looked up afresh on every call, because turning to another tab changes which buttons are
    // visible. Several buttons may carry the same command name, and the first visible one wins.
    const auto visible = [&]() -> QAbstractButton* {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
        return nullptr;
    };
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    // The check comes before the tab is turned, so a button already in view leaves the ribbon as
    // it is, and the loop stops with the button's tab in front. Tabs that are hidden are passed
    // over.
    for (int i = 0; !visible() && pTabs && i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        // Pending show and layout events have to run before the next visibility check.
        QApplication::processEvents();
    }
    return visible();
}

/// Clicks the ribbon's button of the command while a timer plays the steps on the modal windows in turn; a window no
/// step expects is closed (so the test never hangs). Answers the number of steps played.
std::size_t RunRelationshipsSteps(int nCommand, std::vector<SRelationshipsStep> steps) {
    // Index of the next step to play and, at the end, the number played. The handler below changes
    // this and the two variables after it by reference; the connection ends with the local timer,
    // so it does not outlive them.
    std::size_t nNext = 0;
    QWidget* pLast = nullptr;
    int nIdle = 0;
    QTimer driver;
    // The handler runs while the ribbon click below is still blocked in the list's modal loop. It
    // identifies the top window by name, compares it with the next step and either plays that step
    // or counts an idle round.
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // A window acted on waits until it is on top again for a whole tick.
        if (pModal != pLast) {
            pLast = pModal;
            return;
        }
        // Forgetting the window makes the next tick record it anew, so a window is looked at on
        // every second tick, about 100 ms apart. This also lets two steps in a row act on the same
        // window.
        pLast = nullptr;
        // Qt gives the text label of its message box this object name, which is how a box is told
        // from the program's own dialogs. A box gets the name "dialog0" to match template 0.
        const bool bBox = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) != nullptr;
        const std::string name = bBox ? std::string("dialog0") : pModal->objectName().toStdString();
        if (nNext < steps.size() && name == "dialog" + std::to_string(steps[nNext].nTemplate)) {
            nIdle = 0;
            // The index moves on before the action runs, so a step counts as played even when an
            // assertion inside its action fails. The final count therefore proves the order of
            // windows, not the success of the actions.
            steps[nNext++].act(pModal);
        } else if (++nIdle > 50) {
            ADD_FAILURE() << "unexpected window " << name;
            nIdle = 0;
            // Rejecting unwinds one window at a time: if the one beneath is not awaited either,
            // the count starts again for it. The steps left over stay unplayed, so the caller's
            // count comes out too low.
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        }
    });
    QAbstractButton* pButton = RelationshipsRibbonButton(nCommand);
    // A fatal gtest assertion needs a void function, so the check here is non-fatal and the early
    // return below answers 0 steps.
    EXPECT_NE(pButton, nullptr) << "the ribbon shows command " << nCommand;
    if (!pButton) return 0;
    // The timer has to be running before the click, because the click does not come back until the
    // list is closed.
    driver.start(50);
    pButton->click();  // returns once the list is closed
    driver.stop();
    return nNext;
}

// Hands the base class a name prefix of its own. The tests take m_root from the base and keep
// their user, temp and document files beneath it.
class RelationshipsWindowTest : public CAppGuiTest {
protected:
    RelationshipsWindowTest() : CAppGuiTest("pux-relationships-gui-") {}
};

// Runs the command three times over one open document: add by OK, give up by Cancel, then add a
// pair with picked subjects. The runs build on each other, since the later counts are taken
// relative to the first one's nBefore. The demo is opened in place, and this test does not save
// it.
TEST_F(RelationshipsWindowTest, TheRibbonOpensTheListWhoseAddPutsARelationshipIntoTheYear) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    // The demo may hold relationships already, so the checks compare with this count instead of
    // with fixed numbers.
    const int nBefore = rok.m_lstVztahy.GetCount();
    const std::filesystem::path out = RelationshipsTestArtifacts();

    // Add, a kind and a note, OK; then OK of the list.
    const std::size_t nPlayed = RunRelationshipsSteps(
        kYearCommandRelationships,
        {{IDD_VZTAHY,
          [&](QWidget* pList) {
              pList->grab().save(QString::fromStdString((out / "list.png").string()));
              RelationshipsClick(pList, IDC_VZTAHY_NEW);
          }},
         {IDD_NOVY_VZTAH,
          [&](QWidget* pDialog) {
              RelationshipsClick(pDialog, IDC_VZTAH_KIND_NOT_IN_A_ROW);
              // Posted after the kind's click, so the note is typed and the picture taken once the
              // kind has been chosen.
              QTimer::singleShot(0, pDialog, [pDialog, out] {
                  if (auto* pNote = qobject_cast<QLineEdit*>(RelationshipsControl(pDialog, IDC_VZTAH_NOTE))) {
                      pNote->setFocus();
                      for (QChar c : QStringLiteral("Typed in the window")) {
                          // The key code is 0 because a line edit inserts the event's text. One
                          // event per character takes the same path as typing.
                          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                          QApplication::sendEvent(pNote, &press);
                      }
                  }
                  pDialog->grab().save(QString::fromStdString((out / "relationship.png").string()));
              });
              // The 20 ms leave room for the two posted actions above; OK closes the dialog, and
              // the note and the picture must be done by then.
              QTimer::singleShot(20, pDialog, [pDialog] { RelationshipsClick(pDialog, IDOK); });
          }},
         {IDD_VZTAHY, [&](QWidget* pList) {
              pList->grab().save(QString::fromStdString((out / "list_added.png").string()));
              RelationshipsClick(pList, IDOK);
          }}});
    EXPECT_EQ(nPlayed, 3u);
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), nBefore + 1);
    const CVztah* pAdded = rok.m_lstVztahy.GetLast();
    EXPECT_EQ(pAdded->m_nTyp, VztahNesmuZaSebou);
    // No class was chosen in the dialog, so the new relationship applies to all classes.
    EXPECT_EQ(pAdded->m_bVsetkyTriedy, 1);
    EXPECT_EQ(pAdded->m_strNote, "Typed in the window");
    // Numbers run on across the plain and the advanced list together: with 4 plain relationships
    // after the addition and 2 advanced ones, the new one must have number 6.
    EXPECT_EQ(pAdded->m_nPoradie, rok.m_lstVztahy.GetCount() + rok.m_lstVztahyAdv.GetCount())
        << "numbered last as soon as it is added";
    EXPECT_TRUE(pDoc->IsModified());

    // Cancel in the relationship dialog adds nothing.
    const std::size_t nCancelled =
        RunRelationshipsSteps(kYearCommandRelationships,
                              {{IDD_VZTAHY, [&](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW); }},
                               {IDD_NOVY_VZTAH, [&](QWidget* pDialog) { RelationshipsClick(pDialog, IDCANCEL); }},
                               {IDD_VZTAHY, [&](QWidget* pList) { RelationshipsClick(pList, IDOK); }}});
    EXPECT_EQ(nCancelled, 3u);
    EXPECT_EQ(rok.m_lstVztahy.GetCount(), nBefore + 1);
    // Checked on the same object after Cancel: giving up a new relationship must leave the
    // numbering alone as well as the count.
    EXPECT_EQ(pAdded->m_nPoradie, rok.m_lstVztahy.GetCount() + rok.m_lstVztahyAdv.GetCount());

    // A second one over two subjects picked by their names: "must be on the same day".
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 2);
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CPredmet* pSecond = rok.m_lstPredmety.GetAt(1);
    // The picker's names box takes one name per line.
    const QString names = QString::fromStdString(pFirst->GetName() + "\n" + pSecond->GetName());
    // Seven steps for four different windows: list, relationship, picker, message box, then
    // picker, relationship and list again as the windows above them close.
    const std::size_t nPicked = RunRelationshipsSteps(
        kYearCommandRelationships,
        {{IDD_VZTAHY, [&](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW); }},
         {IDD_NOVY_VZTAH,
          [&](QWidget* pDialog) {
              RelationshipsClick(pDialog, IDC_VZTAH_KIND_SAME_DAY);
              // The kind is chosen first and the picker opened 10 ms later, so the picker's modal
              // loop does not start before the kind's click is handled.
              QTimer::singleShot(10, pDialog, [pDialog] { RelationshipsClick(pDialog, IDC_VZTAH_PICK_SUBJECTS); });
          }},
         {IDD_VYBER,
          [&](QWidget* pPicker) {
              auto* pNames = qobject_cast<QPlainTextEdit*>(RelationshipsControl(pPicker, IDC_VYBER_NAMES));
              ASSERT_NE(pNames, nullptr);
              pNames->setPlainText(names);
              RelationshipsClick(pPicker, IDC_VYBER_ADD_NAMES);
          }},
         {0,
          [](QWidget* pBox) {
              // Presses the first visible button, whatever its caption. The return ends the loop
              // after one posted click, so a box with several buttons gets a single press.
              for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
                  if (p->isVisible()) return QTimer::singleShot(0, p, [p] { p->click(); });
          }},
         {IDD_VYBER, [](QWidget* pPicker) { RelationshipsClick(pPicker, IDOK); }},
         {IDD_NOVY_VZTAH,
          [&](QWidget* pDialog) {
              pDialog->grab().save(QString::fromStdString((out / "relationship_subjects.png").string()));
              RelationshipsClick(pDialog, IDOK);
          }},
         {IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDOK); }}});
    EXPECT_EQ(nPicked, 7u);
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), nBefore + 2);
    const CVztah* pPair = rok.m_lstVztahy.GetLast();
    // The order option was left alone, so this is the any-order kind the dialog starts with. For
    // the same reason the subjects are checked below without regard to their places.
    EXPECT_EQ(pPair->m_nTyp, VztahMusiaVJedenDenAnyOrder);
    EXPECT_EQ(pPair->m_lstPredmety.GetCount(), 2);
    EXPECT_TRUE(pPair->m_lstPredmety.Contains(pFirst) && pPair->m_lstPredmety.Contains(pSecond));
}

// Every kind the relationship dialog offers, typed through the window over two subjects with the
// kind's own options, then the timetable saved and opened again: each relationship is stored
// with its kind, options, importance, active flag and note as typed.
TEST_F(RelationshipsWindowTest, EveryKindTypedInTheDialogIsSavedAsTyped) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    // Works on a copy under m_root, so the document opened and edited here is not the shipped
    // demo.
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
    CPuxDoc* pDoc = app.OpenDocumentFile((m_root / "demo.pux").string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 2);
    const std::string first = rok.m_lstPredmety.GetAt(0)->GetName();
    const std::string second = rok.m_lstPredmety.GetAt(1)->GetName();
    // One row of the table below. The members are filled by position, so their order matters:
    // {radio, kind, 0, -1, -1, -1, 3} leaves three combos alone and chooses entry 3 for the
    // importance.
    struct SKindCase {
        // Two rows may share a radio button; nOrderRadio then decides which of the two kinds is
        // stored.
        int nRadio;
        int nKind;          ///< the kind stored
        int nOrderRadio;    ///< 0, or the order option of a pair kind
        int nOman1 = -1;    ///< the combo entries chosen (-1: none)
        int nOman2 = -1;
        int nFirstLast = -1;
        int nImportance = -1;
        bool bSwitchOff = false;
    };
    // A row's index is also its note's number and its place after the relationships already in the
    // demo, so the checks after saving find it by index. A new row needs no other change unless it
    // uses a new control.
    const SKindCase cases[] = {
        {IDC_VZTAH_KIND_NOT_IN_A_ROW, VztahNesmuZaSebou, 0, -1, -1, -1, 3},
        {IDC_VZTAH_KIND_NOT_SAME_DAY, VztahNesmuVJedenDen, 0, -1, -1, -1, 0, true},
        {IDC_VZTAH_KIND_EVEN, VztahRovnomerne, 0},
        {IDC_VZTAH_KIND_IN_A_ROW, VztahMusiaZaSebouAnyOrder, IDC_VZTAH_ANY_ORDER},
        {IDC_VZTAH_KIND_IN_A_ROW, VztahMusiaZaSebou, IDC_VZTAH_IN_ORDER},
        {IDC_VZTAH_KIND_BREAKS, VztahMedziPrestavkami, 0},
        {IDC_VZTAH_KIND_SAME_DAY, VztahMusiaVJedenDenAnyOrder, IDC_VZTAH_ANY_ORDER},
        {IDC_VZTAH_KIND_SAME_DAY, VztahMusiaVJedenDen, IDC_VZTAH_IN_ORDER, -1, -1, -1, 2},
        {IDC_VZTAH_KIND_10, VztahVJedenDenViacTried, 0},
        {IDC_VZTAH_KIND_11, VztahDeleneMusiaVJedenDen, 0},
        {IDC_VZTAH_KIND_12, VztahSubjectGroupsTogether, 0},
        {IDC_VZTAH_KIND_13, VztahPredmetyMusiaNaraz, 0},
        {IDC_VZTAH_KIND_14, VztahPredmetyTuIstuHodinu, 0},
        {IDC_VZTAH_KIND_15, VztahOman, 0, 4, 1},
        {IDC_VZTAH_KIND_16, VztahPrvaAleboPosledna, 0, -1, -1, 2},
        {IDC_VZTAH_KIND_17, VztahBezBlokov, 0},
    };
    const int nBefore = rok.m_lstVztahy.GetCount();
    // Chooses a combo entry as a user would. It must be visible, which proves that the chosen kind
    // shows this option.
    const auto choose = [](QWidget* pDialog, int nId, int nIndex) {
        auto* pCombo = qobject_cast<QComboBox*>(RelationshipsControl(pDialog, nId));
        ASSERT_NE(pCombo, nullptr) << nId;
        ASSERT_TRUE(pCombo->isVisible()) << nId;
        pCombo->setCurrentIndex(nIndex);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // a dialog listening to that signal would miss the change without this line.
        Q_EMIT pCombo->activated(nIndex);
    };
    int nCase = 0;
    for (const SKindCase& c : cases) {
        SCOPED_TRACE(nCase);
        // The trace above takes the number before it is raised here, so the first row is traced as
        // 0 and noted as "Kind case 0".
        const std::string note = "Kind case " + std::to_string(nCase++);
        const std::size_t nPlayed = RunRelationshipsSteps(
            kYearCommandRelationships,
            {{IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW); }},
             {IDD_NOVY_VZTAH, [](QWidget* pDialog) { RelationshipsClick(pDialog, IDC_VZTAH_PICK_SUBJECTS); }},
             {IDD_VYBER,
              [&](QWidget* pPicker) {
                  auto* pNames = qobject_cast<QPlainTextEdit*>(RelationshipsControl(pPicker, IDC_VYBER_NAMES));
                  ASSERT_NE(pNames, nullptr);
                  pNames->setPlainText(QString::fromStdString(first + "\n" + second));
                  RelationshipsClick(pPicker, IDC_VYBER_ADD_NAMES);
              }},
             {0,
              [](QWidget* pBox) {
                  for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
                      if (p->isVisible()) return QTimer::singleShot(0, p, [p] { p->click(); });
              }},
             {IDD_VYBER, [](QWidget* pPicker) { RelationshipsClick(pPicker, IDOK); }},
             {IDD_NOVY_VZTAH,
              [&](QWidget* pDialog) {
                  // The timers are nested because the steps depend on each other: the kind's click
                  // brings up its options, the order option follows, then the combos, switch and
                  // note, and OK last. The dialog pointer is captured by value, as it is a
                  // parameter of a lambda that has returned by then; the rest is captured by
                  // reference and outlives the modal run.
                  RelationshipsClick(pDialog, c.nRadio);
                  QTimer::singleShot(10, pDialog, [&, pDialog] {
                      if (c.nOrderRadio) RelationshipsClick(pDialog, c.nOrderRadio);
                      QTimer::singleShot(10, pDialog, [&, pDialog] {
                          if (c.nOman1 >= 0) choose(pDialog, IDC_VZTAH_OMAN1, c.nOman1);
                          if (c.nOman2 >= 0) choose(pDialog, IDC_VZTAH_OMAN2, c.nOman2);
                          if (c.nFirstLast >= 0) choose(pDialog, IDC_VZTAH_FIRST_LAST, c.nFirstLast);
                          if (c.nImportance >= 0) choose(pDialog, IDC_VZTAH_IMPORTANCE, c.nImportance);
                          // One click turns the switch over, so this relies on a new relationship
                          // starting as active. The click is posted and runs before the OK posted
                          // 10 ms later.
                          if (c.bSwitchOff) RelationshipsClick(pDialog, IDC_VZTAH_ACTIVE);
                          gui_test::TypeText(pDialog, IDC_VZTAH_NOTE, QString::fromStdString(note));
                          QTimer::singleShot(10, pDialog, [pDialog] { RelationshipsClick(pDialog, IDOK); });
                      });
                  });
              }},
             {IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDOK); }}});
        EXPECT_EQ(nPlayed, 7u);
    }
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), nBefore + static_cast<int>(std::size(cases)));
    ASSERT_TRUE(pDoc->OnSaveDocument((m_root / "saved.pux").string()));

    // A second document object reads the file, so the checks below see what was written and not
    // what is still in memory.
    CPuxDoc reopened;
    ASSERT_TRUE(reopened.ReadDocumentFile((m_root / "saved.pux").string())) << reopened.GetLastError();
    ASSERT_EQ(reopened.m_pRok->m_lstVztahy.GetCount(), rok.m_lstVztahy.GetCount());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const SKindCase& c = cases[i];
        // Row i sits at nBefore + i in both documents, since each addition goes to the end and
        // saving keeps the order.
        const CVztah* pTyped = rok.m_lstVztahy.GetAt(nBefore + static_cast<int>(i));
        const CVztah* pSaved = reopened.m_pRok->m_lstVztahy.GetAt(nBefore + static_cast<int>(i));
        EXPECT_EQ(pSaved->m_strNote, "Kind case " + std::to_string(i));
        EXPECT_EQ(pTyped->m_nTyp, c.nKind);
        EXPECT_EQ(pSaved->m_nTyp, c.nKind);
        ASSERT_EQ(pSaved->m_lstPredmety.GetCount(), 2);
        EXPECT_EQ(static_cast<CPredmet*>(pSaved->m_lstPredmety.GetAt(0))->GetName(), first);
        EXPECT_EQ(static_cast<CPredmet*>(pSaved->m_lstPredmety.GetAt(1))->GetName(), second);
        EXPECT_EQ(pSaved->m_bVsetkyTriedy, 1);
        EXPECT_EQ(pSaved->m_bEnabled, !c.bSwitchOff);
        // A row without an importance of its own is compared with the relationship in memory: row
        // 0 must read 3, while row 2 must match whatever the dialog gave it.
        EXPECT_EQ(pSaved->m_nImportance, c.nImportance >= 0 ? c.nImportance : pTyped->m_nImportance);
        if (c.nOman1 >= 0) {
            // The first combo entry stands for -1, so stored values are one below the entry:
            // entries 4 and 1 are saved as 3 and 0.
            EXPECT_EQ(pSaved->m_nOmanParam1, c.nOman1 - 1);
            EXPECT_EQ(pSaved->m_nOmanParam2, c.nOman2 - 1);
        }
        if (c.nFirstLast >= 0) {
            // Unlike the two parameters above, this value is stored as the combo index itself,
            // here 2.
            EXPECT_EQ(pSaved->m_nPrvaAleboPosledna, c.nFirstLast);
        }
        // Compares just the presence of this part, not its contents.
        EXPECT_EQ(pSaved->m_pRovnomerne != nullptr, pTyped->m_pRovnomerne != nullptr);
        EXPECT_EQ(pSaved->GetName(), pTyped->GetName()) << "the description";
    }
}

// A pair relationship for chosen classes only: "these classes" with a class picked by name,
// the divided lessons only, the subjects in order and turned round by the rotate button; saved
// and opened again as typed.
TEST_F(RelationshipsWindowTest, APairForChosenClassesAndDividedLessonsIsSavedAsTyped) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
    CPuxDoc* pDoc = app.OpenDocumentFile((m_root / "demo.pux").string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    const std::string first = rok.m_lstPredmety.GetAt(0)->GetName();
    const std::string second = rok.m_lstPredmety.GetAt(1)->GetName();
    // The demo has to have at least three classes and two subjects for these lookups.
    const std::string className = rok.m_lstTriedy.GetAt(2)->GetName();
    const int nBefore = rok.m_lstVztahy.GetCount();
    // Builds the three steps of one visit to the picker: enter the names and add them, dismiss the
    // message box, confirm. The names are captured by value because the steps run long after this
    // call has returned.
    const auto pick = [](const std::string& names) {
        return std::vector<SRelationshipsStep>{
            {IDD_VYBER,
             [names](QWidget* pPicker) {
                 auto* pNames = qobject_cast<QPlainTextEdit*>(RelationshipsControl(pPicker, IDC_VYBER_NAMES));
                 ASSERT_NE(pNames, nullptr);
                 pNames->setPlainText(QString::fromStdString(names));
                 RelationshipsClick(pPicker, IDC_VYBER_ADD_NAMES);
             }},
            {0,
             [](QWidget* pBox) {
                 for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
                     if (p->isVisible()) return QTimer::singleShot(0, p, [p] { p->click(); });
             }},
            {IDD_VYBER, [](QWidget* pPicker) { RelationshipsClick(pPicker, IDOK); }}};
    };
    std::vector<SRelationshipsStep> steps{
        {IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW); }},
        {IDD_NOVY_VZTAH, [](QWidget* pDialog) { RelationshipsClick(pDialog, IDC_VZTAH_PICK_SUBJECTS); }}};
    for (SRelationshipsStep& step : pick(first + "\n" + second)) steps.push_back(step);
    steps.push_back({IDD_NOVY_VZTAH, [](QWidget* pDialog) {
                         RelationshipsClick(pDialog, IDC_VZTAH_THESE_CLASSES);
                         // "These classes" has to be chosen before the class picker is opened,
                         // hence the delay.
                         QTimer::singleShot(10, pDialog, [pDialog] { RelationshipsClick(pDialog, IDC_VZTAH_PICK_CLASSES); });
                     }});
    for (SRelationshipsStep& step : pick(className)) steps.push_back(step);
    steps.push_back({IDD_NOVY_VZTAH, [](QWidget* pDialog) {
                         RelationshipsClick(pDialog, IDC_VZTAH_KIND_IN_A_ROW);
                         // Kind, then order, then the divided and rotate clicks, then OK, each
                         // level 10 ms after the one before, so that every click finds the dialog
                         // already changed by the previous one.
                         QTimer::singleShot(10, pDialog, [pDialog] {
                             RelationshipsClick(pDialog, IDC_VZTAH_IN_ORDER);
                             QTimer::singleShot(10, pDialog, [pDialog] {
                                 RelationshipsClick(pDialog, IDC_VZTAH_ONLY_DIVIDED);
                                 RelationshipsClick(pDialog, IDC_VZTAH_ROTATE);
                                 QTimer::singleShot(10, pDialog, [pDialog] { RelationshipsClick(pDialog, IDOK); });
                             });
                         });
                     }});
    steps.push_back({IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDOK); }});
    // The count is 2 + 3 + 1 + 3 + 1 + 1 = 11 steps. The steps are passed by value, so the local
    // list keeps its size for the comparison.
    EXPECT_EQ(RunRelationshipsSteps(kYearCommandRelationships, steps), steps.size());
    ASSERT_EQ(rok.m_lstVztahy.GetCount(), nBefore + 1);
    ASSERT_TRUE(pDoc->OnSaveDocument((m_root / "saved.pux").string()));

    CPuxDoc reopened;
    ASSERT_TRUE(reopened.ReadDocumentFile((m_root / "saved.pux").string())) << reopened.GetLastError();
    ASSERT_EQ(reopened.m_pRok->m_lstVztahy.GetCount(), nBefore + 1);
    const CVztah* pSaved = reopened.m_pRok->m_lstVztahy.GetLast();
    EXPECT_EQ(pSaved->m_nTyp, VztahMusiaZaSebou);
    EXPECT_EQ(pSaved->m_bIbaDelene, 1);
    EXPECT_EQ(pSaved->m_bVsetkyTriedy, 0);
    ASSERT_EQ(pSaved->m_lstTriedy.GetCount(), 1);
    EXPECT_EQ(static_cast<CTrieda*>(pSaved->m_lstTriedy.GetAt(0))->GetName(), className);
    ASSERT_EQ(pSaved->m_lstPredmety.GetCount(), 2);
    // The names were entered as first, second; one press of rotate swaps them. The in-order kind
    // makes the places matter, so they are checked one by one.
    EXPECT_EQ(static_cast<CPredmet*>(pSaved->m_lstPredmety.GetAt(0))->GetName(), second) << "turned round";
    EXPECT_EQ(static_cast<CPredmet*>(pSaved->m_lstPredmety.GetAt(1))->GetName(), first);
}

// An advanced relationship typed through the window: "New advanced" in the list, a rule type
// with a positions grid chosen (the window grows to the controls it shows, so the rule's name
// reads whole), side A's subject picked by name, two positions made "no" (a click and the
// keyboard) and a note; saved and opened again, it holds them. Opened again by Edit and
// cancelled after another click, it stays as it was.
TEST_F(RelationshipsWindowTest, AnAdvancedRelationshipWithItsPositionsIsSavedAsTyped) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    std::filesystem::copy_file(GetProgramFolder() + "demos/demo.pux", m_root / "demo.pux");
    CPuxDoc* pDoc = app.OpenDocumentFile((m_root / "demo.pux").string());
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
    const std::string subject = rok.m_lstPredmety.GetAt(2)->GetName();
    const int nBefore = rok.m_lstVztahyAdv.GetCount();
    const int nRows = rok.GetDenCount();
    // GetPeriodCount is the end of the range and not included: with a first period of 1 and a
    // count of 9 the grid has 8 columns, for periods 1 to 8.
    const int nColumns = rok.GetPeriodCount() - rok.GetFirstPeriod();
    // Combo index of the rule type found by the dialog step below; -1 until one with a positions
    // grid turns up.
    int nType = -1;
    // The centre of a cell of the positions grid.
    const auto cell = [nRows, nColumns](QWidget* pGrid, int nRow, int nColumn) {
        // Repeats the grid's layout in whole numbers, so a change to the grid's header sizes must
        // be made here too. For a 600 by 300 grid with 8 columns and 5 rows the headers are 50 and
        // 36, the cells 68 by 52, and row 1, column 2 has its centre at (220, 114).
        const int nHeaderWidth = std::min(pGrid->width() * 12 / 100, 50);
        const int nHeaderHeight = pGrid->height() * 12 / 100;
        const int nCellWidth = (pGrid->width() - nHeaderWidth) / nColumns;
        const int nCellHeight = (pGrid->height() - nHeaderHeight) / nRows;
        return QPointF(nHeaderWidth + nColumn * nCellWidth + nCellWidth / 2,
                       nHeaderHeight + nRow * nCellHeight + nCellHeight / 2);
    };
    const auto click = [](QWidget* pGrid, const QPointF& at) {
        // Sent directly rather than posted, so the grid has handled the click when this returns.
        QMouseEvent press(QEvent::MouseButtonPress, at, pGrid->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pGrid, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, pGrid->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pGrid, &release);
    };
    const std::size_t nPlayed = RunRelationshipsSteps(
        kYearCommandRelationships,
        {{IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW_ADVANCED); }},
         {IDD_VZTAH_ADV,
          [&](QWidget* pDialog) {
              auto* pType = qobject_cast<QComboBox*>(RelationshipsControl(pDialog, IDC_ADV_TYPE));
              ASSERT_NE(pType, nullptr);
              // The first rule type of the list (after the empty entry) with a positions grid.
              for (int i = 1; i < pType->count() && nType < 0; ++i) {
                  pType->setCurrentIndex(i);
                  Q_EMIT pType->activated(i);
                  // The dialog shows or hides its controls on the choice; pending events are run
                  // before the grid's visibility is read.
                  QApplication::processEvents();
                  if (QWidget* pGrid = RelationshipsControl(pDialog, IDC_ADV_POSITIONS_A); pGrid && pGrid->isVisible())
                      nType = i;
              }
              // Without a matching type the step ends here and the picker is not opened; the
              // driver then waits out its idle count and rejects the dialog.
              ASSERT_GE(nType, 1);
              RelationshipsClick(pDialog, IDC_ADV_SUBJECTS_A);
          }},
         {IDD_VYBER,
          [&](QWidget* pPicker) {
              auto* pNames = qobject_cast<QPlainTextEdit*>(RelationshipsControl(pPicker, IDC_VYBER_NAMES));
              ASSERT_NE(pNames, nullptr);
              pNames->setPlainText(QString::fromStdString(subject));
              RelationshipsClick(pPicker, IDC_VYBER_ADD_NAMES);
          }},
         {0,
          [](QWidget* pBox) {
              for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>())
                  if (p->isVisible()) return QTimer::singleShot(0, p, [p] { p->click(); });
          }},
         {IDD_VYBER, [](QWidget* pPicker) { RelationshipsClick(pPicker, IDOK); }},
         {IDD_VZTAH_ADV,
          [&](QWidget* pDialog) {
              // The window grew to the controls the rule type showed: the rule's name reads whole.
              auto* pType = qobject_cast<QComboBox*>(RelationshipsControl(pDialog, IDC_ADV_TYPE));
              ASSERT_NE(pType, nullptr);
              QStyleOptionComboBox option;
              // Gives the style the combo's real size and state, so the edit field it computes is
              // the room left for text beside the arrow.
              option.initFrom(pType);
              const QRect text =
                  pType->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pType);
              EXPECT_LE(pType->fontMetrics().horizontalAdvance(pType->currentText()), text.width())
                  << pType->currentText().toStdString();
              QWidget* pGrid = RelationshipsControl(pDialog, IDC_ADV_POSITIONS_A);
              ASSERT_NE(pGrid, nullptr);
              click(pGrid, cell(pGrid, 1, 2));  // Tuesday, third period
              pGrid->setFocus();
              QApplication::processEvents();
              // The cell cursor stands on the cell clicked: down a day and to the day's start.
              for (int nKey : {Qt::Key_Down, Qt::Key_Home, Qt::Key_Space}) {  // Wednesday, first period
                  QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, nKey == Qt::Key_Space ? QStringLiteral(" ") : QString());
                  QApplication::sendEvent(pGrid, &press);
              }
              gui_test::TypeText(pDialog, IDC_ADV_NOTE, QStringLiteral("Typed positions"));
              QApplication::processEvents();
              pDialog->grab().save(QString::fromStdString((RelationshipsTestArtifacts() / "advanced.png").string()));
              RelationshipsClick(pDialog, IDOK);
          }},
         {IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDOK); }}});
    EXPECT_EQ(nPlayed, 7u);
    ASSERT_EQ(rok.m_lstVztahyAdv.GetCount(), nBefore + 1);
    CVztahAdv* pAdded = rok.m_lstVztahyAdv.GetLast();
    // The rule's stored number, kept to compare with the reopened file. It is not the combo index
    // in nType, and the two are not compared.
    const int nTypeNumber = pAdded->m_nType;
    const int z = rok.GetFirstPeriod();
    // Lists the cells that differ from what was typed, as "day/period", so an empty list means a
    // match and a failure names the cells. With a first period of 1, a lost mouse click would give
    // "1/3".
    const auto positionsAsTyped = [&](const CVztahAdv& v) {
        std::vector<std::string> wrong;
        for (int d = 0; d < nRows; ++d)
            for (int h = z; h < rok.GetPeriodCount(); ++h) {
                // The two cells turned off: row 1, column 2 by the mouse, and row 2, column 0 by
                // Down, Home and Space. Columns count from the first period, hence z is added.
                const bool bOff = (d == 1 && h == z + 2) || (d == 2 && h == z);
                if (v.m_pPositionsA->AccessCellsAt(0, 0, d, h, nullptr, CVolno::OpMin) !=
                    (bOff ? kVolnoUnavailable : kVolnoAvailable))
                    wrong.push_back(std::to_string(d) + "/" + std::to_string(h));
            }
        return wrong;
    };
    EXPECT_EQ(positionsAsTyped(*pAdded), std::vector<std::string>{});

    // Edit, another click, Cancel: the relationship stays as it was.
    const std::size_t nCancelled = RunRelationshipsSteps(
        kYearCommandRelationships,
        {{IDD_VZTAHY,
          [&](QWidget* pList) {
              // The last row, the new relationship, chosen from the keyboard.
              QWidget* pGrid = RelationshipsControl(pList, IDC_VZTAHY_GRID);
              ASSERT_NE(pGrid, nullptr);
              pGrid->setFocus();
              QApplication::processEvents();
              QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
              QApplication::sendEvent(pGrid, &end);
              RelationshipsClick(pList, IDC_VZTAHY_EDIT);
          }},
         {IDD_VZTAH_ADV,
          [&](QWidget* pDialog) {
              QWidget* pGrid = RelationshipsControl(pDialog, IDC_ADV_POSITIONS_A);
              ASSERT_NE(pGrid, nullptr);
              // This cell is not one of the two typed ones, so if the change got past Cancel,
              // positionsAsTyped would list it.
              click(pGrid, cell(pGrid, 3, 3));
              RelationshipsClick(pDialog, IDCANCEL);
          }},
         {IDD_VZTAHY, [](QWidget* pList) { RelationshipsClick(pList, IDOK); }}});
    EXPECT_EQ(nCancelled, 3u);
    EXPECT_EQ(positionsAsTyped(*pAdded), std::vector<std::string>{});

    // Saved after the cancelled edit, so the file is checked for traces of that edit as well.
    ASSERT_TRUE(pDoc->OnSaveDocument((m_root / "saved.pux").string()));
    CPuxDoc reopened;
    ASSERT_TRUE(reopened.ReadDocumentFile((m_root / "saved.pux").string())) << reopened.GetLastError();
    ASSERT_EQ(reopened.m_pRok->m_lstVztahyAdv.GetCount(), nBefore + 1);
    const CVztahAdv* pSaved = reopened.m_pRok->m_lstVztahyAdv.GetLast();
    EXPECT_EQ(pSaved->m_nType, nTypeNumber);
    EXPECT_EQ(pSaved->m_strNote, "Typed positions");
    // Picking a subject for side A replaces "all subjects" with a list of one.
    EXPECT_EQ(pSaved->m_bAllPredmetA, 0);
    ASSERT_EQ(pSaved->m_lstPredmetA.GetCount(), 1);
    EXPECT_EQ(static_cast<CPredmet*>(pSaved->m_lstPredmetA.GetAt(0))->GetName(), subject);
    EXPECT_EQ(positionsAsTyped(*pSaved), std::vector<std::string>{});
}

}  // namespace
