// The student dialog's request menu and the generator's suggestions headless: the lock guard,
// a group that the class may not attend yet, the placement that puts every lock back exactly,
// and the subject suggestion that tries at most six subjects and offers four.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DialogMenu.h"
#include "students/StudentFixture.h"
#include "students/dlg/CZiakDlg.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

// Scripts the student dialog through queues: a test queues calls, clicks, answers and menu
// choices, then DoModal works through them, so the whole script must be queued before DoModal and
// in the order the dialogs need it. Menu tests open a menu once to find an entry's id and again to
// choose it. The placement tests skip the dialog and call PlaceStudentWithGenerator directly, with
// a scripted run or the real generator.
class ZiakDlgMenuTest : public DialogKitTest {
protected:
    // Queued menu choices live outside the fixture, so one left unused would otherwise reach the
    // next test.
    void TearDown() override {
        ClearMenuChoices();
        DialogKitTest::TearDown();
    }
    // Members initialise in declaration order, so the classes and the subject must stand before
    // the lessons and requests built from them. Ann's Art request starts with no group, which
    // reads as -1.
    struct Year : School {
        CTrieda* a = AddClass("1.A");
        CTrieda* b = AddClass("1.B");
        CPredmet* art = AddSubject("Art");
        CHodina* art1 = AddLesson(art, {a}, 1);
        CHodina* art2 = AddLesson(art, {a}, 2);
        CHodina* art3 = AddLesson(art, {b}, 3);  // only 1.B may attend group 3
        CZiak* ann = AddStudent(a, "Ann", "Lee");
        CZiak* bob = AddStudent(a, "Bob", "Fox");
        CZiakPredmet* annArt = Request(ann, art);
        Year() {
            // Each lesson needs a card because the placement test checks and scrambles card locks.
            for (CHodina* h : {art1, art2, art3}) AddCard(h, true, 0, 1);
        }
    };
    static CZiakDlg& Z(CDialog& d) { return static_cast<CZiakDlg&>(d); }
    // Looks up an entry's id in the latest tracked menu and chooses nothing itself. The result is
    // 0 when no menu was tracked, no text starts with the prefix, or the matching entry is
    // disabled, so 0 alone does not tell absent from disabled.
    static int ChooseText(const std::string& prefix) {
        const std::vector<CMenuModel> menus = GetTrackedMenus();
        if (menus.empty()) return 0;
        std::function<int(const CMenuModel&)> find = [&](const CMenuModel& m) {
            for (const CMenuEntry& e : m.m_entries) {
                if (e.m_strText.rfind(prefix, 0) == 0 && e.m_bEnabled) return e.m_nId;
                // A submenu is searched before the entries after it; a 0 from it lets the search
                // go on.
                if (e.m_pSubmenu)
                    if (const int n = find(*e.m_pSubmenu)) return n;
            }
            return 0;
        };
        return find(menus.back());
    }
};

