// The student dialog, the course request dialog and the students dialog headless.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/CSettings.h"
#include "students/StudentFixture.h"
#include "students/SummaryRecords.h"
#include "students/dlg/CStudentsDlg.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

// Drives the dialogs without a user. A modal test first queues clicks, texts, selections, box
// answers and checks, then calls DoModal, which works through them in order and returns once a
// queued step ends the dialog. A click that opens a nested dialog makes the following steps act on
// that dialog until it ends, so the queue has to mirror the nesting. The answer to a message box
// is queued ahead of the click that raises the box. After DoModal the tests look at the model
// objects behind the dialog.
class ZiakDlgTest : public DialogKitTest {
protected:
    // The initialisers run in declaration order, so `a` has to stay above `ann`, who is added to
    // it.
    struct Electives : School {
        CTrieda* a = AddClass("1.A");
        CPredmet* art = AddSubject("Art");
        CPredmet* music = AddSubject("Music");
        CPredmet* drama = AddSubject("Drama");
        CZiak* ann = AddStudent(a, "Ann", "Lee");
    };
    // Reads the newest box without removing it, so after a step that asks nothing it still gives
    // the older text. With no box yet it gives an empty string instead of calling back() on an
    // empty list.
    static std::string LastBox() {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }
};

TEST_F(ZiakDlgTest, ManyRequestsEnlargeTheDialogOnTheDesktop) {
    const CRect desktop(0, 0, 1000, 1000);
    const CRect current(100, 100, 500, 500);
    struct Case {
        int nRequests;
        std::optional<int> nHeight;
        int nTop;
    };
    // The cases sit on both sides of two steps: 9 requests change nothing, 10 to 12 give a height
    // of 800, 13 give 900. The top follows from centring, (1000 - 800) / 2 = 100 and (1000 - 900)
    // / 2 = 50.
    for (const Case& c : {Case{9, std::nullopt, 0}, Case{10, 800, 100}, Case{12, 800, 100}, Case{13, 900, 50}}) {
        const std::optional<CRect> rect = ZiakDlgEnlargedRect(c.nRequests, current, desktop);
        ASSERT_EQ(rect.has_value(), c.nHeight.has_value()) << c.nRequests;
        if (!rect) continue;
        EXPECT_EQ(rect->Height(), *c.nHeight) << c.nRequests;
        EXPECT_EQ(rect->top, c.nTop) << c.nRequests;
        EXPECT_EQ(rect->Width(), current.Width());
        // The width stays 400, so the left edge moves from 100 to (1000 - 400) / 2 = 300.
        EXPECT_EQ(rect->left, 300);  // centred
    }
    // Not higher than the dialog already is: left as it is.
    EXPECT_FALSE(ZiakDlgEnlargedRect(13, CRect(0, 0, 400, 950), desktop));
}

TEST_F(ZiakDlgTest, StoredRectangleOfNoWidthIsIgnored) {
    // The four numbers are left, top, right, bottom, so the height is 320 - 20 = 300.
    EXPECT_EQ(ParseZiakDlgRect("10,20,110,320")->Height(), 300);
    // In turn: empty text, no width (10 to 10), no height (20 to 20), no numbers, and three
    // numbers instead of four.
    for (const char* text : {"", "10,20,10,320", "10,20,110,20", "a,b,c,d", "1,2,3"})
        EXPECT_FALSE(ParseZiakDlgRect(text)) << text;
    EXPECT_EQ(FormatZiakDlgRect(CRect(1, 2, 3, 4)), "1,2,3,4");

    Electives s;
    // Ten is the smallest number of requests that enlarges the dialog; with nine there would be no
    // enlarged rectangle to fall back on.
    for (int i = 0; i < 10; ++i) s.Request(s.ann, s.AddSubject("S" + std::to_string(i)));
    s.rok.m_pSettings->SetValue(kZiakDlgRectName, "10,20,10,320");
    CZiakDlg dlg(s.ann);
    const CRect desktop(0, 0, 1000, 1000);
    // The empty stored rectangle gives way to the enlarged one.
    EXPECT_EQ(dlg.GetOpeningRect(CRect(0, 0, 400, 400), desktop)->Height(), 800);
    // The setting changes while the dialog object already exists, so GetOpeningRect has to read it
    // at the call. A usable stored rectangle wins: top 6, where the enlarged one would have 100.
    s.rok.m_pSettings->SetValue(kZiakDlgRectName, "5,6,405,506");
    EXPECT_EQ(dlg.GetOpeningRect(CRect(0, 0, 400, 400), desktop)->top, 6);
}

