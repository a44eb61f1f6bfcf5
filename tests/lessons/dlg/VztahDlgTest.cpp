// The relationship dialogs headless on a generated school: the even-distribution limits, the
// basic relationship's kinds and subjects, the advanced relationship's type-driven controls,
// and the relationships list's moves, test, copy and new rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "document/RecordEditors.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CVztah.h"
#include "lessons/CVztahAdv.h"
#include "lessons/dlg/CVztahAdvDlg.h"
#include "lessons/dlg/CVztahDlg.h"
#include "lessons/dlg/CVztahRovnomerneDlg.h"
#include "lessons/dlg/CVztahyDlg.h"
#include "model/CRok.h"
#include "platform/DialogMenu.h"
#include "platform/DialogRunner.h"
#include "records/CPredmet.h"
#include "records/dlg/CRecordEditors.h"
#include "ui/DialogKitFixture.h"

namespace {

// Drives the relationship dialogs without a screen. A test first queues clicks, texts, menu
// choices and box answers, then calls DoModal or a record command, which plays the queue in order.
// A lambda from QueueCall is one more step of that queue, so it sees the dialog exactly between
// the steps around it. A dialog opened from another one takes its steps from the same queue, which
// makes the order of the queue calls the script of the whole run. Checks after DoModal read what
// was stored in the relationship or in the generated year that each test gets from SetUp.
class VztahDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 4;
        size.nTeachers = 6;
        size.nRooms = 4;
        size.nLessons = 20;
        size.nStudents = 0;
        m_pRok = GenerateSchool(size);
        // The tests take subjects 0, 1 and 2 by index. A fatal failure here skips the test body,
        // so none of them runs on a shorter list.
        ASSERT_GE(m_pRok->m_lstPredmety.GetCount(), 3);
    }
    /// A basic relationship of the year (kind 1 over all classes), appended to its list.
    CVztah* AddVztah() {
        auto* p = new CVztah();
        p->m_pRok = m_pRok.get();
        // The id is taken before the relationship joins the list, so the list does not yet count
        // the new record. The order number is not set here; the list test reads 1 to 5 once its
        // dialog is open.
        p->m_nRecordId = m_pRok->m_lstVztahy.GetNextFreeId();
        m_pRok->m_lstVztahy.Add(p);
        return p;
    }
    std::string LastBox() const {
        const auto boxes = GetAskedBoxes();
        // With no box asked the result is an empty string, because back() on an empty vector is
        // undefined. A failed expectation then shows a missing box as empty text.
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }
    // The control is used without a null check, so the id must belong to the dialog that is open
    // at this step.
    static bool Visible(CDialog& d, int nId) { return d.GetDlgItem(nId)->IsWindowVisible(); }

    std::unique_ptr<CRok> m_pRok;
};

