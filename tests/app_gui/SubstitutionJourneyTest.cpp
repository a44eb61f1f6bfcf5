// A substitution planner's day in the real window: the program starts in substitution mode on
// the demo school's substitution data, the user records a teacher absent for the day through
// the ribbon's new-absence dialog, opens the day's list, takes the best ranked substitute (who
// teaches in the lesson's own room), prints the day to a PDF file, closes the program and
// starts it again: the substitution is there. Everything goes through the ribbon, the dialogs'
// controls and the file dialog; the substitution document is only read.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/Dialog.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "substitutions/CSuplDoc.h"
#include "substitutions/SuplMan.h"

namespace {

constexpr int kSuplJourneyNewAbsence = 2200;
constexpr int kSuplJourneyDayList = 2213;
constexpr int kSuplJourneyNextDay = 2199;

class SubstitutionJourneyTest : public CAppGuiTest {
protected:
    SubstitutionJourneyTest() : CAppGuiTest("pux_subst_journey_") {}
};

/// One answer to a modal window: true once it has done its part (then the next answer waits
/// for the next window).
using SuplJourneyAnswer = std::function<bool(QWidget*)>;

/// Plays the user in the modal windows, one answer after another; a window nobody expects is
/// noted and closed so that the test never hangs.
class SuplJourneyUser {
public:
    SuplJourneyUser() {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    void Then(SuplJourneyAnswer answer) { m_answers.push_back(std::move(answer)); }
    bool Done() const { return m_answers.empty(); }
    std::vector<std::string> m_unexpected;

private:
    void Tick() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible() || m_bBusy) return;
        if (pModal == m_pLast && pModal->property("suplJourneyWaiting").toBool() == false) return;
        m_bBusy = true;
        if (m_answers.empty()) {
            m_unexpected.push_back(pModal->objectName().toStdString() + ": " + pModal->windowTitle().toStdString());
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        } else if (m_answers.front()(pModal)) {
            m_answers.pop_front();
            m_pLast = pModal;
            pModal->setProperty("suplJourneyWaiting", !m_answers.empty());
        }
        m_bBusy = false;
    }
    QTimer m_timer;
    std::deque<SuplJourneyAnswer> m_answers;
    QWidget* m_pLast = nullptr;
    bool m_bBusy = false;
};

QMainWindow* SuplJourneyWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("puxMainWindow")) return qobject_cast<QMainWindow*>(w);
    return nullptr;
}

template <class T>
T* SuplJourneyControl(QWidget* pWindow, int nId) {
    for (T* p : pWindow->findChildren<T*>())
        if (p->property("puxControlId").toInt() == nId) return p;
    return nullptr;
}

/// Clicks a dialog's button later, from the event loop (the click may open a window itself).
bool SuplJourneyClick(QWidget* pWindow, int nId) {
    auto* p = SuplJourneyControl<QAbstractButton>(pWindow, nId);
    if (!p || !p->isVisible() || !p->isEnabled()) return false;
    QTimer::singleShot(0, p, [p] { p->click(); });
    return true;
}

/// The ribbon's command, as a click on its button or its menu entry.
bool SuplJourneyRibbon(QMainWindow* pWindow, int nId) {
    const QString name = QStringLiteral("cmd_%1").arg(nId);
    for (QToolButton* p : pWindow->findChildren<QToolButton*>(name))
        if (p->isEnabled()) {
            p->click();
            return true;
        }
    for (QAction* p : pWindow->findChildren<QAction*>(name))
        if (p->isEnabled()) {
            p->trigger();
            return true;
        }
    return false;
}

void SuplJourneyType(QLineEdit* pField, const QString& text) {
    pField->setFocus();
    pField->selectAll();
    for (const QChar c : text) {
        const int nKey = c.isLetter() ? c.toUpper().unicode() : c.unicode();
        QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &press);
        QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pField, &release);
    }
}

/// Where the pictures of the windows go (the build's artifacts folder).
std::filesystem::path SuplJourneyArtifacts() {
    const char* dir = std::getenv("PUX_ARTIFACT_DIR");
    std::filesystem::path out = dir && *dir ? dir : std::filesystem::temp_directory_path() / "pux-artifacts";
    out /= "substitutions";
    std::filesystem::create_directories(out);
    return out;
}

