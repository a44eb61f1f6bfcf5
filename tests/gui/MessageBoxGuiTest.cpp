// Message boxes and task dialogs shown through Qt: buttons by style, default
// button, Esc, command links, the check box and content links.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

#include "GuiTestUtil.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/qt/CQtMessageBoxPresenter.h"
#include "platform/qt/QtTaskDialog.h"
#include "platform/Translate.h"
#include "ui/CTyvBox.h"

namespace {

// Checks the plan of a message box without a window, then opens real boxes and task dialogs and
// answers them with key and click events. In the window tests a callback is first handed to
// WhenModalShown; then the asking call opens the box and blocks, its event loop runs the callback,
// and the returned id is compared. Buttons are found by the object name made from their id. Events
// are delivered synchronously, so a callback can look at the box right after sending one. The
// fixture installs the Qt backend and empties the record of asked boxes before each window test.
void SendMessageBoxKey(QWidget* pTarget, int nKey) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &release);
}

// The object name is "button" and the id, so IDNO, which is 7, is looked up as "button7". Gives
// null when the box has no such button.
QAbstractButton* Button(QWidget* pBox, int nId) {
    return pBox->findChild<QAbstractButton*>(QStringLiteral("button%1").arg(nId));
}

class MessageBoxGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        // The tests need windows that really open, since their answers come from callbacks that
        // run on a visible modal box.
        SetQuietMode(false);
        // One test counts the recorded boxes, so those of earlier tests must not be in the list.
        ClearAskedBoxes();
    }
    void TearDown() override { UninstallQtBackend(); }
};

// Needs no fixture, as only the plan is computed. Esc is expected to work even for styles without
// a Cancel button, such as MB_OK and MB_YESNO; of the styles listed, MB_ABORTRETRYIGNORE alone
// refuses it.
TEST(MessageBoxPlanTest, ButtonsDefaultsAndCancelByStyle) {
    struct Case {
        unsigned style;
        std::vector<int> ids;
        int nDefault;
        bool bEsc;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK, true},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL, true},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES, true},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, true},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, true},  // no third button: the first
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, false},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, true},
        {0xE, {IDOK}, IDOK, true},  // unknown type: as MB_OK
    };
    for (const Case& c : cases) {
        const MessageBoxPlan plan = PlanMessageBox("", c.style);
        std::vector<int> ids;
        // A planned button is a pair of id and text; the order of the ids is the order in which
        // the buttons stand.
        for (const auto& button : plan.buttons) ids.push_back(button.first);
        EXPECT_EQ(ids, c.ids) << "style " << c.style;
        EXPECT_EQ(plan.nDefault, c.nDefault) << "style " << c.style;
        EXPECT_EQ(plan.bEscCancels, c.bEsc) << "style " << c.style;
        // The call passes an empty string, so the plan has to supply a title itself.
        EXPECT_FALSE(plan.strTitle.empty());
    }
    // Untranslated button ids never show as "#1007".
    EXPECT_EQ(PlanMessageBox("", MB_OKCANCEL).buttons[1].second, "Cancel");
    // The icon the caller asks for; without one a Yes/No box asks a question, any other informs.
    const std::pair<unsigned, MessageBoxPlan::Icon> icons[] = {
        {MB_YESNO | MB_ICONERROR, MessageBoxPlan::Icon::Error},
        {MB_RETRYCANCEL | MB_ICONERROR, MessageBoxPlan::Icon::Error},
        {MB_OK | MB_ICONWARNING, MessageBoxPlan::Icon::Warning},
        {MB_YESNO, MessageBoxPlan::Icon::Question},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, MessageBoxPlan::Icon::Question},
        {MB_OKCANCEL | MB_ICONQUESTION, MessageBoxPlan::Icon::Question},
        {MB_YESNO | MB_ICONINFORMATION, MessageBoxPlan::Icon::Information},
        {MB_OK, MessageBoxPlan::Icon::Information},
        {MB_OKCANCEL, MessageBoxPlan::Icon::Information},
    };
    for (const auto& [style, icon] : icons) EXPECT_EQ(PlanMessageBox("", style).icon, icon) << "style " << style;
}

// The second argument tells whether anchors are let through. With true, an anchor is rewritten in
// lower case, the ampersand in its address is escaped, and other tags become plain text. With
// false, the anchor too is escaped, quotes included.
TEST(TaskContentTest, EscapesTextAndKeepsOnlyAnchors) {
    EXPECT_EQ(pux_qt::TaskContentToHtml("a < b & c\nnext", true), "a &lt; b &amp; c<br>next");
    EXPECT_EQ(pux_qt::TaskContentToHtml("See <A HREF=\"https://x.org/?a=1&b=2\">help</A>.", true),
              "See <a href=\"https://x.org/?a=1&amp;b=2\">help</a>.");
    EXPECT_EQ(pux_qt::TaskContentToHtml("<b>bold</b>", true), "&lt;b&gt;bold&lt;/b&gt;");
    EXPECT_EQ(pux_qt::TaskContentToHtml("<A HREF=\"x\">y</A>", false), "&lt;A HREF=&quot;x&quot;&gt;y&lt;/A&gt;");
}

