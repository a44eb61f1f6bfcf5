/*
 * Drives an importance button inside a modal dialog with scripted input, and draws picture buttons
 * into a recording device context to check what reaches it. A test queues a mouse click, a menu
 * choice, an inspection call and a click on OK, and DoModal then plays them, so the script has to
 * be complete before the dialog runs. The dialog passes its start importance and help topic to the
 * button on init and collects the ids the button reports back. The queues, tracked menus, opened
 * links and picture renderer are global state, which is why the fixture resets them around the
 * tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Importance.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogModel.h"
#include "platform/Translate.h"
#include "ui/CMLDialog.h"
#include "ui/CPictureButton.h"
#include "ui/SkinImage.h"

namespace {

constexpr int kPictureButtonTemplate = 48001;
constexpr int kButton = 3001;

/// A dialog with one importance button at (10, 10), 30 by 22 pixels.
class ConstraintDialog : public CMLDialog {
public:
    // The base class gets only the template's id; the template behind it is registered in the
    // body, in time for DoModal. Each new dialog registers the same id again.
    ConstraintDialog(int nImportance, std::string help)
        : CMLDialog(kPictureButtonTemplate), m_nStart(nImportance), m_help(std::move(help)) {
        CDialogTemplate t;
        t.m_nId = kPictureButtonTemplate;
        t.m_strCaption = "test";
        CControlDesc button{kButton, EControlKind::OwnerDraw};
        button.m_rect = CRect(10, 10, 40, 32);
        t.m_controls = {button, {IDOK, EControlKind::Button, "OK"}};
        RegisterDialogTemplate(t);
    }
    bool OnInitDialog() override {
        // The button is attached before the base class finishes the init, so its icon and width
        // are set when the first queued action arrives. 77 is the id that comes back through
        // OnConstraintButtonCommand.
        m_button.Attach(kButton, this, m_nStart, 77, m_help);
        return CMLDialog::OnInitDialog();
    }
    void OnConstraintButtonCommand(int nButtonId) override { m_settings.push_back(nButtonId); }

    CPictureButtonConstraint m_button;
    std::vector<int> m_settings;
    int m_nStart;
    std::string m_help;
};

/// Runs the dialog with one click on the button and the menu answered by the entry's text
/// (empty: dismissed); the inspection runs while the dialog is open.
void RunWithChoice(ConstraintDialog& dlg, const std::string& choice, const std::function<void(ConstraintDialog&)>& check) {
    // A choice that an earlier run left unused would otherwise answer this run's menu.
    ClearMenuChoices();
    if (!choice.empty()) QueueMenuChoiceText(choice);
    CControlMouseEvent click;
    // Counted from the button's own corner, this point lies inside its 30 by 22 pixels; in dialog
    // coordinates it would miss the button, which starts at (10, 10).
    click.m_point = CPoint(5, 5);
    QueueMouse(kButton, click);
    // Queued between the click and OK, so the check sees the button after the menu was answered
    // and before the dialog closes. The lambda keeps only a reference to check, which must outlive
    // DoModal.
    QueueCall([&](CDialog& d) { check(static_cast<ConstraintDialog&>(d)); });
    QueueClick(IDOK);
    dlg.DoModal();
}

// Leaves the part after the last slash, so "/icons/configure.png" gives "configure.png" and the
// expectations don't depend on the icon folder. A path without a slash comes back whole.
std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Records the pictures drawn; every picture is 100 by 50 pixels.
class RecordingRenderer : public IPictureRenderer {
public:
    struct Call {
        std::string path;
        CRect rect;
        bool bFit;
        bool bActual;
    };
    std::vector<Call> calls;
    // The result is fixed and ignores the size of the target: fitted, the picture takes 200 by 100
    // pixels, twice its own 100 by 50, otherwise its own size. The button has to work out the
    // overlay's place from this answer, so the scale in the tests is 2 or 1.
    CPictureDrawResult DrawPicture(CDC&, const std::string& path, const CRect& rect, bool bFit, bool bActualSize) override {
        calls.push_back({path, rect, bFit, bActualSize});
        CPictureDrawResult r;
        r.m_bDrawn = true;
        r.m_pictureSize = CSize(100, 50);
        r.m_occupied = bFit ? CRect(rect.left, rect.top, rect.left + 200, rect.top + 100)
                            : CRect(rect.TopLeft(), CSize(100, 50));
        return r;
    }
};

class PictureButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a presenter the dialogs are run by the queued actions and the menus by the
        // queued choices.
        SetDialogPresenter(nullptr);
        ClearDialogActions();
        ClearMenuChoices();
        ClearTrackedMenus();
        ClearShellOpened();
    }
    void TearDown() override {
        // The renderer is global; left in place, it would also draw for the tests that follow.
        SetPictureRenderer(nullptr);
        ClearDialogActions();
        ClearMenuChoices();
    }
};

}  // namespace

TEST_F(PictureButtonTest, ImportanceMenuChoices) {
    struct Case {
        int nStart;
        std::string choice;   // the entry's text; empty: the menu is dismissed
        int nExpected;
        std::string icon;
        int nWidth;
        std::vector<int> settings;
    };
    // Each row starts at one importance and picks one entry. The configure.png icon goes with a
    // width of 30, the others with 50. Entry "#1216" changes nothing on the button but reports its
    // id 77 to the dialog, and a dismissed menu changes nothing at all. Both "#3944" and "#3721"
    // lead to ImportanceDefault.
    const std::vector<Case> cases = {
        {ImportanceNormal, "#3943", ImportanceDisabled, "configure_disabled_22.png", 50, {}},
        {ImportanceDisabled, "#3944", ImportanceDefault, "configure.png", 30, {}},
        {ImportanceDefault, "#3073", ImportanceStrict, "configure_strict_22.png", 50, {}},
        {ImportanceStrict, "#3066", ImportanceHigh, "configure_high_22.png", 50, {}},
        {ImportanceHigh, "#3064", ImportanceNormal, "configure.png", 30, {}},
        {ImportanceNormal, GetImportanceText(ImportanceLow), ImportanceLow, "configure_low_22.png", 50, {}},
        {ImportanceLow, GetImportanceText(ImportanceOptimize), ImportanceOptimize, "configure_optimize_22.png", 50, {}},
        {ImportanceOptimize, "#3721", ImportanceDefault, "configure.png", 30, {}},
        {ImportanceHigh, "#1216", ImportanceHigh, "configure_high_22.png", 50, {77}},
        {ImportanceHigh, "", ImportanceHigh, "configure_high_22.png", 50, {}},
        {ImportanceAlternative, "#3064", ImportanceNormal, "configure.png", 30, {}},
    };
    for (const Case& c : cases) {
        ConstraintDialog dlg(c.nStart, "");
        RunWithChoice(dlg, c.choice, [&](ConstraintDialog& d) {
            EXPECT_EQ(d.m_button.m_nImportance, c.nExpected) << c.nStart << " " << c.choice;
            EXPECT_EQ(FileName(d.m_button.m_strIcon), c.icon) << c.nStart << " " << c.choice;
            const CRect r = d.GetDlgItem(kButton)->GetWindowRect();
            // Only the right edge may move: a width of 50 puts it at 60, a width of 30 at 40,
            // while left, top and bottom keep the template's values.
            EXPECT_EQ(r, CRect(10, 10, 10 + c.nWidth, 32)) << c.nStart << " " << c.choice;
            EXPECT_EQ(d.m_settings, c.settings);
        });
    }
}

TEST_F(PictureButtonTest, ImportanceMenuEntries) {
    {
        ConstraintDialog dlg(ImportanceHigh, "?constraints");
        RunWithChoice(dlg, "#3945", [](ConstraintDialog&) {});
        const auto menus = GetTrackedMenus();
        ASSERT_EQ(menus.size(), 1u);
        std::vector<std::string> top;
        for (const CMenuEntry& e : menus[0].m_entries) top.push_back(e.m_strText);
        EXPECT_EQ(top, (std::vector<std::string>{"#1216", "#3944", "#3943", "#3067", "#3945"}));
        // The fourth entry, "#3067", carries the levels as a submenu. Its one check mark stands at
        // "#3066", the entry that selects ImportanceHigh, the importance this dialog started with.
        const CMenuModel& levels = *menus[0].m_entries[3].m_pSubmenu;
        std::vector<std::string> texts;
        std::vector<bool> checked;
        for (const CMenuEntry& e : levels.m_entries) {
            texts.push_back(e.m_strText);
            checked.push_back(e.m_bChecked);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"#3721", "#3073", "#3066", "#3064", GetImportanceText(0),
                                                   GetImportanceText(4)}));
        EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false, false, false}));
        EXPECT_EQ(GetShellOpened().size(), 1u);   // the help link was opened
    }
    // Drops the menu tracked above, so that exactly the two menus of the loop are counted.
    ClearTrackedMenus();
    // With kImportanceNoMenu the list shrinks to "#1216", and a help topic adds "#3945" behind it.
    // The menus are recorded in loop order, so texts[0] is the one without help.
    for (const std::string& help : {std::string(), std::string("?constraints")}) {
        ConstraintDialog dlg(kImportanceNoMenu, help);
        RunWithChoice(dlg, "", [](ConstraintDialog&) {});
    }
    const auto menus = GetTrackedMenus();
    ASSERT_EQ(menus.size(), 2u);
    std::vector<std::vector<std::string>> texts;
    for (const CMenuModel& m : menus) {
        texts.emplace_back();
        for (const CMenuEntry& e : m.m_entries) texts.back().push_back(e.m_strText);
    }
    EXPECT_EQ(texts[0], std::vector<std::string>{"#1216"});
    EXPECT_EQ(texts[1], (std::vector<std::string>{"#1216", "#3945"}));
}

TEST_F(PictureButtonTest, ImportanceWithoutIconKeepsIconAndWidth) {
    ConstraintDialog dlg(ImportanceHigh, "");
    QueueCall([](CDialog& d) {
        auto& b = static_cast<ConstraintDialog&>(d).m_button;
        // The value 8 has no icon of its own: the number is stored, but the icon and the width of
        // 50 set for ImportanceHigh stay.
        b.SetImportance(8);
        EXPECT_EQ(b.m_nImportance, 8);
        EXPECT_EQ(FileName(b.m_strIcon), "configure_high_22.png");
        EXPECT_EQ(d.GetDlgItem(kButton)->GetWindowRect().Width(), 50);
    });
    QueueClick(IDOK);
    dlg.DoModal();
}

TEST_F(PictureButtonTest, PictureButtonDrawing) {
    const CRect client(0, 0, 300, 150);
    {
        // No picture path: only the background.
        CPictureButton button;
        CRecordingDC dc;
        button.DrawItem(dc, client);
        ASSERT_EQ(dc.GetEntries().size(), 1u);
        EXPECT_EQ(dc.GetEntries()[0].colour, kDialogBrushColour);
    }
    auto renderer = std::make_shared<RecordingRenderer>();
    SetPictureRenderer(renderer);
    struct Case {
        int x, y;
        bool bFit;
        std::vector<CRect> expected;   // rectangles handed to the renderer
        int ax = 0, ay = 0;            // the overlay's anchor (a marker's tip)
    };
    // The overlay's top left is (offset + anchor) * scale - anchor. In the last row that is (10 +
    // 5) * 2 - 5 = 25 and (20 + 8) * 2 - 8 = 48; with no anchor and scale 2 it is (20, 40). The
    // right and bottom edges stay at 1000 wherever the overlay starts. An offset of 0 on either
    // axis turns the overlay off.
    const std::vector<Case> cases = {
        {0, 20, true, {client}},                                          // x 0: no overlay
        {10, 0, true, {client}},                                          // y 0: no overlay
        {10, 20, true, {client, CRect(20, 40, 1000, 1000)}},              // scaled by 2
        {10, 20, false, {client, CRect(10, 20, 1000, 1000)}},             // actual size
        // A marker whose tip (5, 8) stands at picture point (15, 28): the tip at (30, 56)
        // scaled, the marker at its own size.
        {10, 20, true, {client, CRect(25, 48, 1000, 1000)}, 5, 8},
    };
    for (const Case& c : cases) {
        // The renderer is shared by the cases, so the calls of the case before have to go first.
        renderer->calls.clear();
        CPictureButton button;
        button.m_strPicture = "/pictures/main.png";
        button.m_strOverlayPicture = "/pictures/overlay.png";
        button.m_nOverlayX = c.x;
        button.m_nOverlayY = c.y;
        button.m_nOverlayAnchorX = c.ax;
        button.m_nOverlayAnchorY = c.ay;
        button.m_bFitPicture = c.bFit;
        button.m_bTransparent = true;
        CRecordingDC dc;
        button.DrawItem(dc, client);
        std::vector<CRect> rects;
        for (const auto& call : renderer->calls) rects.push_back(call.rect);
        EXPECT_EQ(rects, c.expected) << c.x << "," << c.y;
        EXPECT_TRUE(dc.GetEntries().empty());   // transparent: no fill
    }

    // The captions are looked up by these two ids, so their texts, and with them the measured
    // widths, are known to the test.
    RegisterTranslation("#1440", "Big");
    RegisterTranslation("#1441", "small");
    CPictureButton captions;
    captions.m_bColorMode = true;
    captions.m_crFill = RGB(1, 2, 3);
    captions.m_bShowCaptions = true;
    captions.m_crCaption1 = RGB(200, 0, 0);
    CRecordingDC dc;
    captions.DrawItem(dc, client);
    const auto texts = dc.GetEntries(DrawKind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(dc.GetEntries(DrawKind::FillSolidRect)[0]->colour, RGB(1, 2, 3));
    EXPECT_EQ(texts[0]->text, "Big");
    EXPECT_EQ(texts[0]->font.nHeight, 30);
    EXPECT_EQ(texts[0]->colour, RGB(200, 0, 0));
    // Centred: 3 characters of 18 pixels, 30 high.
    EXPECT_EQ(texts[0]->rect.TopLeft(), CPoint(150 - 27, 75 - 15));
    EXPECT_EQ(texts[1]->text, "small");
    EXPECT_EQ(texts[1]->font.nHeight, 21);
    // The second caption is placed from the bottom right corner, 20 pixels in and 10 up, which
    // gives (280, 140) whatever its length.
    EXPECT_EQ(texts[1]->rect.BottomRight(), CPoint(300 - 20, 150 - 10));
    // The fixture's TearDown leaves translations alone, so the test removes its own.
    ClearTranslations();
}
