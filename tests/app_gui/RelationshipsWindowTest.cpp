// The card relationships as a user reaches them: the ribbon's Relations command opens the
// list over the demo school; Add opens the relationship dialog, where the user picks a kind
// and types a note; OK puts the relationship into the year. Cancel in the relationship
// dialog adds nothing. The windows are saved as PNGs.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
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
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "ui/CVyberDlg.h"

namespace {

std::filesystem::path RelationshipsTestArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path path = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    path /= "relationships";
    std::filesystem::create_directories(path);
    return path;
}

QWidget* RelationshipsControl(QWidget* pWindow, int nId) {
    for (QWidget* p : pWindow->findChildren<QWidget*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

/// Clicks the control once the event loop is back (the click may open a modal window).
void RelationshipsClick(QWidget* pWindow, int nId) {
    auto* pButton = qobject_cast<QAbstractButton*>(RelationshipsControl(pWindow, nId));
    ASSERT_NE(pButton, nullptr) << nId;
    QTimer::singleShot(0, pButton, [pButton] { pButton->click(); });
}

/// One step: the template of the modal window it acts on (0: a message box), and the action.
struct SRelationshipsStep {
    int nTemplate;
    std::function<void(QWidget*)> act;
};

/// The ribbon's button of the command, its tab brought to the front.
QAbstractButton* RelationshipsRibbonButton(int nId) {
    QMainWindow* pWindow = nullptr;
    for (QWidget* p : QApplication::topLevelWidgets())
        if (auto* pMain = qobject_cast<QMainWindow*>(p)) pWindow = pMain;
    if (!pWindow) return nullptr;
    const auto visible = [&]() -> QAbstractButton* {
        for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>(QStringLiteral("cmd_%1").arg(nId)))
            if (p->isVisible()) return p;
        return nullptr;
    };
    auto* pTabs = pWindow->findChild<QTabBar*>(QStringLiteral("puxRibbonTabs"));
    for (int i = 0; !visible() && pTabs && i < pTabs->count(); ++i) {
        if (!pTabs->isTabVisible(i)) continue;
        pTabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    return visible();
}

/// Clicks the ribbon's button of the command while a timer plays the steps on the modal windows in turn; a window no
/// step expects is closed (so the test never hangs). Answers the number of steps played.
std::size_t RunRelationshipsSteps(int nCommand, std::vector<SRelationshipsStep> steps) {
    std::size_t nNext = 0;
    QWidget* pLast = nullptr;
    int nIdle = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        // A window acted on waits until it is on top again for a whole tick.
        if (pModal != pLast) {
            pLast = pModal;
            return;
        }
        pLast = nullptr;
        const bool bBox = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) != nullptr;
        const std::string name = bBox ? std::string("dialog0") : pModal->objectName().toStdString();
        if (nNext < steps.size() && name == "dialog" + std::to_string(steps[nNext].nTemplate)) {
            nIdle = 0;
            steps[nNext++].act(pModal);
        } else if (++nIdle > 50) {
            ADD_FAILURE() << "unexpected window " << name;
            nIdle = 0;
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        }
    });
    QAbstractButton* pButton = RelationshipsRibbonButton(nCommand);
    EXPECT_NE(pButton, nullptr) << "the ribbon shows command " << nCommand;
    if (!pButton) return 0;
    driver.start(50);
    pButton->click();  // returns once the list is closed
    driver.stop();
    return nNext;
}

class RelationshipsWindowTest : public CAppGuiTest {
protected:
    RelationshipsWindowTest() : CAppGuiTest("pux-relationships-gui-") {}
};

TEST_F(RelationshipsWindowTest, TheRibbonOpensTheListWhoseAddPutsARelationshipIntoTheYear) {
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(GetProgramFolder() + "demos/demo.pux");
    ASSERT_NE(pDoc, nullptr);
    CRok& rok = *pDoc->m_pRok;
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
              QTimer::singleShot(0, pDialog, [pDialog, out] {
                  if (auto* pNote = qobject_cast<QLineEdit*>(RelationshipsControl(pDialog, IDC_VZTAH_NOTE))) {
                      pNote->setFocus();
                      for (QChar c : QStringLiteral("Typed in the window")) {
                          QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                          QApplication::sendEvent(pNote, &press);
                      }
                  }
                  pDialog->grab().save(QString::fromStdString((out / "relationship.png").string()));
              });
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
    EXPECT_EQ(pAdded->m_bVsetkyTriedy, 1);
    EXPECT_EQ(pAdded->m_strNote, "Typed in the window");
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
    EXPECT_EQ(pAdded->m_nPoradie, rok.m_lstVztahy.GetCount() + rok.m_lstVztahyAdv.GetCount());

    // A second one over two subjects picked by their names: "must be on the same day".
    ASSERT_GE(rok.m_lstPredmety.GetCount(), 2);
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    CPredmet* pSecond = rok.m_lstPredmety.GetAt(1);
    const QString names = QString::fromStdString(pFirst->GetName() + "\n" + pSecond->GetName());
    const std::size_t nPicked = RunRelationshipsSteps(
        kYearCommandRelationships,
        {{IDD_VZTAHY, [&](QWidget* pList) { RelationshipsClick(pList, IDC_VZTAHY_NEW); }},
         {IDD_NOVY_VZTAH,
          [&](QWidget* pDialog) {
              RelationshipsClick(pDialog, IDC_VZTAH_KIND_SAME_DAY);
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
    EXPECT_EQ(pPair->m_nTyp, VztahMusiaVJedenDenAnyOrder);
    EXPECT_EQ(pPair->m_lstPredmety.GetCount(), 2);
    EXPECT_TRUE(pPair->m_lstPredmety.Contains(pFirst) && pPair->m_lstPredmety.Contains(pSecond));
}

}  // namespace
