/*
 * Runs record dialogs headless and checks how they exchange data, translate texts, build help
 * links, pick colours, draw headers and buttons, and react to keys. A test registers a dialog
 * template, queues the user's actions in order and then calls DoModal, which plays them back;
 * results are read from inside a queued call or from the dialog after it closes. Plain functions,
 * such as those for addresses, label trimming and brushes, are called directly. Templates,
 * translations, the opened-link list and the header setting are shared outside the dialogs, so
 * they must be set before the dialog that uses them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Defs.h"
#include "platform/CRecordingDC.h"
#include "platform/FileUtil.h"
#include "records/CUcitel.h"
#include "ui/CMLDialog.h"
#include "ui/HelpLinks.h"
#include "DialogKitFixture.h"

namespace {

// Template id shared by the fixture and most tests. Tests that register a template of their own
// use a different id and must unregister it themselves, because TearDown removes just this one.
constexpr int kSample = 9101;

/// A small record dialog: a name, a count and a weight, with a help static.
class SampleDlg : public CMLDialog {
public:
    SampleDlg() : CMLDialog(kSample) {}
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 1002, m_strName);
        // DDX_Text takes pDX and so serves both directions, while the Get and Set item helpers
        // each work one way. The flag therefore picks the side: true reads the controls into the
        // members, false writes the members into the controls. Swapping the branches would
        // overwrite what the user typed.
        if (pDX->m_bSaveAndValidate) {
            m_nCount = GetPositiveItemNumber(1003);
            m_dWeight = GetItemDecimal(1004, false, false, 0.0);
        } else {
            SetPositiveItemNumber(1003, m_nCount);
            SetItemDecimal(1004, m_dWeight);
        }
    }
    std::string m_strName;
    int m_nCount = 0;
    // The unset marker is shown as a blank field, so a new dialog does not display a weight nobody
    // entered. The count gets the same effect from 0, which SetPositiveItemNumber also shows as
    // blank.
    double m_dWeight = kUnsetDecimal;
};

// Registers the sample template and its translations before each test and removes the template
// afterwards. The base SetUp runs first and the base TearDown last, so the dialog kit surrounds
// everything done here.
class CMLDialogTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        CDialogTemplate t;
        t.m_nId = kSample;
        t.m_strCaption = "#4001";
        // Each control is here for a particular check, so changing one can break a test far below.
        // 1005 has left and right swapped on purpose, 1006 is a hidden help static, and 1009
        // carries a text id that must stay untranslated. The "#1007" on the cancel button is a
        // text id and has nothing to do with control 1007.
        t.m_controls = {
            {1001, EControlKind::Static, "#4002:"},
            {1002, EControlKind::Edit, "", "#4003"},
            {1003, EControlKind::Edit},
            {1004, EControlKind::Edit},
            {1005, EControlKind::Static, "?relaxation", "", 0, 0, {}, CRect(50, 5, 10, 15)},
            {1006, EControlKind::Static, "?hidden", "", 0, DCS_HIDDEN},
            {1007, EControlKind::Static, "mailto:office@school.test"},
            {1008, EControlKind::Static, "Name"},
            {1009, EControlKind::Check, "#4004", "", 0, DCS_NOTRANSLATE},
            {IDOK, EControlKind::Button, "OK", "", 0, DCS_DEFAULT},
            {IDCANCEL, EControlKind::Button, "#1007"},
        };
        RegisterDialogTemplate(t);
        RegisterTranslation("#4001", "Teacher");
        RegisterTranslation("#4002", "Short name");
        RegisterTranslation("#4003", "Name");
        RegisterTranslation("#1007", "Cancel");
        RegisterTranslation("#4005", "Rooms...:");
    }
    void TearDown() override {
        UnregisterDialogTemplate(kSample);
        DialogKitTest::TearDown();
    }

    /// Opens a SampleDlg headless, runs the check inside it and cancels it.
    static void Inside(const std::function<void(SampleDlg&)>& check) {
        // The check is queued ahead of the cancel click, so it sees an open dialog. Both must be
        // queued before DoModal, which does not return until the dialog has ended. The cast is
        // valid because the dialog run here is a SampleDlg.
        SampleDlg dlg;
        QueueCall([&](CDialog& d) { check(static_cast<SampleDlg&>(d)); });
        QueueClick(IDCANCEL);
        dlg.DoModal();
    }
};

TEST_F(CMLDialogTest, ItemNumbers) {
    struct Case {
        const char* text;
        int number;
        int positive;
    };
    // Columns are the typed text, the GetItemNumber result and the GetPositiveItemNumber result.
    // The upper limit is inclusive: 1000000 passes and 1000001 gives -1. Parsing stops at the
    // first non-digit, so "7x" gives 7 and "abc" gives 0. The positive variant differs just for
    // results of 0, which it turns into -1.
    const Case cases[] = {
        {"0", 0, -1},         {"", -1, -1},         {"1000001", -1, -1}, {"1000000", 1000000, 1000000},
        {"17", 17, 17},       {"abc", 0, -1},       {"-3", -1, -1},      {"99999999999", -1, -1},
        {" 12", 12, 12},      {"7x", 7, 7},
    };
    Inside([&](SampleDlg& d) {
        for (const auto& c : cases) {
            d.SetDlgItemText(1003, c.text);
            EXPECT_EQ(d.GetItemNumber(1003), c.number) << '"' << c.text << '"';
            EXPECT_EQ(d.GetPositiveItemNumber(1003), c.positive) << '"' << c.text << '"';
        }
        // Writing mirrors reading: -1 means no number and blanks the field. Zero is a real value
        // for SetItemNumber but counts as no number for SetPositiveItemNumber.
        d.SetItemNumber(1003, -1);
        EXPECT_EQ(d.GetItemText(1003), "");
        d.SetItemNumber(1003, 0);
        EXPECT_EQ(d.GetItemText(1003), "0");
        d.SetPositiveItemNumber(1003, 0);
        EXPECT_EQ(d.GetItemText(1003), "");
        d.SetPositiveItemNumber(1003, 12);
        EXPECT_EQ(d.GetItemText(1003), "12");
    });
}

TEST_F(CMLDialogTest, ItemDecimals) {
    struct Case {
        const char* text;
        bool allowZero;
        bool useDefault;
        double expected;
    };
    // The last argument of the call is always 7.0, so an expected 7.0 means the input was rejected
    // and useDefault was set; without it a rejected input gives kUnsetDecimal. A comma works as
    // the decimal point and trailing separators and spaces are dropped, so "2,50. " becomes 2.5.
    // Text with no digits is rejected even where zero is allowed, and so are "inf" and "nan".
    // Negative values pass.
    const Case cases[] = {
        {"2,50. ", false, false, 2.5},
        {"  1.25", false, false, 1.25},
        {"0", false, true, 7.0},            // zero not allowed: the default
        {"0", false, false, kUnsetDecimal}, // ... or the unset marker
        {"0,0", true, false, 0.0},
        {"1000000", false, false, 1000000.0},
        {"1000000,5", false, true, 7.0},
        {"", true, false, kUnsetDecimal},
        {" .,", true, true, 7.0},
        {"-4.5", false, false, -4.5},
        {"inf", true, true, 7.0},
        {"nan", true, true, 7.0},
    };
    Inside([&](SampleDlg& d) {
        for (const auto& c : cases) {
            d.SetDlgItemText(1004, c.text);
            EXPECT_DOUBLE_EQ(d.GetItemDecimal(1004, c.allowZero, c.useDefault, 7.0), c.expected) << '"' << c.text << '"';
        }
        // Values are shown with at most two decimals and without trailing zeros: 0.126 rounds to
        // "0.13", 1.10 becomes "1.1" and 3.0 loses its point altogether.
        const std::pair<double, const char*> shown[] = {
            {kUnsetDecimal, ""}, {2.5, "2.5"}, {3.0, "3"}, {0.126, "0.13"}, {1.10, "1.1"}};
        for (const auto& [value, text] : shown) {
            d.SetItemDecimal(1004, value);
            EXPECT_EQ(d.GetItemText(1004), text) << value;
        }
    });
}

TEST_F(CMLDialogTest, TypingIntoAFieldAndPressingOkReachesDataExchange) {
    SampleDlg dlg;
    dlg.m_nCount = 4;
    dlg.m_dWeight = 1.5;
    // Queued before the texts are typed, so it sees what the members put into the fields on
    // opening. The checks after DoModal cover the opposite direction, which OK triggers.
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1003), "4");
        EXPECT_EQ(d.GetDlgItemText(1004), "1.5");
    });
    QueueSetText(1002, "Novak");
    QueueSetText(1003, "12");
    QueueSetText(1004, "2,50. ");
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, "Novak");
    EXPECT_EQ(dlg.m_nCount, 12);
    EXPECT_DOUBLE_EQ(dlg.m_dWeight, 2.5);
}

TEST_F(CMLDialogTest, TextsAreTranslatedFromTextIds) {
    Inside([](SampleDlg& d) {
        EXPECT_EQ(d.GetWindowText(), "Teacher");
        EXPECT_EQ(d.GetDlgItemText(1001), "Short name:");  // the first five characters only
        EXPECT_EQ(d.GetDlgItem(1002)->GetLabel(), "Name");
        EXPECT_EQ(d.GetDlgItemText(IDCANCEL), "Cancel");
        EXPECT_EQ(d.GetDlgItemText(IDOK), "OK");           // short texts stay
        EXPECT_EQ(d.GetDlgItemText(1009), "#4004");        // marked as not translated
        d.SetDlgItemText(1008, "#4005");
        // The text behind "#4005" is "Rooms...:". Trimming takes off the colon and then the three
        // dots, leaving "Rooms", and the label is finished with a space and a colon.
        d.SetLabelWithColon(1008);
        EXPECT_EQ(d.GetDlgItemText(1008), "Rooms :");
    });
    // each run is cut once, in the order ':', '.', ','
    EXPECT_EQ(TrimLabel("  Rooms,.:: "), "Rooms");
    // Here the colon goes first, leaving "Rooms.,". The step for dots finds a comma at the end and
    // does nothing, then the comma is cut. The dot now at the end stays, because its step has
    // already passed.
    EXPECT_EQ(TrimLabel("  Rooms.,: "), "Rooms.");
    EXPECT_EQ(TrimLabel("Rooms:.,"), "Rooms:.");
}

TEST_F(CMLDialogTest, HelpStaticsBecomeLinks) {
    Inside([](SampleDlg& d) {
        const CDialogControl* visible = d.GetDlgItem(1005);
        EXPECT_FALSE(visible->IsWindowVisible());
        const CDialogControl* link = d.GetDlgItem(kHelpLinkIdFirst);
        // A failed ASSERT leaves just this lambda, before the null pointer is used below. The
        // queued cancel still follows and closes the dialog.
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetKind(), EControlKind::Link);
        EXPECT_EQ(link->GetWindowText(), "?relaxation");
        EXPECT_EQ(link->GetWindowRect(), CRect(10, 5, 50, 15));  // left and right put in order
        // The link is inserted directly after the static it replaces, which keeps its place in the
        // control order.
        EXPECT_EQ(d.GetModel().IndexOf(kHelpLinkIdFirst), d.GetModel().IndexOf(1005) + 1);

        // the hidden one stays a hidden static, and no second link exists
        EXPECT_FALSE(d.GetDlgItem(1006)->IsWindowVisible());
        // Link ids count up from kHelpLinkIdFirst, so an empty next id shows that neither the
        // hidden static nor the mailto static 1007 was turned into a link.
        EXPECT_EQ(d.GetDlgItem(kHelpLinkIdFirst + 1), nullptr);
        EXPECT_TRUE(d.GetDlgItem(1007)->IsWindowVisible());

        CRecordingDC dc;
        d.PaintControl(kHelpLinkIdFirst, dc);
        const auto texts = dc.GetEntries(DrawKind::TextOut);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, "?");
        EXPECT_EQ(texts[0]->colour, RGB(0, 0, 192));
        // As tall as the dialog's other texts (at 8 pixels the "?" was a speck), and marked as a link.
        EXPECT_EQ(texts[0]->font.nHeight, kDefaultFontHeight);
        EXPECT_EQ(texts[0]->font.nWeight, FW_BOLD);
        EXPECT_TRUE(texts[0]->font.bUnderline);

        EXPECT_TRUE(d.UserClick(kHelpLinkIdFirst));
    });
    const auto opened = GetShellOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://help.test/text?text=relaxation&lang=en&utm_source=Dozodav");
}

TEST_F(CMLDialogTest, HelpAddresses) {
    // Checked before the two setters below, so it covers the initial language and source values;
    // the later checks depend on the changed ones.
    EXPECT_EQ(BuildHelpUrl("?multicore_generator"),
              "https://help.test/text?text=multicore_generator&lang=en&utm_source=Dozodav");
    SetSubstitutionMode(true);
    SetHelpLanguageCode("sk");
    // A full address that already has a query is kept, and the extra parameters are joined to it
    // with "&".
    EXPECT_EQ(BuildHelpUrl("https://site.test/page?a=1"), "https://site.test/page?a=1&lang=sk&utm_source=rurazurizi");
    // The topic is percent-encoded: the space becomes %20 and the ampersand %26. A raw ampersand
    // would end the text parameter and start a new one.
    EXPECT_EQ(BuildHelpUrl("?a b&c"), "https://help.test/text?text=a%20b%26c&lang=sk&utm_source=rurazurizi");
    EXPECT_EQ(GetHelpLinkDisplayText("mailto:office@school.test"), "office@school.test");
    EXPECT_EQ(GetHelpLinkDisplayText("?topic"), "?");
    OpenHelpLink("mailto:office@school.test");
    OpenHelpLink("");
    EXPECT_EQ(GetShellOpened(), (std::vector<std::string>{"mailto:office@school.test",
                                                         "https://help.test/text?text=&lang=sk&utm_source=rurazurizi"}));
}

TEST_F(CMLDialogTest, LayoutTrailAndTranslationKey) {
    int editorRuns = 0;
    // Ctrl+T must reach this handler and T alone must not, so the two key events below leave the
    // counter at exactly 1.
    SetTranslateDialogHandler([&] { ++editorRuns; });
    SetRightToLeftLayout(true);
    Inside([](SampleDlg& d) {
        EXPECT_TRUE(d.GetModel().IsRightToLeft());
        EXPECT_TRUE(d.UserKey({EKeyEvent::KeyDown, 'T', MK_CONTROL}));
        EXPECT_FALSE(d.UserKey({EKeyEvent::KeyDown, 'T', 0}));
        EXPECT_EQ(d.m_pRefCombo, nullptr);
    });
    EXPECT_EQ(editorRuns, 1);
    // One dialog has been run so far, and the trail holds its id followed by a slash.
    EXPECT_EQ(GetActionTrail(), std::to_string(kSample) + "/");
    // a plain dialog is never laid out right to left
    CDialog plain(kSample);
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetModel().IsRightToLeft()); });
    plain.DoModal();
}

TEST_F(CMLDialogTest, ControlColours) {
    struct Case {
        bool white;
        int type;
        COLORREF brush;
        bool transparent;
    };
    // Edits and list boxes stay white even when the dialog is not, whereas the dialog's own
    // background follows the white flag. Statics and buttons are expected to be transparent, so
    // their text does not paint a box over the background.
    const Case cases[] = {
        {false, CTLCOLOR_EDIT, kWhiteBrushColour, false}, {false, CTLCOLOR_LISTBOX, kWhiteBrushColour, false},
        {false, CTLCOLOR_STATIC, kDialogBrushColour, true}, {true, CTLCOLOR_BTN, kWhiteBrushColour, true},
        {false, CTLCOLOR_DLG, kDialogBrushColour, false}, {true, CTLCOLOR_DLG, kWhiteBrushColour, false},
        {true, CTLCOLOR_MSGBOX, kWhiteBrushColour, false},
    };
    for (const auto& c : cases) {
        const CCtlColour colour = GetDialogCtlBrush(c.white, c.type);
        EXPECT_EQ(colour.m_crBrush, c.brush) << c.type;
        EXPECT_EQ(colour.m_bTransparent, c.transparent) << c.type;
    }
}

TEST_F(CMLDialogTest, HeaderMarkup) {
    constexpr int kHeaderDlg = 9102;
    CDialogTemplate t;
    t.m_nId = kHeaderDlg;
    t.m_controls = {{IDC_DIALOG_HEADER, EControlKind::Static}, {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    // The markup contains placeholders: the white background, DialogName and DialogImage. The
    // image appears twice to prove that each occurrence is replaced, not just the first.
    SetDialogHeaderTemplate(true, "<Border Background='#FFFFFFFF'><TextBlock>DialogName</TextBlock>"
                                  "<Image Source='DialogImage'/><Image Source='DialogImage'/></Border>");
    CMLDialog dlg(kHeaderDlg);
    QueueCall([](CDialog& d) {
        auto& m = static_cast<CMLDialog&>(d);
        // The title is a text id, so the finished markup must contain its translation from SetUp,
        // "Teacher". Title and image are set before ShowHeader, after which the markup is
        // compared.
        m.SetHeaderTitle("#4001");
        m.SetHeaderImage(7);
        m.ShowHeader();
        EXPECT_EQ(m.GetHeaderStatic()->m_strMarkup,
                  "<Border Background='#F0F0F0'><TextBlock>Teacher</TextBlock>"
                  "<Image Source='7'/><Image Source='7'/></Border>");
        EXPECT_EQ(m.GetDlgItem(IDC_DIALOG_HEADER)->GetOwnerDraw(), m.GetHeaderStatic());
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    UnregisterDialogTemplate(kHeaderDlg);

    // Switched off before the next dialog is constructed. That dialog is never opened, so the
    // checks show that construction alone leaves it without a header.
    SetDialogHeaderTemplate(false);
    CMLDialog plain(kSample);
    EXPECT_EQ(plain.GetHeaderStatic(), nullptr);
    EXPECT_EQ(plain.m_strHeaderMarkup, "");
}

TEST_F(CMLDialogTest, FlatButtonDrawsItsState) {
    Inside([](SampleDlg& d) {
        // No control has this id, so the result is null instead of a new button.
        EXPECT_EQ(d.SubclassFlatButton(4242), nullptr);
        CDialogControl* c = d.SubclassFlatButton(1009);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(d.SubclassFlatButton(1009), c);  // taken over once
        EXPECT_EQ(d.m_listButtons.size(), 1u);
        EXPECT_EQ(d.m_listSubclassed.size(), 1u);
        // The template gives this control no rectangle. The size set here gives it an area to draw
        // in, and the mouse point (3, 3) used below lies inside it.
        c->MoveWindow(CRect(0, 0, 80, 24));

        // Paints into a fresh recorder each time, so earlier drawing cannot mix in, and returns
        // the frame colour and the fill colour. EXPECT_EQ does not stop the test, hence the 0u
        // fallback that avoids indexing an empty list.
        auto fillOf = [&] {
            CRecordingDC dc;
            d.PaintControl(1009, dc);
            const auto fills = dc.GetEntries(DrawKind::FillSolidRect);
            const auto frames = dc.GetEntries(DrawKind::Rectangle);
            EXPECT_EQ(frames.size(), 1u);
            EXPECT_EQ(fills.size(), 1u);
            return std::pair{frames.empty() ? 0u : frames[0]->pen.crColour, fills.empty() ? 0u : fills[0]->colour};
        };
        EXPECT_EQ(fillOf(), (std::pair{CButton2::kBorderNormal, CButton2::kFillNormal}));
        d.UserMouse(1009, {EMouseEvent::LButtonDown, CPoint(3, 3), MK_LBUTTON, 0});
        EXPECT_EQ(fillOf(), (std::pair{CButton2::kBorderActive, CButton2::kFillPushed}));
        d.UserMouse(1009, {EMouseEvent::LButtonUp, CPoint(3, 3), 0, 0});
        // The button is released first, so the pushed look is over. The checked state is then set
        // outright, which makes the result independent of what the click did to it.
        d.CheckDlgButton(1009, BST_CHECKED);
        EXPECT_EQ(fillOf(), (std::pair{CButton2::kBorderActive, CButton2::kFillChecked}));
    });
}

TEST_F(CMLDialogTest, RecordColourButton) {
    constexpr int kRecordDlg = 9103;
    CDialogTemplate t;
    t.m_nId = kRecordDlg;
    t.m_controls = {{IDC_OBJECT_COLOR, EControlKind::Button}, {IDOK, EControlKind::Button, "OK"}};
    RegisterDialogTemplate(t);
    // Declared outside the queued call, which holds it by reference and runs only inside DoModal,
    // so the record is still alive when the button reads it.
    CUcitel teacher;
    teacher.m_rgbColor = RGB(10, 20, 30);
    teacher.m_rgbFontScreen = RGB(1, 1, 1);
    teacher.m_strPictureName = "novak.png";
    CMLDialog dlg(kRecordDlg);
    QueueCall([&](CDialog& d) {
        auto& m = static_cast<CMLDialog&>(d);
        m.InitObjectColorButton(&teacher);
        EXPECT_EQ(m.GetDlgItem(IDC_OBJECT_COLOR)->GetOwnerDraw(), &m.m_picObject);
        EXPECT_EQ(m.m_picObject.m_crFill, RGB(10, 20, 30));
        EXPECT_TRUE(m.m_picObject.m_bFitPicture);
        EXPECT_TRUE(m.m_picObject.m_bColorMode);
        EXPECT_FALSE(m.m_picObject.m_bShowCaptions);  // no own font colours
        EXPECT_EQ(m.m_picObject.m_crCaption1, 0u);
        EXPECT_EQ(m.m_picObject.m_strPicture, (GetProgramDataFolder() / "pictures" / "novak.png").string());

        teacher.m_bOwnFontColor = true;
        teacher.m_strPictureName = "../../secret.png";  // leads out of the pictures folder
        // Initialising again must take over the changed record completely: captions switch on with
        // the font colour, and the rejected picture name clears the path left by the first call.
        m.InitObjectColorButton(&teacher);
        EXPECT_TRUE(m.m_picObject.m_bShowCaptions);
        EXPECT_EQ(m.m_picObject.m_crCaption1, RGB(1, 1, 1));
        EXPECT_EQ(m.m_picObject.m_strPicture, "");
    });
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    UnregisterDialogTemplate(kRecordDlg);
}

class RatDlg : public CMLRATDialog {
public:
    RatDlg() : CMLRATDialog(kSample) {}
};

TEST_F(CMLDialogTest, EnterMovesToTheNextFieldInReturnAsTabDialogs) {
    RatDlg dlg;
    // Focus starts on 1002, the first edit, since control 1001 before it is a static. This fixes
    // the starting point for the Enter key queued next.
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetModel().GetFocusId(), 1002); });
    QueueKey(VK_RETURN);
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.GetModel().GetFocusId(), 1003);
        // Moves straight to OK, so the second Enter tests the button case without stepping through
        // the remaining fields.
        d.GotoDlgCtrl(IDOK);
    });
    QueueKey(VK_RETURN);  // on OK: closes
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