bool SuplJourneyWait(const std::function<bool()>& done, int nLimitMs = 120000) {
    const QDeadlineTimer deadline(nLimitMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// A teacher of the demo who teaches on the current day (by the day's timetable).
std::string SuplJourneyTeacherOfTheDay(const CSuplDoc& doc) {
    const CRok* pRok = doc.GetRokForDay(-1);
    if (!pRok) return {};
    for (CKarta* k : pRok->m_lstKarty)
        if (k->m_pHodina && !k->m_pHodina->m_lstUcitelia.IsEmpty() && doc.CardTakesPlace(doc.m_nCurrentDay, *k))
            return static_cast<CUcitel*>(k->m_pHodina->m_lstUcitelia.GetHead())->m_strName;
    return {};
}

TEST_F(SubstitutionJourneyTest, AbsentTeacherRankedSubstitutePrintedSavedAndReopened) {
    // The demo school's substitution data in the user's substitution folder.
    const std::filesystem::path supl = m_root / "user" / "supl";
    std::filesystem::create_directories(supl);
    for (const auto& entry : std::filesystem::directory_iterator(GetProgramFolder() + "demos/supl"))
        std::filesystem::copy_file(entry.path(), supl / entry.path().filename());
    const std::filesystem::path pdf = m_root / "day.pdf";
    int nDay = -1;
    std::string teacher, substitute;
    {
        CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
        ASSERT_TRUE(app.InitInstance({"-Z1"}));
        QMainWindow* pWindow = SuplJourneyWindow();
        ASSERT_NE(pWindow, nullptr);
        pWindow->resize(1024, 768);
        CSuplDoc* pDoc = app.GetSubstitutionDocument();
        ASSERT_NE(pDoc, nullptr);
        ASSERT_NE(pDoc->GetRokForDay(-1), nullptr) << "the demo's timetable version";
        // On to a day with lessons, with the ribbon's next-day button.
        for (int i = 0; i < 7 && SuplJourneyTeacherOfTheDay(*pDoc).empty(); ++i)
            ASSERT_TRUE(SuplJourneyRibbon(pWindow, kSuplJourneyNextDay));
        teacher = SuplJourneyTeacherOfTheDay(*pDoc);
        ASSERT_FALSE(teacher.empty());
        nDay = pDoc->m_nCurrentDay;

        SuplJourneyUser user;
        // The new-absence dialog: the teacher's name typed, the whole day, OK.
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog265")) return false;
            auto* pCombo = SuplJourneyControl<QComboBox>(pModal, 1306);
            if (!pCombo || !pCombo->lineEdit()) return false;
            SuplJourneyType(pCombo->lineEdit(), QString::fromStdString(teacher));
            pModal->grab().save(QString::fromStdString((SuplJourneyArtifacts() / "new_absence.png").string()));
            return SuplJourneyClick(pModal, IDOK);
        });
        ASSERT_TRUE(SuplJourneyRibbon(pWindow, kSuplJourneyNewAbsence));
        ASSERT_TRUE(SuplJourneyWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(pDoc->m_absences.size(), 1u);
        EXPECT_EQ(pDoc->m_absences.front()->GetAbsenteeName(), teacher);
        ASSERT_FALSE(pDoc->m_records.Day(nDay).empty()) << "the teacher's lessons need substitutes";

        // The day's list: the candidates are ranked; the best one is taken; the day printed.
        int nCandidates = 0;
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog30750")) return false;
            auto* pRecords = SuplJourneyControl<QListWidget>(pModal, 3002);
            auto* pCandidates = SuplJourneyControl<QListWidget>(pModal, 3003);
            if (!pRecords || !pCandidates || pCandidates->count() == 0) return false;
            nCandidates = pCandidates->count();
            substitute = pCandidates->item(0)->text().toStdString();
            substitute = substitute.substr(0, substitute.find("   "));
            pModal->grab().save(QString::fromStdString((SuplJourneyArtifacts() / "day_list.png").string()));
            return SuplJourneyClick(pModal, 3004);
        });
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog30750")) return false;
            return SuplJourneyClick(pModal, 3009);
        });
        user.Then([&](QWidget* pModal) {
            auto* pDialog = qobject_cast<QFileDialog*>(pModal);
            if (!pDialog) return false;
            auto* pName = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!pName) return false;
            pName->setText(QString::fromStdString(pdf.string()));
            QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
            QCoreApplication::postEvent(pName, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
            return true;
        });
        user.Then([&](QWidget* pModal) {
            if (pModal->objectName() != QStringLiteral("dialog30750")) return false;
            return SuplJourneyClick(pModal, IDOK);
        });
        ASSERT_TRUE(SuplJourneyRibbon(pWindow, kSuplJourneyDayList));
        ASSERT_TRUE(SuplJourneyWait([&] { return user.Done() && !QApplication::activeModalWidget(); }));
        EXPECT_TRUE(user.m_unexpected.empty()) << user.m_unexpected.front();
        EXPECT_GT(nCandidates, 1);
        const CRurazuriziAbstract& record = *pDoc->m_records.Day(nDay).front();
        ASSERT_NE(record.m_pSubstitute, nullptr);
        EXPECT_EQ(record.m_pSubstitute->m_strName, substitute);
        EXPECT_NE(record.m_pSubstitute->m_strName, teacher);
        // Taught by the substitute in the lesson's own room.
        std::string room;
        if (record.m_pUcebna) room = record.m_pUcebna->m_strName;
        const auto* pCard = dynamic_cast<const CRurazuriziSKartou*>(&record);
        ASSERT_NE(pCard, nullptr);
        ASSERT_NE(pCard->GetKarta(), nullptr);
        const CUcebna* pCardRoom = pCard->GetKarta()->GetUcebnaInSlot(0);
        ASSERT_NE(pCardRoom, nullptr) << "the demo's lessons have their rooms";
        EXPECT_EQ(room, pCardRoom->m_strName);
        // The printed day.
        std::ifstream in(pdf, std::ios::binary);
        std::string head(5, '\0');
        in.read(head.data(), 5);
        EXPECT_EQ(head, "%PDF-");
        EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
        std::filesystem::copy_file(pdf, SuplJourneyArtifacts() / "day.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
        app.ExitInstance();
    }
    // Started again: the absence and the substitution are there.
    CPuxApp again({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(again.InitInstance({"-Z1"}));
    const CSuplDoc* pDoc = again.GetSubstitutionDocument();
    ASSERT_NE(pDoc, nullptr);
    ASSERT_EQ(pDoc->m_absences.size(), 1u);
    ASSERT_FALSE(pDoc->m_records.Day(nDay).empty());
    const CRurazuriziAbstract& record = *pDoc->m_records.Day(nDay).front();
    ASSERT_NE(record.m_pSubstitute, nullptr);
    EXPECT_EQ(record.m_pSubstitute->m_strName, substitute);
    ASSERT_NE(record.m_pUcebna, nullptr) << "the room was stored with the substitute";
    // Closing made an automatic backup.
    bool bBackup = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root / "user"))
        if (entry.path().filename().string().rfind("autosave_subst_", 0) == 0) bBackup = true;
    EXPECT_TRUE(bBackup);
    again.ExitInstance();
}

}  // namespace
