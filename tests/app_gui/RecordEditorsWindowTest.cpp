// The record editors as a user reaches them: the ribbon's record commands open the lists of
// the active timetable, whose buttons open the record dialogs. A timer plays the user on each
// modal window in turn (typing with key events, clicking the buttons); every window is saved
// as a PNG beside the other artifacts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "platform/qt/QtApp.h"
#include "records/CPredmet.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/dlg/CPredmetDetailsDlg.h"
#include "records/dlg/CPredmetDlg.h"
#include "records/dlg/CRecordListDlg.h"
#include "records/dlg/CUcebnaDlg.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CUcitelDlg.h"
#include "ui/CMainFrame.h"

namespace {

/// What the user does in one modal window: the window's name ("dialog" and its template, or
/// "box" for a message box) and the action.
struct SRecordEditorStep {
    std::string m_strWindow;
    std::function<void(QWidget*)> m_act;
};

std::string RecordEditorWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// Runs the command from the main frame while a timer plays the steps in order, each on the
/// modal window it names. A window that no step expects (or a script that stalls) is cancelled,
/// so the test never hangs; the steps not played are returned.
std::vector<std::string> RunRecordEditorScript(CPuxApp& app, int nCommand, std::vector<SRecordEditorStep> steps) {
    std::size_t nNext = 0;
    int nIdleTicks = 0;
    QWidget* pSeen = nullptr;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        // A window acts once it was on top at the tick before too: a list the user came back to
        // from a closed dialog has then filled its rows again.
        const bool bSettled = pModal && pModal == pSeen;
        pSeen = pModal;
        if (!bSettled) return;
        if (nNext < steps.size() && RecordEditorWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {  // ten seconds
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << RecordEditorWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            nIdleTicks = 0;
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    driver.start(50);
    app.GetMainFrame()->OnCommand(nCommand);
    driver.stop();
    std::vector<std::string> left;
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

void RecordEditorClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            // From the event loop: the click may open a modal window of its own.
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

void RecordEditorType(QWidget* pWindow, int nId, const QString& text) {
    auto* pEdit = gui_test::Ctl<QLineEdit>(pWindow, nId);
    ASSERT_NE(pEdit, nullptr) << nId;
    pEdit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(pEdit, &del);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pEdit, &press);
    }
}

/// Types a person's name into the teacher dialog: as one text, or as first and last name when
/// the dialog shows the name's parts.
void RecordEditorTypeName(QWidget* pWindow, const QString& first, const QString& last) {
    if (gui_test::Ctl<QLineEdit>(pWindow, IDC_UCITEL_NAME)->isVisible()) {
        RecordEditorType(pWindow, IDC_UCITEL_NAME, first + " " + last);
    } else {
        RecordEditorType(pWindow, IDC_UCITEL_FIRST, first);
        RecordEditorType(pWindow, IDC_UCITEL_LAST, last);
    }
}

/// Selects the row of the record with that name or short name.
void RecordEditorSelectRow(QWidget* pWindow, const QString& name) {
    auto* pList = gui_test::Ctl<QListWidget>(pWindow, IDC_RECORDLIST_LIST);
    ASSERT_NE(pList, nullptr);
    for (int i = 0; i < pList->count(); ++i)
        if (const QString row = pList->item(i)->text();
            row == name || row.startsWith(name + "  (") || row.endsWith("(" + name + ")")) {
            pList->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << "no row " << name.toStdString();
}

void RecordEditorShot(QWidget* pWindow, const std::string& name) {
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "records" / name).string()));
}

/// The teacher whose name holds every one of the texts, or null.
CUcitel* RecordEditorTeacher(CRok& rok, const std::vector<std::string>& parts) {
    for (CUcitel* p : rok.m_lstUcitelia) {
        bool bAll = true;
        for (const std::string& part : parts) bAll = bAll && p->GetName().find(part) != std::string::npos;
        if (bAll) return p;
    }
    return nullptr;
}

class RecordEditorsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() / ("pux-records-gui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "user");
        std::filesystem::create_directories(m_root / "temp");
        std::filesystem::create_directories(gui_test::ArtifactDir() / "records");
        SetProfilePathOverride(m_root / "pux.ini");
        WriteProfileString("Language", "Lang0", "e");
        WriteProfileString("versioncheck", "Enabled", "0");
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        m_pApp = std::make_unique<CPuxApp>(
            SAppEnvironment{GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(m_pApp->InitInstance({}));
        // A copy of the demo school: the installation's file stays as it is.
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
        UninstallQtBackend();
        SetProfilePathOverride({});
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root;
    std::unique_ptr<CPuxApp> m_pApp;
    CPuxDoc* m_pDoc = nullptr;
};

TEST_F(RecordEditorsWindowTest, TeachersCommandAddsATeacherAndSetsItsConstraints) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcitelia.GetCount();
    ASSERT_FALSE(m_pDoc->IsModified());
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32774,
        {{"dialog133",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1038")));
              RecordEditorShot(p, "teachers_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog134",
          [](QWidget* p) {
              RecordEditorTypeName(p, QStringLiteral("Grace"), QStringLiteral("Hopper"));
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_UCITEL_SHORT)->text(), QStringLiteral("GH"));
              RecordEditorType(p, IDC_UCITEL_CONTRACT, QStringLiteral("22,5"));
              RecordEditorShot(p, "teacher.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog133",
          [](QWidget* p) {
              RecordEditorSelectRow(p, QStringLiteral("GH"));
              RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
          }},
         {"dialog191",
          [](QWidget* p) {
              RecordEditorShot(p, "teacher_details.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstUcitelia.GetCount(), nBefore + 1);
    CUcitel* pNew = RecordEditorTeacher(rok, {"Grace", "Hopper"});
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetShortName(), "GH");
    EXPECT_DOUBLE_EQ(pNew->m_dContract, 22.5);
    EXPECT_EQ(pNew->m_pRok, &rok);
    EXPECT_TRUE(m_pDoc->IsModified());
}

TEST_F(RecordEditorsWindowTest, CancelChangesNothing) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcitelia.GetCount();
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    const std::string name = pFirst->GetName();
    const double dContract = pFirst->m_dContract;
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_ADD); }},
                               {"dialog134",
                                [](QWidget* p) {
                                    RecordEditorTypeName(p, QStringLiteral("Alan"), QStringLiteral("Turing"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog134",
                                [](QWidget* p) {
                                    RecordEditorTypeName(p, QStringLiteral("Somebody"), QStringLiteral("Else"));
                                    RecordEditorType(p, IDC_UCITEL_CONTRACT, QStringLiteral("31"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_DELETE); }},
                               // Delete asks first; "No" keeps the teacher.
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDNO); }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nBefore);
    EXPECT_EQ(RecordEditorTeacher(rok, {"Alan", "Turing"}), nullptr);
    EXPECT_EQ(pFirst->GetName(), name);
    EXPECT_EQ(pFirst->m_dContract, dContract);
    EXPECT_FALSE(m_pDoc->IsModified());
}

TEST_F(RecordEditorsWindowTest, AnUnreadableContractIsUnsetAndDeleteAsksFirst) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcitel* pFirst = rok.m_lstUcitelia.GetAt(0);
    const std::string name = pFirst->GetName();
    const int nBefore = rok.m_lstUcitelia.GetCount();
    pFirst->m_dContract = 20;
    const std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               // An unreadable contract leaves the teacher without one.
                               {"dialog134",
                                [](QWidget* p) {
                                    RecordEditorType(p, IDC_UCITEL_CONTRACT, QStringLiteral("abc"));
                                    RecordEditorClick(p, IDOK);
                                }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pFirst->m_dContract, kUnsetDecimal);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Delete, answered "Yes".
    const std::vector<std::string> leftDelete =
        RunRecordEditorScript(*m_pApp, 32774,
                              {{"dialog133",
                                [name](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(name));
                                    RecordEditorClick(p, IDC_RECORDLIST_DELETE);
                                }},
                               {"box", [](QWidget* p) { RecordEditorClick(p, IDYES); }},
                               {"dialog133", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(leftDelete.empty()) << leftDelete.front();
    EXPECT_EQ(rok.m_lstUcitelia.GetCount(), nBefore - 1);
    EXPECT_EQ(RecordEditorTeacher(rok, {name}), nullptr);
}

}  // namespace

namespace {

CPredmet* RecordEditorSubject(CRok& rok, const std::string& name) {
    for (CPredmet* p : rok.m_lstPredmety)
        if (p->GetName() == name) return p;
    return nullptr;
}

TEST_F(RecordEditorsWindowTest, SubjectsCommandAddsAndRenamesSubjects) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstPredmety.GetCount();
    CPredmet* pFirst = rok.m_lstPredmety.GetAt(0);
    const std::string firstName = pFirst->GetName();
    const std::int64_t nFirstId = pFirst->m_nChrId;
    const std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32775,
        {{"dialog106",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1021")));
              RecordEditorShot(p, "subjects_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog130",
          [](QWidget* p) {
              RecordEditorType(p, IDC_PREDMET_NAME, QStringLiteral("Applied Physics"));
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_SHORT)->text(), QStringLiteral("AP"));
              EXPECT_FALSE(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_NUMBER)->isVisible());
              RecordEditorShot(p, "subject.png");
              RecordEditorClick(p, IDOK);
          }},
         // OK without a change keeps the subject's unique id.
         {"dialog106",
          [firstName](QWidget* p) {
              RecordEditorSelectRow(p, QString::fromStdString(firstName));
              RecordEditorClick(p, IDC_RECORDLIST_EDIT);
          }},
         {"dialog130",
          [](QWidget* p) {
              EXPECT_NE(gui_test::Ctl<QLineEdit>(p, IDC_PREDMET_SHORT)->text(), QString());
              RecordEditorClick(p, IDOK);
          }},
         {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstPredmety.GetCount(), nBefore + 1);
    CPredmet* pNew = RecordEditorSubject(rok, "Applied Physics");
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetShortName(), "AP");
    EXPECT_EQ(pNew->m_pRok, &rok);
    EXPECT_EQ(pFirst->m_nChrId, nFirstId);
    EXPECT_TRUE(m_pDoc->IsModified());

    // Changing only the short name renames the subject and gives it a new unique id; a
    // rename that is cancelled changes nothing.
    const std::vector<std::string> leftRename =
        RunRecordEditorScript(*m_pApp, 32775,
                              {{"dialog106",
                                [firstName](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(firstName));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog130",
                                [](QWidget* p) {
                                    RecordEditorType(p, IDC_PREDMET_NAME, QStringLiteral("Nothing"));
                                    RecordEditorClick(p, IDCANCEL);
                                }},
                               {"dialog106",
                                [firstName](QWidget* p) {
                                    RecordEditorSelectRow(p, QString::fromStdString(firstName));
                                    RecordEditorClick(p, IDC_RECORDLIST_EDIT);
                                }},
                               {"dialog130",
                                [](QWidget* p) {
                                    RecordEditorType(p, IDC_PREDMET_SHORT, QStringLiteral("Zq"));
                                    RecordEditorClick(p, IDOK);
                                }},
                               {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(leftRename.empty()) << leftRename.front();
    EXPECT_EQ(pFirst->GetName(), firstName);
    EXPECT_EQ(pFirst->GetShortName(), "Zq");
    EXPECT_NE(pFirst->m_nChrId, nFirstId);
}

TEST_F(RecordEditorsWindowTest, SubjectsCancelAndDelete) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstPredmety.GetCount();
    const std::string name = rok.m_lstPredmety.GetAt(0)->GetName();
    const auto deleteFirst = [name](int nAnswer) {
        return std::vector<SRecordEditorStep>{{"dialog106",
                                               [name](QWidget* p) {
                                                   RecordEditorSelectRow(p, QString::fromStdString(name));
                                                   RecordEditorClick(p, IDC_RECORDLIST_DELETE);
                                               }},
                                              {"box", [nAnswer](QWidget* p) { RecordEditorClick(p, nAnswer); }},
                                              {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDOK); }}};
    };
    // A new subject cancelled, then a "No" to deleting: nothing changes.
    std::vector<SRecordEditorStep> steps = {{"dialog106", [](QWidget* p) { RecordEditorClick(p, IDC_RECORDLIST_ADD); }},
                                            {"dialog130", [](QWidget* p) {
                                                 RecordEditorType(p, IDC_PREDMET_NAME, QStringLiteral("Astronomy"));
                                                 RecordEditorClick(p, IDCANCEL);
                                             }}};
    for (SRecordEditorStep& step : deleteFirst(IDNO)) steps.push_back(std::move(step));
    std::vector<std::string> left = RunRecordEditorScript(*m_pApp, 32775, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), nBefore);
    EXPECT_EQ(RecordEditorSubject(rok, "Astronomy"), nullptr);
    EXPECT_FALSE(m_pDoc->IsModified());

    left = RunRecordEditorScript(*m_pApp, 32775, deleteFirst(IDYES));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(rok.m_lstPredmety.GetCount(), nBefore - 1);
    EXPECT_EQ(RecordEditorSubject(rok, name), nullptr);
    EXPECT_TRUE(m_pDoc->IsModified());
}