// Runs one box per case. The expected ids are what tyvBox returns, so Esc on a Yes/No box gives
// IDCANCEL although the box has no such button.
TEST_F(MessageBoxGuiTest, KeysAndClicksAnswerByTheBoxStyle) {
    struct Case {
        unsigned style;
        std::function<void(QWidget*)> act;
        int nExpected;
    };
    const Case cases[] = {
        {MB_YESNOCANCEL, [](QWidget* p) { SendMessageBoxKey(p, Qt::Key_Escape); }, IDCANCEL},
        {MB_YESNO, [](QWidget* p) { SendMessageBoxKey(p, Qt::Key_Escape); }, IDCANCEL},  // cancelling is allowed
        {MB_YESNO | MB_DEFBUTTON2, [](QWidget* p) { SendMessageBoxKey(p, Qt::Key_Return); }, IDNO},
        {MB_OKCANCEL, [](QWidget* p) { Button(p, IDOK)->click(); }, IDOK},
        {MB_ABORTRETRYIGNORE,
         [](QWidget* p) {
             SendMessageBoxKey(p, Qt::Key_Escape);  // no way out but the buttons: Esc does nothing
             p->close();                  // nor does the close button
             // If Esc or close had ended the box, this click would be skipped and the answer would
             // not be IDRETRY, so the case would fail instead of hiding the fault.
             if (p->isVisible()) Button(p, IDRETRY)->click();
         },
         IDRETRY},
    };
    for (const Case& c : cases) {
        std::vector<int> order;
        // Registered before tyvBox is called, because that call returns only after the box is
        // answered. The captured locals are still alive while the callback runs inside it.
        gui_test::WhenModalShown([&](QWidget* pBox) {
            QList<QAbstractButton*> buttons = pBox->findChildren<QAbstractButton*>();
            // findChildren follows the object tree, not the screen, so the buttons are sorted by
            // their left edge. x() is relative to the parent, which works for buttons that share
            // one.
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
            // Cuts off the six letters of "button": "button6" gives 6, which is IDYES. A button
            // named otherwise gives 0 and fails the comparison of the order below.
            for (QAbstractButton* b : buttons) order.push_back(b->objectName().mid(6).toInt());
            c.act(pBox);
        });
        EXPECT_EQ(tyvBox("Save the changes to the timetable?", "Timetable", c.style), c.nExpected) << "style " << c.style;
        // The buttons stand in the style's order, left to right.
        std::vector<int> expected;
        for (const auto& button : PlanMessageBox("", c.style).buttons) expected.push_back(button.first);
        EXPECT_EQ(order, expected) << "style " << c.style;
    }
    // One record for each tyvBox call, five in all; planning a box adds none. The assertion also
    // guards back(), which must not be called on an empty list.
    ASSERT_EQ(GetAskedBoxes().size(), std::size(cases));
    EXPECT_EQ(GetAskedBoxes().back().m_nAnswer, IDRETRY);
}