// Three dialogs run one after the other on the same record, so each starts from what the one
// before left: limits off after Cancel, a minimum of 5 after the second, off again after the
// third.
TEST_F(VztahDlgTest, EvenDistributionRefusesAMinimumAboveTheMaximumAndCancelRestores) {
    CVztah* pVztah = AddVztah();
    pVztah->SetTyp(VztahRovnomerne);
    CVztahRovnomerneDlg dlg(pVztah);
    bool bStillOpen = false;
    QueueCall([](CDialog& d) {
        // The initial record: every group off, radios 1687 and 1681, the combos on "no limit".
        for (int nId : {IDC_ROVNOMERNE_LIMITS, IDC_ROVNOMERNE_BEFORE, IDC_ROVNOMERNE_DIVIDED, IDC_ROVNOMERNE_CLASS})
            EXPECT_EQ(d.IsDlgButtonChecked(nId), BST_UNCHECKED) << nId;
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ROVNOMERNE_DAYS_APART), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_ROVNOMERNE_VARIANT_PLAIN), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItem(IDC_ROVNOMERNE_MIN_DAYS)->GetCurSel(), 0);
        // The combo exists from the start but stays hidden while its group is off; the click on
        // the limits box below is what brings the group into use.
        EXPECT_FALSE(d.GetDlgItem(IDC_ROVNOMERNE_MIN_DAYS)->IsWindowVisible());
    });
    QueueClick(IDC_ROVNOMERNE_LIMITS);
    // "No limit" takes index 0, so an index equals its number of days: 5 here is five days, and 3
    // below is three. As 5 > 3, OK must refuse.
    QueueSelect(IDC_ROVNOMERNE_MIN_DAYS, 5);  // "no limit", 1, 2, ... 10
    QueueSelect(IDC_ROVNOMERNE_MAX_DAYS, 3);
    QueueClick(IDOK);
    // Whether OK was refused can be seen only at this moment. After DoModal the dialog has ended
    // in either case, so the flag carries the answer out.
    QueueCall([&bStillOpen](CDialog& d) { bStillOpen = !d.IsEnded(); });
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    // The box text is the message id, a line break and the two values that clash, minimum first.
    EXPECT_EQ(LastBox(), "#2776\n5 > 3");
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMinDni, -1) << "Cancel restores the record";
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMaxDni, -1);

    // Minimum 5 without a maximum passes; unticking the limits stores -1 whatever the combos hold.
    CVztahRovnomerneDlg ok(pVztah);
    // Cancel put back -1 in both limits, so the box starts unticked and one click turns the group
    // on.
    QueueClick(IDC_ROVNOMERNE_LIMITS);
    QueueSelect(IDC_ROVNOMERNE_MIN_DAYS, 5);
    QueueSelect(IDC_ROVNOMERNE_MIN_PER_DAY, 2);
    QueueClick(IDC_ROVNOMERNE_BEFORE);
    // This field has its own value for "no limit": 0, where the day limits use -1. Code that reads
    // the record must not treat the two alike.
    QueueSelect(IDC_ROVNOMERNE_BEFORE_CARDS, 0);  // "no limit" stores 0
    QueueClick(IDOK);
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMinDni, 5);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMaxDni, -1);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMinHodinDen, 2);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nPocetKarietPredHodinou, 0);
    CVztahRovnomerneDlg off(pVztah);
    // The stored minimum of 5 makes the reopened dialog start with the box ticked, so the same
    // click now switches the limits off.
    QueueClick(IDC_ROVNOMERNE_LIMITS);
    QueueClick(IDOK);
    EXPECT_EQ(off.DoModal(), IDOK);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMinDni, -1);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_nMinHodinDen, -1);
}

TEST_F(VztahDlgTest, ANewRelationshipIsKindOneOverAllClasses) {
    // The relationship lives on the stack and is not in the year's list. It needs the year pointer
    // set by hand, which AddVztah does for the others.
    CVztah vztah;
    vztah.m_pRok = m_pRok.get();
    vztah.m_lstPredmety.AddTail(m_pRok->m_lstPredmety.GetAt(0));
    vztah.m_lstPredmety.AddTail(m_pRok->m_lstPredmety.GetAt(1));
    CNovyVztahDlg dlg(&vztah);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VZTAH_KIND_NOT_SAME_DAY), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_VZTAH_ALL_CLASSES), BST_CHECKED);
        // Index 1 of the combo is also the stored value, as the check of m_nImportance after OK
        // shows.
        EXPECT_EQ(d.GetDlgItem(IDC_VZTAH_IMPORTANCE)->GetCurSel(), 1);
        EXPECT_FALSE(d.GetDlgItem(IDC_VZTAH_PICK_CLASSES)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(IDC_VZTAH_ACTIVE), "#3300");
        EXPECT_FALSE(d.GetDlgItem(IDC_VZTAH_EVEN_SETTINGS)->IsWindowEnabled());
    });
    QueueSetText(IDC_VZTAH_NOTE, "two subjects");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(vztah.m_nTyp, VztahNesmuVJedenDen);
    EXPECT_EQ(vztah.m_bVsetkyTriedy, 1);
    EXPECT_EQ(vztah.m_nImportance, 1);
    EXPECT_EQ(vztah.m_strNote, "two subjects");
    // The test does not fill this text itself; it must be there by the time OK has closed the
    // dialog.
    EXPECT_FALSE(vztah.m_strPopis.empty());
}

