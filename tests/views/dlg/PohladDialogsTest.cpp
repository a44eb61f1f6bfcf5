// The view definition dialogs on a small year: adding, deleting and sorting views, the
// custom view's period range and row kind, and the card text lists per view type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CRok.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPohlad.h"
#include "records/CTrieda.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"
#include "views/dlg/CPohladyDefinujDlg.h"

namespace {

// Drives the view definition dialogs by script against a small year held in memory. A test queues
// clicks, texts and checks first and then calls DoModal, which plays them in order, so the whole
// script has to be queued before the dialog runs. The results are read from the year's view list
// and from the views themselves. The year is a fixture member, and since googletest builds a new
// fixture for each test, views added or deleted in one test never reach another.
class PohladDialogsTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        for (const char* name : {"1.A", "2.B"}) {
            auto* p = new CTrieda;
            p->SetName(name);
            p->SetShortName(name);
            rok.AddTrieda(p, false);
        }
        auto* pUcitel = new CUcitel;
        pUcitel->SetName("Novak");
        pUcitel->SetShortName("No");
        rok.AddUcitel(pUcitel);
        // Fills the view list with the built-in views; the tests count on GetAt(0) being one of
        // them.
        rok.EnsureDefaultPohlad();
    }
    CPohlad* AddCustom(const std::string& name) {
        auto* p = new CPohlad(PohladCustom);
        p->AttachOwner(&rok);
        p->SetName(name);
        rok.m_lstPohlady.Add(p);
        return p;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (CPohlad* p : rok.m_lstPohlady) out.push_back(p->GetName());
        return out;
    }
    // Turns a view into its row in the dialog's list, which leaves out obsolete views. With a
    // custom view, an obsolete one and then pPohlad, the result is 1, although the position in
    // m_lstPohlady is 2. A view that is not in the year gives -1.
    int ListIndexOf(const CPohlad* pPohlad) {
        int n = 0;
        for (CPohlad* p : rok.m_lstPohlady) {
            if (p == pPohlad) return n;
            if (p->m_nType != PohladObsolete) ++n;
        }
        return -1;
    }
    CRok rok;
};

// One queue serves both dialogs. The click on New opens the name dialog inside the outer one, so
// the next text and the first Cancel or OK go to the inner dialog, and the last OK closes the
// outer one.
TEST_F(PohladDialogsTest, ACancelledNewViewLeavesNothingAndOkAddsIt) {
    const int nBefore = rok.m_lstPohlady.GetCount();
    {
        CPohladyDefinujDlg dlg(&rok);
        QueueClick(IDC_POHLADY_NEW);
        QueueSetText(IDC_POHLAD_NAME, "Upper");
        QueueClick(IDCANCEL);
        QueueClick(IDOK);
        dlg.DoModal();
    }
    EXPECT_EQ(rok.m_lstPohlady.GetCount(), nBefore);
    {
        CPohladyDefinujDlg dlg(&rok);
        QueueClick(IDC_POHLADY_NEW);
        QueueSetText(IDC_POHLAD_NAME, "Upper");
        QueueClick(IDOK);
        // Runs after the inner OK and before the outer one, so it sees the list dialog with the
        // new row already at its end.
        QueueCall([](CDialog& d) {
            const CDialogControl* pList = d.GetDlgItem(IDC_POHLADY_LIST);
            EXPECT_EQ(pList->GetItemText(pList->GetCount() - 1), "Upper");
        });
        QueueClick(IDOK);
        dlg.DoModal();
    }
    ASSERT_EQ(rok.m_lstPohlady.GetCount(), nBefore + 1);
    CPohlad* pNew = rok.m_lstPohlady.GetLast();
    EXPECT_EQ(pNew->m_nType, PohladCustom);
    // The new view starts with both classes from SetUp, though none was picked.
    EXPECT_EQ(pNew->m_classes.GetCount(), 2);
    EXPECT_EQ(pNew->m_pRok, &rok);
}

