// The tip of the day over a tip file of the test's own: the letter-to-file table, the skipped
// lines, the wrap after the last tip, the position kept across runs and reset by a new file,
// and the missing file.

#include <gtest/gtest.h>

#include <filesystem>

#include "AppFixture.h"
#include "app/CTipDlg.h"
#include "platform/DialogRunner.h"
#include "platform/Translate.h"

namespace app_test {
namespace {

class TipDlgTest : public CAppTest {
protected:
    std::string TipFile() const { return ProgramFolder() + "resources/tips/tips_en.txt"; }
    /// Opens the dialog, presses "Next tip" n times, then the button; answers the tips seen.
    std::vector<std::string> Run(int nNext, int nClose = IDOK) {
        std::vector<std::string> seen;
        CTipDlg dlg(ProgramFolder(), 'e');
        seen.push_back(dlg.GetTip());
        for (int i = 0; i < nNext; ++i) {
            QueueClick(IDC_TIP_NEXT);
            QueueCall([&seen](CDialog& d) { seen.push_back(d.GetDlgItemText(IDC_TIP_TEXT)); });
        }
        QueueClick(nClose);
        dlg.DoModal();
        return seen;
    }
};

TEST(TipFiles, LettersPickTheirFiles) {
    const std::pair<int, const char*> cases[] = {
        {'A', "tips_br.txt"}, {'S', "tips_serb.txt"}, {'c', "tips_cz.txt"}, {'g', "tips_gr.txt"}, {'h', "tips_hu.txt"},
        {'m', "tips_mk.txt"}, {'p', "tips_pl.txt"},   {'q', "tips_hr.txt"}, {'r', "tips_ro.txt"}, {'s', "tips_sk.txt"},
        {'v', "tips_vn.txt"}, {'e', "tips_en.txt"},   {'x', "tips_en.txt"}};
    for (const auto& [letter, name] : cases) EXPECT_EQ(GetTipFileName(letter), name) << static_cast<char>(letter);
}

TEST_F(TipDlgTest, SkippedLinesWrapAndThePositionKeptAcrossRuns) {
    WriteBytes(TipFile(), "; a comment\nFirst\n\n indented\n\tTabbed\nSecond\n;last comment\nThird\n");
    EXPECT_EQ(Run(3), (std::vector<std::string>{"First\n", "Second\n", "Third\n", "First\n"}));
    // The next run goes on after the last tip shown; Cancel keeps "StartUp" but the position too.
    WriteProfileInt("Tip", "StartUp", 1);
    EXPECT_EQ(Run(0, IDCANCEL), std::vector<std::string>{"Second\n"});
    EXPECT_EQ(GetProfileInt("Tip", "StartUp", -1), 1);
    EXPECT_EQ(Run(0), std::vector<std::string>{"Third\n"});

    // A new file (another time stamp) starts again at its first tip.
    WriteProfileString("Tip", "TimeStamp", "Mon Jan  1 00:00:00 1990");
    EXPECT_EQ(Run(0), std::vector<std::string>{"First\n"});
}

TEST_F(TipDlgTest, AMissingFileOrOneWithoutTipsNeverLoops) {
    std::vector<std::string> seen;
    {
        CTipDlg dlg(ProgramFolder(), 'e');
        EXPECT_EQ(dlg.GetTip(), TranslateText("#6885"));  // "File with tips not found."
        QueueCall([](CDialog& d) { EXPECT_FALSE(d.GetDlgItem(IDC_TIP_NEXT)->IsWindowEnabled()); });
        QueueClick(IDOK);
        dlg.DoModal();
    }
    EXPECT_EQ(GetProfileInt("Tip", "FilePos", -1), -1);  // nothing stored for a missing file
    WriteBytes(TipFile(), "; only comments\n\n  \n");
    EXPECT_EQ(Run(1), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace app_test
