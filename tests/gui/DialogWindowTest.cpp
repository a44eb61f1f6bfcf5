// Dialogs of the control model as real Qt windows: typing, clicking, choosing and
// pressing OK through Qt reaches the model and the dialog's members; the model's
// changes reach the widgets; owner-drawn controls paint through CQtDC and get
// mouse events; popup menus answer the chosen command id.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>

#include <stdexcept>

#include "GuiTestUtil.h"
#include "ui/CPopupMenu.h"
#include "platform/CDC.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"

namespace {

// Base for the template ids here. The fixture keeps this template registered during each test, so
// a test with a template of its own adds an offset that no other test uses, such as +2 for
// "Rename" or +21 for "Grows".
constexpr int kTemplate = 9101;
// The pixel checks spell this colour out as QColor(40, 120, 200), so a change here has to be made
// there too.
constexpr COLORREF kSwatch = RGB(40, 120, 200);

// The ids tie three things together: the template's entries, the dialog's handlers and DDX calls,
// and the Qt widgets, which are looked up under the object name "ctl" plus the id, so the swatch
// is ctl1040. The enum is unscoped over int, so the values pass as plain control ids.
enum : int {
    kNameLabel = 1001,
    kName = 1002,
    kShort = 1003,
    kOptions = 1010,
    kPartTime = 1011,
    kMorning = 1012,
    kAfternoon = 1013,
    kSubject = 1020,
    kClasses = 1030,
    kColour = 1040,
    kClear = 1050,
    kNote = 1060,
};

/// A colour swatch that counts its clicks.
class CSwatch : public IOwnerDrawControl {
public:
    // Fills the whole client area, so whichever pixel a test samples has the same colour. The
    // counter proves afterwards that painting really went through this method.
    void OnPaint(CDC& dc, const CRect& client) override {
        dc.FillSolidRect(client, kSwatch);
        ++m_nPaints;
    }
    // Press and release both arrive here, but only the press is stored, so one Click() adds
    // exactly one point. The point is relative to the control, not to the window.
    bool OnMouse(const CControlMouseEvent& event) override {
        if (event.m_kind == EMouseEvent::LButtonDown) m_clicks.push_back(event.m_point);
        return true;
    }
    // The template gives this control no rectangle, so its size has to come from here; the test
    // expects a window rectangle of exactly 120 x 28.
    CSize GetPreferredSize() const override { return CSize(120, 28); }
    std::vector<CPoint> m_clicks;
    int m_nPaints = 0;
};

// Teacher dialog shared by several tests. The handlers are set in the constructor, the swatch is
// attached once the dialog opens, and DoDataExchange moves the members to the controls at the
// start and back on OK. The handlers capture this and the swatch is a member, so an instance must
// stay where it was built while it is in use.
class CTeacherTestDlg : public CDialog {
public:
    CTeacherTestDlg() : CDialog(kTemplate) {
        // The short name follows the name's initials while the user types.
        OnCommandHandler(kName, EN_CHANGE, [this] {
            // Takes the first character after the start or after a space. For "Ada Lovelace", 'A'
            // is taken, the space sets bStart again and 'L' follows, giving "AL". A run of spaces
            // adds nothing because the space itself is excluded, and an empty name gives an empty
            // short name.
            std::string initials;
            bool bStart = true;
            for (char c : GetDlgItemText(kName)) {
                if (bStart && c != ' ') initials += c;
                bStart = c == ' ';
            }
            // Writes to a different control than the one this handler listens to, so the change
            // does not call the handler again.
            SetDlgItemText(kShort, initials);
        });
        // All three changes go to the control model, not to the Qt widgets. The test that presses
        // this button then reads the widgets to see that each change was passed on.
        OnCommandHandler(kClear, BN_CLICKED, [this] {
            SetDlgItemText(kName, "");
            GetDlgItem(kPartTime)->EnableWindow(false);
            GetDlgItem(kNote)->ShowWindow(SW_SHOW);
        });
        // Counts notifications rather than storing the index, so a selection change reported twice
        // would show up as 2.
        OnCommandHandler(kSubject, CBN_SELCHANGE, [this] { ++m_nSubjectChanges; });
    }
    // The base class runs first: it fills the controls from the members. The swatch is attached
    // after that, when the dialog's controls exist.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        SubclassDlgItem(kColour, &m_swatch);
        return true;
    }
    // One routine serves both directions, so each member is paired with its control just once. A
    // control left out here would neither show its member at the start nor write it back on OK.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, kName, m_strName);
        DDX_Text(pDX, kShort, m_strShort);
        // Stands directly after the exchange of the same field, because a failed check puts the
        // focus on that field. "AL" passes, while "ABCDEF" with 6 characters fails and keeps the
        // dialog open.
        DDV_MaxChars(pDX, m_strShort, 4);
        DDX_Check(pDX, kPartTime, m_bPartTime);
        // Names only the first radio of the group; the member holds the position within the group,
        // 0 for "Mornings" and 1 for "Afternoons".
        DDX_Radio(pDX, kMorning, m_nShift);
        DDX_CBIndex(pDX, kSubject, m_nSubject);
        DDX_LBIndex(pDX, kClasses, m_nClass);
    }

    std::string m_strName = "Grace";
    // Equals the initials of the starting name "Grace", so the two fields agree before anything is
    // typed.
    std::string m_strShort = "G";
    bool m_bPartTime = false;
    int m_nShift = 0;
    int m_nSubject = 0;
    // -1 stands for no selected row; the other values are zero-based, so 2 means "2.A".
    int m_nClass = -1;
    int m_nSubjectChanges = 0;
    CSwatch m_swatch;
};

// Both events are delivered synchronously, so their effects can be checked on the next line. The
// release goes to the same widget even if the press moved the focus, so pTarget has to outlive the
// press.
void SendKey(QWidget* pTarget, int nKey, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &release);
}

// Derives the key code from the letter: 'l' becomes 'L', 11 places after 'A', hence Qt::Key_A +
// 11, which is Qt::Key_L. Every non-letter gets the space key's code, so the mapping suits text
// made of the letters A to Z and spaces. The character itself travels as the event's text and
// keeps its case.
void TypeText(QWidget* pTarget, const QString& text) {
    for (const QChar c : text) SendKey(pTarget, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, c);
}

// The point is relative to pTarget, and the global position is computed from it. The release names
// the left button as the one that changed but passes NoButton as the buttons still held, which is
// the state Qt reports after a real release.
void Click(QWidget* pTarget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, pTarget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, pTarget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &release);
}

using gui_test::Ctl;

// Gives each test a fresh Qt back-end and the registered "Teacher" template. Tests that need
// another layout register a second template and unregister it themselves at their end.
class DialogWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no dialog is opened without a
    // back-end. Quiet mode is switched off because message boxes would otherwise answer themselves
    // at once.
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        CDialogTemplate t;
        t.m_nId = kTemplate;
        t.m_strCaption = "Teacher";
        // Each entry reads id, kind, text, label, id of the enclosing frame, style flags, list
        // items and place, with the trailing ones left out where unused. The order matters:
        // kNameLabel directly before kName becomes its label, and DCS_GROUPSTART on kMorning opens
        // the group that kAfternoon joins.
        t.m_controls = {
            {kNameLabel, EControlKind::Static, "&Name:"},
            {kName, EControlKind::Edit},
            {kShort, EControlKind::Edit, "", "Short name"},
            {kSubject, EControlKind::DropDownList, "", "Main subject", 0, 0, {"Mathematics", "Physics", "Chemistry"}},
            {kOptions, EControlKind::GroupBox, "Options"},
            {kPartTime, EControlKind::Check, "Part-time", "", kOptions},
            {kMorning, EControlKind::Radio, "Mornings", "", kOptions, DCS_GROUPSTART},
            {kAfternoon, EControlKind::Radio, "Afternoons", "", kOptions},
            {kColour, EControlKind::OwnerDraw, "", "Colour", kOptions},
            {kClasses, EControlKind::ListBox, "", "Class teacher of", 0, 0, {"1.A", "1.B", "2.A", "2.B"}},
            {kNote, EControlKind::Static, "The name was cleared.", "", 0, DCS_HIDDEN},
            {kClear, EControlKind::Button, "C&lear"},
            {IDOK, EControlKind::Button, "OK"},
            {IDCANCEL, EControlKind::Button, "Cancel"},
        };
        RegisterDialogTemplate(t);
    }
    // Undoes SetUp in reverse order: the template goes first, then the back-end.
    void TearDown() override {
        UnregisterDialogTemplate(kTemplate);
        UninstallQtBackend();
    }
};