TEST_F(VztahDlgTest, KindSixNeedsExactlyTwoSubjectsInTheirOrder) {
    CVztah vztah;
    vztah.m_pRok = m_pRok.get();
    CPredmet* a = m_pRok->m_lstPredmety.GetAt(0);
    CPredmet* b = m_pRok->m_lstPredmety.GetAt(1);
    CPredmet* c = m_pRok->m_lstPredmety.GetAt(2);
    // Three subjects are one too many for this kind, so the first OK below is bound to fail and
    // the second can pass only after one is taken out.
    for (CPredmet* p : {a, b, c}) vztah.m_lstPredmety.AddTail(p);
    CNovyVztahDlg dlg(&vztah);
    bool bStillOpen = false;
    std::vector<CObject*> rotated;
    QueueClick(IDC_VZTAH_KIND_IN_A_ROW);
    QueueClick(IDC_VZTAH_IN_ORDER);
    QueueClick(IDC_VZTAH_ROTATE);  // A, B, C gives B, C, A
    QueueCall([&](CDialog& d) {
        // The order is copied now because a later step removes a subject. Reading it before OK
        // also shows that the rotation works directly on the relationship's own list.
        for (CObject* p : vztah.m_lstPredmety) rotated.push_back(p);
        EXPECT_TRUE(d.GetDlgItem(IDC_VZTAH_ONLY_DIVIDED)->IsWindowEnabled());
    });
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) {
        bStillOpen = !d.IsEnded();
        // After the rotation the list is B, C, A, so this drops A and leaves B, C. The next OK
        // counts the subjects again and accepts two.
        vztah.m_lstPredmety.RemoveTail();
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bStillOpen);
    // The refusal is the first box of the run, so front() is checked here and not the last box.
    EXPECT_EQ(GetAskedBoxes().front().m_strText, "#2728");
    EXPECT_EQ(rotated, (std::vector<CObject*>{b, c, a}));
    EXPECT_EQ(vztah.m_nTyp, VztahMusiaZaSebou);

    // A kind read from an old file keeps its kind; switching the active flag once is stored.
    CVztah old;
    old.m_pRok = m_pRok.get();
    old.m_nTyp = VztahOldKind2;
    CNovyVztahDlg oldDlg(&old);
    QueueClick(IDC_VZTAH_ACTIVE);
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_VZTAH_ACTIVE), "#3299"); });
    QueueClick(IDOK);
    EXPECT_EQ(oldDlg.DoModal(), IDOK);
    EXPECT_EQ(old.m_nTyp, VztahOldKind2);
    EXPECT_FALSE(old.m_bEnabled);
}