/// The steps that open the constraints of the subject from the subjects list, act on them
/// and close the list.
std::vector<SRecordEditorStep> RecordEditorSubjectConstraints(const std::string& name,
                                                              std::function<void(QWidget*)> act) {
    return {{"dialog106",
             [name](QWidget* p) {
                 RecordEditorSelectRow(p, QString::fromStdString(name));
                 RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
             }},
            {"dialog30751", std::move(act)},
            {"dialog106", [](QWidget* p) { RecordEditorClick(p, IDOK); }}};
}

TEST_F(RecordEditorsWindowTest, SubjectConstraintsReadWeightRangeAndLevel) {
    CPredmet* pSubject = m_pDoc->m_pRok->m_lstPredmety.GetAt(0);
    const std::string name = pSubject->GetName();
    pSubject->m_nDistributionLevel = -1;
    pSubject->m_nContractWeight = 100;

    // Cancel keeps everything, typed texts included.
    std::vector<std::string> left =
        RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [](QWidget* p) {
            RecordEditorType(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("7"));
            RecordEditorType(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("3-4"));
            RecordEditorClick(p, IDCANCEL);
        }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 100);
    EXPECT_EQ(pSubject->m_nDistributionLevel, -1);
    EXPECT_FALSE(m_pDoc->IsModified());

    // "1,5" is one and a half; "12+" has no upper bound; the default level is stored as 0.
    QString levelText;
    left = RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [&levelText](QWidget* p) {
        RecordEditorType(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("1,5"));
        RecordEditorType(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("12+"));
        levelText = gui_test::Ctl<QLabel>(p, IDC_PREDMET_DETAILS_LEVEL_TEXT)->text();
        RecordEditorShot(p, "subject_details.png");
        RecordEditorClick(p, IDOK);
    }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 150);
    EXPECT_EQ(pSubject->m_nMinStudents, 12);
    EXPECT_EQ(pSubject->m_nMaxStudents, -1);
    EXPECT_EQ(pSubject->m_nDistributionLevel, 0);
    EXPECT_TRUE(levelText.startsWith(QString::fromStdString(TranslateText("#3727")))) << levelText.toStdString();
    EXPECT_TRUE(m_pDoc->IsModified());

    // Unreadable texts: the weight counts as 1, the range as no range.
    left = RunRecordEditorScript(*m_pApp, 32775, RecordEditorSubjectConstraints(name, [](QWidget* p) {
        RecordEditorType(p, IDC_PREDMET_DETAILS_WEIGHT, QStringLiteral("abc"));
        RecordEditorType(p, IDC_PREDMET_DETAILS_STUDENTS, QStringLiteral("x-y"));
        RecordEditorClick(p, IDOK);
    }));
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(pSubject->m_nContractWeight, 100);
    EXPECT_EQ(pSubject->m_nMinStudents, -1);
    EXPECT_EQ(pSubject->m_nMaxStudents, -1);
}