TEST_F(DialogWindowTest, TypingClickingAndOkThroughQtReachTheDialog) {
    CTeacherTestDlg dlg;
    // Set inside the callback and checked after DoModal, so the test cannot pass without the
    // window having been examined.
    bool bChecked = false;
    // The callback has to be armed before DoModal, which returns only once the dialog is closed.
    // Everything inside therefore runs during the modal run and has to end by closing the dialog.
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("Teacher"));
        auto* pName = Ctl<QLineEdit>(pWindow, kName);
        auto* pShort = Ctl<QLineEdit>(pWindow, kShort);
        ASSERT_TRUE(pName && pShort);
        // The static before the edit is its label, in the same row.
        auto* pLabel = Ctl<QLabel>(pWindow, kNameLabel);
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->buddy(), pName);
        // Compares the centres, not the tops, since a label and an edit in one row can differ in
        // height; 3 pixels are allowed for rounding and alignment.
        EXPECT_NEAR(pLabel->geometry().center().y(), pName->geometry().center().y(), 3);
        EXPECT_LT(pLabel->x(), pName->x());
        EXPECT_EQ(pName->text(), QStringLiteral("Grace"));  // OnInitDialog's exchange

        // Type a name: the model follows, and the handler's change to the short name shows.
        pName->setFocus();
        // Empties the field first, so that the initials come from the typed text alone and nothing
        // of "Grace" is left in front of it.
        pName->selectAll();
        SendKey(pName, Qt::Key_Delete);
        TypeText(pName, QStringLiteral("Ada Lovelace"));
        EXPECT_EQ(dlg.GetDlgItemText(kName), "Ada Lovelace");
        EXPECT_EQ(pShort->text(), QStringLiteral("AL"));
        EXPECT_EQ(dlg.GetModel().GetFocusId(), kName);

        // From here on each control is moved off its starting value: part-time from false to true,
        // the shift from 0 to 1, the subject from 0 to 1 and the class from -1 to 2. The checks
        // after DoModal could not tell an exchange from an untouched member otherwise.
        Ctl<QCheckBox>(pWindow, kPartTime)->click();
        Ctl<QRadioButton>(pWindow, kAfternoon)->click();
        EXPECT_FALSE(Ctl<QRadioButton>(pWindow, kMorning)->isChecked());
        auto* pSubject = Ctl<QComboBox>(pWindow, kSubject);
        pSubject->setFocus();
        // One step down goes from "Mathematics" to "Physics", and that single step has to raise a
        // single change notification.
        SendKey(pSubject, Qt::Key_Down);
        EXPECT_EQ(dlg.m_nSubjectChanges, 1);
        auto* pClasses = Ctl<QListWidget>(pWindow, kClasses);
        pClasses->setCurrentRow(2);

        // The owner-drawn swatch paints through CQtDC and hears the mouse.
        QWidget* pSwatch = pWindow->findChild<QWidget*>(QStringLiteral("ctl%1").arg(kColour));
        ASSERT_NE(pSwatch, nullptr);
        // Grabbing the window renders its children as well, so the swatch's own centre has to be
        // mapped to window coordinates before the pixel is read.
        const QImage shot = pWindow->grab().toImage();
        const QPoint centre = pSwatch->mapTo(pWindow, pSwatch->rect().center());
        EXPECT_EQ(shot.pixelColor(centre), QColor(40, 120, 200));
        Click(pSwatch, QPoint(10, 5));
        ASSERT_EQ(dlg.m_swatch.m_clicks.size(), 1u);
        EXPECT_EQ(dlg.m_swatch.m_clicks[0], CPoint(10, 5));
        EXPECT_EQ(dlg.GetDlgItem(kColour)->GetWindowRect().Size(), CSize(120, 28));

        const std::string png = (gui_test::ArtifactDir() / "dialog-teacher-test.png").string();
        EXPECT_TRUE(pWindow->grab().save(QString::fromStdString(png)));
        // Comes last because OK runs the exchange into the members and closes the window; the
        // widget pointers above are not used after it.
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    EXPECT_EQ(dlg.m_strName, "Ada Lovelace");
    EXPECT_EQ(dlg.m_strShort, "AL");
    EXPECT_TRUE(dlg.m_bPartTime);
    EXPECT_EQ(dlg.m_nShift, 1);
    EXPECT_EQ(dlg.m_nSubject, 1);
    EXPECT_EQ(dlg.m_nClass, 2);
    EXPECT_GT(dlg.m_swatch.m_nPaints, 0);
    // The model lives on inside dlg after the window has closed, so the run has to take its
    // listener off again when it ends.
    EXPECT_EQ(dlg.GetModel().GetListener(), nullptr);
}

TEST_F(DialogWindowTest, ModelChangesShowAndAFailedExchangeKeepsTheDialogOpen) {
    CTeacherTestDlg dlg;
    int nOkPresses = 0;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pNote = Ctl<QLabel>(pWindow, kNote);
        EXPECT_FALSE(pNote->isVisible());
        // Runs the dialog's own kClear handler, whose three model changes are then read back from
        // the widgets: the empty name, the disabled check box and the note that the template had
        // hidden.
        Ctl<QPushButton>(pWindow, kClear)->click();
        EXPECT_EQ(Ctl<QLineEdit>(pWindow, kName)->text(), QString());
        EXPECT_FALSE(Ctl<QCheckBox>(pWindow, kPartTime)->isEnabled());
        EXPECT_TRUE(pNote->isVisible());

        // A short name longer than 4 characters fails the exchange: a message, and the
        // dialog stays open with the focus on the field.
        dlg.SetDlgItemText(kShort, "ABCDEF");
        EXPECT_EQ(Ctl<QLineEdit>(pWindow, kShort)->text(), QStringLiteral("ABCDEF"));
        // Both steps have to come before the Return key: the failing exchange opens its message
        // box inside the SendKey call, and without a queued answer and quiet mode the box would
        // wait there for a user.
        QueueAnswer(IDOK);
        SetQuietMode(true);  // the exchange's message box answers at once
        // Return in an edit presses the default button, OK. The short name is too long, so the run
        // goes on and SendKey returns here with the window still open.
        SendKey(Ctl<QLineEdit>(pWindow, kName), Qt::Key_Return);
        ++nOkPresses;
        SetQuietMode(false);
        EXPECT_TRUE(pWindow->isVisible());
        // Return was sent to the name field, so focus on the short name shows that the failed
        // check moved it, in the model and in Qt alike.
        EXPECT_EQ(dlg.GetModel().GetFocusId(), kShort);
        EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>(pWindow, kShort));
        // Escape leaves with IDCANCEL although the short name is still too long, so cancelling
        // does not depend on a valid exchange.
        SendKey(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(nOkPresses, 1);
    // The queue is shared by all tests of the program; an answer left in it could be taken by a
    // message box of a later test.
    ClearQueuedAnswers();
}

