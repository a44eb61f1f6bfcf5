// The print colours dialog runs headless on a report's own set and on a design's set.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/CTlacColorsDlg.h"
#include "printing/render/CTlacZostava.h"
#include "ui/DialogKitFixture.h"

namespace {

// Runs the colours dialog headless, once on a report's own set and otherwise on a design laid over
// a report. Each test queues clicks, texts and answers first, and DoModal then plays them in that
// order, so a queued call sees the dialog halfway and the expectations after DoModal see what was
// stored. The fixture points the designs folder at a temporary folder of this process, so a test
// can check whether a design file was written.
class PrintColoursDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        // The process id in the name keeps two test runs at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("pux-colours-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        PrintDesignFolders().strDesigns = m_folder.string() + "/";
    }
    void TearDown() override {
        PrintDesignFolders() = SPrintDesignFolders();
        std::filesystem::remove_all(m_folder);
        DialogKitTest::TearDown();
    }
    std::filesystem::path m_folder;
};

}  // namespace

TEST_F(PrintColoursDlgTest, AReportsOwnSetIsStoredWithoutAQuestion) {
    CTlacZostava report;
    report.m_strFont = "Serif";
    report.m_ColorRects[2].m_nPaddingTop = 4;
    int nWidths = 0;
    CTlacColorsDlg dlg(&report, nullptr, nullptr);
    QueueCall([&](CDialog& d) {
        nWidths = d.GetDlgItem(IDC_COLOURS_FRAME_WIDTH)->GetCount();
        EXPECT_TRUE(d.GetDlgItem(IDC_COLOURS_FONT)->IsWindowVisible());
        // The inside part is not printed: its controls are hidden.
        EXPECT_FALSE(d.GetDlgItem(kColoursParts[2].nTop)->IsWindowVisible());
    });
    QueueClick(kColoursParts[2].nCheck);  // a click switches it on
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(kColoursParts[2].nTop)->IsWindowVisible()); });
    QueueSetText(kColoursParts[2].nTop, "-3");
    QueueSetText(kColoursParts[2].nLeft, "x");  // not a number: kept
    // The colour has to be queued before the click that opens the chooser, as that click takes it.
    QueueColourChoice(RGB(1, 2, 3));
    QueueClick(kColoursParts[2].nBack1);
    QueueSelect(IDC_COLOURS_LESSON_WIDTH, 30);
    QueueSelect(IDC_COLOURS_SOURCE1, 2);
    QueueCheck(IDC_COLOURS_USE_FONT, 0);  // the face in the hidden combo box is dropped
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(GetAskedBoxes().empty());
    // The list has 31 entries, so index 30 chosen above is its last one, and the index itself is
    // stored as the width.
    EXPECT_EQ(nWidths, 31);
    EXPECT_TRUE(report.m_ColorRects[2].m_bTlacitPozadie);
    EXPECT_EQ(report.m_ColorRects[2].m_nPaddingTop, -3);
    EXPECT_EQ(report.m_ColorRects[2].m_nPaddingLeft, 0);
    EXPECT_EQ(report.m_ColorRects[2].m_rgbBackColor1, static_cast<std::int32_t>(RGB(1, 2, 3)));
    EXPECT_EQ(report.m_nSirkaCiaryLesson, 30);
    EXPECT_EQ(report.m_nFarba1, 2);
    EXPECT_EQ(report.m_strFont, "");
}

// The first OK is answered with Cancel, which leaves the dialog open and the design untouched. The
// second is answered No: the design in memory takes width 7 but no file is written. The ticked
// print box ends up in the report's flag, while the design's own flag goes from 1 to 0.
TEST_F(PrintColoursDlgTest, ADesignAnsweredNoKeepsItsFileAndPrintsWithoutColour) {
    CTlacZostava report;
    CPrintTemplate design;
    design.m_strName = "Mine";
    design.m_bPrintFarebne = 1;
    CTlacColorsDlg dlg(&report, &design, nullptr);
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_COLOURS_CAPTION), FormatTranslatedId(4179, "Mine")); });
    QueueSelect(IDC_COLOURS_DAY_WIDTH, 7);
    QueueCheck(IDC_COLOURS_PRINT, 1);
    QueueAnswer(IDCANCEL);  // stays, nothing stored
    QueueClick(IDOK);
    QueueCall([&](CDialog&) { EXPECT_NE(design.m_nSirkaCiaryDen, 7); });
    QueueAnswer(IDNO);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(design.m_nSirkaCiaryDen, 7);
    EXPECT_EQ(design.m_bPrintFarebne, 0);
    EXPECT_EQ(report.m_bPrintFarebne, 1);
    EXPECT_FALSE(std::filesystem::exists(design.GetFilePath()));
}

TEST_F(PrintColoursDlgTest, YesWritesADesignButNeverABuiltInOne) {
    CTlacZostava report;
    CPrintTemplate design;
    design.m_strName = "Mine";
    std::filesystem::create_directories(m_folder / "Mine");
    {
        CTlacColorsDlg dlg(&report, &design, nullptr);
        QueueSelect(IDC_COLOURS_FRAME_WIDTH, 5);
        QueueAnswer(IDYES);
        QueueClick(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(dlg.Saved());
    }
    EXPECT_TRUE(std::filesystem::exists(design.GetFilePath()));
    CPrintTemplate builtIn;
    builtIn.m_strName = "general";
    CTlacColorsDlg dlg(&report, &builtIn, nullptr);
    QueueAnswer(IDYES);
    QueueClick(IDOK);  // refused: the dialog stays
    // The refused OK leaves the dialog open, so this Cancel is needed for DoModal to return.
    QueueClick(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The refusal is the last box, because the question answered Yes came before it.
    EXPECT_EQ(GetAskedBoxes().back().m_strText, TranslateText("#3173"));
    EXPECT_FALSE(dlg.Saved());
    EXPECT_FALSE(std::filesystem::exists(builtIn.GetFilePath()));
}
