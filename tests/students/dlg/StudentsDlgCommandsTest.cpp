// The students dialog's hide check box is the year's saved setting (it survives saving and
// reopening the document), its statistics button opens the student statistics, and its pick
// columns follow the request order.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/Importance.h"
#include "document/CPuxDoc.h"
#include "model/CSettings.h"
#include "records/CTrieda.h"
#include "students/StudentFixture.h"
#include "students/dlg/CStudentStatisticsDlg.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

namespace fs = std::filesystem;

class StudentsDlgCommandsTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        m_dir = fs::temp_directory_path() /
                ("pux_students_dlg_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        DialogKitTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    static CTrieda* AddClass(CRok& rok, const std::string& name) {
        auto* p = new CTrieda;
        p->AttachToRok(&rok);
        p->m_strName = name;
        p->m_strShortName = name;
        p->CreateDefaultSkupina(false);
        rok.AddTrieda(p, true);
        return p;
    }
    static void AddStudent(CRok& rok, CTrieda* pTrieda, const std::string& name) {
        auto* z = new CZiak(&rok);
        z->m_strFirstName = name;
        z->m_strLastName = "X";
        z->m_strName = z->FormatFullName();
        rok.AddZiak(z);
        z->SetTrieda(pTrieda);
    }
    /// Runs the students dialog on the year: checks the hide box shows bShown and the class
    /// pane's row count (summary row included), then clicks the box when bClick.
    static void RunDialog(CRok& rok, bool bShown, int nClassRows, bool bClick) {
        CStudentsDlg dlg(&rok);
        QueueCall([bShown, nClassRows](CDialog& d) {
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_STUDENTS_HIDE), bShown ? BST_CHECKED : BST_UNCHECKED);
            EXPECT_EQ(static_cast<CStudentsDlg&>(d).GetClassList().GetItemCount(), nClassRows);
        });
        if (bClick) QueueClick(IDC_STUDENTS_HIDE);
        QueueClick(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }

    fs::path m_dir;
};

TEST_F(StudentsDlgCommandsTest, TheHideChoiceIsSavedWithTheDocument) {
    CPuxDoc doc;
    AddStudent(*doc.m_pRok, AddClass(*doc.m_pRok, "1.A"), "Ann");
    AddClass(*doc.m_pRok, "1.B");  // no students: hidden by the choice
    ASSERT_TRUE(doc.OnSaveDocument(Path("school.pux"))) << doc.GetLastError();
    ASSERT_FALSE(doc.IsModified());

    RunDialog(*doc.m_pRok, false, 3, true);
    EXPECT_TRUE(doc.m_pRok->m_pSettings->m_bHideUnused);
    EXPECT_TRUE(doc.IsModified()) << "the choice is a change to save";
    ASSERT_TRUE(doc.OnSaveDocument(Path("school.pux"))) << doc.GetLastError();

    CPuxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Path("school.pux"))) << opened.GetLastError();
    EXPECT_TRUE(opened.m_pRok->IsStudentsHideEmpty());
    // Reopened, the box is checked and the empty class stays hidden; unchecking is kept too.
    RunDialog(*opened.m_pRok, true, 2, true);
    ASSERT_TRUE(opened.OnSaveDocument(Path("school.pux"))) << opened.GetLastError();
    CPuxDoc again;
    ASSERT_TRUE(again.OnOpenDocument(Path("school.pux"))) << again.GetLastError();
    EXPECT_FALSE(again.m_pRok->IsStudentsHideEmpty());
    RunDialog(*again.m_pRok, false, 3, false);
}

TEST_F(StudentsDlgCommandsTest, TheStatisticsButtonShowsTheYearsRequests) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* art = s.AddSubject("Art");
    CPredmet* music = s.AddSubject("Music");
    CZiak* ann = s.AddStudent(a, "Ann", "Lee");
    s.Request(ann, art);
    s.Request(ann, music);
    s.Request(s.AddStudent(a, "Bob", "Fox"), art);
    s.Request(s.AddStudent(a, "Cid", "Ray"), music, 5);  // importance 4..7: not in the summary
    CStudentsDlg dlg(&s.rok);
    QueueClick(IDC_STUDENTS_STATISTICS);
    QueueCall([](CDialog& d) {
        auto* pStats = dynamic_cast<CStudentStatisticsDlg*>(&d);
        ASSERT_NE(pStats, nullptr) << "the statistics dialog is open";
        const CReport& grid = pStats->GetGrid();
        ASSERT_GE(grid.GetItemCount(), 1);
        // The summary row: three requests, none placed with a seminar group.
        EXPECT_EQ(grid.GetItemText(0, 2), "3");
        EXPECT_EQ(grid.GetItemText(0, 1).rfind("3(", 0), 0u) << grid.GetItemText(0, 1);
    });
    QueueClick(IDOK);  // the statistics
    QueueCall([](CDialog& d) { EXPECT_NE(dynamic_cast<CStudentsDlg*>(&d), nullptr) << "back in the students dialog"; });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(StudentsDlgCommandsTest, PickColumnsPutARequestAnAlternativeServesAfterAnOpenOne) {
    School s;
    CTrieda* a = s.AddClass("1.A");
    CPredmet* art = s.AddSubject("Art");
    CPredmet* drama = s.AddSubject("Drama");
    CPredmet* music = s.AddSubject("Music");
    art->m_nRecordId = 10;
    drama->m_nRecordId = 20;
    CZiak* ann = s.AddStudent(a, "Ann", "Lee");
    s.Request(ann, art);
    s.Request(ann, drama);
    // Music in a group stands in for Art: Art is met, though it has no lesson of its own.
    s.AddLesson(music, {a}, 1);
    CZiakPredmet* alt = s.Request(ann, music, ImportanceAlternative);
    alt->m_pAlternateFor = art;
    ASSERT_TRUE(alt->SetSeminarGroup(1));
    CStudentsDlg dlg(&s.rok);
    QueueCall([](CDialog& d) {
        CStudentsDlg& st = static_cast<CStudentsDlg&>(d);
        st.SetViewKind(kStudentsViewPicks);
        const CReport& r = st.GetStudentList();
        ASSERT_EQ(r.GetItemCount(), 1);
        EXPECT_EQ(r.GetItemText(0, 5), "Dr -1");
        EXPECT_EQ(r.GetItemText(0, 6), "Ar -1");
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