TEST_F(DialogWindowTest, ADialogOpenedByAHandlerRunsOnTopAndHandsBack) {
    constexpr int kInner = kTemplate + 2;
    CDialogTemplate t;
    t.m_nId = kInner;
    t.m_strCaption = "Rename";
    t.m_controls = {{2001, EControlKind::Edit, "", "New name"}, {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    CTeacherTestDlg outer;
    std::string inner;
    // The inner DoModal runs inside the outer dialog's click handler, so the handler goes on only
    // after "Rename" is closed. The text is read from the inner dialog's model, which is still
    // there after its window is gone, and is copied to inner and to the outer name only on OK.
    outer.OnCommandHandler(kClear, BN_CLICKED, [&] {
        CDialog dlg(kInner);
        if (dlg.DoModal() == IDOK) outer.SetDlgItemText(kName, inner = dlg.GetDlgItemText(2001));
    });
    gui_test::WhenModalShown([&](QWidget* pOuter) {
        // Armed before the click below, because that click does not return until the inner dialog
        // has been answered.
        gui_test::WhenModalShown(
            [&](QWidget* pInner) {
                EXPECT_EQ(pInner->windowTitle(), QStringLiteral("Rename"));
                auto* pEdit = Ctl<QLineEdit>(pInner, 2001);
                pEdit->setFocus();
                TypeText(pEdit, QStringLiteral("Babbage"));
                SendKey(pEdit, Qt::Key_Return);  // the default button
            },
            10000, pOuter);
        // Returns after the inner dialog has closed and the handler has finished, so the next line
        // can already expect "Babbage" in the outer field.
        Ctl<QPushButton>(pOuter, kClear)->click();
        EXPECT_EQ(Ctl<QLineEdit>(pOuter, kName)->text(), QStringLiteral("Babbage"));
        Ctl<QPushButton>(pOuter, IDOK)->click();
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(inner, "Babbage");
    EXPECT_EQ(outer.m_strName, "Babbage");
    UnregisterDialogTemplate(kInner);
}

TEST_F(DialogWindowTest, AFieldBesideTheControlBeforeItLeavesTheTextAboveInTheDialog) {
    constexpr int kRow = kTemplate + 7;
    CDialogTemplate t;
    t.m_nId = kRow;
    t.m_strCaption = "Rows";
    // The static 2002 stands between a labelled edit and an edit with DCS_SAMEROW. That flag puts
    // 2003 beside the control before it, which here is the text itself, and the text must stay
    // part of the dialog's layout.
    t.m_controls = {{2001, EControlKind::Edit, "", "First"},
                    {2002, EControlKind::Static, "Second"},
                    {2003, EControlKind::Edit, "", "", 0, DCS_SAMEROW},
                    {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    CDialog dlg(kRow);
    bool bInside = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pText = Ctl<QLabel>(pWindow, 2002);
        // A widget that lost its place in the dialog could still be visible as a window of its
        // own, so its top-level window is compared as well as its visibility.
        bInside = pText && pText->window() == pWindow && pText->isVisible();
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bInside);
    UnregisterDialogTemplate(kRow);
}

// A heading text (the record's name over the lesson list) stands out from the plain text beside
// it: bold and larger; the plain text keeps the dialog's font.
TEST_F(DialogWindowTest, AHeadingTextIsBoldAndLargerThanThePlainText) {
    constexpr int kHeadings = kTemplate + 43;
    CDialogTemplate t;
    t.m_nId = kHeadings;
    t.m_strCaption = "Lessons";
    t.m_controls = {{2011, EControlKind::Static, "Lovelace Ada", "", 0, DCS_HEADING},
                    {2012, EControlKind::Static, "AL"},
                    {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    CDialog dlg(kHeadings);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        auto* pHeading = Ctl<QLabel>(pWindow, 2011);
        auto* pPlain = Ctl<QLabel>(pWindow, 2012);
        // A plain if instead of an ASSERT, so that OK is pressed even when a label is not found;
        // bChecked then stays false and fails the test after the run.
        if (pHeading && pPlain) {
            bChecked = true;
            EXPECT_TRUE(pHeading->font().bold());
            EXPECT_FALSE(pPlain->font().bold());
            // Compares the line heights of the two fonts, not the widgets' heights, which also
            // depend on how the layout stretches them.
            EXPECT_GT(QFontMetrics(pHeading->font()).height(), QFontMetrics(pPlain->font()).height());
            EXPECT_EQ(pPlain->font(), pWindow->font());
        }
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    UnregisterDialogTemplate(kHeadings);
}

// Column headings stand over their columns, whatever widths the fields below take: over rows
// with a title of their own in a frame (a button, a caption and a size beside "Row 1"), and over
// rows of fields without labels across the dialog (drop-down lists, a check box with a heading
// wider than itself, an edit).
TEST_F(DialogWindowTest, ColumnHeadingsStandOverTheirFields) {
    constexpr int kHeadings = kTemplate + 11;
    constexpr int kFrame = 3000;
    CDialogTemplate t;
    t.m_nId = kHeadings;
    t.m_strCaption = "Headings";
    // DCS_FIELDCOLUMN starts the heading row where the fields start, past the row titles "Row 1"
    // and "Row 2". The first heading has no text but still holds the place over the buttons.
    t.m_controls = {{kFrame, EControlKind::GroupBox, "Extra rows"},
                    {3001, EControlKind::Static, "", "", kFrame, DCS_FIELDCOLUMN},
                    {3002, EControlKind::Static, "Row caption", "", kFrame, DCS_SAMEROW},
                    {3003, EControlKind::Static, "Size", "", kFrame, DCS_SAMEROW}};
    // Ids are built as a column base plus the row, so the buttons are 3020 and 3021 and the first
    // edits 3030 and 3031. The check below relies on this to reach each cell from its column's
    // base.
    for (int r = 0; r < 2; ++r) {
        t.m_controls.push_back({3010 + r, EControlKind::Static, "Row " + std::to_string(r + 1), "", kFrame});
        t.m_controls.push_back({3020 + r, EControlKind::Button, "...", "", kFrame, DCS_SAMEROW, {}, CRect(0, 0, 80, 24)});
        t.m_controls.push_back({3030 + r, EControlKind::Edit, "", "", kFrame, DCS_SAMEROW});
        t.m_controls.push_back({3040 + r, EControlKind::Edit, "", "", kFrame, DCS_SAMEROW | DCS_NUMBER});
    }
    t.m_controls.push_back({3101, EControlKind::Static, "Class", "", 0, DCS_FIELDCOLUMN});
    t.m_controls.push_back({3102, EControlKind::Static, "Subject", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({3103, EControlKind::Static, "Home classroom", "", 0, DCS_SAMEROW});
    t.m_controls.push_back({3104, EControlKind::Static, "Other", "", 0, DCS_SAMEROW});
    // The second block has no row titles and no frame, so its headings and fields start in the
    // dialog's first field column.
    for (int r = 0; r < 2; ++r) {
        t.m_controls.push_back({3110 + r, EControlKind::DropDownList, "", "", 0, 0, {"5.A", "5.B"}});
        t.m_controls.push_back({3120 + r, EControlKind::DropDownList, "", "", 0, DCS_SAMEROW, {"Mathematics"}});
        t.m_controls.push_back({3130 + r, EControlKind::Check, "", "", 0, DCS_SAMEROW});
        t.m_controls.push_back({3140 + r, EControlKind::Edit, "", "", 0, DCS_SAMEROW});
    }
    t.m_controls.push_back({IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT});
    RegisterDialogTemplate(t);
    CDialog dlg(kHeadings);
    // Collects every misplaced column instead of stopping at the first, and lets the callback
    // reach the OK click. The final comparison with an empty list then prints all of them at once.
    std::vector<std::string> faults;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        // Maps to window coordinates, so that controls inside the frame and outside it are
        // measured from the same origin. A control that is not found gives -1.
        const auto left = [pWindow](int nId) {
            auto* p = Ctl<QWidget>(pWindow, nId);
            return p ? p->mapTo(pWindow, QPoint(0, 0)).x() : -1;
        };
        // Each pair names a heading and the id of its column's field in row 0; the loop adds the
        // row, so {3002, 3030} checks heading 3002 against 3030 and 3031.
        const struct {
            int nHeading;
            int nField;
        } pairs[] = {{3001, 3020}, {3002, 3030}, {3003, 3040}, {3101, 3110}, {3102, 3120}, {3103, 3130}, {3104, 3140}};
        // The test for a negative position comes first, since a missing heading and a missing
        // field would both give -1 and look aligned.
        for (const auto& pair : pairs)
            for (int r = 0; r < 2; ++r)
                if (left(pair.nHeading) < 0 || left(pair.nHeading) != left(pair.nField + r))
                    faults.push_back("heading " + std::to_string(pair.nHeading) + " at " +
                                     std::to_string(left(pair.nHeading)) + ", field " +
                                     std::to_string(pair.nField + r) + " at " + std::to_string(left(pair.nField + r)));
        // A heading wider than its check box stands whole over it: the column takes its width.
        auto* pHome = Ctl<QLabel>(pWindow, 3103);
        // A label narrower than its size hint cannot show its whole text.
        if (!pHome || pHome->width() < pHome->sizeHint().width()) faults.push_back("Home classroom is cut");
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(faults, std::vector<std::string>());
    UnregisterDialogTemplate(kHeadings);
}

TEST_F(DialogWindowTest, ColumnsThatTheTemplatesPlacesShowStandSideBySide) {
    // A description at the left, a report at the right and buttons below both, as a template
    // drawn by hand places them; the same controls where the places show no columns stay in
    // rows: a text and its field side by side, and a report that comes back left beside the
    // description.
    constexpr int kPlaced = kTemplate + 8;
    constexpr int kDescription = 2101, kReport = 2102, kHelpButton = 2103, kSettings = 2104;
    struct SCase {
        const char* pszName;
        CRect description, report;
        bool bColumns;
    };
    // In "columns" the two places lie side by side and are both 400 high. "text-and-field" has the
    // same horizontal ranges but is only 30 high, so it counts as a row. In "report-below" the
    // report starts at 220, under the description's bottom edge at 210.
    const SCase cases[] = {
        {"columns", CRect(10, 10, 290, 410), CRect(300, 10, 890, 410), true},
        {"text-and-field", CRect(10, 10, 290, 40), CRect(300, 10, 890, 40), false},
        {"report-below", CRect(10, 10, 290, 210), CRect(10, 220, 890, 410), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDialogTemplate t;
        t.m_nId = kPlaced;
        t.m_strCaption = "Check";
        t.m_size = CSize(900, 460);
        t.m_controls = {
            {kDescription, EControlKind::Edit, "", "", 0, DCS_MULTILINE | DCS_READONLY, {}, c.description},
            {kReport, EControlKind::ListBox, "", "", 0, 0, {"class", "lessons"}, c.report},
            {kHelpButton, EControlKind::Button, "Help", "", 0, 0, {}, CRect(10, 420, 110, 445)},
            {kSettings, EControlKind::Button, "Settings", "", 0, 0, {}, CRect(120, 420, 240, 445)},
            {IDCANCEL, EControlKind::Button, "Close", "", 0, 0, {}, CRect(790, 420, 890, 445)},
        };
        RegisterDialogTemplate(t);
        CDialog dlg(kPlaced);
        bool bChecked = false;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            bChecked = true;
            // Returns an empty rectangle for a control that is not found, which the two ASSERTs
            // below catch for the description and the report.
            const auto place = [pWindow](int nId) {
                QWidget* p = pWindow->findChild<QWidget*>(QStringLiteral("ctl%1").arg(nId));
                return p ? QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()) : QRect();
            };
            const QRect description = place(kDescription), report = place(kReport);
            const QRect help = place(kHelpButton), settings = place(kSettings);
            ASSERT_FALSE(description.isEmpty());
            ASSERT_FALSE(report.isEmpty());
            if (c.bColumns) {
                EXPECT_GT(report.left(), description.right());
                EXPECT_EQ(report.top(), description.top());
                // The columns share the width as the template does (280 against 590).
                EXPECT_GT(report.width(), 3 * description.width() / 2);
                // Together with the line above this brackets the ratio: the template's 590 to 280
                // is about 2.1, and anything between 1.5 and 3 passes, which leaves the layout
                // room for margins and spacing.
                EXPECT_LT(report.width(), 3 * description.width());
                // The window may be at most 60 pixels higher than the template's 460. Stacking the
                // two areas one above the other would need far more.
                EXPECT_LE(pWindow->height(), 460 + 60);
            } else {
                EXPECT_GT(report.top(), description.bottom());
            }
            // The buttons stand below both, in one row, Help first.
            EXPECT_GT(help.top(), std::max(description.bottom(), report.bottom()));
            EXPECT_EQ(help.top(), settings.top());
            EXPECT_LT(help.right(), settings.left());
            // Catches a control that has the right order but runs past the window's edge.
            for (const QRect& r : {description, report, help, settings}) EXPECT_TRUE(pWindow->rect().contains(r));
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / ("dialog-placed-" + std::string(c.pszName) + ".png")).string()));
            Ctl<QPushButton>(pWindow, IDCANCEL)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(bChecked);
        // Inside the loop, because the next case registers the same id with other places.
        UnregisterDialogTemplate(kPlaced);
    }
}

TEST_F(DialogWindowTest, HiddenLabelledFieldsTakeNoPlaceInTheLabelColumns) {
    // A frame of radios and a button with a labelled drop-down that only some choices show,
    // and two labelled fields below the frame: while the drop-down is hidden, its long label
    // moves neither the frame's radios and buttons off its left edge nor the fields below
    // away from their own short labels; shown, it lines them all up behind it again. The
    // frame's two buttons keep the layout's gap between them either way (moved between the
    // columns they once stood edge to edge).
    constexpr int kHiddenLabels = kTemplate + 9;
    constexpr int kFrame = 2201, kInOrder = 2202, kAnyOrder = 2203, kSettingsButton = 2204, kHidden = 2205;
    constexpr int kImportance = 2206, kRemark = 2207, kOrderButton = 2208;
    CDialogTemplate t;
    t.m_nId = kHiddenLabels;
    t.m_strCaption = "Parameters";
    t.m_controls = {
        {kFrame, EControlKind::GroupBox, "Parameters"},
        {kInOrder, EControlKind::Radio, "in this order", "", kFrame, DCS_GROUPSTART},
        {kAnyOrder, EControlKind::Radio, "any order", "", kFrame},
        {kOrderButton, EControlKind::Button, "Change the order", "", kFrame},
        {kSettingsButton, EControlKind::Button, "Settings...", "", kFrame, DCS_SAMEROW},
        {kHidden, EControlKind::DropDownList, "", "The number of lessons to be kept apart", kFrame, DCS_HIDDEN, {"1", "2"}},
        {kImportance, EControlKind::DropDownList, "", "Importance:", 0, 0, {"Normal", "High"}},
        {kRemark, EControlKind::Edit, "", "Note:"},
        {IDOK, EControlKind::Button, "OK"},
    };
    RegisterDialogTemplate(t);
    CDialog dlg(kHiddenLabels);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        // A hidden control gives an empty rectangle just like a missing one. The check on kHidden
        // uses this, and the other controls are asserted to be non-empty before their positions
        // are compared.
        const auto place = [pWindow](int nId) {
            QWidget* p = pWindow->findChild<QWidget*>(QStringLiteral("ctl%1").arg(nId));
            return p && p->isVisible() ? QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()) : QRect();
        };
        // A label that comes from a control's own label text is a separate widget, named "label"
        // plus the control's id, so label2206 belongs to kImportance.
        const auto labelOf = [pWindow](int nId) {
            QWidget* p = pWindow->findChild<QLabel*>(QStringLiteral("label%1").arg(nId));
            return p && p->isVisible() ? QRect(p->mapTo(pWindow, QPoint(0, 0)), p->size()) : QRect();
        };
        // QRect's right() is the last pixel inside, not the edge after it, hence the -1: a button
        // at 10 with width 100 ends at 109, and a neighbour starting at 115 leaves 115 - 109 - 1 =
        // 5 free pixels.
        const auto gap = [&place] { return place(kSettingsButton).left() - place(kOrderButton).right() - 1; };
        const int nSpacing = pWindow->layout()->spacing();
        ASSERT_GT(nSpacing, 0);
        const QRect frame = place(kFrame);
        ASSERT_FALSE(frame.isEmpty());
        EXPECT_TRUE(place(kHidden).isEmpty());
        EXPECT_EQ(place(kSettingsButton).top(), place(kOrderButton).top()) << "one row";
        EXPECT_EQ(gap(), nSpacing) << "the buttons' gap with the label column left out";
        // kSettingsButton is left out because it stands second in its row, behind kOrderButton;
        // the gap check covers it.
        for (int nId : {kInOrder, kAnyOrder, kOrderButton}) {
            SCOPED_TRACE(nId);
            ASSERT_FALSE(place(nId).isEmpty());
            EXPECT_LT(place(nId).left() - frame.left(), 30) << "starts at the frame's left edge";
        }
        const QRect importanceLabel = labelOf(kImportance);
        ASSERT_FALSE(importanceLabel.isEmpty());
        // If the hidden label still widened the column, the field would stand far to the right of
        // "Importance:" instead of within 40 pixels of it.
        EXPECT_LT(place(kImportance).left() - importanceLabel.right(), 40) << "beside its own label";
        EXPECT_EQ(place(kImportance).left(), place(kRemark).left());

        dlg.GetDlgItem(kHidden)->ShowWindow(SW_SHOW);
        // Showing the control only posts a layout request. It is delivered here and the layout
        // activated, because the positions are read on the following lines without a return to the
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        pWindow->layout()->activate();
        const QRect shown = place(kHidden);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_GT(shown.left(), labelOf(kHidden).right());
        for (int nId : {kInOrder, kAnyOrder, kOrderButton}) {
            SCOPED_TRACE(nId);
            EXPECT_EQ(place(nId).left(), shown.left()) << "in the field column beside the shown label";
        }
        EXPECT_EQ(gap(), nSpacing) << "the buttons' gap in the field column";
        // kImportance lies outside the frame, so this shows that the label column is shared
        // between the frame and the rows below it.
        EXPECT_EQ(place(kImportance).left(), shown.left());
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "dialog-hidden-labels.png").string()));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    UnregisterDialogTemplate(kHiddenLabels);
}

TEST_F(DialogWindowTest, DropDownListsAreAsWideAsTheirItemsWithinTheDialog) {
    // A drop-down list whose width the template leaves open shows its longest item whole, one
    // with items longer than a dialog may be stays within the screen, and one the template
    // gives a width asks for that width while its open list shows every item whole.
    constexpr int kDropDowns = kTemplate + 10;
    constexpr int kOpen = 2301, kHuge = 2302, kGiven = 2303;
    const std::string longItem = "Change Students in a seminar lesson of every class";
    // 300 wide letters are far wider than any dialog allowed here, so the list has to be cut down
    // to fit.
    const std::string hugeItem = std::string(300, 'W');
    CDialogTemplate t;
    t.m_nId = kDropDowns;
    t.m_strCaption = "Change";
    // The first two lists leave their place open and take their width from their items; only the
    // third has a rectangle, of which the width 90 matters below.
    t.m_controls = {
        {kOpen, EControlKind::DropDownList, "", "Action:", 0, 0, {"Short", longItem}},
        {kHuge, EControlKind::DropDownList, "", "Other:", 0, 0, {"A", hugeItem}},
        {kGiven, EControlKind::DropDownList, "", "Given:", 0, 0, {"B", longItem}, CRect(0, 0, 90, 22)},
        {IDOK, EControlKind::Button, "OK"},
    };
    RegisterDialogTemplate(t);
    CDialog dlg(kDropDowns);
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        // Measures the part of the box in which the text stands, without the frame and the arrow.
        // The widget's full width would pass even if the arrow covered the end of the item.
        const auto field = [](QComboBox* pCombo) {
            QStyleOptionComboBox option;
            option.initFrom(pCombo);
            option.editable = false;
            return pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, pCombo);
        };
        auto* pOpen = Ctl<QComboBox>(pWindow, kOpen);
        auto* pHuge = Ctl<QComboBox>(pWindow, kHuge);
        auto* pGiven = Ctl<QComboBox>(pWindow, kGiven);
        ASSERT_TRUE(pOpen && pHuge && pGiven);
        const QFontMetrics metrics(pOpen->font());
        const int nLong = metrics.horizontalAdvance(QString::fromStdString(longItem));
        EXPECT_GE(field(pOpen).width(), nLong) << "the longest item shows whole";
        EXPECT_LE(pWindow->width(), 1024);
        EXPECT_LT(pHuge->width(), metrics.horizontalAdvance(QString::fromStdString(hugeItem)));
        // Both hints are checked, since a layout uses the minimum as well: if it followed the long
        // item, the column would be forced wider than the 90 asked for.
        EXPECT_EQ(pGiven->sizeHint().width(), 90);
        EXPECT_EQ(pGiven->minimumSizeHint().width(), 90);
        // The open list gets its width when it is shown, so it has to be open while it is
        // measured. It is closed again before the picture is taken and OK is pressed.
        pGiven->showPopup();
        EXPECT_GE(pGiven->view()->width(), nLong) << "the open list shows every item whole";
        pGiven->hidePopup();
        pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "dialog-drop-down-widths.png").string()));
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    UnregisterDialogTemplate(kDropDowns);
}