TEST_F(VztahDlgTest, TheAdvancedDialogFollowsItsType) {
    CVztahAdv vztah;
    vztah.SetOwner(m_pRok.get());
    int nCount = 0;
    // The array holds type numbers in the order of the combo's rows. The test selects by type
    // number through it, so rows may be reordered without changing the test.
    const int* pOrder = CVztahyAdvDlg::GetTypeOrder(nCount);
    const auto place = [&](int nType) {
        for (int i = 0; i < nCount; ++i)
            if (pOrder[i] == nType) return i;
        // A type that is not in the order gives -1, which as a combo index means no selection.
        return -1;
    };
    CVztahyAdvDlg dlg(&vztah);
    bool bStillOpen = false;
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_ADV_TYPE)->GetCurSel(), 0);
        EXPECT_EQ(d.GetDlgItem(IDC_ADV_TYPE)->GetItemText(0), "");
        for (int nId : {IDC_ADV_APPLY_TO, IDC_ADV_IMPORTANCE, IDC_ADV_NOTE, IDC_ADV_TEACHERS_A, IDC_ADV_POSITIONS_A,
                        IDC_ADV_POSITIONS_B, IDC_ADV_PARAM1, IDC_ADV_PARAM2})
            EXPECT_FALSE(Visible(d, nId)) << nId;
        EXPECT_TRUE(Visible(d, IDC_ADV_TYPE));
    });
    // No type is chosen yet, so this OK must be refused with a box and leave the dialog open.
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) {
        bStillOpen = !d.IsEnded();
        EXPECT_EQ(LastBox(), "#1633");
    });
    QueueSelect(IDC_ADV_TYPE, place(10));
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(Visible(d, IDC_ADV_PARAM2));
        EXPECT_TRUE(Visible(d, IDC_ADV_DESCRIPTION));
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_DESCRIPTION), "#4357");
        EXPECT_TRUE(Visible(d, IDC_ADV_TEACHERS_A));
    });
    // Going from type 10 to type 1 must also hide what type 10 had shown. Controls have to be set
    // anew on each change of type, not just added.
    QueueSelect(IDC_ADV_TYPE, place(1));
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(Visible(d, IDC_ADV_PARAM2));
        EXPECT_FALSE(Visible(d, IDC_ADV_DESCRIPTION));
        EXPECT_TRUE(Visible(d, IDC_ADV_POSITIONS_B));
    });
    QueueSelect(IDC_ADV_TYPE, place(44));
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(Visible(d, IDC_ADV_SUBJECTS_B));
        for (int nId : {IDC_ADV_TEACHERS_B, IDC_ADV_CLASSES_B, IDC_ADV_POSITIONS_B, IDC_ADV_APPLY_TO})
            EXPECT_FALSE(Visible(d, nId)) << nId;
        EXPECT_TRUE(Visible(d, IDC_ADV_STUDENTS)) << "a type without a full side A offers single students";
    });
    // The test returns to type 10 before filling the parameters, since the second one is hidden
    // for type 1.
    QueueSelect(IDC_ADV_TYPE, place(10));
    QueueSetText(IDC_ADV_PARAM1, "4");
    QueueSelect(IDC_ADV_PARAM2, 2);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(vztah.m_nType, 10);
    EXPECT_EQ(vztah.m_nParam1, 4);
    EXPECT_EQ(vztah.m_nParam2, 2);

    // The class filter of side A: two kinds chosen from its menu, then cleared again.
    CVztahyAdvDlg filtered(&vztah);
    // The choice is queued before the click because the menu opens and waits for its answer inside
    // that click. Box answers follow the same order.
    QueueMenuChoiceText("Lessons of a first group");
    QueueClick(IDC_ADV_FILTER_A);
    QueueMenuChoiceText("Lessons of further groups");
    QueueClick(IDC_ADV_FILTER_A);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_ADV_FILTER_A_TEXT), "Lessons of a first group, Lessons of further groups");
    });
    QueueClick(IDOK);
    EXPECT_EQ(filtered.DoModal(), IDOK);
    // Each filter kind is one bit, so two choices add up: 512 | 1024 is 1536.
    EXPECT_EQ(vztah.m_nFilterA, 512 | 1024);
    // Choosing a kind that is already set takes its bit out: 1536 without 512 leaves 1024. The
    // choice -1 clears the whole filter to 0.
    EXPECT_EQ(ApplyAdvClassFilterChoice(vztah.m_nFilterA, 512), 1024);
    EXPECT_EQ(ApplyAdvClassFilterChoice(vztah.m_nFilterA, -1), 0);

    // Cancel leaves the relationship as it was.
    CVztahyAdvDlg cancelled(&vztah);
    QueueSelect(IDC_ADV_TYPE, place(1));
    QueueSetText(IDC_ADV_NOTE, "changed");
    QueueClick(IDCANCEL);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // Type 1 and the note were entered in the dialog but not stored; the 10 comes from the first
    // run.
    EXPECT_EQ(vztah.m_nType, 10);
    EXPECT_EQ(vztah.m_strNote, "");
}