TEST_F(RecordEditorsWindowTest, RoomsCommandAddsARoomAndReadsItsCapacity) {
    CRok& rok = *m_pDoc->m_pRok;
    const int nBefore = rok.m_lstUcebne.GetCount();
    std::vector<std::string> left = RunRecordEditorScript(
        *m_pApp, 32777,
        {{"dialog138",
          [](QWidget* p) {
              EXPECT_EQ(p->windowTitle(), QString::fromStdString(TranslateText("#1085")));
              RecordEditorShot(p, "rooms_list.png");
              RecordEditorClick(p, IDC_RECORDLIST_ADD);
          }},
         {"dialog139",
          [](QWidget* p) {
              RecordEditorType(p, IDC_UCEBNA_NAME, QStringLiteral("Observatory"));
              EXPECT_EQ(gui_test::Ctl<QLineEdit>(p, IDC_UCEBNA_SHORT)->text(), QStringLiteral("O"));
              RecordEditorType(p, IDC_UCEBNA_SHORT, QStringLiteral("Obs"));
              RecordEditorShot(p, "room.png");
              RecordEditorClick(p, IDOK);
          }},
         {"dialog138", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    ASSERT_EQ(rok.m_lstUcebne.GetCount(), nBefore + 1);
    CUcebna* pRoom = rok.m_lstUcebne.GetAt(nBefore);
    EXPECT_EQ(pRoom->GetName(), "Observatory");
    EXPECT_EQ(pRoom->GetShortName(), "Obs");
    EXPECT_EQ(pRoom->m_pRok, &rok);
    EXPECT_TRUE(m_pDoc->IsModified());

    struct SCase {
        const char* pszTyped;
        int nExpected;
        bool bOk;
    };
    // Cancel keeps what was there.
    const SCase cases[] = {{"30", 30, true},       {"45", 30, false}, {"0", -1, true},
                           {"25000", 20000, true}, {"abc", -1, true}, {"", -1, true}};
    for (const SCase& c : cases) {
        left = RunRecordEditorScript(*m_pApp, 32777,
                                     {{"dialog138",
                                       [](QWidget* p) {
                                           RecordEditorSelectRow(p, QStringLiteral("Obs"));
                                           RecordEditorClick(p, IDC_RECORDLIST_CONSTRAINTS);
                                       }},
                                      {"dialog685",
                                       [&c](QWidget* p) {
                                           RecordEditorType(p, IDC_UCEBNA_CAPACITY, QString::fromUtf8(c.pszTyped));
                                           if (c.nExpected == 20000) RecordEditorShot(p, "room_details.png");
                                           RecordEditorClick(p, c.bOk ? IDOK : IDCANCEL);
                                       }},
                                      {"dialog138", [](QWidget* p) { RecordEditorClick(p, IDOK); }}});
        EXPECT_TRUE(left.empty()) << c.pszTyped;
        EXPECT_EQ(pRoom->m_nCapacity, c.nExpected) << "typed \"" << c.pszTyped << "\"";
    }
}

}  // namespace