// The callback presses no closing button: the exception from the click handler has to end the
// modal run by itself, and DoModal reports it as -1 instead of letting it through to the caller.
TEST_F(DialogWindowTest, AHandlerThatThrowsEndsTheRunWithMinusOne) {
    CTeacherTestDlg dlg;
    dlg.OnCommandHandler(kPartTime, BN_CLICKED, [] { throw std::runtime_error("broken handler"); });
    gui_test::WhenModalShown([&](QWidget* pWindow) { Ctl<QCheckBox>(pWindow, kPartTime)->click(); });
    EXPECT_EQ(dlg.DoModal(), -1);
}

/// A flat button's painter: one colour; pushed while the mouse holds it.
class CFlatButton : public IOwnerDrawControl {
public:
    void OnPaint(CDC& dc, const CRect& client) override { dc.FillSolidRect(client, m_bPushed ? RGB(200, 0, 0) : kSwatch); }
    bool OnMouse(const CControlMouseEvent& event) override {
        // Any event other than the press clears the flag, so the release that ends a click leaves
        // the button unpushed.
        m_bPushed = event.m_kind == EMouseEvent::LButtonDown;
        return false;  // the click itself reaches the dialog
    }
    bool m_bPushed = false;
};

TEST_F(DialogWindowTest, OwnerPaintedButtonsAndLinksClickThroughToTheDialog) {
    constexpr int kFlat = 1201;
    constexpr int kHelp = 1202;
    constexpr int kTags = 1203;
    CDialogTemplate t;
    t.m_nId = kTemplate + 1;
    t.m_strCaption = "Links";
    t.m_controls = {
        {kTags, EControlKind::ListBox, "", "Tags", 0, DCS_MULTISELECT, {"red", "green", "blue"}},
        {kHelp, EControlKind::Link, "?relaxation"},
        {kFlat, EControlKind::Button, "Flat"},
        {IDCANCEL, EControlKind::Button, "Close"},
    };
    RegisterDialogTemplate(t);
    /// Behaviours attach to the open dialog's controls, in OnInitDialog.
    class CLinksDlg : public CDialog {
    public:
        // Keeps a reference to the painter, not a copy, so the painter has to outlive the dialog.
        // The test below declares flat before dlg, and locals are destroyed in reverse order.
        CLinksDlg(int nTemplate, IOwnerDrawControl& flat, int nFlat) : CDialog(nTemplate), m_flat(flat), m_nFlat(nFlat) {}
        bool OnInitDialog() override {
            CDialog::OnInitDialog();
            SubclassDlgItem(m_nFlat, &m_flat);
            return true;
        }
        IOwnerDrawControl& m_flat;
        int m_nFlat;
    };
    CFlatButton flat;
    CLinksDlg dlg(kTemplate + 1, flat, kFlat);
    int nFlatClicks = 0, nLinkClicks = 0, nTagChanges = 0;
    dlg.OnCommandHandler(kFlat, BN_CLICKED, [&] { ++nFlatClicks; });
    dlg.OnCommandHandler(kHelp, STN_CLICKED, [&] { ++nLinkClicks; });
    dlg.OnCommandHandler(kTags, LBN_SELCHANGE, [&] { ++nTagChanges; });
    std::vector<int> selected;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        // Looked up as a plain QWidget because attaching a painter changes the kind of widget
        // used; the check below makes sure it is no QPushButton.
        QWidget* pFlat = pWindow->findChild<QWidget*>(QStringLiteral("ctl%1").arg(kFlat));
        ASSERT_NE(pFlat, nullptr);
        EXPECT_EQ(qobject_cast<QPushButton*>(pFlat), nullptr);  // painted by its behaviour
        EXPECT_EQ(pFlat->grab().toImage().pixelColor(2, 2), QColor(40, 120, 200));
        Click(pFlat, QPoint(3, 3));
        auto* pLink = Ctl<QLabel>(pWindow, kHelp);
        ASSERT_NE(pLink, nullptr);
        EXPECT_TRUE(pLink->text().contains(QStringLiteral(">?</a>")));  // a topic shows as "?"
        // Raises the label's signal directly, which spares the test from working out where the
        // link's text lies in the label.
        emit pLink->linkActivated(QStringLiteral("#"));
        auto* pTags = Ctl<QListWidget>(pWindow, kTags);
        // Selecting two items one after the other has to raise two change notifications and leave
        // both selected, as the expected {0, 2} and the count of 2 say.
        pTags->item(0)->setSelected(true);
        pTags->item(2)->setSelected(true);
        selected = dlg.GetDlgItem(kTags)->GetSelItems();
        Ctl<QPushButton>(pWindow, IDCANCEL)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The painter hears the mouse and returns false, so the same press and release also reach the
    // dialog as one BN_CLICKED.
    EXPECT_EQ(nFlatClicks, 1);
    EXPECT_FALSE(flat.m_bPushed);
    EXPECT_EQ(nLinkClicks, 1);
    EXPECT_EQ(selected, (std::vector<int>{0, 2}));
    EXPECT_EQ(nTagChanges, 2);
    UnregisterDialogTemplate(kTemplate + 1);
}

