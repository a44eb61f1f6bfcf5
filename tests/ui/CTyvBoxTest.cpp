/*
 * Checks message boxes along two routes. With a presenter installed, the box arrives as task
 * dialog data, which is recorded before an answer is taken from a list; headless, answers come
 * from a queue and some tests read back the boxes that were asked. Answers have to be set before
 * the call that shows the box. Translations, the help address and the opened links are global
 * state, so a test that changes the address must put it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/CTyvBox.h"
#include "DialogKitFixture.h"

namespace {

/// Shows task dialogs by recording them and answering from a list.
class RecordingPresenter : public IDialogPresenter {
public:
    // Ends an ordinary dialog at once, so one opened by accident can't stall the test.
    void RunModal(CDialog& dlg) override { dlg.EndDialog(IDCANCEL); }
    int TrackPopupMenu(const CMenuModel&, const CPoint&, CWnd*) override { return 0; }
    int ShowTaskDialog(CTaskDialogData& data, CWnd*) override {
        // Stores a copy made before the tick is set below, so the recorded data show what the
        // caller passed in, not the answer.
        m_shown.push_back(data);
        // The click only runs the callback; the box still goes on to give its answer, as a real
        // box stays open after a link.
        if (m_bClickLink && data.m_onHyperlink)
            data.m_onHyperlink("https://clicked.test");
        data.m_bVerificationChecked = m_bTick;
        // Answers are used up from the front; when none are left the box is cancelled.
        const int answer = m_answers.empty() ? IDCANCEL : m_answers.front();
        if (!m_answers.empty())
            m_answers.erase(m_answers.begin());
        return answer;
    }
    std::vector<CTaskDialogData> m_shown;
    std::vector<int> m_answers;
    bool m_bTick = false;
    bool m_bClickLink = false;
};

class TyvBoxTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        // The texts differ from their ids, so a test can tell whether a string was translated or
        // passed on as it was.
        RegisterTranslation("#2917", "Yes");
        RegisterTranslation("#2918", "No");
        RegisterTranslation("#1007", "Cancel");
        RegisterTranslation("#1079", "Timetable");
        RegisterTranslation("#3050", "More help");
        RegisterTranslation("#5000", "Delete the room?");
    }
    // A test that doesn't call this runs headless and uses QueueAnswer. The returned pointer is
    // for setting answers and reading the recorded boxes.
    std::shared_ptr<RecordingPresenter> Install() {
        auto p = std::make_shared<RecordingPresenter>();
        SetDialogPresenter(p);
        return p;
    }
};

using Buttons = std::vector<std::pair<int, std::string>>;

TEST_F(TyvBoxTest, ButtonsByType) {
    auto p = Install();
    struct Case {
        unsigned type;
        Buttons buttons;
        unsigned icon;  ///< the type's own, else a question for Yes and No
    };
    // An icon in the type wins; without one, a box with Yes and No gets the question icon and the
    // others the information icon. The default button flag in the last row must not disturb the
    // choice of buttons.
    const Case cases[] = {
        {MB_OK, {{IDOK, "OK"}}, MB_ICONINFORMATION},
        {MB_OKCANCEL | MB_ICONERROR, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, MB_ICONERROR},
        {MB_YESNOCANCEL, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, MB_ICONQUESTION},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, {{IDYES, "Yes"}, {IDNO, "No"}}, MB_ICONWARNING},
    };
    for (const auto& c : cases) {
        ShowMessageBox(c.type, "#5000");
        const CTaskDialogData& d = p->m_shown.back();
        EXPECT_EQ(d.m_buttons, c.buttons) << c.type;
        EXPECT_EQ(d.m_nIcon, static_cast<int>(c.icon)) << c.type;
        EXPECT_EQ(d.m_strContent, "Delete the room?");
        EXPECT_EQ(d.m_strWindowTitle, "Timetable");
        EXPECT_EQ(d.m_strMainInstruction, "");
        EXPECT_TRUE(d.m_bAllowCancel);
        EXPECT_FALSE(d.m_bCommandLinks);
    }
}

TEST_F(TyvBoxTest, YesNoAnswersAndEscapeHeadless) {
    QueueAnswer(IDYES);
    EXPECT_EQ(ShowMessageBox(MB_YESNO, "#5000"), IDYES);
    QueueAnswer(IDNO);
    EXPECT_EQ(ShowMessageBox(MB_YESNO, "#5000"), IDNO);
    QueueAnswer(IDCANCEL);  // Esc
    // Escape answers IDCANCEL although a Yes and No box has no Cancel button, so callers must
    // expect a third answer.
    EXPECT_EQ(ShowMessageBox(MB_YESNO, "#5000"), IDCANCEL);
    EXPECT_EQ(ShowMessageBox(MB_YESNO, "#5000"), IDYES);  // unanswered: the first button
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].m_strText, "Delete the room?");
    EXPECT_EQ(boxes[0].m_strCaption, "Timetable");
}

TEST_F(TyvBoxTest, OtherTypesUseTheStandardBoxUntranslated) {
    QueueAnswer(IDRETRY);
    // This set of buttons goes to the standard box, and "#5000" arrives as it is although a
    // translation is registered.
    EXPECT_EQ(ShowMessageBox(MB_ABORTRETRYIGNORE | MB_ICONERROR, "#5000"), IDRETRY);
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].m_strText, "#5000");
    EXPECT_EQ(boxes[0].m_nStyle, MB_ABORTRETRYIGNORE | MB_ICONERROR);
}

TEST_F(TyvBoxTest, HelpLinkPlacement) {
    // The topic goes into the text parameter without its leading question mark, so "relaxation"
    // and "?relaxation" lead to the same address.
    const std::string url = "https://help.test/text?text=relaxation&lang=en&utm_source=Dozodav";
    // A text without %HELP% gets the link appended after a blank line; otherwise the placeholders
    // are replaced in place, as below, and nothing is appended.
    EXPECT_EQ(PlaceHelpLink("Text.", "relaxation"), "Text.\n\n<A HREF=\"" + url + "\">More help</A>");
    EXPECT_EQ(PlaceHelpLink("See %HELP% or <a href=\"%HELP%\">here</a>.", "?relaxation"),
              "See " + url + " or <a href=\"" + url + "\">here</a>.");
    EXPECT_EQ(PlaceHelpLink("Text.", ""), "Text.");
    EXPECT_EQ(MakeHelpTopic("relaxation"), "?relaxation");
    EXPECT_EQ(MakeHelpTopic("?relaxation"), "?relaxation");

    auto p = Install();
    p->m_answers = {IDOK};
    p->m_bClickLink = true;
    ShowMessageBox(MB_OK, "Text.", "relaxation");
    EXPECT_EQ(p->m_shown.back().m_strContent, PlaceHelpLink("Text.", "relaxation"));
    // a clicked link is opened; the box goes on
    EXPECT_EQ(GetShellOpened(), std::vector<std::string>{"https://clicked.test"});
}

// Without an address of the help pages a box offers no link that leads nowhere: neither the
// "More help" line nor a link in its sentence (whose text would read as a stray word).
TEST_F(TyvBoxTest, NoHelpLinkWithoutHelpPages) {
    SetHelpSiteAddress("");
    EXPECT_EQ(PlaceHelpLink("Text.", "relaxation"), "Text.");
    // The whole link goes, its text included, and the space left at the end goes with it. In the
    // middle of a sentence, as in the next case, one of the two spaces remains.
    EXPECT_EQ(PlaceHelpLink("Enter the classes first. <A HREF=\"%HELP%\">Seminars</A>", "?students"),
              "Enter the classes first.");
    EXPECT_EQ(PlaceHelpLink("Read <a href=\"%HELP%\">this</a> first.", "?students"), "Read first.");
    // A link to an address of its own stays.
    EXPECT_EQ(PlaceHelpLink("See <A HREF=\"https://x.test\">x</A>.", "?students"),
              "See <A HREF=\"https://x.test\">x</A>.");
    // The address is global, so the tests after this one need it back to get their links.
    SetHelpSiteAddress("https://help.test/text");
}

TEST_F(TyvBoxTest, HelpButtonShowsHelpAndAsksAgain) {
    auto p = Install();
    // Two Help answers each open the page and show the box again; 101 ends it. That makes three
    // boxes and two opened pages.
    p->m_answers = {IDHELP, IDHELP, 101};
    EXPECT_EQ(ShowMessageButtons(nullptr, "", "Pick", "relaxation", IDHELP, "Help", 101, "First"), 101);
    EXPECT_EQ(p->m_shown.size(), 3u);
    EXPECT_EQ(GetShellOpened().size(), 2u);
    // without a help link Help ends the box
    p->m_answers = {IDHELP};
    EXPECT_EQ(ShowMessageButtons(nullptr, "", "Pick", "", IDHELP, "Help", 101, "First"), IDHELP);
    EXPECT_EQ(GetShellOpened().size(), 2u);
    SetDialogPresenter(nullptr);
    // headless with nothing queued: Help first would answer forever, so it ends the box
    EXPECT_EQ(ShowMessageButtons(nullptr, "", "Pick", "relaxation", IDHELP, "Help", 101, "First"), IDHELP);
    QueueAnswer(IDHELP);
    QueueAnswer(101);
    EXPECT_EQ(ShowMessageButtons(nullptr, "", "Pick", "relaxation", IDHELP, "Help", 101, "First"), 101);
    // Only the queued Help added a page: 2 from the presenter, none from the unanswered headless
    // box, 1 here.
    EXPECT_EQ(GetShellOpened().size(), 3u);
}

TEST_F(TyvBoxTest, FullFormButtonsTitleAndCheckBox) {
    auto p = Install();
    p->m_answers = {102};
    p->m_bTick = true;
    bool bChecked = false;
    // A button id of -1 drops its pair, so of the five pairs three remain, in their order.
    EXPECT_EQ(ShowMessage(nullptr, true, "#5000", "Body", "", 101, "#2917", -1, "skipped", 102, "Two", 103, "Three",
                          -1, "", "#9999 do not ask again", &bChecked),
              102);
    // Refers to an element of m_shown, which the next box may move when the vector grows; that is
    // why the checks at the end call back() again.
    const CTaskDialogData& d = p->m_shown.back();
    EXPECT_EQ(d.m_buttons, (Buttons{{101, "Yes"}, {102, "Two"}, {103, "Three"}}));
    EXPECT_TRUE(d.m_bCommandLinks);
    EXPECT_EQ(d.m_strWindowTitle, "Delete the room?");
    EXPECT_EQ(d.m_strMainInstruction, "Delete the room?");
    EXPECT_EQ(d.m_strVerificationText, "#9999 do not ask again");  // untranslated
    EXPECT_TRUE(bChecked);
    // ShowMessageButtons keeps the caller's push buttons
    p->m_answers = {1};
    ShowMessageButtons(nullptr, "", "Body", "", 1, "A", 2, "B", 3, "C");
    EXPECT_FALSE(p->m_shown.back().m_bCommandLinks);
    EXPECT_EQ(p->m_shown.back().m_buttons.size(), 3u);
}

}  // namespace