TEST_F(ZiakDlgMenuTest, MovingALockedRequestShowsTheLockMessageAndChangesNothing) {
    Year y;
    y.annArt->SetSeminarGroup(1);
    // Setting the group alone leaves a request unlocked; relinking with true is what locks it.
    y.annArt->RelinkHodina(true);
    CZiakDlg dlg(y.ann);
    QueueCall([&y](CDialog& d) {
        // No choice is queued yet, so this click only fills the tracked menu. Ann sits in group 1
        // and the click is on box 2, which makes a move entry available.
        Z(d).OnRequestRClick(0, 2);
        // Lock is disabled on a locked request, unlock offered; the box's move entry is there.
        EXPECT_EQ(ChooseText(TranslateText("#1618")), 0);
        EXPECT_NE(ChooseText(TranslateText("#1619")), 0);
        EXPECT_NE(ChooseText(TranslateText("#1059")), 0);  // the box's lesson
        const int nMove = ChooseText(TranslateText("#4223") + " 2");
        ASSERT_NE(nMove, 0);
        // The choice has to be queued before the second click, which opens the menu again and
        // takes it.
        QueueMenuChoice(nMove);
        Z(d).OnRequestRClick(0, 2);
        EXPECT_EQ(GetAskedBoxes().back().m_strText, kZiakLockedMessage);
        EXPECT_EQ(y.annArt->GetSeminarGroup(), 1);
        EXPECT_TRUE(y.annArt->IsLocked());
        // Outside every box: no move entries and no lesson entry.
        Z(d).OnRequestRClick(0, -1);
        EXPECT_EQ(ChooseText(TranslateText("#4223")), 0);
        EXPECT_EQ(ChooseText(TranslateText("#4224")), 0);
        EXPECT_EQ(ChooseText(TranslateText("#1059")), 0);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(ZiakDlgMenuTest, AGroupTheClassMayNotAttendAsksThenAddsTheClass) {
    for (const int nAnswer : {IDCANCEL, IDOK}) {
        // Each pass starts without old boxes, so the last box asked belongs to this answer.
        ClearAskedBoxes();
        Year y;
        CZiakDlg dlg(y.ann);
        QueueCheck(IDC_ZIAK_OTHER_CLASSES, BST_CHECKED);
        QueueCall([&y, nAnswer](CDialog& d) {
            // With the other classes' lessons shown, group 3 has a box.
            EXPECT_EQ(Z(d).GetBoxGroups(*y.annArt), (std::vector<int>{1, 2, 3}));
            Z(d).OnRequestRClick(0, 3);
            QueueMenuChoice(ChooseText(TranslateText("#4223") + " 3"));
            QueueAnswer(nAnswer);
            Z(d).OnRequestRClick(0, 3);
        });
        QueueClick(IDOK);
        dlg.DoModal();
        ASSERT_FALSE(GetAskedBoxes().empty());
        EXPECT_EQ(GetAskedBoxes().back().m_strText,
                  "Art group 3 is not allowed in class 1.A. Do you want to allow this?");
        if (nAnswer == IDOK) {
            EXPECT_TRUE(y.art3->m_lstSeminarTriedy.Contains(y.a));
            EXPECT_EQ(y.annArt->GetSeminarGroup(), 3);
        } else {
            // Cancelling must leave both sides alone: the lesson's class list and Ann's missing
            // group.
            EXPECT_FALSE(y.art3->m_lstSeminarTriedy.Contains(y.a));
            EXPECT_EQ(y.annArt->GetSeminarGroup(), -1);
        }
    }
}

TEST_F(ZiakDlgMenuTest, PlacementPutsEveryLockBackExactly) {
    Year y;
    CZiakPredmet* bobArt = y.Request(y.bob, y.art);
    bobArt->SetSeminarGroup(2);
    bobArt->RelinkHodina(true);
    CZiak* cid = y.AddStudent(y.a, "Cid", "Ray");
    CZiakPredmet* cidArt = y.Request(cid, y.art);
    cidArt->SetSeminarGroup(1);  // not locked
    CKarta* pLockedCard = static_cast<CKarta*>(y.art1->m_lstKarty.GetHead());
    // One locked card among three: restoring by locking all or unlocking all would fail the final
    // check.
    pLockedCard->m_nLocked = 1;
    // Copied before the run, so the later comparison covers both the entries and their order.
    const std::vector<CObject*> bobLocked(bobArt->m_pZiak->m_lstLockedHodiny.begin(),
                                          bobArt->m_pZiak->m_lstLockedHodiny.end());
    int nRuns = 0;
    // A run that sees everything else locked, then scrambles every lock and places Ann.
    const StudentPlacementRun run = [&](CRok& rok, CZiak& z) {
        ++nRuns;
        EXPECT_EQ(&z, y.ann);
        // Cid was unlocked before the call, so the lock seen here is a temporary one set for the
        // run.
        EXPECT_TRUE(cidArt->IsLocked());
        for (CHodina* h : rok.m_lstHodiny)
            for (CObject* p : h->m_lstKarty) {
                EXPECT_EQ(static_cast<CKarta*>(p)->m_nLocked, 1);
                static_cast<CKarta*>(p)->m_nLocked = 0;
            }
        // With every list emptied, the old locks can only come back from a state saved before the
        // run.
        for (CZiak* pZiak : rok.m_lstZiaci) pZiak->m_lstLockedHodiny.RemoveAll();
        y.annArt->SetSeminarGroup(2);
        return true;
    };
    EXPECT_TRUE(PlaceStudentWithGenerator(y.rok, *y.ann, run));
    EXPECT_EQ(nRuns, 1);
    EXPECT_EQ(y.annArt->GetSeminarGroup(), 2);
    EXPECT_FALSE(y.annArt->IsLocked());
    EXPECT_TRUE(bobArt->IsLocked());
    EXPECT_EQ(std::vector<CObject*>(y.bob->m_lstLockedHodiny.begin(), y.bob->m_lstLockedHodiny.end()), bobLocked);
    EXPECT_FALSE(cidArt->IsLocked());
    EXPECT_EQ(cidArt->GetSeminarGroup(), 1);
    // Expects 1 for the card locked at the start and 0 for the other two, although the run left
    // all three at 0.
    for (CHodina* h : y.rok.m_lstHodiny)
        for (CObject* p : h->m_lstKarty) EXPECT_EQ(static_cast<CKarta*>(p)->m_nLocked, p == pLockedCard ? 1 : 0);
}

TEST_F(ZiakDlgMenuTest, SuggestTriesSixSubjectsAndOffersFour) {
    // Answer 14 takes the fourth suggestion, index 3; 15 is one past the last one offered.
    for (const int nAnswer : {15, 14}) {
        ClearAskedBoxes();
        Year y;
        std::vector<CPredmet*> extra;
        // Seven candidates are one more than the limit of six, so the cap shows in the trial
        // count.
        for (int i = 0; i < 7; ++i) {
            extra.push_back(y.AddSubject("Elective" + std::to_string(i)));
            y.AddCard(y.AddLesson(extra.back(), {y.a}, 1), true, 1, i + 1);
        }
        // The scripted run moves Art to group 1, so starting in group 2 makes a missing restore
        // visible.
        y.annArt->SetSeminarGroup(2);
        int nRuns = 0;
        CZiakDlg dlg(y.ann);
        dlg.SetPlacementRun([&nRuns](CRok&, CZiak& z) {
            ++nRuns;
            // Every request without a group finds group 1; Art moves to group 1 too.
            for (CObject* p : z.m_lstZiakPredmety) static_cast<CZiakPredmet*>(p)->SetSeminarGroup(1);
            return true;
        });
        QueueClick(IDC_ZIAK_SUGGEST);
        QueueClick(IDC_VYBER_ALL);
        QueueClick(IDOK);
        QueueAnswer(nAnswer);
        // Only an accepted suggestion raises this question; queued for 15 too, the click would put
        // the script out of step.
        if (nAnswer == 14) QueueClick(6);  // "Apply student changes": Yes
        QueueCall([&](CDialog& d) {
            EXPECT_EQ(Z(d).GetSuggestionTrials(), 6);
            ASSERT_EQ(Z(d).GetSuggestionsFound().size(), 6U);
            EXPECT_EQ(Z(d).GetSuggestionsFound()[3].first, extra[3]);
        });
        QueueClick(IDOK);
        dlg.DoModal();
        if (nAnswer == 15) {
            // The fifth subject is not offered: nothing added, Art back in group 2.
            EXPECT_EQ(nRuns, 6);
            EXPECT_EQ(y.ann->m_lstZiakPredmety.GetCount(), 1);
            EXPECT_EQ(y.annArt->GetSeminarGroup(), 2);
        } else {
            // Six trials plus one more run that places the accepted subject.
            EXPECT_EQ(nRuns, 7);
            ASSERT_EQ(y.ann->m_lstZiakPredmety.GetCount(), 2);
            CZiakPredmet* pNew = y.ann->GetZiakPredmet(extra[3], false);
            ASSERT_NE(pNew, nullptr);
            EXPECT_EQ(pNew->GetSeminarGroup(), 1);
            EXPECT_FALSE(pNew->IsLocked());
        }
    }
}

}  // namespace

namespace {

TEST_F(ZiakDlgMenuTest, TheRealGeneratorRunKeepsTheOtherStudentsLocked) {
    Year y;
    CZiakPredmet* bobArt = y.Request(y.bob, y.art);
    bobArt->SetSeminarGroup(2);
    bobArt->RelinkHodina(true);
    // The result is not checked, since the test holds whether or not Ann gets a place: the bound
    // of 2 also admits -1.
    PlaceStudentWithGenerator(y.rok, *y.ann, RunGeneratorForStudent);
    // Ann is in no group or in one open to 1.A; Bob keeps his locked group.
    EXPECT_LE(y.annArt->GetSeminarGroup(), 2);
    EXPECT_EQ(bobArt->GetSeminarGroup(), 2);
    EXPECT_TRUE(bobArt->IsLocked());
}

}  // namespace
