// The check and advice windows in the Qt back-end over real schools: the advisor with its
// findings, the timetable check, the generation test with failed objects and the extended
// analysis with a failing set. A picture of each is saved beside the build; each fits a
// 1024 x 768 screen.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "GuiTestUtil.h"
#include "document/CPuxDoc.h"
#include "document/PlacementView.h"
#include "generation_ui/dlg/CAdvisorDlg.h"
#include "generation_ui/dlg/CAdvisorTask.h"
#include "generation_ui/dlg/CCheckDlg.h"
#include "generation_ui/dlg/CErrorItemCollector.h"
#include "generation_ui/dlg/CTestExtendedDlg.h"
#include "generation_ui/dlg/GenerationTest.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "records/CVolno.h"
#include "ui/SkinImage.h"

namespace {

class GenerationUiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        gui_test::LoadEnglishTexts();
        SetErrorItemCollector(&GetApplicationErrorItemCollector());
    }
    void TearDown() override {
        SetErrorItemCollector(nullptr);
        SetQuietMode(false);
        ClearTranslations();
        UninstallQtBackend();
    }
    /// The Argentinian school with a room that its first two classes need at once and (with
    /// bTeacher) a teacher with fewer free positions than periods.
    void OpenImpossibleSchool(bool bTeacher = true) {
        ASSERT_TRUE(m_doc.OnOpenDocument(std::string(PUX_GENERATION_UI_TEST_DATA) + "/argentina.pux"));
        CRok& rok = *m_doc.m_pRok;
        CUcitel* pTeacher = rok.m_lstUcitelia.GetAt(0);
        for (int d = 0; bTeacher && d < rok.GetDenCount(); ++d)
            for (int h = rok.GetFirstPeriod(); h < rok.GetPeriodCount(); ++h)
                pTeacher->m_pVolno->AccessCellsAt(0, 0, d, h, nullptr,
                                                  CVolno::OpSet(d == 0 ? kVolnoAvailable : kVolnoUnavailable));
        CUcebna* pRoom = rok.m_lstUcebne.GetAt(0);
        for (CHodina* pHodina : rok.m_lstHodiny) {
            bool bOfTwo = false;
            for (CObject* p : pHodina->m_lstSkupiny) {
                const CTrieda* pTrieda = static_cast<CSkupina*>(p)->m_pTrieda;
                bOfTwo |= pTrieda == rok.m_lstTriedy.GetAt(0) || pTrieda == rok.m_lstTriedy.GetAt(1);
            }
            if (!bOfTwo) continue;
            // The lesson's own room list: the resolved lists follow from it.
            pHodina->m_nSlotCount = std::max(pHodina->m_nSlotCount, 1);
            pHodina->GetSlotList(0).RemoveAll();
            pHodina->GetSlotList(0).AddTail(pRoom);
            pHodina->RebuildSlotUcebna();
        }
    }
    /// Shows the dialog; once the condition holds (the window's events go on meanwhile) saves
    /// its picture and closes it.
    void Shoot(const std::string& name, CDialog& dlg, const std::function<bool()>& ready = {}) {
        QSize size;
        gui_test::WhenModalShown(
            [&](QWidget* pWindow) {
                for (int i = 0; i < 12000 && ready && !ready(); ++i) {
                    QApplication::processEvents();
                    QThread::msleep(10);
                }
                QApplication::processEvents();
                size = pWindow->size();
                pWindow->grab().save(
                    QString::fromStdString((gui_test::ArtifactDir() / ("check-" + name + ".png")).string()));
                pWindow->close();
                // A window whose first close only stopped its work closes on the second.
                QApplication::processEvents();
                if (pWindow->isVisible()) pWindow->close();
            },
            180000);
        dlg.DoModal();
        EXPECT_TRUE(size.isValid()) << name << " did not show";
        EXPECT_LE(size.width(), 1024) << name;
        EXPECT_LE(size.height(), 768) << name;
    }
    CPuxDoc m_doc;
};

TEST_F(GenerationUiWindowTest, TheAdvisorNamesTheOverbookedRecords) {
    OpenImpossibleSchool();
    BuildAdvisorTasks(m_doc);
    ASSERT_TRUE(HasBlockingAdvisorTask(m_doc));
    EXPECT_TRUE(FindAdvisorTask(m_doc, 1)->m_bFound);
    EXPECT_TRUE(FindAdvisorTask(m_doc, 2)->m_bFound) << FindAdvisorTask(m_doc, 2)->GetMessage();
    CAdvisorDlg dlg(&m_doc);
    bool bListFocused = false;
    Shoot("advisor", dlg, [&] {
        bListFocused = QApplication::focusWidget() == gui_test::Ctl<QWidget>(QApplication::activeModalWidget(), IDC_ADVISOR_LIST);
        return true;
    });
    EXPECT_TRUE(bListFocused) << "the list of problems has the focus, not the summary line";
}