/// The order numbers of the relationships, in the year's list order.
std::vector<int> VztahOrders(const std::vector<CVztah*>& list) {
    // Entry i is the order number of list[i], so {3, 1, 2, 4, 5} means that the first relationship
    // now stands third.
    std::vector<int> orders;
    for (const CVztah* p : list) orders.push_back(p->m_nPoradie);
    return orders;
}

// The four blocks share one year and build on each other: five relationships, seven after the copy
// and the new one, six after the delete.
TEST_F(VztahDlgTest, TheListMovesBlocksTestsCopiesAndAdds) {
    std::vector<CVztah*> rel;
    for (int i = 0; i < 5; ++i) {
        rel.push_back(AddVztah());
        rel.back()->m_lstPredmety.AddTail(m_pRok->m_lstPredmety.GetAt(i % 3));
    }
    {
        // Up with orders 2 and 3 selected gives them 1 and 2; up again changes nothing.
        CVztahyDlg dlg(m_pRok.get());
        QueueCall([&](CDialog& d) {
            auto& list = static_cast<CVztahyDlg&>(d);
            EXPECT_EQ(VztahOrders(rel), (std::vector<int>{1, 2, 3, 4, 5}));
            list.Select({rel[1], rel[2]});
            list.OnMove(true);
            // The selected pair moves as a block from 2 and 3 to 1 and 2, and the unselected first
            // relationship drops from 1 to 3 to make room.
            EXPECT_EQ(VztahOrders(rel), (std::vector<int>{3, 1, 2, 4, 5}));
            list.OnMove(true);
            EXPECT_EQ(VztahOrders(rel), (std::vector<int>{3, 1, 2, 4, 5}));
            // The selection follows the relationships, not the row positions, so a second move
            // acts on the same pair.
            EXPECT_EQ(list.GetSelected(), (std::vector<CVztahObject*>{rel[1], rel[2]}));
            // Down with the second and the last selected: the second becomes 3, the last stays 5.
            list.Select({rel[2], rel[4]});
            list.OnMove(false);
            // Before the move these two had orders 2 and 5. Each moves by itself: 2 becomes 3,
            // while 5 is already the end of the list.
            EXPECT_EQ(rel[2]->m_nPoradie, 3);
            EXPECT_EQ(rel[4]->m_nPoradie, 5);
        });
        QueueClick(IDOK);
        dlg.DoModal();
        EXPECT_TRUE(dlg.m_bChanged);
    }
    {
        // Test: the selected relationships go into the result; Yes ends the dialog with -500.
        CVztahyDlg dlg(m_pRok.get());
        QueueCall([&](CDialog& d) { static_cast<CVztahyDlg&>(d).Select({rel[0], rel[3]}); });
        // The answer is queued before the click that raises the question. No leaves the dialog
        // open, so the next selection can still be made in it.
        QueueAnswer(IDNO);
        QueueClick(IDC_VZTAHY_TEST);
        QueueCall([&](CDialog& d) { static_cast<CVztahyDlg&>(d).Select({rel[4]}); });
        QueueAnswer(IDYES);
        QueueClick(IDC_VZTAHY_TEST);
        EXPECT_EQ(dlg.DoModal(), kVztahyTestResult);
        // Two relationships from the first test and one from the second make 3.
        EXPECT_EQ(dlg.m_result.GetCount(), 3) << "a No keeps the earlier selection in the result";
        EXPECT_EQ(LastBox(), "#4433");
    }
    {
        // Copy: importance normal, no order yet, white, whatever the source has.
        rel[0]->m_nImportance = 3;
        rel[0]->m_rgbColor = RGB(200, 0, 0);
        CVztahyDlg dlg(m_pRok.get());
        CVztah* pCopy = nullptr;
        QueueCall([&](CDialog& d) { static_cast<CVztahyDlg&>(d).Select({rel[0]}); });
        QueueClick(IDC_VZTAHY_COPY);
        QueueCall([&](CDialog& d) {
            // The copy button has opened the relationship dialog, so this step receives that
            // dialog and the cast is right only at this place in the queue. The pointer is kept to
            // look for the same object in the year afterwards.
            pCopy = static_cast<CNovyVztahDlg&>(d).GetRelation();
            EXPECT_EQ(pCopy->m_nImportance, 1);
            EXPECT_EQ(pCopy->m_nPoradie, -1);
            EXPECT_EQ(pCopy->m_rgbColor, RGB(255, 255, 255));
            EXPECT_TRUE(pCopy->m_lstPredmety.Contains(m_pRok->m_lstPredmety.GetAt(0)));
        });
        QueueClick(IDOK);
        // New: the row shows at the end with the next order number, as the copy's row does.
        QueueClick(IDC_VZTAHY_NEW);
        QueueClick(IDOK);
        // Both inner dialogs have closed with OK, so the step is back in the list dialog. Five
        // older relationships put the copy at 6 and the new one at 7.
        QueueCall([&](CDialog& d) {
            auto& list = static_cast<CVztahyDlg&>(d);
            const int nLast = list.GetGrid().GetItemCount() - 1;
            EXPECT_EQ(list.GetGrid().GetItemText(nLast, 0), "7");
            EXPECT_EQ(list.GetGrid().GetItemText(nLast - 1, 0), "6");
            EXPECT_EQ(list.GetRows().size(), 7u);
        });
        QueueClick(IDOK);
        dlg.DoModal();
        // The pointer stays null if the queued step did not run, and the test stops here instead
        // of searching the list for null.
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(m_pRok->m_lstVztahy.GetCount(), 7);
        EXPECT_TRUE(m_pRok->m_lstVztahy.Contains(pCopy));
    }
    {
        // Cancel of a new relationship adds nothing; Delete asks and takes the first selected only.
        CVztahyDlg dlg(m_pRok.get());
        QueueClick(IDC_VZTAHY_NEW);
        QueueClick(IDCANCEL);
        QueueCall([&](CDialog& d) { static_cast<CVztahyDlg&>(d).Select({rel[1], rel[2]}); });
        QueueAnswer(IDYES);
        QueueClick(IDC_VZTAHY_DELETE);
        QueueClick(IDOK);
        dlg.DoModal();
        EXPECT_EQ(m_pRok->m_lstVztahy.GetCount(), 6);
        // Exactly one of the two selected is gone. The check leaves open which one counts as the
        // first selected.
        EXPECT_TRUE(m_pRok->m_lstVztahy.Contains(rel[1]) != m_pRok->m_lstVztahy.Contains(rel[2]));
    }
}