TEST_F(DialogWindowTest, PopupMenuAnswersTheChosenCommandId) {
    CMenuModel menu;
    menu.AppendSeparator();
    CMenuEntry& header = menu.Append(0, "<TextBlock FontWeight='Bold' Background='#e3efff'>Card</TextBlock>");
    header.m_bMarkup = true;
    menu.Append(3000, "Lock");
    menu.Append(3001, "Unlock").m_bEnabled = false;
    menu.Append(3002, "Take off the timetable").m_bBeginGroup = true;
    CMenuModel& rooms = menu.AppendSubmenu("Rooms");
    rooms.Append(3003, "Room 12");

    // TrackPopupMenu blocks until the menu closes, so the keys have to come from a timer. It looks
    // for an open popup every 10 ms and stops itself before acting, so act runs once. deleteLater
    // is used because the timer is still inside its own signal at that point.
    const auto whenMenu = [](std::function<void(QMenu*)> act) {
        auto* pTimer = new QTimer(qApp);
        pTimer->setInterval(10);
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [pTimer, act]() {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                pTimer->stop();
                pTimer->deleteLater();
                act(pMenu);
            }
        });
        pTimer->start();
    };
    // Down twice: past the header and the disabled entry to the entry after the group line.
    whenMenu([](QMenu* pMenu) {
        // The first key lands on "Lock" (3000), since the header cannot be chosen; the second
        // passes over the disabled "Unlock" (3001) to 3002, which Return then picks.
        SendKey(pMenu, Qt::Key_Down);
        SendKey(pMenu, Qt::Key_Down);
        SendKey(pMenu, Qt::Key_Return);
    });
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(100, 100)), 3002);
    whenMenu([](QMenu* pMenu) { SendKey(pMenu, Qt::Key_Escape); });
    // 0 means that nothing was chosen, so no usable entry may have 0 as its command id.
    EXPECT_EQ(TrackPopupMenu(menu, CPoint(100, 100)), 0);
}