namespace {

/// Notes the pictures a list draws.
class CheckPictureRenderer : public IPictureRenderer {
public:
    std::vector<std::string> paths;
    CPictureDrawResult DrawPicture(CDC&, const std::string& path, const CRect&, bool, bool) override {
        paths.push_back(path);
        CPictureDrawResult r;
        r.m_bDrawn = true;
        return r;
    }
};

}  // namespace

TEST_F(GenerationUiWindowTest, TheCheckListsTheDemoSchoolsBrokenRules) {
    ASSERT_TRUE(m_doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string()));
    CCheckDlg dlg(&m_doc);
    QRect description, report, title;
    static constexpr const char* kLongPlace = "5.D - Mathematics";
    static constexpr const char* kLongDescription =
        "Even distribution of lessons: Min. days per week (only weeks with lessons) 3<4";
    int placeText = 0, placeColumn = 0, pointsColumn = 0;
    bool bSideways = true;
    Shoot("check", dlg, [&] {
        QWidget* pWindow = QApplication::activeModalWidget();
        const auto place = [pWindow](int nId) {
            QWidget* p = gui_test::Ctl<QWidget>(pWindow, nId);
            return p ? QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()) : QRect();
        };
        description = place(IDC_CHECK_DESCRIPTION);
        report = place(IDC_CHECK_REPORT);
        title = place(IDC_CHECK_TITLE);
        // The importance, the kind of the place and the state are pictures of the skin, never
        // their names (the place's kind read "lessons" and "class").
        auto renderer = std::make_shared<CheckPictureRenderer>();
        const auto previous = GetPictureRenderer();
        SetPictureRenderer(renderer);
        for (int r = 0; r < dlg.m_report.GetItemCount(); ++r) {
            std::vector<std::string> pictures;
            for (const int nCol : {CCheckDlg::kImportanceColumn, CCheckDlg::kPlaceKindColumn, CCheckDlg::kStateColumn})
                if (const std::string name = dlg.m_report.GetItemText(r, nCol); !name.empty()) {
                    EXPECT_NE(ResolveSkinImage(name, 16), "") << "row " << r << ": no picture \"" << name << "\"";
                    pictures.push_back(name);
                }
            renderer->paths.clear();
            CRecordingDC dc;
            CDrawItemStruct dis;
            dis.m_nItemId = r;
            dis.m_pDC = &dc;
            dlg.m_report.DrawItem(dis);
            for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
                for (const std::string& name : pictures) EXPECT_NE(e->ShownText(), name) << "row " << r;
            std::vector<std::string> expected;
            for (const std::string& name : pictures) expected.push_back(ResolveSkinImage(name, 16));
            EXPECT_EQ(renderer->paths, expected) << "row " << r;
        }
        SetPictureRenderer(previous);
        // A row with a long place and a long description, as a lesson's rule has them.
        const int nRow = dlg.m_report.InsertItem(dlg.m_report.GetItemCount(), "importance_high");
        dlg.m_report.SetItemText(nRow, CCheckDlg::kPlaceKindColumn, "class");
        dlg.m_report.SetItemText(nRow, CCheckDlg::kPlaceColumn, kLongPlace);
        dlg.m_report.SetItemText(nRow, CCheckDlg::kStateColumn, "no");
        dlg.m_report.SetItemText(nRow, CCheckDlg::kPointsColumn, "100");
        dlg.m_report.SetItemText(nRow, CCheckDlg::kDescriptionColumn, kLongDescription);
        QWidget* pReport = gui_test::Ctl<QWidget>(pWindow, IDC_CHECK_REPORT);
        pReport->grab();  // a paint sizes the columns with the paint's font
        const QFontMetrics metrics(pReport->font());
        placeText = metrics.horizontalAdvance(QString::fromUtf8(kLongPlace));
        dlg.m_report.GetColumn(CCheckDlg::kPlaceColumn, nullptr, &placeColumn);
        dlg.m_report.GetColumn(CCheckDlg::kPointsColumn, nullptr, &pointsColumn);
        CScrollInfo sideways;
        bSideways = dlg.m_report.GetHScrollInfo(sideways) && sideways.m_nMax - sideways.m_nMin + 1 > sideways.m_nPage;
        return true;
    });
    // The place is shown whole (the cells draw their text 4 pixels in); the points keep their
    // width; the description takes the rest of the report and no more (the description pane
    // shows a long one whole): the report never scrolls sideways.
    EXPECT_GE(placeColumn, placeText + 8);
    EXPECT_FALSE(bSideways) << "the columns are wider than the report";
    EXPECT_EQ(pointsColumn, 70);
    // The description at the left under the window's title, the report beside both at the
    // right, as the template has them.
    ASSERT_FALSE(description.isEmpty());
    ASSERT_FALSE(title.isEmpty());
    EXPECT_GT(report.left(), description.right());
    EXPECT_EQ(report.top(), title.top());
    EXPECT_GT(description.top(), title.bottom());
    EXPECT_GT(report.width(), description.width());
    // Even when no row is one the grid can show, the description tells of the first fault.
    ASSERT_FALSE(dlg.m_rows.empty());
    EXPECT_NE(dlg.GetDlgItemText(IDC_CHECK_DESCRIPTION), "");
}