TEST_F(VztahDlgTest, SwitchingOffClearsTheSelectionAndStrikesTheRowOut) {
    CVztah* pVztah = AddVztah();
    CVztahyDlg dlg(m_pRok.get());
    QueueCall([&](CDialog& d) {
        auto& list = static_cast<CVztahyDlg&>(d);
        list.Select({pVztah});
        // An active relationship can only be switched off, so just one of the two buttons is
        // enabled.
        EXPECT_TRUE(d.GetDlgItem(IDC_VZTAHY_DEACTIVATE)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_VZTAHY_ACTIVATE)->IsWindowEnabled());
    });
    QueueClick(IDC_VZTAHY_DEACTIVATE);
    QueueCall([&](CDialog& d) {
        auto& list = static_cast<CVztahyDlg&>(d);
        EXPECT_TRUE(list.GetSelected().empty());
        EXPECT_FALSE(d.GetDlgItem(IDC_VZTAHY_EDIT)->IsWindowEnabled());
        // The generated year brings no relationships of its own, so the one added here is row 0.
        // at() throws if the row has no entry, where operator[] could hide that.
        EXPECT_EQ(list.GetGrid().m_rowStruckOut.at(0), 1);
    });
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_FALSE(pVztah->m_bEnabled);
}

TEST_F(VztahDlgTest, ATestGeneratesTheLessonsOfTheRelationshipsSubjects) {
    CPredmet* pPredmet = nullptr;
    // The loop runs on after a match, but the test for null keeps the first subject found. A
    // subject without lessons would let the checks below pass on two empty lists.
    for (CPredmet* p : m_pRok->m_lstPredmety)
        if (!pPredmet && p->m_lstHodiny.GetCount() > 0) pPredmet = p;
    ASSERT_NE(pPredmet, nullptr);
    CVztah* pBasic = AddVztah();
    pBasic->m_lstPredmety.AddTail(pPredmet);
    auto* pAdv = new CVztahAdv();
    pAdv->SetOwner(m_pRok.get());
    // Side A must stop covering every subject, so that the one added next is what limits the
    // lessons.
    pAdv->m_bAllPredmetA = 0;
    pAdv->m_lstPredmetA.AddTail(pPredmet);
    m_pRok->m_lstVztahyAdv.Add(pAdv);
    // The casts give both relationships one pointer type, which the braced list needs. The two
    // kinds must yield the same lessons.
    for (CObject* pRelation : {static_cast<CObject*>(pBasic), static_cast<CObject*>(pAdv)}) {
        CFastObList chosen;
        chosen.Add(pRelation);
        // A new list in each pass keeps the lessons of the basic relationship out of the count for
        // the advanced one.
        CObList objects;
        CollectRelationshipTestObjects(chosen, objects);
        // The equal count matters as much as the search below: together they show that no lesson
        // of another subject slipped in.
        EXPECT_EQ(objects.GetCount(), pPredmet->m_lstHodiny.GetCount());
        for (CObject* p : pPredmet->m_lstHodiny) EXPECT_TRUE(objects.Contains(p));
    }
}