// A long menu of the kit runs in columns of 20 entries, opened where the dialog's point is
// on the screen.
TEST_F(DialogWindowTest, LongMenuRunsInColumnsAtTheDialogPointOnTheScreen) {
    CTeacherTestDlg dlg;
    // Starts at -1 to keep apart a callback that did not run (-1) and a menu closed without a
    // choice (0).
    int nChosen = -1;
    QPoint menuAt, expectedAt;
    std::vector<QRect> entries;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        // Moves the window away from the screen's origin. At (0, 0) a conversion that left out the
        // window's position could go unnoticed.
        pWindow->move(300, 200);
        CPoint point(10, 20);
        dlg.ClientToScreen(point);
        expectedAt = pWindow->mapToGlobal(QPoint(10, 20));
        EXPECT_EQ(QPoint(point.x, point.y), expectedAt);
        CPoint back = point;
        dlg.ScreenToClient(back);
        EXPECT_EQ(back, CPoint(10, 20));
        auto* pTimer = new QTimer(qApp);
        pTimer->setInterval(10);
        // Captures the callback's locals and the test's variables by reference. This holds because
        // Track() below keeps the callback running while the timer fires.
        QObject::connect(pTimer, &QTimer::timeout, pTimer, [&, pTimer]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu) return;
            pTimer->stop();
            pTimer->deleteLater();
            menuAt = pMenu->pos();
            // Entry i ends up at index i - 1, provided that every entry is found; the size check
            // of 45 after the run guards the index arithmetic there.
            for (int i = 1; i <= 45; ++i)
                if (auto* pEntry = pMenu->findChild<QPushButton*>(QStringLiteral("menuEntry%1").arg(i)))
                    entries.push_back(QRect(pEntry->mapTo(pMenu, QPoint(0, 0)), pEntry->size()));
            pMenu->grab().save(QString::fromStdString((gui_test::ArtifactDir() / "menu-in-columns.png").string()));
            pMenu->findChild<QPushButton*>(QStringLiteral("menuEntry%1").arg(42))->click();
        });
        pTimer->start();
        CPopupMenu menu;
        for (int i = 1; i <= 45; ++i) menu.AddItemWithId(i, ("Room " + std::to_string(i)).c_str());
        // Returns the chosen item or null. Its id is copied at once, while the menu that holds the
        // item is still alive.
        const CPopupMenuItem* pItem = menu.Track(&dlg, point.x, point.y);
        nChosen = pItem ? pItem->m_nId : 0;
        Ctl<QPushButton>(pWindow, IDCANCEL)->click();
    });
    dlg.DoModal();
    EXPECT_EQ(nChosen, 42);
    EXPECT_EQ(menuAt, expectedAt);
    ASSERT_EQ(entries.size(), 45u);
    // Entries 1, 21 and 41 head three columns side by side; a column holds 20 entries.
    EXPECT_EQ(entries[20].top(), entries[0].top());
    // Index 40 is entry 41: 45 entries make two full columns of 20 and a third with 5.
    EXPECT_EQ(entries[40].top(), entries[0].top());
    EXPECT_GT(entries[20].left(), entries[19].right());
    EXPECT_GT(entries[40].left(), entries[39].right());
    EXPECT_EQ(entries[19].left(), entries[0].left());
    EXPECT_GT(entries[19].top(), entries[18].top());
}

}  // namespace