// The same data object serves three dialogs in turn, so settings made for one carry over to the
// next unless they are changed in between.
TEST_F(MessageBoxGuiTest, TaskDialogWithCommandLinksCheckBoxAndLinks) {
    CTaskDialogData data;
    data.m_strWindowTitle = "Generator";
    data.m_strMainInstruction = "The timetable has unplaced cards.";
    data.m_strContent = "Read <A HREF=\"https://example.org/help\">the help</A> first.";
    data.m_buttons = {{101, "Continue\nKeep the placed cards"}, {102, "Start again"}};
    data.m_bCommandLinks = true;
    data.m_strVerificationText = "Do not ask again";
    std::vector<std::string> links;
    data.m_onHyperlink = [&](const std::string& link) { links.push_back(link); };
    bool bStillOpenAfterLink = false;
    gui_test::WhenModalShown([&](QWidget* pBox) {
        // This is the name Qt itself gives to the text label inside a QMessageBox.
        auto* pLabel = pBox->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(pLabel, nullptr);
        EXPECT_TRUE(pLabel->text().contains(QStringLiteral("href=\"https://example.org/help\"")));
        // Emitting the signal stands in for a click on the link, which would need the link's place
        // in the text. The visibility is read straight afterwards, since following a link must not
        // answer the dialog.
        emit pLabel->linkActivated(QStringLiteral("https://example.org/help"));
        bStillOpenAfterLink = pBox->isVisible();
        pBox->findChild<QCheckBox*>()->click();
        // A failed assertion leaves only this callback, not the test. The box then stays open
        // until the delayed close in WhenModalShown ends it.
        ASSERT_NE(Button(pBox, 102), nullptr);
        Button(pBox, 102)->click();
    });
    EXPECT_EQ(ShowTaskDialog(data), 102);
    EXPECT_TRUE(bStillOpenAfterLink);
    EXPECT_EQ(links, std::vector<std::string>{"https://example.org/help"});
    // The state of the check box is written back into the caller's data, so it is read after the
    // dialog has returned.
    EXPECT_TRUE(data.m_bVerificationChecked);

    // Without cancelling allowed, Esc leaves the box open; with it, Esc answers IDCANCEL.
    data.m_bAllowCancel = false;
    gui_test::WhenModalShown([](QWidget* pBox) {
        SendMessageBoxKey(pBox, Qt::Key_Escape);
        // If Esc had closed the dialog, there would be no click and the result would not be 101.
        if (pBox->isVisible()) Button(pBox, 101)->click();
    });
    EXPECT_EQ(ShowTaskDialog(data), 101);
    data.m_bAllowCancel = true;
    // The last dialog has ordinary buttons, so Esc is tried with both looks: refused with command
    // links, accepted without them.
    data.m_bCommandLinks = false;
    gui_test::WhenModalShown([](QWidget* pBox) { SendMessageBoxKey(pBox, Qt::Key_Escape); });
    EXPECT_EQ(ShowTaskDialog(data), IDCANCEL);
}

// Each button underlines a letter of its own, and that letter, typed with or without Alt, answers
// as the button does; the box shows the icon of its question. Both kinds of message box and
// both kinds of task dialog.
TEST_F(MessageBoxGuiTest, LetterKeysAnswerAndQuestionsShowTheQuestionIcon) {
    // The letters pressed below come from the English button texts, such as n for No, so these
    // have to be registered before a box is built.
    gui_test::LoadEnglishTexts();
    // Sends the key to the widget with the focus, or to the box when none has it, as real typing
    // would. QKeySequence turns the character into its key code, so 'n' is sent as Key_N together
    // with the text "n"; the receiver may look at either.
    const auto press = [](QWidget* pBox, QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* pTarget = pBox->focusWidget() ? pBox->focusWidget() : pBox;
        QKeyEvent key(QEvent::KeyPress, QKeySequence(QString(c))[0].key(), mods, QString(c));
        QApplication::sendEvent(pTarget, &key);
    };
    // NoIcon also stands for a window that is no QMessageBox, so a case fails if its box is of
    // another kind.
    const auto iconOf = [](QWidget* pBox) {
        auto* pMessage = qobject_cast<QMessageBox*>(pBox);
        return pMessage ? pMessage->icon() : QMessageBox::NoIcon;
    };
    struct Case {
        std::function<int()> ask;
        QChar letter;
        Qt::KeyboardModifiers mods;
        int nExpected;
        QMessageBox::Icon icon;
    };
    // In the Alt case the default button is No, so an answer of IDYES cannot come from the
    // default. Boxes without an icon flag show the question icon for the Yes/No styles and the
    // information icon otherwise.
    const Case cases[] = {
        {[] { return tyvBox("Save the changes?", "", MB_YESNOCANCEL); }, 'n', Qt::NoModifier, IDNO,
         QMessageBox::Question},
        {[] { return tyvBox("Save the changes?", "", MB_YESNOCANCEL); }, 'c', Qt::NoModifier, IDCANCEL,
         QMessageBox::Question},
        {[] { return tyvBox("Delete it?", "", MB_YESNO | MB_DEFBUTTON2); }, 'y', Qt::AltModifier, IDYES,
         QMessageBox::Question},
        {[] { return tyvBox("The file is saved.", "", MB_OKCANCEL); }, 'c', Qt::NoModifier, IDCANCEL,
         QMessageBox::Information},
        {[] { return tyvBox("Cannot read the file.", "", MB_OKCANCEL | MB_ICONERROR); }, 'o', Qt::NoModifier, IDOK,
         QMessageBox::Critical},
        {[] { return ShowMessageBox(MB_YESNO, "Delete the teacher?"); }, 'n', Qt::NoModifier, IDNO,
         QMessageBox::Question},
        {[] { return ShowMessageBox(MB_YESNOCANCEL, "Save the timetable?"); }, 'y', Qt::NoModifier, IDYES,
         QMessageBox::Question},
        {[] { return ShowMessageBox(MB_OK, "Done."); }, 'o', Qt::NoModifier, IDOK, QMessageBox::Information},
        // The caller's own buttons: the second "Keep" underlines its next free letter.
        {[] {
             return ShowMessageButtons(nullptr, "", "Which cards?", "", 101, "Keep all", 102, "Keep placed", 103,
                                       "&Drop");
         },
         'e', Qt::NoModifier, 102, QMessageBox::Information},
        {[] {
             // A text that brings its own mark keeps it: "&Drop" answers to d, and the two "Keep"
             // buttons have to share out the letters of their own texts.
             return ShowMessageButtons(nullptr, "", "Which cards?", "", 101, "Keep all", 102, "Keep placed", 103,
                                       "&Drop");
         },
         'd', Qt::NoModifier, 103, QMessageBox::Information},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList texts;
        gui_test::WhenModalShown([&](QWidget* pBox) {
            // The counter goes up before the name is built, so the ten cases leave
            // messagebox-letters-1.png to messagebox-letters-10.png.
            pBox->grab().save(QString::fromStdString(
                (gui_test::ArtifactDir() / ("messagebox-letters-" + std::to_string(++nCase) + ".png")).string()));
            // Icon and button texts are copied before the key is sent, because the key may close
            // the box; the checks run after it has gone.
            icon = iconOf(pBox);
            for (QAbstractButton* p : pBox->findChildren<QAbstractButton*>()) texts << p->text();
            press(pBox, c.letter, c.mods);
            // A key that answered nothing leaves the box open: close it as Esc would (a button's
            // Alt shortcut clicks it a moment later).
            QTimer::singleShot(1000, pBox, [pBox] { SendMessageBoxKey(pBox, Qt::Key_Escape); });
        });
        EXPECT_EQ(c.ask(), c.nExpected) << "letter " << QString(c.letter).toStdString();
        EXPECT_EQ(icon, c.icon) << "letter " << QString(c.letter).toStdString();
        // Exactly one mark per button: none would leave it without a letter, and a second one
        // would mean that a mark was added to a text that already had one.
        for (const QString& text : texts) EXPECT_EQ(text.count(QLatin1Char('&')), 1) << text.toStdString();
    }

    // A task dialog of command links answers its letters too.
    CTaskDialogData data;
    data.m_buttons = {{101, "Continue\nKeep the placed cards"}, {102, "Start again"}};
    data.m_bCommandLinks = true;
    gui_test::WhenModalShown([&](QWidget* pBox) {
        // The letter of the second link, "Start again", so the answer 102 differs from the first
        // link's 101.
        press(pBox, 's');
        // The box is the timer's context object: if it is destroyed within the second, Qt drops
        // the call, so the captured pointer is not used after that.
        QTimer::singleShot(1000, pBox, [pBox] { SendMessageBoxKey(pBox, Qt::Key_Escape); });
    });
    EXPECT_EQ(ShowTaskDialog(data), 102);
    // Registered texts outlive the fixture, so they are removed here. The checks above are
    // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
    ClearTranslations();
}