TEST_F(VztahDlgTest, TheRecordCommandsOpenTheEvenDistributionThenTheRelationship) {
    CVztah* pVztah = AddVztah();
    CPuxDoc doc;
    // The even-distribution settings first (their OK), then the relationship dialog (its OK).
    QueueClick(IDC_ROVNOMERNE_VARIANT_GROUPS);
    QueueClick(IDOK);
    QueueClick(IDOK);
    EXPECT_TRUE(GetDialogRecordEditors().RunRecordCommand(doc, pVztah, kRecordCommandEvenDistribution));
    std::vector<int> templates;
    for (const CDialogRunRecord& run : GetDialogRuns()) templates.push_back(run.m_nTemplateId);
    EXPECT_EQ(templates, (std::vector<int>{IDD_VZTAH_ROVNOMERNE, IDD_NOVY_VZTAH}));
    // The settings are read through this pointer on the next line, so a missing record must stop
    // the test first.
    ASSERT_TRUE(pVztah->m_pRovnomerne);
    EXPECT_EQ(pVztah->m_pRovnomerne->m_bSkupinaKariet, 1);
    // An advanced relationship's edit opens its own dialog; a command it has not does nothing.
    auto* pAdv = new CVztahAdv();
    pAdv->SetOwner(m_pRok.get());
    m_pRok->m_lstVztahyAdv.Add(pAdv);
    // The two runs from above would otherwise count in the size check below, which expects just
    // the edit dialog.
    ClearDialogRuns();
    QueueClick(IDCANCEL);
    // The result tells whether the edit was accepted, so Cancel gives false although the dialog
    // did open.
    EXPECT_FALSE(GetDialogRecordEditors().RunRecordCommand(doc, pAdv, kRecordCommandEdit));
    ASSERT_EQ(GetDialogRuns().size(), 1u);
    EXPECT_EQ(GetDialogRuns()[0].m_nTemplateId, IDD_VZTAH_ADV);
    // No step is queued for this command because no dialog may open. It returns false just as a
    // cancelled one does.
    EXPECT_FALSE(GetDialogRecordEditors().RunRecordCommand(doc, pAdv, kRecordCommandTimeOff));
}

}  // namespace