TEST_F(ZiakDlgTest, RequestDialogRefusesNoSubjectAndASubjectTwice) {
    Electives s;
    s.Request(s.ann, s.art);
    CZiakPredmet request(&s.rok);
    request.m_pZiak = s.ann;
    CZiakPredmetDlg dlg(&request);
    QueueCall([](CDialog& d) {
        // No subject yet: the group part is hidden, the alternative too (importance 1).
        EXPECT_FALSE(d.GetDlgItem(IDC_ZP_GROUP)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_ZP_ALTERNATIVE)->IsWindowVisible());
    });
    // OK without a subject tells #3923 and leaves the dialog open, so the next steps still act on
    // it.
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(LastBox(), "#3923");
    });
    // Ann already requests Art, so this choice is refused as a duplicate with #3924.
    QueueSelectText(IDC_ZP_SUBJECT, "Art");
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(LastBox(), "#3924");
        // The group part appears with the choice of a subject, although the OK was refused.
        EXPECT_TRUE(d.GetDlgItem(IDC_ZP_GROUP)->IsWindowVisible());
    });
    QueueSelectText(IDC_ZP_SUBJECT, "Music");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(request.m_pPredmet, s.music);
    EXPECT_EQ(request.m_pAlternateFor, nullptr);
    EXPECT_EQ(request.m_nImportance, 1);
}

TEST_F(ZiakDlgTest, StudentDialogAddsARequestAndStoresTheFieldsOnOk) {
    Electives s;
    s.Request(s.ann, s.art, 5);
    CZiakDlg dlg(s.ann);
    QueueCall([](CDialog& d) {
        // One request row and the thin separator row after it (importance 5 needs no lesson).
        auto& z = static_cast<CZiakDlg&>(d);
        ASSERT_EQ(z.GetRequestList().GetItemCount(), 2);
        // The separator row carries a CZiakPredmet too, one without a subject. Code that walks the
        // rows has to test m_pPredmet before using it.
        const auto* pSeparator = static_cast<const CZiakPredmet*>(z.GetRequestList().GetItemData(0));
        ASSERT_NE(pSeparator, nullptr);
        EXPECT_EQ(pSeparator->m_pPredmet, nullptr);  // sorted before the importance 5 request
        EXPECT_EQ(d.GetDlgItemText(IDC_ZIAK_LAST), "Lee");
    });
    QueueClick(IDC_ZIAK_ADD);
    QueueSelectText(IDC_ZP_SUBJECT, "Drama");
    // This OK ends the nested request dialog; the one queued further down ends the student dialog.
    QueueClick(IDOK);
    QueueSetText(IDC_ZIAK_FIRST, "Anna");
    QueueSetText(IDC_ZIAK_EMAIL, "anna@school.test");
    QueueCheck(IDC_ZIAK_MALE, BST_UNCHECKED);
    // Two requests and the separator make three rows.
    QueueCall([](CDialog& d) { EXPECT_EQ(static_cast<CZiakDlg&>(d).GetRequestList().GetItemCount(), 3); });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(s.ann->m_lstZiakPredmety.GetCount(), 2);
    // The new request is appended behind the existing one for Art, hence index 1.
    EXPECT_EQ(static_cast<CZiakPredmet*>(s.ann->m_lstZiakPredmety.GetAt(1))->m_pPredmet, s.drama);
    EXPECT_EQ(s.ann->m_strFirstName, "Anna");
    EXPECT_EQ(s.ann->m_strEmail, "anna@school.test");
    EXPECT_EQ(s.ann->m_cGender, 'F');
    // The full name has to follow the edited first name.
    EXPECT_NE(s.ann->m_strName.find("Anna"), std::string::npos);
}

TEST_F(ZiakDlgTest, DeletingARequestAsksAndEditWithoutSelectionTells) {
    Electives s;
    s.Request(s.ann, s.art);
    CZiakDlg dlg(s.ann);
    QueueClick(IDC_ZIAK_EDIT);
    QueueCall([](CDialog&) { EXPECT_EQ(LastBox(), "#1633"); });
    QueueClick(IDC_ZIAK_DELETE);
    QueueCall([](CDialog&) { EXPECT_EQ(LastBox(), "Please select subject to remove."); });
    QueueCall([](CDialog& d) {
        static_cast<CZiakDlg&>(d).GetRequestList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    });
    // Queued before the click, because the question comes up while the click is being handled.
    QueueAnswer(IDYES);
    QueueClick(IDC_ZIAK_DELETE);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(LastBox(), "Do you really want to delete request:Art");
        EXPECT_EQ(static_cast<CZiakDlg&>(d).GetRequestList().GetItemCount(), 0);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(s.ann->m_lstZiakPredmety.GetCount(), 0);
    // A request is listed both with its student and with the year, so deleting it has to take it
    // out of both lists.
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 0);
}