TEST_F(PohladDialogsTest, OnlyCustomViewsAreDeleted) {
    CPohlad* pCustom = AddCustom("Mine");
    rok.SetCurrentPohlad(pCustom);
    CPohlad* pBuiltIn = rok.m_lstPohlady.GetAt(0);
    const int nBefore = rok.m_lstPohlady.GetCount();
    CPohladyDefinujDlg dlg(&rok);
    QueueSelect(IDC_POHLADY_LIST, ListIndexOf(pBuiltIn));
    QueueClick(IDC_POHLADY_DELETE);
    // The refusal is checked while the dialog is still open, because the second delete changes the
    // count. Both rows were worked out before DoModal and stay right only because the first delete
    // removes nothing.
    QueueCall([&](CDialog&) { EXPECT_EQ(rok.m_lstPohlady.GetCount(), nBefore); });
    QueueSelect(IDC_POHLADY_LIST, ListIndexOf(pCustom));
    QueueClick(IDC_POHLADY_DELETE);
    QueueClick(IDOK);
    dlg.DoModal();
    EXPECT_EQ(rok.m_lstPohlady.GetCount(), nBefore - 1);
    EXPECT_EQ(rok.m_lstPohlady.IndexOf(pBuiltIn), 0);
    // The deleted view was current: the first view of the list is now.
    EXPECT_EQ(rok.GetCurrentPohlad(), rok.m_lstPohlady.GetAt(0));
}

// Built-in views keep their order among themselves. With built-in X, Y, Z the list before sorting
// is Y, Z, b, A, a, X, and the expected result is Y, Z, X, A, a, b.
TEST_F(PohladDialogsTest, SortPutsBuiltInViewsFirstThenCustomByName) {
    std::vector<std::string> builtIn = Names();
    AddCustom("b");
    CPohlad* pUpper = AddCustom("A");
    CPohlad* pLower = AddCustom("a");
    // A built-in view after the custom ones still goes before them.
    CPohlad* pMoved = rok.m_lstPohlady.GetAt(0);
    rok.m_lstPohlady.Remove(pMoved);
    rok.m_lstPohlady.Add(pMoved);
    builtIn.erase(builtIn.begin());
    builtIn.push_back(pMoved->GetName());
    CPohladyDefinujDlg dlg(&rok);
    QueueClick(IDC_POHLADY_SORT);
    QueueClick(IDOK);
    dlg.DoModal();
    std::vector<std::string> expected = builtIn;
    for (const char* name : {"A", "a", "b"}) expected.push_back(name);
    EXPECT_EQ(Names(), expected);
    // The names are already compared above; this ties the order to the view objects.
    EXPECT_LT(rok.m_lstPohlady.IndexOf(pUpper), rok.m_lstPohlady.IndexOf(pLower));
}

TEST_F(PohladDialogsTest, PeriodRangeWithTheZeroPeriod) {
    // With the zero period on, eight periods are numbered 0 to 7.
    rok.m_nZeroPeriodOff = 0;
    rok.SetPeriodCount(8);
    CPohlad* pView = AddCustom("Range");
    struct Case {
        const char* first;
        const char* last;
        int nFirst;
        int nLast;
    };
    // A range over the whole day, 0 to 7, is stored as -1 and -1, while a partial one keeps its
    // numbers. Both cases edit the same view, and the 2 to 5 left by the second is what the
    // cancelled edit below must preserve.
    for (const Case& c : {Case{"0", "7", -1, -1}, Case{"2", "5", 2, 5}}) {
        CPohladDlg dlg(pView);
        QueueCall([](CDialog& d) { EXPECT_EQ(d.IsDlgButtonChecked(IDC_POHLAD_CLASSES_RADIO), BST_CHECKED); });
        QueueSetText(IDC_POHLAD_FIRST_PERIOD, c.first);
        QueueSetText(IDC_POHLAD_LAST_PERIOD, c.last);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(pView->m_nFirstPeriod, c.nFirst) << c.first;
        EXPECT_EQ(pView->m_nLastPeriod, c.nLast) << c.last;
    }
    // 6 > 3: the message, and the dialog stays open until the range is right; a Cancel then
    // leaves the view as it was, its name, range and classes.
    pView->m_classes.AddTail(rok.m_lstTriedy.GetAt(0));
    SetQuietMode(true);
    CPohladDlg dlg(pView);
    QueueSetText(IDC_POHLAD_NAME, "Renamed");
    // The classes radio is cleared explicitly so that only the teachers radio is checked when OK
    // is pressed.
    QueueCheck(IDC_POHLAD_CLASSES_RADIO, BST_UNCHECKED);
    QueueClick(IDC_POHLAD_TEACHERS_RADIO);
    QueueSetText(IDC_POHLAD_FIRST_PERIOD, "6");
    QueueSetText(IDC_POHLAD_LAST_PERIOD, "3");
    QueueClick(IDOK);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One message in total: the refused OK raises it and the Cancel adds none.
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText,
              TranslateText("#2531") + ": " + TranslateText("#1452") + " > " + TranslateText("#1456"));
    EXPECT_EQ(pView->m_nFirstPeriod, 2);
    EXPECT_EQ(pView->m_nLastPeriod, 5);
    EXPECT_EQ(pView->GetName(), "Range");
    EXPECT_EQ(pView->m_classes.GetCount(), 1);
}

