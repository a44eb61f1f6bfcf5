/*
 * Checks the zoom arithmetic, the find list and the main frame with no icon files on disk: each
 * frame gets a path resolver that points into /nonexistent/, and CreateRibbon must still succeed
 * before commands are sent. Ids go in through OnCommand, OnAccelerator or OnStartScreenChoice, and
 * the tests read the outcome from the frame's model, panes and zoom or from what their own
 * callbacks recorded. Translations and the list of asked message boxes are global and outlast a
 * test, so the tests that use them also clear them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/RibbonModel.h"
#include "platform/Translate.h"
#include "records/CUcitel.h"
#include "ui/CFindResults.h"
#include "ui/CMainFrame.h"
#include "ui/ZoomControl.h"

namespace {

TEST(ZoomControlTest, SliderStepsAndPaneText) {
    struct SCase {
        int nCode, nZoom, nPosition, nExpected;
    };
    // A line step lands on a multiple of ten, a page step moves by ten from where it is: going
    // down from 95, the first gives 100 and the second 105. Results stay within 0 and 400, so 395
    // and a page give 400, and 5 less a page gives 0. ZoomThumbTrack takes the position itself,
    // here 237.
    const SCase cases[] = {{ZoomLineDown, 95, 0, 100}, {ZoomLineDown, 400, 0, 400}, {ZoomLineUp, 5, 0, 0},
                           {ZoomLineUp, 100, 0, 90},   {ZoomPageDown, 395, 0, 400}, {ZoomPageUp, 5, 0, 0},
                           {ZoomPageDown, 95, 0, 105}, {ZoomThumbTrack, 100, 237, 237}, {ZoomTop, 150, 0, 0},
                           {ZoomBottom, 150, 0, 400}};
    for (const SCase& c : cases)
        EXPECT_EQ(ApplyZoomScroll(c.nCode, c.nZoom, c.nPosition), c.nExpected) << c.nCode << " " << c.nZoom;
    // ZoomPaneText(-1) gets its text from the translation table, so the key has to be registered
    // before it is asked.
    RegisterTranslation("#3510", "Fit");
    EXPECT_EQ(ZoomPaneText(100), "100%");
    EXPECT_EQ(ZoomPaneText(0), "0%");
    EXPECT_EQ(ZoomPaneText(-1), "Fit");
    // Above 400 both functions cut to 400, while -1 stands for the fit mode and passes
    // ZoomSliderPosition unchanged instead of being raised to 0.
    EXPECT_EQ(ZoomPaneText(401), "400%");
    EXPECT_EQ(ZoomSliderPosition(-1), -1);
    EXPECT_EQ(ZoomSliderPosition(401), 400);
    ClearTranslations();
}

std::unique_ptr<CUcitel> FindTestTeacher(const std::string& name, const std::string& shortName) {
    auto p = std::make_unique<CUcitel>();
    p->m_strName = name;
    p->m_strShortName = shortName;
    return p;
}

// Flattens the items to captions in list order, so one vector comparison checks content, order and
// the absence of duplicates together.
std::vector<std::string> FindTestCaptions(const CFindResults& results) {
    std::vector<std::string> out;
    for (const auto& item : results.GetItems()) out.push_back(item.m_strCaption);
    return out;
}

TEST(FindResultsTest, ItemsStayInOrderWhileTyping) {
    // These unique_ptrs own the teachers for the whole test; the record vectors hold bare pointers
    // to them.
    auto anna = FindTestTeacher("Anna Brown", "AB");
    auto andrew = FindTestTeacher("Andrew Black", "AK");
    auto ann = FindTestTeacher("Annie Smith", "AS");
    std::vector<const CRokObjectBase*> records{andrew.get(), anna.get(), ann.get()};
    CFindResults results;
    // A plain item belongs to no record, so no Update below may remove or move it, not even the
    // one with an empty text.
    results.AddPlainItem("plain");
    // Update returns the first match in the order of the records passed, here Andrew, and ignores
    // case: "an" finds "Andrew".
    EXPECT_EQ(results.Update("an", records), andrew.get());
    EXPECT_EQ(FindTestCaptions(results),
              (std::vector<std::string>{"plain", "(AK) Andrew Black", "(AB) Anna Brown", "(AS) Annie Smith"}));
    // One more letter: Andrew goes, the others keep their order, nothing twice.
    EXPECT_EQ(results.Update("ann", records), anna.get());
    EXPECT_EQ(FindTestCaptions(results), (std::vector<std::string>{"plain", "(AB) Anna Brown", "(AS) Annie Smith"}));
    // The first match is the first of the list, even when an older item stands higher.
    std::vector<const CRokObjectBase*> reordered{ann.get(), anna.get()};
    EXPECT_EQ(results.Update("ann", reordered), ann.get());
    EXPECT_EQ(FindTestCaptions(results), (std::vector<std::string>{"plain", "(AB) Anna Brown", "(AS) Annie Smith"}));
    // A record that left the list goes.
    EXPECT_EQ(results.Update("ann", {anna.get()}), anna.get());
    EXPECT_EQ(FindTestCaptions(results), (std::vector<std::string>{"plain", "(AB) Anna Brown"}));
    // An empty text clears every record item.
    EXPECT_EQ(results.Update("", records), nullptr);
    EXPECT_EQ(FindTestCaptions(results), (std::vector<std::string>{"plain"}));
    // The list fills again after being cleared; "as" fits the short name AS but none of the three
    // full names.
    EXPECT_EQ(results.Update("as", records), ann.get());  // short names match too
}

TEST(MainFrameTest, CommandsOfLaterWorkSayNotAvailableYet) {
    ClearAskedBoxes();
    ClearQueuedAnswers();
    RegisterTranslation("#4390", "This command is not available yet.");
    RegisterTranslation("#2047", "Test timetable");
    // No command handler is set in this test, so whatever gets answered below is answered by the
    // frame itself.
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    // Nothing answers 37955, so the frame asks a box made of the text of #2047, a colon and the
    // text of #4390.
    frame.OnCommand(37955);
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].m_strText, "Test timetable: This command is not available yet.");
    // 38981 sets the zoom to 50 outright, and the line step then goes on from there to 60. The box
    // count stays at 1 to the end, since these commands are answered without a message.
    frame.OnCommand(38981);
    EXPECT_EQ(frame.GetZoom(), 50);
    frame.OnZoomScroll(ZoomLineDown, 0);
    EXPECT_EQ(frame.GetZoom(), 60);
    EXPECT_TRUE(frame.IsRibbonExpanded());
    frame.OnCommand(42498);
    EXPECT_FALSE(frame.IsRibbonExpanded());
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
    ClearTranslations();
    ClearAskedBoxes();
}

TEST(MainFrameTest, StatusPanesKeepTheirTextsAndTheStatusBarCommandTogglesTheBar) {
    ClearAskedBoxes();
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    EXPECT_EQ(frame.GetPaneIds(), (std::vector<int>{0, 5218, 5217}));
    EXPECT_TRUE(frame.SetPaneText(CMainFrame::kStatusMessagePane, "Contract: 12"));
    EXPECT_EQ(frame.GetPaneText(CMainFrame::kStatusMessagePane), "Contract: 12");
    EXPECT_FALSE(frame.SetPaneText(59137, "CAP")) << "no such pane";
    EXPECT_EQ(frame.GetPaneText(59137), "");
    frame.SetZoom(-1);
    // The expected text is computed rather than written out because this test registers no
    // translation for the fit mode.
    EXPECT_EQ(frame.GetPaneText(CMainFrame::kStatusZoomPane), ZoomPaneText(-1)) << "the zoom pane follows the zoom";

    // Shown and ticked at start; the command hides it and shows it again, no message.
    EXPECT_TRUE(frame.IsStatusBarShown());
    EXPECT_TRUE(frame.GetCommandState(59393).m_bChecked);
    EXPECT_TRUE(frame.OnCommand(59393));
    EXPECT_FALSE(frame.IsStatusBarShown());
    EXPECT_FALSE(frame.GetCommandState(59393).m_bChecked);
    EXPECT_TRUE(frame.OnCommand(59393));
    EXPECT_TRUE(frame.IsStatusBarShown());
    EXPECT_TRUE(GetAskedBoxes().empty());
}

TEST(ZoomControlTest, ZoomKeysStepByHalf) {
    struct SCase {
        int nZoom;
        bool bIn;
        int nExpected;
    };
    // Zooming in multiplies by 1.5 and cuts to a whole number, so 100 becomes 150. From 1 that
    // would give 1 again, so a step in moves by at least one and gives 2. Zooming out divides by
    // 1.5, so 100 becomes 66, and it stops at 1. The top is 3000, not the slider's 400: 2500 would
    // reach 3750 and is held there. The fit mode, -1, steps as if it were 100.
    const SCase cases[] = {{100, true, 150}, {1, true, 2},     {0, true, 1},  {2500, true, 3000}, {3000, true, 3000},
                           {-1, true, 150},  {100, false, 66}, {1, false, 1}, {-1, false, 66}};
    for (const SCase& c : cases) EXPECT_EQ(ZoomKeyStep(c.nZoom, c.bIn), c.nExpected) << c.nZoom << " " << c.bIn;
}

TEST(MainFrameTest, AKeyRunsItsCommandOrStaysQuiet) {
    ClearAskedBoxes();
    ClearQueuedAnswers();
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    std::vector<int> handled;
    // Returning false passes the id on to the frame's own handling, which is how 38991 below still
    // changes the zoom although this handler declines it.
    frame.SetCommandHandler([&handled](int nId) {
        if (nId != 57603) return false;
        handled.push_back(nId);
        return true;
    });
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    // The model carries the table's keys for the window.
    bool bUndoKey = false;
    // The id and the key must match in the same entry, wherever it stands in the table.
    for (const SRibbonAccelerator& accelerator : frame.GetModel().m_accelerators)
        bUndoKey = bUndoKey || (accelerator.m_nId == 57643 && accelerator.m_standardKey == EStandardKey::Undo);
    EXPECT_TRUE(bUndoKey);
    // The same handler as the ribbon's button.
    EXPECT_TRUE(frame.OnAccelerator(57603));
    EXPECT_EQ(handled, std::vector<int>{57603});
    EXPECT_TRUE(frame.OnAccelerator(38991));
    // ZoomKeyStep gives 150 from 100 and from the fit mode alike.
    EXPECT_EQ(frame.GetZoom(), 150);
    // A command nothing answers yet: no message, unlike its button.
    EXPECT_FALSE(frame.OnAccelerator(41158));
    EXPECT_FALSE(frame.OnAccelerator(41140));
    // Has to come before the OnCommand below, which adds a box of its own.
    EXPECT_TRUE(GetAskedBoxes().empty());
    frame.OnCommand(41158);
    EXPECT_EQ(GetAskedBoxes().size(), 1u);
    // The find box is hidden without a school: its key does nothing.
    EXPECT_FALSE(frame.OnAccelerator(42704));
    ClearAskedBoxes();
}

TEST(MainFrameTest, ALanguageSwitchRewritesEveryCaption) {
    // The registered text holds more than a caption: the tab with the key and the three dots are
    // cut, so the ribbon shows "Open".
    RegisterTranslation("#1586", "Open...\tCtrl+O");
    RegisterTranslation("#1161", "New view");
    RegisterTranslation("#1609", "Define view");
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    // This is a copy that later changes in the frame do not reach, so it is fetched again after
    // RefreshCommandTexts.
    SRibbonModel model = frame.GetModel();
    EXPECT_EQ(CRibbonLayout::FindControl(model, 57601)->m_strCaption, "Open");
    // The views gallery's own button keeps its caption; the view tab's 35782 is the table's.
    EXPECT_EQ(CRibbonLayout::FindControl(model, 42502)->m_items[1].m_strCaption, "New view");
    EXPECT_EQ(CRibbonLayout::FindTab(model, 1953)->m_groups[2].m_controls[0].m_strCaption, "Define view");
    // The icon reads so far serve as a mark: new texts must leave the count as it is, a new font
    // size must raise it.
    const std::size_t nRead = frame.GetIconLoader().GetReadFiles().size();
    RegisterTranslation("#1586", "Otvoriť...");
    frame.RefreshCommandTexts();
    model = frame.GetModel();
    EXPECT_EQ(CRibbonLayout::FindControl(model, 57601)->m_strCaption, "Otvoriť");
    // The tooltip is built from the shortened caption too, followed by a newline.
    EXPECT_EQ(CRibbonLayout::FindControl(model, 57601)->m_strTooltip, "Otvoriť\n");
    EXPECT_EQ(frame.GetIconLoader().GetReadFiles().size(), nRead);
    frame.SetFontSize(15);
    EXPECT_GT(frame.GetIconLoader().GetReadFiles().size(), nRead);
    ClearTranslations();
}

}  // namespace

namespace {

/// A program folder with demo files: two in "demos", one in a country's folder, one file that
/// is no timetable.
struct StartScreenTestFolder {
    // The process id keeps test runs side by side out of each other's folder.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("pux-start-" + std::to_string(::getpid()));
    StartScreenTestFolder() {
        // Process ids come round again, so a folder left by a run that broke off is removed first;
        // its files would otherwise be listed as demos. The folders are then made before the files
        // because std::ofstream creates none.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "demos" / "international" / "Sweden");
        for (const auto& name :
             {"demos/demo1.pux", "demos/Demo-a.pux", "demos/notes.txt", "demos/international/Sweden/skola.pux"})
            std::ofstream(root / name) << "x";
    }
    // Runs even when a failed ASSERT leaves the test early.
    ~StartScreenTestFolder() { std::filesystem::remove_all(root); }
};

TEST(MainFrameTest, StartScreenListsRecentAndDemoFilesAndOpensTheChoice) {
    // Declared before the frame and so destroyed after it: the demo files exist for as long as the
    // frame does.
    StartScreenTestFolder folder;
    std::vector<std::string> recent{"/school/plan.pux", "/school/queue.pxq", ""};
    std::vector<std::string> opened;
    std::vector<int> commands;
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    frame.SetCommandHandler([&](int nId) {
        commands.push_back(nId);
        return true;
    });
    // The source is a callback that reads recent by reference, so emptying the vector further down
    // is seen at the next rebuild without setting the source again.
    frame.SetStartScreenSource([&] { return recent; }, folder.root.string(),
                               [&](const std::string& path) { opened.push_back(path); });
    frame.SetDocument(nullptr, {});
    ASSERT_TRUE(frame.IsStartScreenShown());
    const SStartScreenModel& screen = frame.GetStartScreen();
    // "Open a timetable", then the recent file; the .pxq entry and the empty one are not listed.
    ASSERT_EQ(screen.m_recent.size(), 2u);
    EXPECT_EQ(screen.m_recent[1].m_strCaption, "plan.pux");
    EXPECT_EQ(screen.m_recent[1].m_strSecondLine, "/school");
    // A heading, the two demos of "demos" by name; a heading and the country's demo.
    ASSERT_EQ(screen.m_demos.size(), 5u);
    EXPECT_TRUE(screen.m_demos[0].m_bHeading);
    EXPECT_EQ(screen.m_demos[1].m_strSecondLine, "Demo-a");
    EXPECT_EQ(screen.m_demos[2].m_strSecondLine, "demo1");
    EXPECT_TRUE(screen.m_demos[3].m_bHeading);
    // The country's demo takes its caption from its folder and a number, not from the file name
    // skola.pux.
    EXPECT_EQ(screen.m_demos[4].m_strCaption, "Sweden 1");

    // The index counts the rows as listed, headings and the leading entry included, so 1 is
    // plan.pux and 4 is the Swedish file.
    frame.OnStartScreenChoice(StartScreenRecent, 1);
    frame.OnStartScreenChoice(StartScreenDemos, 4);
    frame.OnStartScreenChoice(StartScreenDemos, 3);  // a heading: nothing
    EXPECT_EQ(opened, (std::vector<std::string>{"/school/plan.pux",
                                                (folder.root / "demos/international/Sweden/skola.pux").string()}));
    // These two rows stand for no file: they reach the command handler as 57601 and 57600 and add
    // nothing to opened.
    frame.OnStartScreenChoice(StartScreenRecent, 0);
    frame.OnStartScreenChoice(StartScreenTiles, 0);
    EXPECT_EQ(commands, (std::vector<int>{57601, 57600}));

    // Without recent files the demos stand in their place.
    recent.clear();
    // Passing true rebuilds the start screen and keeps it up; passing false, as at the end, takes
    // it away.
    frame.UpdateRibbonForDocument(true);
    // The leading row and two files make three. The caption keeps its extension here, while the
    // demo list above shows the bare name "Demo-a" in its second line.
    ASSERT_EQ(frame.GetStartScreen().m_recent.size(), 3u);
    EXPECT_EQ(frame.GetStartScreen().m_recent[1].m_strCaption, "Demo-a.pux");
    frame.UpdateRibbonForDocument(false);
    EXPECT_FALSE(frame.IsStartScreenShown());
}

// The look's commands are ticked as the look says; 698 (18) never is.
TEST(MainFrameTest, LookTicksItsCommands) {
    CMainFrame frame([](const std::string& name) { return "/nonexistent/" + name; }, "/nonexistent/");
    ASSERT_TRUE(frame.CreateRibbon({}, nullptr));
    SRibbonLook look;
    look.m_nColourScheme = 693;
    look.m_nFontSize = 21;
    look.m_strSkin = "line";
    look.m_bCardShadows = false;
    frame.ApplyLook(look);
    // Copied only after ApplyLook, since a copy made earlier would still hold the old ticks.
    SRibbonModel model = frame.GetModel();
    // FindControl can give null, so an id without a control counts as not ticked instead of being
    // read through the pointer.
    const auto checked = [&](int nId) {
        const SRibbonControl* p = CRibbonLayout::FindControl(model, nId);
        return p && p->m_bChecked;
    };
    EXPECT_TRUE(checked(693));
    EXPECT_FALSE(checked(695));
    EXPECT_TRUE(checked(699));
    EXPECT_FALSE(checked(698));
    EXPECT_FALSE(checked(696));
    EXPECT_TRUE(checked(2299));
    EXPECT_FALSE(checked(2358));
    EXPECT_FALSE(checked(5210));
    // The model carries the size itself besides the ticks.
    EXPECT_EQ(model.m_nFontSize, 21);
}

}  // namespace
