/*
 * Runs dialogs without a window and checks what they do. A test queues a user's actions (texts,
 * clicks, keys, calls into the open dialog) and then calls DoModal, which takes them in order and
 * returns the code the dialog ended with. Results are read from the dialog's members and from
 * records of runs, menus and asked boxes. Those queues and records, the presenter and the quiet
 * flag are shared by the whole process, so the fixture resets them around every test. Other tests
 * work on a CDialogModel directly, or install a presenter that takes the place of the queued
 * script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CRecordingDC.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"

namespace {

// Template ids are keys in a registry shared by the process. No test here registers 12345, which
// the missing-template cases rely on.
constexpr int kTemplate = 9001;
constexpr int kNested = 9002;

// Anything left queued would be taken by the next test's dialog, menu or box, and the checks on
// record counts, such as one dialog run, assume that the records start empty.
void ResetRuntime() {
    ClearDialogActions();
    ClearMenuChoices();
    ClearTrackedMenus();
    ClearDialogRuns();
    ClearShellOpened();
    SetDialogPresenter(nullptr);
    // The task dialog test ends with quiet mode on and one answer still queued; this call and the
    // next keep both from reaching a later test.
    SetQuietMode(false);
    ClearQueuedAnswers();
    ClearAskedBoxes();
}

class DialogModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRuntime();
        CDialogTemplate t;
        t.m_nId = kTemplate;
        t.m_strCaption = "Sample";
        // The order matters: Tab follows it, and each DCS_GROUPSTART opens a new radio group, so
        // 1010-1012 and 1020-1021 choose independently. The list items are given unsorted and
        // become apple, Fig, pear through DCS_SORT, which ignores case.
        t.m_controls = {
            {1001, EControlKind::Static, "Name:"},
            {1002, EControlKind::Edit, "", "Name"},
            {1003, EControlKind::Button, "Apply"},
            {1004, EControlKind::Check, "Flag"},
            {1010, EControlKind::Radio, "A", "", 0, DCS_GROUPSTART},
            {1011, EControlKind::Radio, "B"},
            {1012, EControlKind::Radio, "C"},
            {1020, EControlKind::Radio, "X", "", 0, DCS_GROUPSTART},
            {1021, EControlKind::Radio, "Y"},
            {1030, EControlKind::DropDownList, "", "", 0, DCS_SORT, {"pear", "apple", "Fig"}},
            {1040, EControlKind::Edit, "", "", 0, DCS_HIDDEN},
            {1050, EControlKind::OwnerDraw, "", "", 0, 0, {}, CRect(0, 0, 100, 40)},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "Cancel"},
        };
        RegisterDialogTemplate(t);
        CDialogTemplate n;
        n.m_nId = kNested;
        n.m_strCaption = "Nested";
        // Its edit has an id the sample template lacks, so text queued for 2002 can land in the
        // nested dialog alone.
        n.m_controls = {{2002, EControlKind::Edit}, {IDOK, EControlKind::Button, "OK"}};
        RegisterDialogTemplate(n);
    }
    void TearDown() override {
        // The registry outlives the fixture, so each template registered in SetUp is taken out
        // again here.
        UnregisterDialogTemplate(kTemplate);
        UnregisterDialogTemplate(kNested);
        ResetRuntime();
    }
};

/// A dialog with members exchanged with its controls and a few handlers.
class SampleDlg : public CDialog {
public:
    // The handlers just count or copy, so a test can tell whether a notification came and how
    // often. The template id is a parameter so that a test can ask for one that is not registered.
    explicit SampleDlg(int nTemplate = kTemplate) : CDialog(nTemplate) {
        OnCommandHandler(1003, BN_CLICKED, [this] { ++m_nApplied; });
        OnCommandHandler(1002, EN_CHANGE, [this] { ++m_nChanges; });
        // Reads the text back from the control inside the handler, which gives the picked item
        // only if the selection is in place before the notification is sent.
        OnCommandHandler(1030, CBN_SELCHANGE, [this] { m_strPicked = GetDlgItemText(1030); });
        // Keeps the first message parameter and returns a fixed 7, so a test can check both the
        // delivery and the result that SendMessage hands back.
        OnMessageHandler(48484, [this](std::uintptr_t w, std::intptr_t) {
            m_nMessage = static_cast<int>(w);
            return std::intptr_t{7};
        });
    }
    // One routine serves both directions: members go into the controls as the dialog opens and
    // come back on OK. DDV_MaxChars is given no control id, so it has to follow directly after the
    // DDX_Text of the edit it limits. On the way in it also sets that edit's typing limit.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1002, m_strName);
        DDV_MaxChars(pDX, m_strName, m_nMaxChars);
        DDX_Check(pDX, 1004, m_bFlag);
        DDX_Radio(pDX, 1010, m_nRadio);
        DDX_CBIndex(pDX, 1030, m_nFruit);
    }
    std::string m_strName = "start";
    int m_nMaxChars = 10;
    bool m_bFlag = false;
    // Zero-based place within the group that starts at 1010, not a control id: 1 means 1011.
    int m_nRadio = 1;
    // Index in the sorted list; -1 means that nothing is selected.
    int m_nFruit = -1;
    int m_nApplied = 0;
    int m_nChanges = 0;
    int m_nMessage = 0;
    std::string m_strPicked;
};

TEST_F(DialogModelTest, HeadlessRunTypesPressesOkAndExchangesData) {
    SampleDlg dlg;
    // Queued calls run inside DoModal, after the first data exchange, so they see the dialog as a
    // user would find it.
    QueueCall([](CDialog& d) {
        // data went into the controls before the user acts
        EXPECT_EQ(d.GetDlgItemText(1002), "start");
        // m_nRadio starts at 1, the second radio of the group.
        EXPECT_EQ(d.IsDlgButtonChecked(1011), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItem(1002)->GetLimitText(), 10);
    });
    QueueSetText(1002, "Maria");
    QueueClick(1004);
    QueueClick(1012);
    QueueSelectText(1030, "pear");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "Maria");
    EXPECT_TRUE(dlg.m_bFlag);
    // 1012 is the third radio of its group, hence index 2.
    EXPECT_EQ(dlg.m_nRadio, 2);
    EXPECT_EQ(dlg.m_nFruit, 2);  // sorted: apple, Fig, pear
    EXPECT_EQ(dlg.m_strPicked, "pear");
    // Typing a whole text counts as one change, and loading "start" as the dialog opened counted
    // as none.
    EXPECT_EQ(dlg.m_nChanges, 1);
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    ASSERT_EQ(GetDialogRuns().size(), 1u);
    EXPECT_EQ(GetDialogRuns()[0].m_nTemplateId, kTemplate);
    EXPECT_EQ(GetDialogRuns()[0].m_nResult, IDOK);
    EXPECT_FALSE(GetDialogRuns()[0].m_bScriptRanOut);
}

// Each block is one way for DoModal to end without OK. The blocks share one queue, so each has to
// use up what it queued before the next begins; the last leaves an action behind on purpose and so
// must stay last.
TEST_F(DialogModelTest, EndingsWithoutOk) {
    {  // the script runs out: cancelled, members untouched
        SampleDlg dlg;
        QueueSetText(1002, "ignored");
        // An empty queue ends the dialog as cancelled instead of waiting for more, and the run is
        // marked so that a script that was too short can be told from a real Cancel.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_strName, "start");
        EXPECT_TRUE(GetDialogRuns().back().m_bScriptRanOut);
    }
    {  // Esc and an explicit end code
        SampleDlg dlg;
        QueueKey(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // The same dialog object can be run a second time after it has ended.
        QueueEndDialog(42);
        EXPECT_EQ(dlg.DoModal(), 42);
    }
    {  // a missing template
        SampleDlg dlg(12345);
        EXPECT_EQ(dlg.DoModal(), -1);
    }
    {  // an exception out of the dialog's code
        // DoModal catches what the dialog's own code throws and reports it as -1, the same result
        // as for a missing template.
        class Throwing : public SampleDlg {
            bool OnInitDialog() override { throw std::runtime_error("boom"); }
        } dlg;
        EXPECT_EQ(dlg.DoModal(), -1);
    }
    {  // an action meant for another dialog is left for it; this one is cancelled
        SampleDlg dlg;
        CDialogAction a;
        a.m_kind = EDialogAction::Click;
        a.m_nId = IDOK;
        // Ties the action to one template. The sample dialog may not take it, finds nothing else
        // to do and is cancelled, while the action stays queued.
        a.m_nTemplateId = kNested;
        QueueDialogAction(a);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(GetQueuedDialogActionCount(), 1);
    }
}

TEST_F(DialogModelTest, FailedValidationKeepsTheDialogOpen) {
    SampleDlg dlg;
    dlg.m_nMaxChars = 3;
    // "start" has five characters and would already break the limit of 3 when loaded, so the
    // member begins empty.
    dlg.m_strName = "";
    // a program-set text is not limited, so the check on OK has something to refuse
    QueueCall([](CDialog& d) { d.SetDlgItemText(1002, "toolong"); });
    // "toolong" has 7 characters against a limit of 3: the check asks a box, puts the focus on the
    // edit and stops OK from closing the dialog.
    QueueClick(IDOK);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetModel().GetFocusId(), 1002);
    });
    QueueSetText(1002, "abcdef");  // typing is cut at the limit
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "abc");
    // The one box is the refusal of the first OK; the second OK passed with "abc" and asked
    // nothing.
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
}

// Changes made by the program must stay silent, while sent messages run at once and posted ones
// wait.
TEST_F(DialogModelTest, RoutingAndProgramChangesDoNotNotify) {
    SampleDlg dlg;
    QueueCall([&](CDialog& d) {
        d.SetDlgItemText(1002, "by program");
        d.GetDlgItem(1030)->SetCurSel(0);
        EXPECT_EQ(dlg.m_nChanges, 0);
        EXPECT_EQ(dlg.m_strPicked, "");
        EXPECT_EQ(d.GetDlgItemText(1030), "apple");
        // The handler runs inside the call, so its 7 comes back here and m_nMessage is already 5
        // on the later check.
        EXPECT_EQ(d.SendMessage(48484, 5), 7);
        d.PostMessage(48484, 9);
        EXPECT_EQ(dlg.m_nMessage, 5);  // posted: not yet
    });
    // The posted 9 is delivered between two queued actions, so it has arrived by the time this
    // next one runs.
    QueueCall([&](CDialog&) { EXPECT_EQ(dlg.m_nMessage, 9); });
    QueueClick(1003);
    QueueClick(1003);
    QueueClick(1040);  // hidden: nothing happens
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nApplied, 2);
}

TEST_F(DialogModelTest, RadioGroupsAndChecks) {
    SampleDlg dlg;
    QueueCall([](CDialog& d) {
        // The User... calls act at once and return whether the control accepted the action, which
        // the refusals below depend on.
        EXPECT_TRUE(d.UserClick(1020));
        EXPECT_TRUE(d.UserClick(1010));
        // the second group keeps its choice
        EXPECT_EQ(d.GetCheckedRadioButton(1010, 1012), 1010);
        EXPECT_EQ(d.GetCheckedRadioButton(1020, 1021), 1020);
        // Two clicks switch the check on and off again, which leaves it where it started.
        EXPECT_TRUE(d.UserClick(1004));
        EXPECT_TRUE(d.UserClick(1004));
        EXPECT_EQ(d.IsDlgButtonChecked(1004), BST_UNCHECKED);
        d.GetDlgItem(1004)->EnableWindow(false);
        EXPECT_FALSE(d.UserClick(1004));
        EXPECT_FALSE(d.UserSetText(1001, "static"));
        // The list has three items, 0 to 2, so index 3 is just past the end.
        EXPECT_FALSE(d.UserSelect(1030, 3));
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The last click in the first group was on 1010, index 0, and OK carries it back into the
    // member.
    EXPECT_EQ(dlg.m_nRadio, 0);
}

TEST_F(DialogModelTest, ArrowKeysChooseWithinTheFocusedRadioGroup) {
    SampleDlg dlg;
    QueueCall([](CDialog& d) {
        d.GetDlgItem(1011)->ShowWindow(SW_HIDE);  // a radio a user cannot reach is passed over
        // Y is checked first because the following click on 1010 must end up with the focus; the
        // arrows start from there.
        EXPECT_TRUE(d.UserClick(1021));
        EXPECT_TRUE(d.UserClick(1010));
        struct SStep {
            unsigned nKey;
            int nChosen;
        };
        // Down from 1010 skips the hidden 1011 and reaches 1012, Right wraps round to 1010, Up
        // wraps back to 1012, and Left skips 1011 again to 1010. Focus and check move together at
        // each step.
        for (const SStep& step : {SStep{VK_DOWN, 1012}, SStep{VK_RIGHT, 1010}, SStep{VK_UP, 1012}, SStep{VK_LEFT, 1010}}) {
            EXPECT_TRUE(d.UserKey({EKeyEvent::KeyDown, step.nKey, 0})) << step.nKey;
            EXPECT_EQ(d.GetModel().GetFocusId(), step.nChosen) << step.nKey;
            EXPECT_EQ(d.GetCheckedRadioButton(1010, 1012), step.nChosen) << step.nKey;
            EXPECT_EQ(d.GetCheckedRadioButton(1020, 1021), 1021) << "the other group keeps its choice";
        }
        // Not on a radio: the arrows are not the dialog's.
        d.GotoDlgCtrl(1004);
        // False means the key was not used, and the focus stays where it was.
        EXPECT_FALSE(d.UserKey({EKeyEvent::KeyDown, VK_DOWN, 0}));
        EXPECT_EQ(d.GetModel().GetFocusId(), 1004);
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nRadio, 0);
}

TEST_F(DialogModelTest, ListItemsKeepDataAndSelection) {
    CDialogModel model;
    CDialogControl& c = model.AddControl({7, EControlKind::DropDownList, "", "", 0, DCS_SORT});
    // In a sorted list AddString returns the place where the item landed, and the data must be set
    // at that index. Later insertions shift items, and the data moves with them: "delta" goes in
    // at 0 and ends at 3.
    for (const char* s : {"delta", "Alpha", "charlie", "bravo"})
        c.SetItemData(c.AddString(s), static_cast<std::uintptr_t>(s[0]));
    EXPECT_EQ(c.GetItemText(0), "Alpha");
    EXPECT_EQ(c.GetItemText(3), "delta");
    EXPECT_EQ(c.SetCurSel(2), 2);
    EXPECT_EQ(c.GetWindowText(), "charlie");
    // "charlie" was selected at 2; removing "Alpha" before it makes that 1, with its data still
    // attached.
    c.DeleteString(0);  // a removal before the selection moves it
    EXPECT_EQ(c.GetCurSel(), 1);
    EXPECT_EQ(c.GetItemData(1), static_cast<std::uintptr_t>('c'));
    // Removing the selected item itself leaves nothing selected rather than passing the selection
    // to a neighbour.
    c.DeleteString(1);
    EXPECT_EQ(c.GetCurSel(), -1);
    // The list is now bravo, delta. The exact search ignores case, and FindString below matches a
    // beginning; -1 starts the search at the top.
    EXPECT_EQ(c.FindStringExact(-1, "DELTA"), 1);
    EXPECT_EQ(c.FindString(-1, "br"), 0);
    EXPECT_EQ(c.FindItemData('d'), 1);
    // An index out of range is answered with an error or an empty text, never with an exception,
    // and the refused selection leaves the window text empty.
    EXPECT_EQ(c.SetCurSel(5), CB_ERR);
    EXPECT_EQ(c.GetWindowText(), "");
    EXPECT_EQ(c.GetItemText(9), "");
    EXPECT_EQ(c.InsertString(9, "x"), LB_ERR);

    CDialogControl& multi = model.AddControl({8, EControlKind::ListBox, "", "", 0, DCS_MULTISELECT, {"a", "b", "c"}});
    multi.SetSel(0);
    multi.SetSel(2);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{0, 2}));
    // Index -1 addresses all items at once, here to deselect them.
    multi.SetSel(-1, false);
    EXPECT_TRUE(multi.GetSelItems().empty());
}

TEST_F(DialogModelTest, TextLimitCountsCharactersNotBytes) {
    // The text takes six bytes, as the first and last letters need two each, yet counts as four
    // characters.
    EXPECT_EQ(Utf8Length("žltý"), 4);
    EXPECT_EQ(Utf8Left("žltý kôň", 4), "žltý");
    EXPECT_EQ(Utf8Left("ab", 5), "ab");
    SampleDlg dlg;
    QueueCall([](CDialog& d) {
        d.GetDlgItem(1002)->LimitText(3);
        // Each of the four letters takes two bytes; a limit of 3 keeps three letters, six bytes,
        // and cuts none in half.
        d.UserSetText(1002, "čšťž");
        EXPECT_EQ(d.GetDlgItemText(1002), "čšť");
    });
    QueueClick(IDCANCEL);
    dlg.DoModal();
}

TEST_F(DialogModelTest, KeysMoveFocusAndPressButtons) {
    SampleDlg dlg;
    QueueCall([](CDialog& d) {
        // 1001 comes first in the template but is a static, so the edit after it gets the focus.
        EXPECT_EQ(d.GetModel().GetFocusId(), 1002);  // statics take no focus
        d.UserKey({EKeyEvent::KeyDown, VK_TAB, 0});
        EXPECT_EQ(d.GetModel().GetFocusId(), 1003);
        d.UserKey({EKeyEvent::KeyDown, VK_TAB, MK_SHIFT});
        EXPECT_EQ(d.GetModel().GetFocusId(), 1002);
        d.GotoDlgCtrl(1030);
        d.UserKey({EKeyEvent::KeyDown, VK_TAB, 0});
        EXPECT_EQ(d.GetModel().GetFocusId(), 1050);  // hidden 1040 skipped
        // Puts the focus on Apply for the Enter that follows the call.
        d.GotoDlgCtrl(1003);
    });
    QueueKey(VK_RETURN);  // on a push button: presses it
    QueueCall([](CDialog& d) { d.GotoDlgCtrl(1002); });
    QueueKey(VK_RETURN);  // elsewhere: the default button
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // One press came from the first Enter; the second one went to the default button OK and ended
    // the dialog.
    EXPECT_EQ(dlg.m_nApplied, 1);
}

TEST_F(DialogModelTest, TabStopsOnceInARadioGroupAtItsCheckedRadio) {
    // B of A-B-C is checked, X-Y has none checked. Tab enters a group at its checked radio
    // (at its first usable one while none a user can reach is checked) and the next Tab leaves
    // the group, either way. Before, Tab stopped at every radio (A, B, C, X, Y).
    struct SStep {
        const char* what;
        // Runs once the dialog is open, since it changes live controls, and before the focus is
        // placed.
        std::function<void(CDialog&)> setUp;
        int nFrom;
        unsigned nFlags;
        int nTo;
    };
    const auto none = [](CDialog&) {};
    const SStep steps[] = {
        {"into the first group at its checked radio", none, 1004, 0, 1011},
        {"out of it to the second group's first radio", none, 1011, 0, 1020},
        {"out of the second group", none, 1020, 0, 1030},
        {"back into the second group", none, 1030, MK_SHIFT, 1020},
        {"back into the first group at its checked radio", none, 1020, MK_SHIFT, 1011},
        {"back out of the first group", none, 1011, MK_SHIFT, 1004},
        {"from an unchecked radio out of its group", none, 1010, 0, 1020},
        {"the second group's checked radio", [](CDialog& d) { d.CheckRadioButton(1020, 1021, 1021); }, 1011, 0, 1021},
        {"a checked radio that is disabled gives way to the first usable",
         [](CDialog& d) { d.GetDlgItem(1011)->EnableWindow(false); }, 1004, 0, 1010},
        {"a hidden first radio gives way to the next",
         [](CDialog& d) {
             // B is still the checked radio but disabled, and A is hidden, so C is the one radio
             // left to stop at.
             d.GetDlgItem(1011)->EnableWindow(false);
             d.GetDlgItem(1010)->ShowWindow(SW_HIDE);
         },
         1004, 0, 1012},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.what);
        // A fresh dialog for each step, so controls hidden, disabled or checked by one step do not
        // carry over to the next.
        SampleDlg dlg;
        QueueCall([&step](CDialog& d) {
            step.setUp(d);
            d.GotoDlgCtrl(step.nFrom);
            EXPECT_TRUE(d.UserKey({EKeyEvent::KeyDown, VK_TAB, step.nFlags}));
            EXPECT_EQ(d.GetModel().GetFocusId(), step.nTo);
        });
        QueueClick(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST_F(DialogModelTest, ADialogThatOpensOnARadioGroupFocusesItsChosenRadio) {
    // The first control is a radio group whose second radio the dialog checks as it opens:
    // the focus starts there (where Tab would enter the group), not on the unchecked first.
    constexpr int kRadiosFirst = 9003;
    CDialogTemplate t;
    t.m_nId = kRadiosFirst;
    t.m_controls = {{3001, EControlKind::Radio, "Whole day", "", 0, DCS_GROUPSTART},
                    {3002, EControlKind::Radio, "Periods"},
                    {3003, EControlKind::Edit},
                    {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    struct SDlg : CDialog {
        SDlg() : CDialog(9003) {}
        // Index 1 checks 3002 during the exchange that opens the dialog, so the starting focus has
        // to be settled after that exchange.
        void DoDataExchange(CDataExchange* pDX) override { DDX_Radio(pDX, 3001, m_nChoice); }
        int m_nChoice = 1;
    } dlg;
    int nFocus = 0;
    // The focus is copied out while the dialog is open and compared after the run.
    QueueCall([&nFocus](CDialog& d) { nFocus = d.GetModel().GetFocusId(); });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nFocus, 3002);
    // TearDown knows the two shared templates but not this one. EXPECT above, unlike ASSERT, goes
    // on after a failure, so this line is still reached.
    UnregisterDialogTemplate(kRadiosFirst);
}

class Painter : public IOwnerDrawControl {
public:
    void OnPaint(CDC& dc, const CRect& client) override { dc.FillSolidRect(client, RGB(1, 2, 3)); }
    bool OnMouse(const CControlMouseEvent& e) override {
        m_events.push_back(e.m_kind);
        return true;
    }
    // The return value says whether the key is used up: Enter is, so it does not press the default
    // button, while other keys are recorded and handed back to the dialog.
    bool OnKey(const CControlKeyEvent& e) override {
        m_keys.push_back(e.m_nChar);
        return e.m_nChar == VK_RETURN;  // takes Enter itself
    }
    std::vector<EMouseEvent> m_events;
    std::vector<unsigned> m_keys;
};

TEST_F(DialogModelTest, OwnerDrawnControlPaintsAndTakesEvents) {
    SampleDlg dlg;
    Painter painter;
    int notified = 0;
    dlg.OnCommandHandler(1050, LBN_SELCHANGE, [&] { ++notified; });
    QueueCall([&](CDialog& d) {
        // The painter is passed by address and lives on the test's stack, so it must outlast the
        // run. An id the dialog lacks is refused, as the next line shows.
        ASSERT_TRUE(d.SubclassDlgItem(1050, &painter));
        EXPECT_FALSE(d.SubclassDlgItem(4242, &painter));
        CRecordingDC dc;
        d.PaintControl(1050, dc);
        ASSERT_EQ(dc.GetEntries().size(), 1u);
        // The client rectangle handed to OnPaint is the one given for 1050 in the template.
        EXPECT_EQ(dc.GetEntries()[0].rect, CRect(0, 0, 100, 40));
        d.GetDlgItem(1050)->Notify(LBN_SELCHANGE);
    });
    // The focus starts on 1002; by the time the keys below are sent it is on 1050, so they reach
    // the painter.
    QueueMouse(1050, {EMouseEvent::LButtonDown, CPoint(5, 5), MK_LBUTTON, 0});
    QueueKey(VK_RETURN);  // the focused owner-drawn control consumes it
    QueueKey(VK_DOWN);
    QueueClick(IDCANCEL);
    // Cancel is the result, not OK, which shows that the Enter before it never reached the default
    // button.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(painter.m_events, (std::vector<EMouseEvent>{EMouseEvent::LButtonDown}));
    EXPECT_EQ(painter.m_keys, (std::vector<unsigned>{VK_RETURN, VK_DOWN}));
    EXPECT_EQ(notified, 1);
}

TEST_F(DialogModelTest, NestedDialogTakesTheNextActions) {
    SampleDlg dlg;
    std::string nestedText;
    // The nested DoModal runs inside the outer dialog's click, and both read one queue. The inner
    // dialog therefore takes the following actions until it ends, and the outer one goes on with
    // what remains.
    dlg.OnCommandHandler(1003, BN_CLICKED, [&] {
        CDialog nested(kNested, &dlg);
        if (nested.DoModal() == IDOK)
            nestedText = "done";
    });
    QueueClick(1003);
    QueueSetText(2002, "inner");
    QueueClick(IDOK);  // closes the nested dialog
    QueueClick(IDOK);  // closes the outer one
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nestedText, "done");
    ASSERT_EQ(GetDialogRuns().size(), 2u);
    // A run is recorded when it ends, so the inner dialog comes before the outer one.
    EXPECT_EQ(GetDialogRuns()[0].m_nTemplateId, kNested);
}

class Listener : public IDialogModelListener {
public:
    // Collects the changes in order, so the test checks their sequence as well as their kinds.
    void OnControlChanged(int nId, unsigned what) override { m_changes.emplace_back(nId, what); }
    std::vector<std::pair<int, unsigned>> m_changes;
};

TEST_F(DialogModelTest, ListenerHearsStateChanges) {
    CDialogModel model;
    Listener listener;
    // Set before the control is added; otherwise the first expected entry, DCC_ADDED, would be
    // missed. The caption belongs to no control and is reported with id 0.
    model.SetListener(&listener);
    CDialogControl& c = model.AddControl({5, EControlKind::Edit});
    c.SetWindowText("a");
    c.SetWindowText("a");  // unchanged: silent
    c.ShowWindow(SW_HIDE);
    c.EnableWindow(false);
    c.Invalidate();
    model.SetCaption("Title");
    const std::vector<std::pair<int, unsigned>> expected = {
        {5, DCC_ADDED}, {5, DCC_TEXT}, {5, DCC_VISIBLE}, {5, DCC_ENABLED}, {5, DCC_REDRAW}, {0, DCC_CAPTION}};
    EXPECT_EQ(listener.m_changes, expected);
}

TEST_F(DialogModelTest, PopupMenusAnswerQueuedChoices) {
    CMenuModel menu;
    menu.Append(3000, "Open");
    menu.AppendSeparator();
    // Append returns the new entry, so its state can be set in place; AppendSubmenu below likewise
    // returns something to append to.
    menu.Append(3001, "Delete").m_bEnabled = false;
    menu.AppendSubmenu("More").Append(3002, "Deep");

    EXPECT_EQ(TrackPopupMenu(menu, CPoint(1, 1)), 0);  // nothing queued: dismissed
    // 3002 sits in the submenu, so a queued choice is looked for below the top level too.
    QueueMenuChoice(3002);
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(1, 1)), 3002);
    QueueMenuChoiceText("Open");
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(1, 1)), 3000);
    QueueMenuChoice(3001);  // disabled
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(1, 1)), 0);
    QueueMenuChoice(4711);  // not in the menu
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(1, 1)), 0);
    // Each of the five calls is recorded, also those that were dismissed or refused.
    ASSERT_EQ(GetTrackedMenus().size(), 5u);
    // Open, the separator, Delete and More; "Deep" belongs to the submenu and is not counted here.
    EXPECT_EQ(GetTrackedMenus()[0].m_entries.size(), 4u);
}

TEST_F(DialogModelTest, TaskDialogHeadlessGoesThroughTheMessageBoxService) {
    CTaskDialogData data;
    data.m_strWindowTitle = "Title";
    data.m_strContent = "Which one?";
    data.m_buttons = {{101, "First"}, {102, "Second"}};
    EXPECT_EQ(ShowTaskDialog(data), 101);  // default: the first button
    QueueAnswer(102);
    EXPECT_EQ(ShowTaskDialog(data), 102);
    // IDCANCEL is accepted although it is not among the dialog's own buttons.
    QueueAnswer(IDCANCEL);  // Esc
    EXPECT_EQ(ShowTaskDialog(data), IDCANCEL);
    SetQuietMode(true);
    QueueAnswer(102);
    EXPECT_EQ(ShowTaskDialog(data), 101);  // quiet: the default, the queue untouched
    EXPECT_EQ(GetQueuedAnswerCount(), 1);
    const auto boxes = GetAskedBoxes();
    // One record for each of the four calls, the quiet one included.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].m_strText, "Which one?");
    EXPECT_EQ(boxes[0].m_strCaption, "Title");
}

class FakePresenter : public IDialogPresenter {
public:
    // A presenter has to bring the dialog to its end itself, here by typing a text and pressing OK
    // as a user would.
    void RunModal(CDialog& dlg) override {
        ++m_nRuns;
        dlg.UserSetText(1002, "from presenter");
        dlg.UserClick(IDOK);
    }
    // 77 and, below, 88 match no menu entry or button, so seeing them proves that the answer came
    // from the presenter.
    int TrackPopupMenu(const CMenuModel&, const CPoint&, CWnd*) override { return 77; }
    int ShowTaskDialog(CTaskDialogData&, CWnd*) override { return 88; }
    void ShowModeless(CDialog&, bool bShow) override { m_modeless.push_back(bShow); }
    bool OpenShellTarget(const std::string& target) override {
        m_opened.push_back(target);
        return true;
    }
    int m_nRuns = 0;
    std::vector<std::string> m_opened;
    std::vector<bool> m_modeless;
};

TEST_F(DialogModelTest, InstalledPresenterRunsEverything) {
    auto presenter = std::make_shared<FakePresenter>();
    SetDialogPresenter(presenter);
    SampleDlg dlg;
    // Were the script still read, this click would make DoModal return IDCANCEL instead of IDOK.
    QueueClick(IDCANCEL);  // the script is not used while a presenter is installed
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "from prese");  // DDV limit 10 set on load
    EXPECT_EQ(presenter->m_nRuns, 1);
    CMenuModel menu;
    // The menu is empty, yet 77 comes back: the presenter's answer is returned without being
    // checked against the entries.
    EXPECT_EQ(TrackPopupMenu(menu, CPoint()), 77);
    CTaskDialogData data;
    EXPECT_EQ(ShowTaskDialog(data), 88);
    EXPECT_TRUE(ShellOpen("https://example.org"));
    EXPECT_EQ(presenter->m_opened, std::vector<std::string>{"https://example.org"});
    // The target is recorded for tests as well as passed to the presenter.
    EXPECT_EQ(GetShellOpened(), std::vector<std::string>{"https://example.org"});
    {  // modeless: shown on Create, let go of when destroyed while shown
        // The inner scope matters: the dialog is destroyed at its end while still shown, and that
        // is what sends the presenter the closing false.
        SampleDlg modeless;
        EXPECT_TRUE(modeless.Create());
        EXPECT_TRUE(modeless.IsOpen());
        EXPECT_EQ(modeless.GetDlgItemText(1002), "start");
        SampleDlg missing(12345);
        EXPECT_FALSE(missing.Create());
    }
    // One show and one hide, both from the first dialog; the one whose Create failed never reached
    // the presenter.
    EXPECT_EQ(presenter->m_modeless, (std::vector<bool>{true, false}));
}

}  // namespace