TEST_F(DialogWindowTest, ArrowKeysChooseWithinARadioGroup) {
    // Three radios (the middle one disabled) and a second group of two: the arrow keys choose
    // the next or previous usable radio of the focused one's group, round the group, as a
    // click does (focus, check, BN_CLICKED); the other group stays as it is. Before, Qt's own
    // arrow keys passed the focus on among all the buttons and chose nothing.
    constexpr int kRadios = kTemplate + 40;
    // Consecutive ids, because CheckRadioButton is given the first and the last radio of a group
    // and one id in that range to check.
    constexpr int kFirst = 2401, kSecond = 2402, kThird = 2403, kOther1 = 2404, kOther2 = 2405;
    CDialogTemplate t;
    t.m_nId = kRadios;
    t.m_strCaption = "Shift";
    t.m_controls = {
        {kFirst, EControlKind::Radio, "Mornings", "", 0, DCS_GROUPSTART},
        {kSecond, EControlKind::Radio, "Afternoons", "", 0, DCS_DISABLED},
        {kThird, EControlKind::Radio, "Evenings", ""},
        {kOther1, EControlKind::Radio, "Weekdays", "", 0, DCS_GROUPSTART},
        {kOther2, EControlKind::Radio, "Weekends", ""},
        {IDOK, EControlKind::Button, "OK"},
    };
    RegisterDialogTemplate(t);
    CDialog dlg(kRadios);
    // Records the ids in order, so the final comparison covers which radios were chosen, how often
    // and in what sequence.
    std::vector<int> clicks;
    for (int nId : {kFirst, kSecond, kThird, kOther1, kOther2})
        dlg.OnCommandHandler(nId, BN_CLICKED, [&clicks, nId] { clicks.push_back(nId); });
    struct SStep {
        int nKey;
        int nChosen;  ///< the radio focused and checked after the key
    };
    // Starting at kFirst: Down passes the disabled kSecond to kThird, the next Down wraps round to
    // kFirst, Up wraps back to kThird, Left acts like Up and passes kSecond again to kFirst, and
    // Right acts like Down.
    const SStep steps[] = {{Qt::Key_Down, kThird}, {Qt::Key_Down, kFirst}, {Qt::Key_Up, kThird},
                           {Qt::Key_Left, kFirst},  {Qt::Key_Right, kThird}};
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        // Sets the starting state from the program side. This raises no BN_CLICKED, as the
        // expected list begins with the first key's kThird.
        dlg.CheckRadioButton(kFirst, kThird, kFirst);
        dlg.CheckRadioButton(kOther1, kOther2, kOther2);
        Ctl<QRadioButton>(pWindow, kFirst)->setFocus();
        QCoreApplication::processEvents();
        for (const SStep& step : steps) {
            SCOPED_TRACE(step.nKey);
            SendKey(QApplication::focusWidget(), step.nKey);
            EXPECT_EQ(QApplication::focusWidget(), Ctl<QRadioButton>(pWindow, step.nChosen));
            EXPECT_EQ(dlg.GetModel().GetFocusId(), step.nChosen);
            // Checks the model and the widget for each radio of the group, so a second radio left
            // checked on either side is found.
            for (int nId : {kFirst, kSecond, kThird}) {
                EXPECT_EQ(dlg.IsDlgButtonChecked(nId), nId == step.nChosen ? BST_CHECKED : BST_UNCHECKED) << nId;
                EXPECT_EQ(Ctl<QRadioButton>(pWindow, nId)->isChecked(), nId == step.nChosen) << nId;
            }
            EXPECT_EQ(dlg.IsDlgButtonChecked(kOther2), BST_CHECKED);
        }
        // Within the second group the keys stay in it.
        Ctl<QRadioButton>(pWindow, kOther2)->setFocus();
        QCoreApplication::processEvents();
        // kOther2 is the last radio of its group, so Down wraps to kOther1 instead of leaving the
        // group.
        SendKey(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(dlg.GetModel().GetFocusId(), kOther1);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kOther1), BST_CHECKED);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kThird), BST_CHECKED);
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bChecked);
    // Five entries from the steps and one from the key in the second group; a handler called twice
    // for one key would make the list longer.
    EXPECT_EQ(clicks, (std::vector<int>{kThird, kFirst, kThird, kFirst, kThird, kOther1}));
    UnregisterDialogTemplate(kRadios);
}

