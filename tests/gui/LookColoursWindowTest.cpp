// The look the user saves (background, panel, information card, card shadows) is what the
// timetable grid and the card pane paint with, and a later change shows at the next paint.

#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "gui/GuiTestUtil.h"
#include "model/CRok.h"
#include "platform/CProfile.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtExport.h"
#include "ui/CApplicationLookDlg.h"
#include "views/CPuxView.h"
#include "views/CTriedyView.h"

namespace {

// Saves a set of look colours, lets the timetable grid and the card pane draw themselves into PNG
// files, and counts the pixels of an exact colour in the images read back. SetUp points the
// profile at a temporary file before the look is loaded, then fills one generated document that
// both views share. The test saves a look, paints, saves a second look and paints the same view
// objects again. TearDown releases the views first and lifts the profile override before the last
// reload.
class LookColoursWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureQtApplication());
        // The process id in the name keeps test programs that run at the same time from writing to
        // one another's profile.
        m_path = std::filesystem::temp_directory_path() / ("pux-look-views-" + std::to_string(::getpid()) + ".ini");
        SetProfilePathOverride(m_path);
        // Comes after the override, so that the reloaded look belongs to the temporary profile and
        // not to the one used before.
        SLookColours::Reload();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 6;
        size.nRooms = 4;
        size.nLessons = 24;
        size.nStudents = 0;
        size.nSeed = 7;
        // Must stay below 100: the test needs at least one card still waiting in the pane to move
        // the mouse over.
        size.nPlacedPercent = 60;
        m_doc.AdoptRok(GenerateSchool(size, &m_doc));
        m_grid.Create(nullptr, CRect(0, 0, 900, 400), 1000);
        m_grid.OnInitialUpdate(&m_doc);
        m_pane = std::make_unique<CPuxView>(m_doc);
        m_pane->Create(nullptr, CRect(0, 0, 1000, 120), 0xE910);
        m_pane->OnSize(1000, 120);
    }
    void TearDown() override {
        m_pane.reset();
        m_grid.Detach();
        // The override is lifted before the reload below; the other way round, this test's colours
        // would be loaded again and stay for later tests in the process.
        SetProfilePathOverride({});
        std::filesystem::remove(m_path);
        SLookColours::Reload();
    }
    // Draws through a PNG file, which also stays in the artifact folder for a look by eye. A
    // failed rendering does not stop the test here, and an unreadable file gives a null image, so
    // callers assert on isNull before they read pixels.
    QImage Paint(const std::string& name, CSize size, const std::function<void(CDC&)>& draw) {
        const auto path = gui_test::ArtifactDir() / name;
        EXPECT_TRUE(RenderToPng(path.string(), size, draw));
        return QImage(QString::fromStdString(path.string()));
    }
    // Counts exact matches, so blended edge pixels of text do not count. The mask drops the alpha
    // byte. QRect's bottom and right are inclusive, hence the "<=", and the area has to lie inside
    // the image.
    static int CountColour(const QImage& image, const QRect& area, COLORREF colour) {
        const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
        return n;
    }

    std::filesystem::path m_path;
    // Declared before the views that work on it, so it is destroyed after them.
    CPuxDoc m_doc;
    CTriedyView m_grid;
    std::unique_ptr<CPuxView> m_pane;
};

TEST_F(LookColoursWindowTest, GridAndCardPanePaintWithTheSavedLookAndFollowAChange) {
    SLookColours look;
    look.m_rgbBack = RGB(250, 10, 200);
    look.m_rgbPanel = RGB(10, 200, 90);
    look.m_rgbInfoCard = RGB(30, 60, 250);
    look.m_bCardShadows = true;
    look.Save();

    // The grid: its empty cells show the background.
    const QImage grid = Paint("look_grid.png", CSize(900, 400), [&](CDC& dc) { m_grid.OnDraw(dc); });
    ASSERT_FALSE(grid.isNull());
    // Leaves out the title column and the heading row. The width is chosen so that the last column
    // read is 898, one short of the image's edge, whatever the title width is.
    const QRect gridCells(m_grid.m_nTitleWidth + 1, m_grid.GetHeaderHeight() + 1, 900 - m_grid.m_nTitleWidth - 2, 300);
    EXPECT_GT(CountColour(grid, gridCells, look.m_rgbBack), 500);
    EXPECT_TRUE(m_grid.m_bCardShadowsNow);

    // The card pane: the tab row on the background, the column left of it in the panel colour,
    // the information box (of the entry under the mouse) in the information card colour.
    m_pane->RebuildItems();
    m_pane->LayoutItems(nullptr, nullptr);
    ASSERT_GT(m_pane->GetItems().GetCount(), 0) << "cards wait to be placed";
    // The mouse is put on the middle of the first entry, because the information box is painted
    // for the entry under the mouse.
    const CRect entry = static_cast<CPuxViewMHodina*>(m_pane->GetItems().GetAt(0))->m_rect;
    m_pane->OnMouseMove(0, CPoint((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2));
    const QImage pane = Paint("look_card_pane.png", CSize(1000, 120), [&](CDC& dc) { m_pane->OnPaint(dc); });
    ASSERT_FALSE(pane.isNull());
    EXPECT_GT(
        CountColour(pane, QRect(CPuxView::kPanelLeft + 1, 0, 1000 - CPuxView::kPanelLeft - 30, 120), look.m_rgbBack),
        2000);
    // Rows 102 to 119, the strip below the information box area, which the next check reads as
    // rows 9 to 100.
    EXPECT_GT(CountColour(pane, QRect(0, 102, CPuxView::kPanelLeft - 1, 18), look.m_rgbPanel), 500);
    EXPECT_GT(CountColour(pane, QRect(5, 9, 284, 92), look.m_rgbInfoCard), 500);

    // A second change is painted at once: no colour of the first stays.
    SLookColours changed = look;
    changed.m_rgbBack = RGB(255, 240, 20);
    changed.m_rgbPanel = RGB(120, 0, 0);
    changed.m_rgbInfoCard = RGB(0, 90, 90);
    changed.m_bCardShadows = false;
    changed.Save();
    // Neither view is rebuilt or told of the change: the same objects just draw again, so they
    // have to pick up the saved look while painting.
    const QImage grid2 = Paint("look_grid_changed.png", CSize(900, 400), [&](CDC& dc) { m_grid.OnDraw(dc); });
    EXPECT_GT(CountColour(grid2, gridCells, changed.m_rgbBack), 500);
    // Zero is strict on purpose: one pixel left in the old background fails. This works because
    // the second look shares no colour with the first.
    EXPECT_EQ(CountColour(grid2, gridCells, look.m_rgbBack), 0);
    EXPECT_FALSE(m_grid.m_bCardShadowsNow);
    const QImage pane2 = Paint("look_card_pane_changed.png", CSize(1000, 120), [&](CDC& dc) { m_pane->OnPaint(dc); });
    const QRect whole(0, 0, 1000, 120);
    EXPECT_GT(CountColour(pane2, whole, changed.m_rgbPanel), 500);
    EXPECT_GT(CountColour(pane2, whole, changed.m_rgbInfoCard), 500);
    for (COLORREF old : {look.m_rgbBack, look.m_rgbPanel, look.m_rgbInfoCard})
        EXPECT_EQ(CountColour(pane2, whole, old), 0);
}

}  // namespace