TEST_F(ZiakDlgTest, AddMoreMakesOneStudentPerNameLine) {
    Electives s;
    CXList created;
    CZiakAddMoreDlg dlg(&s.rok, &created);
    // A name, an empty line, a name with blanks and a Windows line end, a line of blanks.
    QueueSetText(IDC_ADD_MORE_NAMES, "Bob Day\r\n\r\n   Cid Fox  \r\n   ");
    // Answering No keeps the dialog open with its text, so the second OK below works on the same
    // lines.
    QueueAnswer(IDNO);
    QueueClick(IDOK);
    QueueCall([&created](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(created.GetCount(), 0);  // refused: the attempt's students are gone
    });
    QueueAnswer(IDYES);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(created.GetCount(), 2);
    auto* pBob = static_cast<CZiak*>(created.GetHead());
    auto* pCid = static_cast<CZiak*>(created.GetTail());
    EXPECT_EQ(pBob->m_strName, "Bob Day");
    // The blanks around the name and the carriage return are trimmed off.
    EXPECT_EQ(pCid->m_strName, "Cid Fox");
    EXPECT_FALSE(pCid->m_bSplitName);
    EXPECT_EQ(pCid->m_pTrieda, s.a);
    // The list holds plain pointers and the students are the test's to delete. That happens here,
    // while the year and the class they point to still exist.
    for (CObject* p : created) delete p;
}

TEST_F(ZiakDlgTest, StudentsDialogAddsEditsAndDeletesStudents) {
    Electives s;
    CStudentsDlg dlg(&s.rok);
    QueueCall([&s](CDialog& d) {
        auto& st = static_cast<CStudentsDlg&>(d);
        ASSERT_EQ(st.GetClassList().GetItemCount(), 2);  // all classes, 1.A
        EXPECT_EQ(st.GetClassList().GetItemData(0), s.rok.GetTriedaSum());
        EXPECT_EQ(st.GetStudentList().GetItemCount(), 1);
    });
    // Several students at once.
    QueueAnswer(kStudentsAddMore);
    // Add first asks whether to add one student or several; the answer queued above picks the
    // dialog that the next steps act on.
    QueueClick(IDC_STUDENTS_ADD);
    QueueSetText(IDC_ADD_MORE_NAMES, "Zed Ray\nBea Cox\n");
    QueueAnswer(IDYES);
    QueueClick(IDOK);
    // One student with a request.
    QueueAnswer(kStudentsAddOne);
    QueueClick(IDC_STUDENTS_ADD);
    QueueSetText(IDC_ZIAK_FIRST, "Dan");
    QueueSetText(IDC_ZIAK_LAST, "Moe");
    QueueSelectText(IDC_ZIAK_CLASS, "1.A");
    QueueClick(IDC_ZIAK_ADD);
    QueueSelectText(IDC_ZP_SUBJECT, "Music");
    // The first OK ends the request dialog, the second the student dialog.
    QueueClick(IDOK);
    QueueClick(IDOK);
    // A cancelled student leaves nothing behind, its request neither.
    QueueAnswer(kStudentsAddOne);
    QueueClick(IDC_STUDENTS_ADD);
    QueueClick(IDC_ZIAK_ADD);
    QueueSelectText(IDC_ZP_SUBJECT, "Art");
    QueueClick(IDOK);
    // Cancels the student dialog after its nested request was already confirmed, so the request
    // has to be undone along with the student.
    QueueEndDialog(IDCANCEL);
    QueueCall([](CDialog& d) {
        // Ann, Zed Ray, Bea Cox and Dan Moe; the cancelled student is not among them.
        EXPECT_EQ(static_cast<CStudentsDlg&>(d).GetStudentList().GetItemCount(), 4);
    });
    // Delete Bea Cox.
    QueueCall([](CDialog& d) {
        CListCtrlEx& list = static_cast<CStudentsDlg&>(d).GetStudentList();
        // The row is found by its text, so the test doesn't depend on the order of the list.
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == "Bea Cox") list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    });
    QueueAnswer(IDYES);
    QueueClick(IDC_STUDENTS_DELETE);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(s.rok.m_lstZiaci.GetCount(), 3);
    CZiak* pDan = nullptr;
    for (CZiak* z : s.rok.m_lstZiaci) {
        EXPECT_NE(z->m_strName, "Bea Cox");
        if (z->m_strLastName == "Moe") pDan = z;
    }
    ASSERT_NE(pDan, nullptr);
    EXPECT_EQ(pDan->m_pTrieda, s.a);
    ASSERT_EQ(pDan->m_lstZiakPredmety.GetCount(), 1);
    // Dan's request for Music. A leftover of the cancelled Art request would make it 2.
    EXPECT_EQ(s.rok.m_lstZiakPredmety.GetCount(), 1);
}

TEST_F(ZiakDlgTest, StudentsDialogAddNeedsSubjectsThenClasses) {
    School s;
    CStudentsDlg dlg(&s.rok);
    QueueClick(IDC_STUDENTS_ADD);
    QueueCall([&s](CDialog&) {
        EXPECT_EQ(LastBox(), "#3398");
        // Adding the subject while the dialog is open lets the next Add pass the subject check and
        // stop at the missing classes.
        s.AddSubject("Art");
    });
    QueueClick(IDC_STUDENTS_ADD);
    QueueCall([](CDialog&) { EXPECT_EQ(LastBox(), "#3399"); });
    QueueClick(IDC_STUDENTS_EDIT);
    QueueCall([](CDialog&) { EXPECT_EQ(LastBox(), "#1633"); });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