TEST_F(DialogWindowTest, TabEntersARadioGroupAtItsCheckedRadioAndLeavesItWithTheNextTab) {
    // A field, a group "Whole day" / "Only these periods" and a field after it, as the new
    // absence asks. Tab from the first field lands on the checked radio, the next Tab on the
    // field after the group; Shift+Tab comes back to the checked radio, whichever it is. Before,
    // Tab stopped at every radio ("Only these periods" after the checked "Whole day").
    constexpr int kTabs = kTemplate + 41;
    constexpr int kWho = 2501, kWhole = 2502, kPeriods = 2503, kFrom = 2504;
    CDialogTemplate t;
    t.m_nId = kTabs;
    t.m_strCaption = "Absence";
    t.m_controls = {
        {kWho, EControlKind::Edit, "", "Who"},
        {kWhole, EControlKind::Radio, "Whole day", "", 0, DCS_GROUPSTART},
        {kPeriods, EControlKind::Radio, "Only these periods", ""},
        {kFrom, EControlKind::Edit, "", "From period"},
        {IDOK, EControlKind::Button, "OK"},
    };
    RegisterDialogTemplate(t);
    CDialog dlg(kTabs);
    struct SStep {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        int nFocused;  ///< the control focused after the key
    };
    // Sets the focus on nStart and then sends each key to whatever has the focus at that moment,
    // so every step continues from the result of the one before. Only the press is sent, as the
    // press is what moves the focus.
    const auto walk = [&](QWidget* pWindow, int nStart, std::initializer_list<SStep> steps) {
        Ctl<QWidget>(pWindow, nStart)->setFocus();
        QCoreApplication::processEvents();
        for (const SStep& step : steps) {
            QKeyEvent press(QEvent::KeyPress, step.nKey, step.modifiers);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
            EXPECT_EQ(QApplication::focusWidget(), Ctl<QWidget>(pWindow, step.nFocused)) << step.nFocused;
            EXPECT_EQ(dlg.GetModel().GetFocusId(), step.nFocused);
        }
    };
    bool bWalked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bWalked = true;
        dlg.CheckRadioButton(kWhole, kPeriods, kWhole);
        {
            SCOPED_TRACE("Whole day checked");
            // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are given. The
            // walk goes forward over the group and back, and each direction has to stop at the
            // group once.
            walk(pWindow, kWho, {{Qt::Key_Tab, Qt::NoModifier, kWhole}, {Qt::Key_Tab, Qt::NoModifier, kFrom},
                                 {Qt::Key_Backtab, Qt::ShiftModifier, kWhole}, {Qt::Key_Backtab, Qt::ShiftModifier, kWho}});
        }
        {
            SCOPED_TRACE("the other radio chosen by the arrow key");
            // The arrow key checks kPeriods, and from then on the group is entered there from both
            // sides. The last Tab matters most: coming forward from kWho it has to pass the first
            // radio, "Whole day".
            walk(pWindow, kWhole, {{Qt::Key_Down, Qt::NoModifier, kPeriods}, {Qt::Key_Tab, Qt::NoModifier, kFrom},
                                   {Qt::Key_Backtab, Qt::ShiftModifier, kPeriods},
                                   {Qt::Key_Backtab, Qt::ShiftModifier, kWho},
                                   {Qt::Key_Tab, Qt::NoModifier, kPeriods}});
        }
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bWalked);
    UnregisterDialogTemplate(kTabs);
}

TEST_F(DialogWindowTest, AClosedMessageBoxOrDialogGivesTheKeyboardBackToItsDialog) {
    // A handler asks a question or opens a dialog of its own; once that is answered the dialog
    // is the active window again and its focused button has the keyboard, so the keys go on
    // where they were. Under an X server without a window manager nobody handed the focus back
    // and the keys went nowhere.
    constexpr int kInner = kTemplate + 42;
    CDialogTemplate t;
    t.m_nId = kInner;
    t.m_strCaption = "Rename";
    t.m_controls = {{2601, EControlKind::Edit, "", "New name"}, {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT}};
    RegisterDialogTemplate(t);
    struct SCase {
        const char* what;
        std::function<void()> open;
    };
    // Both cases run the same steps; they differ in what the handler opens, a message box or a
    // dialog with a template of its own.
    const SCase cases[] = {
        {"a message box", [] { AfxMessageBox("Clear the name?", MB_YESNO); }},
        {"a dialog", [] { CDialog(kInner).DoModal(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CTeacherTestDlg dlg;
        dlg.OnCommandHandler(kClear, BN_CLICKED, c.open);
        QWidget* pActive = nullptr;
        QWidget* pFocus = nullptr;
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            // Armed before the click on kClear, which does not return until the box or inner
            // dialog is closed.
            gui_test::WhenModalShown(
                [](QWidget* pBox) {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    // Return goes to the focused widget, or to the window itself when no widget
                    // has the focus, so the box is answered in either case.
                    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : pBox, &press);
                },
                10000, pWindow);
            // Puts the focus on the button before it is pressed, so there is a known place for the
            // keyboard to come back to.
            dlg.GotoDlgCtrl(kClear);
            QCoreApplication::processEvents();
            Ctl<QPushButton>(pWindow, kClear)->click();
            // Activation can arrive some time after the inner window has closed, so events are
            // processed for up to 50 rounds of 10 ms, about half a second, and the loop ends early
            // once the dialog is active.
            for (int i = 0; i < 50 && QApplication::activeWindow() != pWindow; ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
            pActive = QApplication::activeWindow();
            pFocus = QApplication::focusWidget();
            EXPECT_EQ(pActive, pWindow);
            EXPECT_EQ(pFocus, Ctl<QPushButton>(pWindow, kClear));
            Ctl<QPushButton>(pWindow, IDCANCEL)->click();
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // After the run the pointers are only compared with null, since the window they pointed to
        // has been closed; the null start values show whether the callback got this far.
        EXPECT_NE(pActive, nullptr);
        EXPECT_NE(pFocus, nullptr);
    }
    UnregisterDialogTemplate(kInner);
}

namespace {

/// A large owner-drawn area, shown after the dialog opened.
class CLargeArea : public IOwnerDrawControl {
public:
    void OnPaint(CDC& dc, const CRect& client) override { dc.FillSolidRect(client, kSwatch); }
    // Far larger than a dialog with one line of text and a button, so showing the area has to make
    // the window grow in both directions.
    CSize GetPreferredSize() const override { return CSize(600, 400); }
};

}  // namespace

// A dialog that grows to controls shown after it opened stays on the screen: grown at the
// screen's bottom right corner it moves back (the advanced relationship dialog, grown to its
// two positions grids, ran past the bottom and the right of a 1024 x 768 screen and hid its
// buttons there).
TEST_F(DialogWindowTest, ADialogGrownToLaterControlsStaysOnTheScreen) {
    constexpr int kArea = 1301;
    CDialogTemplate t;
    t.m_nId = kTemplate + 21;
    t.m_strCaption = "Grows";
    t.m_controls = {{2001, EControlKind::Static, "Small at first"},
                    {kArea, EControlKind::OwnerDraw, "", "", 0, DCS_HIDDEN},
                    {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    class CGrowsDlg : public CDialog {
    public:
        // Holds the painter by reference, so the test creates area before dlg to keep it alive for
        // the dialog's whole life.
        CGrowsDlg(int nTemplate, IOwnerDrawControl& area, int nArea) : CDialog(nTemplate), m_area(area), m_nArea(nArea) {}
        bool OnInitDialog() override {
            CDialog::OnInitDialog();
            SubclassDlgItem(m_nArea, &m_area);
            return true;
        }
        IOwnerDrawControl& m_area;
        int m_nArea;
    };
    CLargeArea area;
    CGrowsDlg dlg(kTemplate + 21, area, kArea);
    QRect available, before, after;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        // The usable part of the screen, without panels or task bars. QRect's right() and bottom()
        // are the last pixels inside, so the move below adds 1: with right() at 1023, a frame 400
        // wide goes to 624 and covers 624 to 1023.
        available = pWindow->screen()->availableGeometry();
        // At the screen's bottom right corner, as a dialog opened over the lower right part of
        // the main window stands.
        pWindow->move(available.right() + 1 - pWindow->frameGeometry().width(),
                      available.bottom() + 1 - pWindow->frameGeometry().height());
        QCoreApplication::processEvents();
        before = pWindow->frameGeometry();
        dlg.GetDlgItem(kArea)->ShowWindow(SW_SHOW);
        // Growing and moving back happen through posted events that can cause further ones, so
        // several passes are made before the geometry is read.
        for (int n = 0; n < 10; ++n) QCoreApplication::processEvents();
        after = pWindow->frameGeometry();
        Ctl<QPushButton>(pWindow, IDOK)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_GT(after.width(), before.width()) << "the window grew to the area";
    EXPECT_GT(after.height(), before.height());
    // Uses the frame's geometry, so the title bar and borders have to be on the screen too, not
    // just the client area.
    EXPECT_TRUE(available.contains(after)) << "window " << after.x() << "," << after.y() << " " << after.width() << "x"
                                           << after.height() << " on a screen of " << available.width() << "x"
                                           << available.height();
    UnregisterDialogTemplate(kTemplate + 21);
}
