// The student dialog's request list on screen: the demo school gets a subject taught in three
// seminar groups, one of them clashing with another subject of the student; the dialog opens
// over the main window and shows each request as its name cell and its week timetable cell,
// with the separator row before the requests that need no lesson. The window is saved as a
// PNG and must fit a 1024x768 screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "AppDemoGuiTest.h"
#include "app/AppFolders.h"
#include "app/CPuxApp.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CReportItemSeminar.h"
#include "students/dlg/CZiakDlg.h"

namespace {

class StudentRequestCellsWindowTest : public CAppDemoGuiTest {
protected:
    StudentRequestCellsWindowTest() : CAppDemoGuiTest("pux-request-cells-gui-") {}
    CPredmet* AddSubject(const std::string& name) {
        auto* p = new CPredmet;
        p->m_strName = name;
        p->m_strShortName = name.substr(0, 3);
        rok().AddPredmet(p);
        return p;
    }
    CHodina* AddGroup(CPredmet* pPredmet, CTrieda* pTrieda, int nGroup, int nDay, int nPeriod) {
        auto* p = new CHodina;
        p->m_pPredmet = pPredmet;
        p->m_lstSeminarTriedy.AddTail(pTrieda);
        p->m_nSeminarGroup = nGroup;
        p->m_nSeminar = 1;
        rok().AddHodina(p);
        if (rok().m_lstHodiny.IndexOf(p) < 0) rok().m_lstHodiny.Add(p);
        pPredmet->m_lstHodiny.AddUnique(p);
        for (int d : {nDay, (nDay + 2) % rok().GetDenCount()}) {
            auto* k = new CKarta;
            k->m_pHodina = p;
            k->m_nPlaced = 1;
            k->m_nDays = 1 << d;
            k->m_nPeriod = nPeriod;
            rok().m_lstKarty.Add(k);
            p->m_lstKarty.AddTail(k);
        }
        return p;
    }
    CRok& rok() { return *m_pDoc->m_pRok; }
};

TEST_F(StudentRequestCellsWindowTest, RequestListShowsNameAndTimetableCells) {
    ASSERT_FALSE(rok().m_lstTriedy.IsEmpty());
    CTrieda* pClass = rok().m_lstTriedy.GetAt(0);
    CPredmet* pBio = AddSubject("Biology seminar");
    CPredmet* pChem = AddSubject("Chemistry seminar");
    CPredmet* pArt = AddSubject("Art workshop");
    AddGroup(pBio, pClass, 1, 0, 2);
    AddGroup(pBio, pClass, 2, 0, 2);
    AddGroup(pBio, pClass, 3, 1, 4);
    AddGroup(pChem, pClass, 1, 0, 2);
    AddGroup(pChem, pClass, 2, 3, 5);
    auto* z = new CZiak(&rok());
    z->m_strFirstName = "Nora";
    z->m_strLastName = "Quinn";
    z->m_strName = z->FormatFullName();
    rok().AddZiak(z);
    z->SetTrieda(pClass);
    CZiakPredmet* pBioRequest = z->GetZiakPredmet(pBio, true);
    pBioRequest->m_nImportance = 2;
    ASSERT_TRUE(pBioRequest->SetSeminarGroup(1));
    CZiakPredmet* pChemRequest = z->GetZiakPredmet(pChem, true);
    ASSERT_TRUE(pChemRequest->SetSeminarGroup(1));
    z->GetZiakPredmet(pArt, true)->m_nImportance = 5;

    CZiakDlg dlg(z);
    bool bShown = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal->objectName() != QStringLiteral("dialog482") || bShown) return;
        bShown = true;
        CReport& list = dlg.GetRequestList();
        EXPECT_EQ(list.GetItemCount(), 4);  // three requests and the separator
        pModal->repaint();
        QApplication::processEvents();
        const QImage shot = pModal->grab().toImage();
        const std::filesystem::path dir = gui_test::ArtifactDir() / "students";
        std::filesystem::create_directories(dir);
        shot.save(QString::fromStdString((dir / "student_requests.png").string()));
        EXPECT_LE(shot.width(), 1024);
        EXPECT_LE(shot.height(), 768);
        // The painted timetable cells recorded their bands: biology's groups 1 and 2 share a
        // slot with chemistry, so Nora's own group is drawn red there.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            if (list.GetItemData(i) != pBioRequest) continue;
            auto* pCell = DynamicDowncast<CReportItemStudentPuxvrh>(list.GetCell(i, 1));
            ASSERT_NE(pCell, nullptr);
            EXPECT_GE(pCell->m_nBandCount, 4);
            bool bRed = false;
            for (int b = 0; b < pCell->m_nBandCount; ++b)
                bRed = bRed || pCell->m_bandColours[static_cast<std::size_t>(b)] == RGB(0xFF, 0, 0);
            EXPECT_TRUE(bRed);
        }
        QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
    });
    driver.start(50);
    dlg.DoModal();
    driver.stop();
    EXPECT_TRUE(bShown);
}

}  // namespace