TEST_F(PohladDialogsTest, SwitchingToTeachersRecomputesTheCardKinds) {
    CPohlad* pView = AddCustom("Who");
    pView->m_classes.AddTail(rok.m_lstTriedy.GetAt(0));
    pView->m_teachers.AddTail(rok.m_lstUcitelia.GetAt(0));
    // 99 is a marker that appears in none of the kind lists checked below, so it survives only if
    // the kinds are not recomputed.
    pView->m_nCardText[0] = 99;
    {
        // Teachers stay teachers: the kinds are left alone, the class list is emptied.
        CPohladDlg dlg(pView);
        QueueCall([](CDialog& d) {
            // With both lists filled, the dialog opens on teachers.
            EXPECT_EQ(d.IsDlgButtonChecked(IDC_POHLAD_TEACHERS_RADIO), BST_CHECKED);
            EXPECT_FALSE(d.GetDlgItem(IDC_POHLAD_CLASSES_PICK)->IsWindowVisible());
            EXPECT_EQ(d.GetDlgItemText(IDC_POHLAD_TEACHERS_TEXT), "No");
        });
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(pView->m_nCardText[0], 99);
        EXPECT_TRUE(pView->m_classes.IsEmpty());
    }
    // The OK above emptied the class list, so it is filled again to start the switch from the same
    // state.
    pView->m_classes.AddTail(rok.m_lstTriedy.GetAt(0));
    CPohladDlg dlg(pView);
    QueueCheck(IDC_POHLAD_TEACHERS_RADIO, BST_UNCHECKED);
    QueueClick(IDC_POHLAD_CLASSES_RADIO);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_POHLAD_CLASSES_PICK)->IsWindowVisible()); });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(pView->m_teachers.IsEmpty());
    // Changing from teachers to classes replaces the marker with a computed kind and empties the
    // teacher list.
    EXPECT_NE(pView->m_nCardText[0], 99);
}

TEST_F(PohladDialogsTest, CardTextListsPerViewType) {
    // The order matters as well as the content, since a kind is picked by its row: for teachers,
    // 14 comes before 9.
    EXPECT_EQ(CCustomizeCardsInPohladDlg::GetTextKinds(PohladLessonGrid),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 14}));
    EXPECT_EQ(CCustomizeCardsInPohladDlg::GetTextKinds(PohladSeminarPicks).size(), 16u);
    EXPECT_EQ(CCustomizeCardsInPohladDlg::GetTextKinds(PohladTeachers),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 14, 9, 15}));
    // A kind missing from the list selects nothing; OK keeps it and takes the colours.
    CPohlad view(PohladMaster);
    view.m_nCardText[0] = 7;
    view.m_nCardText[1] = 2;
    view.m_nCardColor[0] = 3;
    CCustomizeCardsInPohladDlg dlg(&view);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_CUSTOMIZE_TEXT1)->GetCurSel(), -1);
        // The second line's control has the next id after the first. Kind 2 sits at row 2 of this
        // list.
        EXPECT_EQ(d.GetDlgItem(IDC_CUSTOMIZE_TEXT1 + 1)->GetCurSel(), 2);
        // Colours need no such lookup: the stored number is the row itself, here 3 of the nine
        // rows.
        EXPECT_EQ(d.GetDlgItem(IDC_CUSTOMIZE_COLOR1)->GetCurSel(), 3);
        EXPECT_EQ(d.GetDlgItem(IDC_CUSTOMIZE_COLOR1)->GetCount(), 9);
    });
    QueueSelect(IDC_CUSTOMIZE_COLOR1 + 1, 5);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(view.m_nCardText[0], 7);
    EXPECT_EQ(view.m_nCardColor[1], 5);
}

}  // namespace
