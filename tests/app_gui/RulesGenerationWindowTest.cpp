// Rules that decide a small school's timetable, set as a user sets them and generated from the
// ribbon: a seeded school of three classes opened from its file; a teacher's days a week limited
// in the teacher's constraints, a class's first period of Monday and Tuesday made time off by
// right clicks in its time-off grid, a subject's last day made time off by a right click on the
// day, two subjects kept off one day by a strict relationship typed in the relationships list, and
// the second of them kept off the third day by a strict advanced relationship whose positions grid
// masks that day. Saved, the file opened again holds the five rules as typed; generated from the
// ribbon, a plain count over the placed cards (not the engine's checks) finds every card placed,
// nothing of the class or the subject on its time off, the two subjects never on one day and
// nothing of the second on its masked day; the days a week are a wish of high importance, so a run
// may leave them, and then the summary counts a broken wish and the check names the teacher. A
// card then locked onto the class's time off is named by the check's report.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordListRows.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "app_gui/AppGuiTest.h"
#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "fixtures/SchoolGenerator.h"
#include "generation_ui/dlg/CCheckDlg.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CGenerEndSuccessDlg.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "records/dlg/CRecordEditors.h"
#include "wizard/dlg/CWizardSheet.h"
#include "records/dlg/CUcitelDetailsDlg.h"
#include "records/dlg/CVolnoDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CVyberDlg.h"

namespace {

struct SRulesStep {
    std::string m_strWindow;  ///< "dialog" and the template, or "box" for a message box
    std::function<void(QWidget*)> m_act;
};

std::string RulesWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

/// Runs the command from the main frame while a timer plays the steps on the modal windows in
/// turn; a window no step expects is closed after a while (the test never hangs). Answers the
/// steps not played.
std::vector<std::string> RunRulesScript(CPuxApp& app, int nCommand, std::vector<SRulesStep> steps) {
    std::size_t nNext = 0;
    int nIdle = 0;
    QWidget* pSettling = nullptr;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const bool bSettled = pModal == pSettling;
        pSettling = pModal;
        if (!bSettled) return;
        pSettling = nullptr;
        if (nNext < steps.size() && RulesWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdle = 0;
            steps[nNext++].m_act(pModal);
        } else if (++nIdle > 100) {
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << RulesWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            nIdle = 0;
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

void RulesClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId || p->objectName() == QStringLiteral("button%1").arg(nId)) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId;
}

void RulesSelectRow(QWidget* pWindow, const std::string& name) {
    const QStringList rows = record_list_test::Rows(pWindow);
    const QString text = QString::fromStdString(name);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i] == text || rows[i].startsWith(text + "  (") || rows[i].endsWith("(" + text + ")")) {
            EXPECT_TRUE(record_list_test::Click(pWindow, i)) << name;
            return;
        }
    ADD_FAILURE() << "no row " << name << " in " << rows.join("; ").toStdString();
}

/// Chooses the records by their names in the selection dialog (then its box, then OK).
std::vector<SRulesStep> RulesPick(const std::string& names) {
    return {{"dialog206",
             [names](QWidget* p) {
                 auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                 ASSERT_NE(pNames, nullptr);
                 pNames->setPlainText(QString::fromStdString(names));
                 RulesClick(p, IDC_VYBER_ADD_NAMES);
             }},
            {"box", [](QWidget* p) { RulesClick(p, IDOK); }},
            {"dialog206", [](QWidget* p) { RulesClick(p, IDOK); }}};
}

/// The centre of a cell of the time-off grid (column -1: the day's header).
QPoint RulesTimeOffPoint(QWidget* pGrid, int nRows, int nColumns, int nRow, int nColumn) {
    const int nHeaderWidth = std::min(pGrid->width() * 12 / 100, 50);
    const int nHeaderHeight = pGrid->height() * 12 / 100;
    const int nCellWidth = (pGrid->width() - nHeaderWidth) / nColumns;
    const int nCellHeight = (pGrid->height() - nHeaderHeight) / nRows;
    const int y = nHeaderHeight + nRow * nCellHeight + nCellHeight / 2;
    return nColumn < 0 ? QPoint(nHeaderWidth / 2, y) : QPoint(nHeaderWidth + nColumn * nCellWidth + nCellWidth / 2, y);
}