// Without a language file the kit's Yes/No box shows the platform's own button texts, never
// the text ids; a text the program has is kept, and other buttons keep theirs.
TEST_F(MessageBoxGuiTest, StandardButtonsWithoutTextsShowThePlatformTexts) {
    // Does not rely on earlier tests having cleaned up: a registered text for Yes or No would hide
    // the fallback that is checked here.
    ClearTranslations();
    QString yes, no;
    gui_test::WhenModalShown([&](QWidget* pBox) {
        // The texts are copied while the box is open, since its buttons can no longer be read once
        // the call below has returned.
        if (auto* p = Button(pBox, IDYES)) yes = p->text();
        if (auto* p = Button(pBox, IDNO)) no = p->text();
        Button(pBox, IDNO)->click();
    });
    EXPECT_EQ(ShowMessageBox(MB_YESNO, "Delete the teacher?"), IDNO);
    EXPECT_FALSE(yes.isEmpty());
    EXPECT_FALSE(yes.contains(QLatin1Char('#')));
    EXPECT_FALSE(no.contains(QLatin1Char('#')));
    EXPECT_NE(yes, no);
    // The same choice without a window: for IDYES a text id gives way to the very text the box
    // showed, while a real text such as "Ano" stays.
    EXPECT_EQ(pux_qt::ButtonTextOrStandard(IDYES, QStringLiteral("#2917")), yes);
    EXPECT_EQ(pux_qt::ButtonTextOrStandard(IDYES, QStringLiteral("Ano")), QStringLiteral("Ano"));
    // 1234 is no standard button id, so there is no platform text to use and even a text id is
    // returned unchanged.
    EXPECT_EQ(pux_qt::ButtonTextOrStandard(1234, QStringLiteral("#2917")), QStringLiteral("#2917"));
    // An empty text counts as missing too, so the Cancel button gets the platform's text.
    EXPECT_FALSE(pux_qt::ButtonTextOrStandard(IDCANCEL, QString()).isEmpty());
}

}  // namespace
