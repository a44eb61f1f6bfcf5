// The students dialog's seminar views headless: the view list and its unknown ids, the
// narrow column form per view kind saved with the document, the filters by view kind, the
// customise and re-derive commands, and the pane layouts that come back when the dialog
// opens again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "model/CSettings.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "students/StudentFixture.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/DialogKitFixture.h"
#include "views/dlg/CPohladyDefinujDlg.h"

namespace {

namespace fs = std::filesystem;

class StudentsDlgViewsTest : public DialogKitTest {
protected:
    struct Year : School {
        CTrieda* a = AddClass("1.A");
        CTrieda* b = AddClass("1.B");
        CPredmet* art = AddSubject("Art");
        CPredmet* music = AddSubject("Music");
        CPredmet* latin = AddSubject("Latin");
        CHodina* artLesson = AddLesson(art, {a}, 1);
        CZiak* ann = AddStudent(a, "Ann", "Lee");
        CZiak* cid = AddStudent(b, "Cid", "Ray");
        Year() {
            Request(ann, art);
            Request(cid, music);
            // 1.B has a division of its own: a division text only 1.B has.
            b->ImportDeleniaText("Z1,Z2");
        }
    };
    static CStudentsDlg& St(CDialog& d) { return static_cast<CStudentsDlg&>(d); }
    static int FindRow(const CReport& r, const CObject* p) {
        for (int i = 0; i < r.GetItemCount(); ++i)
            if (r.GetItemData(i) == p) return i;
        return -1;
    }
    static int Width(const CReport& r, int nCol) {
        int nWidth = 0;
        r.GetColumn(nCol, nullptr, &nWidth);
        return nWidth;
    }
    /// The student pane's column showing the subject (kind 9), or -1.
    static int SubjectColumn(CStudentsDlg& st, const CPredmet* p) {
        for (int c = 0; c < st.GetStudentList().GetColumnCount(); ++c)
            if (st.GetViewColumn(c).pPredmet == p) return c;
        return -1;
    }
    /// Chooses the view of the kind in the view list, as the user does.
    static void ChooseView(CDialog& d, CRok& rok, int nKind) {
        CDialogControl* pList = d.GetDlgItem(IDC_STUDENTS_VIEWS);
        ASSERT_NE(pList, nullptr);
        for (int i = 0; i < pList->GetCount(); ++i) {
            const int nId = static_cast<int>(pList->GetItemData(i)) - kStudentsViewGalleryBase;
            if (nId >= 0 && nId < rok.m_lstPohladySeminar.GetCount() &&
                rok.m_lstPohladySeminar.GetAt(nId)->m_nType == nKind) {
                ASSERT_TRUE(d.UserSelect(IDC_STUDENTS_VIEWS, i));
                return;
            }
        }
        FAIL() << "no view of kind " << nKind;
    }
};

TEST_F(StudentsDlgViewsTest, ViewListMakesViewsCurrentAndIgnoresUnknownItems) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        const CDialogControl* pList = d.GetDlgItem(IDC_STUDENTS_VIEWS);
        ASSERT_EQ(pList->GetCount(), y.rok.m_lstPohladySeminar.GetCount());
        // The views are numbered by position; the items carry the base plus that number.
        for (int i = 0; i < pList->GetCount(); ++i) {
            EXPECT_EQ(y.rok.m_lstPohladySeminar.GetAt(i)->m_nRecordId, i);
            EXPECT_EQ(static_cast<int>(pList->GetItemData(i)), kStudentsViewGalleryBase + i);
        }
        for (const int nKind : {kStudentsViewSubjects, kStudentsViewDivisions, kStudentsViewPicks}) {
            ChooseView(d, y.rok, nKind);
            EXPECT_EQ(st.GetViewKind(), nKind);
            ASSERT_NE(st.GetCurrentView(), nullptr);
            EXPECT_EQ(st.GetCurrentView()->m_nType, nKind);
        }
        const int nColumns = st.GetStudentList().GetColumnCount();
        EXPECT_FALSE(st.OnSeminarViewChosen(kStudentsViewGalleryBase + 99));
        EXPECT_EQ(st.GetViewKind(), kStudentsViewPicks);
        EXPECT_EQ(st.GetStudentList().GetColumnCount(), nColumns);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(StudentsDlgViewsTest, FiltersFollowTheViewKind) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    QueueCall([&y](CDialog& d) {
        CStudentsDlg& st = St(d);
        CReport& r = st.GetStudentList();
        CReport& classes = st.GetClassList();

        // Divisions: 1.B alone shows its own division column, not 1.A's texts that 1.B lacks.
        ChooseView(d, y.rok, kStudentsViewDivisions);
        int nOwn = -1;
        for (int c = kStudentsFixedColumns; c < r.GetColumnCount(); ++c)
            if (st.GetViewColumn(c).strDivision.find("Z") != std::string::npos) nOwn = c;
        ASSERT_GE(nOwn, 0);
        EXPECT_GT(Width(r, nOwn), 0) << "the summary row shows every division";
        classes.SelectItems({FindRow(classes, y.a)});
        st.OnClassSelectionChanged();
        EXPECT_EQ(Width(r, nOwn), 0);
        ASSERT_EQ(r.GetItemCount(), 1);
        EXPECT_EQ(r.GetItemData(0), y.ann);

        // Subjects with the hide flag: the summary subject alone shows the selected classes'
        // subjects (1.A: Art by its lesson and request), not Music (1.B) nor Latin (nobody).
        d.UserCheck(IDC_STUDENTS_HIDE, BST_CHECKED);
        ChooseView(d, y.rok, kStudentsViewSubjects);
        classes.SelectItems({FindRow(classes, y.a)});
        st.OnClassSelectionChanged();
        EXPECT_GT(Width(r, SubjectColumn(st, y.art)), 0);
        EXPECT_EQ(Width(r, SubjectColumn(st, y.music)), 0);
        EXPECT_EQ(SubjectColumn(st, y.latin), -1) << "the hide flag leaves Latin no column";
        // Without the hide flag every subject column shows.
        d.UserCheck(IDC_STUDENTS_HIDE, BST_UNCHECKED);
        classes.SelectItems({FindRow(classes, y.a)});
        st.OnClassSelectionChanged();
        for (const CPredmet* p : {y.art, y.music, y.latin}) EXPECT_GT(Width(r, SubjectColumn(st, p)), 0);

        // A view of another kind lists every student whatever the class pane selects.
        st.SetViewKind(kStudentsViewSubjects + 100);
        classes.SelectItems({FindRow(classes, y.a)});
        st.OnClassSelectionChanged();
        EXPECT_EQ(r.GetItemCount(), 2);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(StudentsDlgViewsTest, CustomiseAndRederiveChangeTheCurrentView) {
    Year y;
    CStudentsDlg dlg(&y.rok);
    int nTextBefore = -1;
    QueueCall([&](CDialog& d) {
        ChooseView(d, y.rok, kStudentsViewSubjects);
        nTextBefore = St(d).GetCurrentView()->m_nCardText[0];
        d.UserClick(IDC_STUDENTS_VIEW_CUSTOMIZE);
    });
    // The customise dialog: the first text line becomes the last kind it offers.
    QueueCall([](CDialog& d) {
        ASSERT_EQ(d.GetTemplateId(), IDD_CUSTOMIZE_CARDS);
        const CDialogControl* pCombo = d.GetDlgItem(IDC_CUSTOMIZE_TEXT1);
        d.UserSelect(IDC_CUSTOMIZE_TEXT1, pCombo->GetCount() - 1);
    });
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) {
        CPohladSeminar* pView = St(d).GetCurrentView();
        ASSERT_EQ(pView->m_nType, kStudentsViewSubjects);
        EXPECT_EQ(pView->m_nCardText[0], CCustomizeCardsInPohladDlg::GetTextKinds(pView->m_nType).back());
        EXPECT_NE(pView->m_nCardText[0], nTextBefore);
        d.UserClick(IDC_STUDENTS_VIEW_REDERIVE);
        EXPECT_EQ(pView->m_nCardText[0], nTextBefore);
        EXPECT_EQ(St(d).GetViewKind(), kStudentsViewSubjects);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

class StudentsDlgSavedLayoutTest : public StudentsDlgViewsTest {
protected:
    void SetUp() override {
        StudentsDlgViewsTest::SetUp();
        m_dir = fs::temp_directory_path() /
                ("pux_students_views_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
        StudentsDlgViewsTest::TearDown();
    }
    fs::path m_dir;
};

TEST_F(StudentsDlgSavedLayoutTest, NarrowFormsAndColumnWidthsComeBackFromTheSavedDocument) {
    const std::string path = (m_dir / "school.pux").string();
    {
        CPuxDoc doc;
        CRok& rok = *doc.m_pRok;
        CTrieda* pClass = new CTrieda;
        pClass->AttachToRok(&rok);
        pClass->m_strName = pClass->m_strShortName = "1.A";
        pClass->CreateDefaultSkupina(false);
        rok.AddTrieda(pClass, true);
        auto* pSubject = new CPredmet;
        pSubject->m_strName = "Mathematics";
        pSubject->m_strShortName = "Ma";
        rok.AddPredmet(pSubject);
        auto* z = new CZiak(&rok);
        z->m_strName = "Ann Lee";
        rok.AddZiak(z);
        z->SetTrieda(pClass);
        z->GetZiakPredmet(pSubject, true);

        CStudentsDlg dlg(&rok);
        QueueCall([pSubject, &rok](CDialog& d) {
            CStudentsDlg& st = St(d);
            ChooseView(d, rok, kStudentsViewSubjects);
            CReport& r = st.GetStudentList();
            const int nCol = SubjectColumn(st, pSubject);
            ASSERT_GE(nCol, 0);
            EXPECT_EQ(r.GetColumnHeading(nCol), "Mathematics");
            const int nWide = Width(r, nCol);
            // Narrow columns in kind 9: the short name in a narrower column.
            d.UserClick(IDC_STUDENTS_COLUMN_FORM);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_STUDENTS_COLUMN_FORM), BST_CHECKED);
            EXPECT_EQ(r.GetColumnHeading(nCol), "Ma");
            EXPECT_LT(Width(r, nCol), nWide);
            // Kind 10 keeps its own (normal) form.
            ChooseView(d, rok, kStudentsViewPicks);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_STUDENTS_COLUMN_FORM), BST_UNCHECKED);
            ChooseView(d, rok, kStudentsViewSubjects);
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_STUDENTS_COLUMN_FORM), BST_CHECKED);
            EXPECT_EQ(st.GetStudentList().GetColumnHeading(SubjectColumn(st, pSubject)), "Ma");
            // The user widens a column of each pane.
            st.GetStudentList().SetColumnWidth(0, 333);
            st.GetClassList().SetColumnWidth(0, 222);
            st.GetSubjectList().SetColumnWidth(1, 111);
            // Rebuilding the panes (the hide flag) keeps the widths the user set.
            d.UserCheck(IDC_STUDENTS_HIDE, BST_CHECKED);
            d.UserCheck(IDC_STUDENTS_HIDE, BST_UNCHECKED);
            EXPECT_EQ(Width(st.GetStudentList(), 0), 333);
            EXPECT_EQ(Width(st.GetClassList(), 0), 222);
            EXPECT_EQ(Width(st.GetSubjectList(), 1), 111);
        });
        QueueClick(IDOK);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        const CSettings& s = *rok.m_pSettings;
        EXPECT_TRUE(s.m_bAltColumns9);
        EXPECT_FALSE(s.m_bAltColumns10);
        EXPECT_FALSE(s.m_bAltColumns12);
        ASSERT_NE(s.FindLayout(kStudentsLayoutReport), nullptr);
        EXPECT_EQ(s.FindLayout(kStudentsLayoutReport)->size(), static_cast<std::size_t>(kStudentsFixedColumns));
        ASSERT_TRUE(doc.OnSaveDocument(path)) << doc.GetLastError();
    }
    CPuxDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path)) << opened.GetLastError();
    const CSettings& s = *opened.m_pRok->m_pSettings;
    EXPECT_TRUE(s.m_bAltColumns9);
    EXPECT_FALSE(s.m_bAltColumns10);
    CStudentsDlg dlg(opened.m_pRok);
    QueueCall([&opened](CDialog& d) {
        CStudentsDlg& st = St(d);
        EXPECT_EQ(Width(st.GetStudentList(), 0), 333);
        EXPECT_EQ(Width(st.GetClassList(), 0), 222);
        EXPECT_EQ(Width(st.GetSubjectList(), 1), 111);
        ChooseView(d, *opened.m_pRok, kStudentsViewSubjects);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_STUDENTS_COLUMN_FORM), BST_CHECKED);
        EXPECT_EQ(st.GetStudentList().GetColumnHeading(kStudentsFixedColumns), "Ma");
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(StudentsDlgCaptions, ColumnWidthFitsTheWholeCaption) {
    EXPECT_EQ(StudentsCaptionWidth("Ab", 60), 60);
    EXPECT_GT(StudentsCaptionWidth("Unplaced", 30), 30);
    // Characters, not bytes: a caption of two-byte letters is no wider than one of ASCII letters.
    EXPECT_EQ(StudentsCaptionWidth("\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D\xC4\x8D", 10),
              StudentsCaptionWidth("cccccc", 10));
}

}  // namespace