TEST_F(GenerationUiWindowTest, TheGenerationTestListsTheObjectsThatFail) {
    OpenImpossibleSchool(false);
    // The picture is taken while the teachers are tested: the report shows the classes and
    // the first teachers, some of them failed.
    CTestGenDlg dlg(&m_doc, m_doc.m_pRok);
    dlg.m_test.m_bInteractive = false;
    Shoot("generation-test", dlg, [&dlg] { return dlg.m_test.m_nPhase >= 3 && dlg.m_test.m_aDone[3] >= 8; });
}

TEST_F(GenerationUiWindowTest, TheClassroomsAreTestedFromTheButtonAfterTheTest) {
    // When the test has ended, "Test the classrooms" stands under the report; its click tests
    // every classroom and adds a line for each (the first, which two classes need at once,
    // fails here by the script). The picture shows the report after the classrooms.
    OpenImpossibleSchool(false);
    SetQuietMode(true);  // the closing messages
    CRok& rok = *m_doc.m_pRok;
    CTestGenDlg dlg(&m_doc, &rok);
    dlg.m_test.m_bInteractive = false;
    CObject* pFailing = rok.m_lstUcebne.GetAt(0);
    dlg.m_test.m_fnGenerate = [pFailing](CObject* pObject, int, CFastObList& unplaced) {
        unplaced.RemoveAll();
        return pObject != pFailing;
    };
    dlg.m_test.m_fnBrokenRules = [] { return std::vector<std::string>(); };
    bool bHidden = false, bOffered = false;
    QStringList rows;
    const auto waitForTheEnd = [&dlg] {
        for (int i = 0; i < 12000 && !(dlg.m_bWorkerDone && dlg.m_bFinishedShown); ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        QApplication::processEvents();
    };
    gui_test::WhenModalShown(
        [&](QWidget* pWindow) {
            auto* pRooms = gui_test::Ctl<QPushButton>(pWindow, IDC_TEST_GEN_ROOMS);
            ASSERT_NE(pRooms, nullptr);
            bHidden = !pRooms->isVisible();
            waitForTheEnd();
            bOffered = pRooms->isVisible() && pRooms->isEnabled();
            EXPECT_EQ(pRooms->text(), QStringLiteral("Test the classrooms"));
            pRooms->click();
            waitForTheEnd();
            auto* pList = gui_test::Ctl<QListWidget>(pWindow, IDC_TEST_GEN_LIST);
            for (int i = 0; pList && i < pList->count(); ++i) rows << pList->item(i)->text();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "check-generation-test-rooms.png").string()));
            gui_test::Ctl<QPushButton>(pWindow, IDCANCEL)->click();
        },
        180000);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "a classroom failed: no generation follows";
    EXPECT_TRUE(bHidden) << "not offered while the test runs";
    EXPECT_TRUE(bOffered);
    ASSERT_GE(rows.size(), rok.m_lstUcebne.GetCount());
    const QStringList roomRows = rows.mid(rows.size() - rok.m_lstUcebne.GetCount());
    EXPECT_EQ(roomRows.front(), QStringLiteral("Classroom %1 cannot be generated.")
                                    .arg(QString::fromStdString(rok.m_lstUcebne.GetAt(0)->GetName())));
    EXPECT_EQ(roomRows.back(), QStringLiteral("Classroom %1 can be generated.")
                                   .arg(QString::fromStdString(rok.m_lstUcebne.GetAt(rok.m_lstUcebne.GetCount() - 1)->GetName())));
}

TEST_F(GenerationUiWindowTest, TheExtendedAnalysisShowsTheFailingSet) {
    OpenImpossibleSchool();
    SetQuietMode(true);
    CTestExtendedDlg dlg(&m_doc);
    Shoot("extended-analysis", dlg, [&dlg] { return dlg.m_bFinished; });
}

}  // namespace