/// The importance list's entry of a strict rule (a wish of any other importance may be left).
constexpr int kRulesStrict = 3;

/// Chooses the entry of the combo box as the user would (the dialog hears of the choice).
void RulesChoose(QWidget* pWindow, int nId, int nIndex) {
    auto* pCombo = gui_test::Ctl<QComboBox>(pWindow, nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    pCombo->setCurrentIndex(nIndex);
    Q_EMIT pCombo->activated(nIndex);
}

void RulesRightClick(QWidget* pWidget, const QPoint& at) {
    const QPointF local(at);
    QMouseEvent press(QEvent::MouseButtonPress, local, pWidget->mapToGlobal(local), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, pWidget->mapToGlobal(local), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

bool RulesCardOfClass(const CKarta* k, const CTrieda* pTrieda) {
    if (!k->m_pHodina) return false;
    for (CObject* g : k->m_pHodina->m_lstSkupiny)
        if (static_cast<CSkupina*>(g)->m_pTrieda == pTrieda) return true;
    return false;
}

/// What a plain count over the placed cards finds of the three rules.
struct SRulesCount {
    int nUnplaced = 0;
    int nTeacherDays = 0;          ///< days of the week with a card of the limited teacher
    int nOnClassTimeOff = 0;       ///< the class's cards over its time off
    int nSubjectsOnOneDay = 0;     ///< days on which a class has cards of both related subjects
    int nOnSubjectTimeOff = 0;     ///< cards of the first related subject on its day off
    int nOnMaskedDay = 0;          ///< cards of the second related subject on its masked day
};

SRulesCount RulesCount(const CRok& rok, const CUcitel* pTeacher, const CTrieda* pTrieda, int nOffDays,
                       const CPredmet* pA, const CPredmet* pB) {
    SRulesCount count;
    int nTeacherDays = 0;
    std::map<const CTrieda*, std::pair<int, int>> subjectDays;  // the days of A and of B, by class
    const int z = rok.GetFirstPeriod();
    for (const CKarta* k : rok.m_lstKarty) {
        if (!k->IsPlaced()) {
            ++count.nUnplaced;
            continue;
        }
        const CHodina* h = k->m_pHodina;
        if (!h) continue;
        if (h->m_lstUcitelia.Contains(const_cast<CUcitel*>(pTeacher))) nTeacherDays |= k->m_nDays;
        if (RulesCardOfClass(k, pTrieda) && (k->m_nDays & nOffDays) && k->m_nPeriod <= z &&
            z < k->m_nPeriod + k->GetLength())
            ++count.nOnClassTimeOff;
        if (h->m_pPredmet == pA && (k->m_nDays >> (rok.GetDenCount() - 1)) & 1) ++count.nOnSubjectTimeOff;
        if (h->m_pPredmet == pB && (k->m_nDays >> 2) & 1) ++count.nOnMaskedDay;
        for (CObject* g : h->m_lstSkupiny) {
            auto& days = subjectDays[static_cast<CSkupina*>(g)->m_pTrieda];
            if (h->m_pPredmet == pA) days.first |= k->m_nDays;
            if (h->m_pPredmet == pB) days.second |= k->m_nDays;
        }
    }
    for (int d = 0; d < rok.GetDenCount(); ++d) count.nTeacherDays += (nTeacherDays >> d) & 1;
    for (const auto& [pClass, days] : subjectDays)
        for (int d = 0; d < rok.GetDenCount(); ++d)
            count.nSubjectsOnOneDay += ((days.first & days.second) >> d) & 1;
    return count;
}

class RulesGenerationWindowTest : public CAppGuiTest {
protected:
    RulesGenerationWindowTest() : CAppGuiTest("pux-rules-gui-") {}
};

TEST_F(RulesGenerationWindowTest, RulesSetInTheWindowAreSavedAndKeptByTheGeneration) {
    // The small school, its cards off the timetable.
    const std::filesystem::path file = m_root / "small.pux";
    {
        CPuxDoc doc;
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 6;
        size.nRooms = 5;
        size.nLessons = 30;
        size.nStudents = 0;
        size.nPlacedPercent = 0;
        size.nSeed = 7;
        size.bCompleteTimetable = true;
        doc.AdoptRok(GenerateSchool(size, &doc));
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
    }
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(file.string());
    ASSERT_NE(pDoc, nullptr);
    CRok* pRok = pDoc->m_pRok;

    // The teacher with the most periods, the class with the most, and two subjects each of which
    // the class has on at most two days.
    std::map<const CUcitel*, int> teacherPeriods;
    std::map<const CTrieda*, int> classPeriods;
    for (const CKarta* k : pRok->m_lstKarty) {
        if (!k->m_pHodina) continue;
        for (CObject* t : k->m_pHodina->m_lstUcitelia) teacherPeriods[static_cast<CUcitel*>(t)] += k->GetLength();
        std::set<const CTrieda*> classes;
        for (CObject* g : k->m_pHodina->m_lstSkupiny) classes.insert(static_cast<CSkupina*>(g)->m_pTrieda);
        for (const CTrieda* c : classes) classPeriods[c] += k->GetLength();
    }
    const CUcitel* pTeacher = nullptr;
    for (const auto& [p, n] : teacherPeriods)
        if (!pTeacher || n > teacherPeriods[pTeacher]) pTeacher = p;
    const CTrieda* pTrieda = nullptr;
    for (const auto& [p, n] : classPeriods)
        if (!pTrieda || n > classPeriods[pTrieda]) pTrieda = p;
    ASSERT_NE(pTeacher, nullptr);
    ASSERT_NE(pTrieda, nullptr);
    // The most cards a class has of the subject.
    std::map<std::pair<const CPredmet*, const CTrieda*>, int> classCards;
    for (const CKarta* k : pRok->m_lstKarty)
        if (k->m_pHodina && k->m_pHodina->m_pPredmet)
            for (CObject* g : k->m_pHodina->m_lstSkupiny)
                ++classCards[{k->m_pHodina->m_pPredmet, static_cast<CSkupina*>(g)->m_pTrieda}];
    std::map<const CPredmet*, int> subjectCards;
    for (const auto& [key, n] : classCards) subjectCards[key.first] = std::max(subjectCards[key.first], n);
    std::vector<const CPredmet*> rare;
    for (const auto& [p, n] : subjectCards)
        if (n >= 1 && n <= 2) rare.push_back(p);
    ASSERT_GE(rare.size(), 2u);
    const CPredmet* pA = rare[0];
    const CPredmet* pB = rare[1];
    const int nDays = pRok->GetDenCount();
    const int nPeriods = pRok->GetPeriodCount() - pRok->GetFirstPeriod();
    const int nLimit = (teacherPeriods[pTeacher] + nPeriods - 1) / nPeriods + 1;
    ASSERT_LT(nLimit, nDays) << "the limit decides: the teacher could use every day";
    const std::string teacher = pTeacher->GetName();
    const std::string className = pTrieda->GetName();
    const std::string subjects = pA->GetName() + "\n" + pB->GetName();

    // The teacher's days a week.
    std::vector<std::string> left = RunRulesScript(
        app, 32774,
        {{"dialog133",
          [teacher](QWidget* p) {
              RulesSelectRow(p, teacher);
              RulesClick(p, IDC_RECORDLIST_CONSTRAINTS);
          }},
         {"dialog191",
          [nLimit](QWidget* p) {
              RulesClick(p, IDC_UD_DAYS_CHECK);
              QTimer::singleShot(0, p, [p, nLimit] {
                  gui_test::TypeText(p, IDC_UD_DAYS, QString::number(nLimit));
                  RulesClick(p, IDOK);
              });
          }},
         {"dialog133", [](QWidget* p) { RulesClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The class's first period of Monday and Tuesday: a right click makes "ok" "no".
    left = RunRulesScript(
        app, 32776,
        {{"dialog131",
          [className](QWidget* p) {
              RulesSelectRow(p, className);
              RulesClick(p, IDC_RECORDLIST_TIMEOFF);
          }},
         {"dialog146",
          [&](QWidget* p) {
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pGrid, nullptr);
              for (int d : {0, 1}) RulesRightClick(pGrid, RulesTimeOffPoint(pGrid, nDays, nPeriods, d, 0));
              RulesClick(p, IDOK);
          }},
         {"dialog131", [](QWidget* p) { RulesClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The first related subject's last day: a right click on the day's header makes it "no".
    const std::string subjectA = pA->GetName();
    left = RunRulesScript(
        app, 32775,
        {{"dialog106",
          [subjectA](QWidget* p) {
              RulesSelectRow(p, subjectA);
              RulesClick(p, IDC_RECORDLIST_TIMEOFF);
          }},
         {"dialog146",
          [&](QWidget* p) {
              QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VOLNO_GRID);
              ASSERT_NE(pGrid, nullptr);
              RulesRightClick(pGrid, RulesTimeOffPoint(pGrid, nDays, nPeriods, nDays - 1, -1));
              RulesClick(p, IDOK);
          }},
         {"dialog106", [](QWidget* p) { RulesClick(p, IDCANCEL); }}});
    EXPECT_TRUE(left.empty()) << left.front();
    // The two subjects never on one day.
    std::vector<SRulesStep> relationship{
        {"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) { RulesClick(p, IDC_VZTAHY_NEW); }},
        {"dialog" + std::to_string(IDD_NOVY_VZTAH),
         [](QWidget* p) {
             RulesClick(p, IDC_VZTAH_KIND_NOT_SAME_DAY);
             QTimer::singleShot(10, p, [p] { RulesClick(p, IDC_VZTAH_PICK_SUBJECTS); });
         }}};
    for (SRulesStep& step : RulesPick(subjects)) relationship.push_back(step);
    relationship.push_back({"dialog" + std::to_string(IDD_NOVY_VZTAH), [](QWidget* p) {
                                RulesChoose(p, IDC_VZTAH_IMPORTANCE, kRulesStrict);
                                RulesClick(p, IDOK);
                            }});
    // The second subject never on the third day: an advanced relationship "No cards at the
    // masked positions" over it, the day masked by a click on its header.
    relationship.push_back({"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) { RulesClick(p, IDC_VZTAHY_NEW_ADVANCED); }});
    relationship.push_back({"dialog" + std::to_string(IDD_VZTAH_ADV), [](QWidget* p) {
                                auto* pType = gui_test::Ctl<QComboBox>(p, IDC_ADV_TYPE);
                                ASSERT_NE(pType, nullptr);
                                const int nIndex = pType->findText(QStringLiteral("(#60)"), Qt::MatchEndsWith);
                                ASSERT_GE(nIndex, 1);
                                RulesChoose(p, IDC_ADV_TYPE, nIndex);
                                QTimer::singleShot(10, p, [p] { RulesClick(p, IDC_ADV_SUBJECTS_A); });
                            }});
    for (SRulesStep& step : RulesPick(pB->GetName())) relationship.push_back(step);
    relationship.push_back({"dialog" + std::to_string(IDD_VZTAH_ADV), [&](QWidget* p) {
                                QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_ADV_POSITIONS_A);
                                ASSERT_NE(pGrid, nullptr);
                                RulesRightClick(pGrid, RulesTimeOffPoint(pGrid, nDays, nPeriods, 2, -1));
                                RulesChoose(p, IDC_ADV_IMPORTANCE, kRulesStrict);
                                QTimer::singleShot(10, p, [p] { RulesClick(p, IDOK); });
                            }});
    relationship.push_back({"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) { RulesClick(p, IDOK); }});
    left = RunRulesScript(app, kYearCommandRelationships, relationship);
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_TRUE(pDoc->DoFileSave());

    // The file opened again holds the rules as typed.
    {
        CPuxDoc reopened;
        ASSERT_TRUE(reopened.ReadDocumentFile(file.string())) << reopened.GetLastError();
        CRok& rok = *reopened.m_pRok;
        const CUcitel* pSaved = nullptr;
        for (const CUcitel* p : rok.m_lstUcitelia)
            if (p->GetName() == teacher) pSaved = p;
        ASSERT_NE(pSaved, nullptr);
        EXPECT_EQ(pSaved->m_bMaxDaysWeek, 1);
        EXPECT_EQ(pSaved->m_nMaxDaysWeek, nLimit);
        const CTrieda* pClass = nullptr;
        for (const CTrieda* p : rok.m_lstTriedy)
            if (p->GetName() == className) pClass = p;
        ASSERT_NE(pClass, nullptr);
        const int z = rok.GetFirstPeriod();
        for (int d = 0; d < nDays; ++d)
            for (int h = z; h < rok.GetPeriodCount(); ++h)
                EXPECT_EQ(pClass->m_pVolno->AccessCellsAt(0, 0, d, h, nullptr, CVolno::OpMin),
                          d <= 1 && h == z ? kVolnoUnavailable : kVolnoAvailable)
                    << "day " << d << " period " << h;
        const CPredmet* pSubject = nullptr;
        for (const CPredmet* p : rok.m_lstPredmety)
            if (p->GetName() == subjectA) pSubject = p;
        ASSERT_NE(pSubject, nullptr);
        for (int d = 0; d < nDays; ++d)
            EXPECT_EQ(pSubject->m_pVolno->AccessCellsAt(0, 0, d, -1, nullptr, d == nDays - 1 ? CVolno::OpMax : CVolno::OpMin),
                      d == nDays - 1 ? kVolnoUnavailable : kVolnoAvailable)
                << "day " << d;
        ASSERT_EQ(rok.m_lstVztahy.GetCount(), 1);
        const CVztah* pSavedRelation = rok.m_lstVztahy.GetAt(0);
        EXPECT_EQ(pSavedRelation->m_nTyp, VztahNesmuVJedenDen);
        EXPECT_EQ(pSavedRelation->m_nImportance, kRulesStrict);
        ASSERT_EQ(rok.m_lstVztahyAdv.GetCount(), 1);
        const CVztahAdv* pMask = rok.m_lstVztahyAdv.GetAt(0);
        EXPECT_EQ(pMask->m_nType, 60);
        EXPECT_EQ(pMask->m_nImportance, kRulesStrict);
        ASSERT_EQ(pMask->m_lstPredmetA.GetCount(), 1);
        EXPECT_EQ(static_cast<CPredmet*>(pMask->m_lstPredmetA.GetAt(0))->GetName(), pB->GetName());
        for (int d = 0; d < nDays; ++d)
            EXPECT_EQ(pMask->m_pPositionsA->AccessCellsAt(0, 0, d, -1, nullptr, d == 2 ? CVolno::OpMax : CVolno::OpMin),
                      d == 2 ? kVolnoUnavailable : kVolnoAvailable)
                << "day " << d;
        EXPECT_EQ(pSavedRelation->m_bVsetkyTriedy, 1);
        std::set<std::string> related;
        for (CObject* p : pSavedRelation->m_lstPredmety) related.insert(static_cast<CPredmet*>(p)->GetName());
        EXPECT_EQ(related, (std::set<std::string>{pA->GetName(), pB->GetName()}));
    }

    // Generated from the ribbon: start, wait, close the summary.
    bool bStarted = false;
    bool bSummary = false;
    int nWishes = -1;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        const QString name = pModal->objectName();
        if (name == QStringLiteral("dialog563")) {
            bStarted = true;
            RulesClick(pModal, IDOK);
        } else if (name == QStringLiteral("dialog394") || name == QStringLiteral("dialog575")) {
            bSummary = true;
            if (auto* pWishes = gui_test::Ctl<QLineEdit>(pModal, IDC_GEND_WISHES)) nWishes = pWishes->text().toInt();
            RulesClick(pModal, IDOK);
        } else if (name != QStringLiteral("dialog148")) {
            ADD_FAILURE() << "unexpected window " << name.toStdString();
            if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
        }
    });
    driver.start(100);
    app.GetMainFrame()->OnCommand(32772);
    driver.stop();
    EXPECT_TRUE(bStarted);
    EXPECT_TRUE(bSummary);
    const int nOffDays = 0b11;
    const SRulesCount count = RulesCount(*pRok, pTeacher, pTrieda, nOffDays, pA, pB);
    EXPECT_EQ(count.nUnplaced, 0);
    EXPECT_EQ(count.nOnClassTimeOff, 0) << className;
    EXPECT_EQ(count.nSubjectsOnOneDay, 0);
    EXPECT_EQ(count.nOnSubjectTimeOff, 0) << subjectA;
    EXPECT_EQ(count.nOnMaskedDay, 0) << pB->GetName();
    // The days a week are a wish of high importance: a run may leave it, and then says so.
    if (count.nTeacherDays > nLimit) {
        EXPECT_GE(nWishes, 1) << "the summary tells the broken wish";
    }

    // A card of the class locked onto its time off: the check's report names the class there,
    // and the teacher whose days the run left above the limit.
    CKarta* pMoved = nullptr;
    for (CKarta* k : pRok->m_lstKarty)
        if (RulesCardOfClass(k, pTrieda) && k->GetLength() == 1 && !pMoved) pMoved = k;
    ASSERT_NE(pMoved, nullptr);
    UnplaceKarta(pMoved);
    ASSERT_TRUE(PlaceKarta(pMoved, 1, pRok->GetFirstPeriod(), 1, 1));
    pMoved->m_nLocked = 1;
    pDoc->UpdateAllViews(0);
    QCoreApplication::processEvents();
    bool bCheckShown = false;
    QTimer checkDriver;
    QObject::connect(&checkDriver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal) return;
        if (pModal->objectName() == QStringLiteral("dialog%1").arg(IDD_CHECK)) {
            bCheckShown = true;
            pModal->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "rules_check.png").string()));
        }
        if (auto* pDialog = qobject_cast<QDialog*>(pModal)) pDialog->reject();
    });
    checkDriver.start(100);
    app.GetMainFrame()->OnCommand(35935);
    checkDriver.stop();
    EXPECT_TRUE(bCheckShown);
    bool bClassNamed = false;
    bool bTeacherNamed = false;
    for (CObject* p : pDoc->m_ErrorList) {
        auto* pEntry = dynamic_cast<CErrorListEntry*>(p);
        if (!pEntry || pEntry->GetIcon() != 1) continue;
        if (pEntry->GetPlace() == pTrieda || pEntry->GetPlace() == pMoved) bClassNamed = true;
        if (pEntry->GetPlace() == pTeacher) bTeacherNamed = true;
    }
    EXPECT_TRUE(bClassNamed) << className;
    EXPECT_EQ(bTeacherNamed, count.nTeacherDays > nLimit) << teacher;

    SetQuietMode(true);  // the generated timetable is not saved
    GetMainWindowHost()->CloseMainWindow();
    app.ExitInstance();
    SetQuietMode(false);
}

// The relationships list's Test: a strict relationship of two subjects that must not share a
// day, typed in the list of the small school, tested from the list (its question answered Yes):
// the run places the two subjects' cards and leaves the others off the timetable, and a plain
// count finds the two subjects never on one day in a class.
TEST_F(RulesGenerationWindowTest, TheListsTestGeneratesTheRelationshipsSubjects) {
    const std::filesystem::path file = m_root / "small.pux";
    {
        CPuxDoc doc;
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 6;
        size.nRooms = 5;
        size.nLessons = 30;
        size.nStudents = 0;
        size.nPlacedPercent = 0;
        size.nSeed = 7;
        size.bCompleteTimetable = true;
        doc.AdoptRok(GenerateSchool(size, &doc));
        ASSERT_TRUE(doc.OnSaveDocument(file.string())) << doc.GetLastError();
    }
    CPuxApp app({GetProgramFolder(), (m_root / "user").string(), (m_root / "temp").string()});
    ASSERT_TRUE(app.InitInstance({}));
    CPuxDoc* pDoc = app.OpenDocumentFile(file.string());
    ASSERT_NE(pDoc, nullptr);
    CRok* pRok = pDoc->m_pRok;
    ASSERT_GE(pRok->m_lstPredmety.GetCount(), 2);
    const CPredmet* pA = pRok->m_lstPredmety.GetAt(0);
    const CPredmet* pB = pRok->m_lstPredmety.GetAt(1);
    std::vector<SRulesStep> steps{
        {"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) { RulesClick(p, IDC_VZTAHY_NEW); }},
        {"dialog" + std::to_string(IDD_NOVY_VZTAH),
         [](QWidget* p) {
             RulesClick(p, IDC_VZTAH_KIND_NOT_SAME_DAY);
             QTimer::singleShot(10, p, [p] { RulesClick(p, IDC_VZTAH_PICK_SUBJECTS); });
         }}};
    for (SRulesStep& step : RulesPick(pA->GetName() + "\n" + pB->GetName())) steps.push_back(step);
    steps.push_back({"dialog" + std::to_string(IDD_NOVY_VZTAH), [](QWidget* p) {
                         RulesChoose(p, IDC_VZTAH_IMPORTANCE, kRulesStrict);
                         RulesClick(p, IDOK);
                     }});
    // The new row chosen from the keyboard, then Test.
    steps.push_back({"dialog" + std::to_string(IDD_VZTAHY), [](QWidget* p) {
                         QWidget* pGrid = gui_test::Ctl<QWidget>(p, IDC_VZTAHY_GRID);
                         ASSERT_NE(pGrid, nullptr);
                         pGrid->setFocus();
                         QApplication::processEvents();
                         QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
                         QApplication::sendEvent(pGrid, &end);
                         RulesClick(p, IDC_VZTAHY_TEST);
                     }});
    steps.push_back({"box", [](QWidget* p) { RulesClick(p, IDYES); }});
    steps.push_back({"dialog563", [](QWidget* p) { RulesClick(p, IDOK); }});
    bool bSummary = false;
    // A run over chosen objects ends with a box that says how it went.
    std::string summary;
    steps.push_back({"box", [&](QWidget* p) {
                         bSummary = true;
                         if (const auto* pText = p->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                             summary = pText->text().toStdString();
                         RulesClick(p, IDOK);
                     }});
    const std::vector<std::string> left = RunRulesScript(app, kYearCommandRelationships, steps);
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_TRUE(bSummary);
    EXPECT_EQ(summary, TranslateText("#2052"));

    int nRelatedUnplaced = 0;
    int nOthersPlaced = 0;
    std::map<const CTrieda*, std::pair<int, int>> days;
    for (const CKarta* k : pRok->m_lstKarty) {
        if (!k->m_pHodina) continue;
        const CPredmet* pSubject = k->m_pHodina->m_pPredmet;
        const bool bRelated = pSubject == pA || pSubject == pB;
        if (!bRelated) {
            nOthersPlaced += k->IsPlaced() ? 1 : 0;
            continue;
        }
        if (!k->IsPlaced()) {
            ++nRelatedUnplaced;
            continue;
        }
        for (CObject* g : k->m_pHodina->m_lstSkupiny) {
            auto& d = days[static_cast<CSkupina*>(g)->m_pTrieda];
            (pSubject == pA ? d.first : d.second) |= k->m_nDays;
        }
    }
    EXPECT_EQ(nRelatedUnplaced, 0);
    EXPECT_EQ(nOthersPlaced, 0) << "the test places only the relationship's subjects";
    EXPECT_FALSE(days.empty());
    for (const auto& [pClass, d] : days) EXPECT_EQ(d.first & d.second, 0) << pClass->GetName();

    SetQuietMode(true);
    GetMainWindowHost()->CloseMainWindow();
    app.ExitInstance();
    SetQuietMode(false);
}

}  // namespace
