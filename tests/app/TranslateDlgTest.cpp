// The translation editor over a real translation engine: its filters, the search, an edit
// that equals the official text, saving into the personal file and the question on closing;
// long texts wrapping in their rows.

#include <gtest/gtest.h>

#include <algorithm>

#include "AppTestUtil.h"
#include "app/CTranslateDlg.h"
#include "app/CTranslationEngine.h"
#include "app/TyvTextFile.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"

namespace {

class TranslateDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        m_engine.SetLanguageLetters('s');
        m_engine.LoadLangLines(
            SplitTyvLines("#1005\nEN [Open]\nSK [Otvorit]\n#1006\nEN [Close]\n#1007\nEN [Save 1005]\n"
                          "SK [Ulozit]\n#2663\nEN [Marker]\n"));
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        ClearDialogActions();
        ClearDialogRuns();
        ClearAskedBoxes();
        ClearQueuedAnswers();
    }
    bool Save() {
        ++m_nSaves;
        return m_engine.SavePersonalTexts((m_folder / "lang_personal_SK").string());
    }
    /// Runs the editor with the actions queued before, then the calls on the open dialog.
    void RunEditor(const std::function<void(CTranslateDlg&)>& fn) {
        QueueCall([&fn](CDialog& d) {
            fn(static_cast<CTranslateDlg&>(d));
            QueueAnswer(IDNO);  // closing: unsaved changes stay in memory
            QueueClick(IDCANCEL);
        });
        CTranslateDlg dlg(m_engine, [this] { return Save(); });
        dlg.DoModal();
    }

    app_test::CScopedFolder m_folder;
    CTranslationEngine m_engine;
    int m_nSaves = 0;
};

TEST_F(TranslateDlgTest, FiltersAndSearchListTheRightIds) {
    m_engine.NoteRecentText(1006);
    ASSERT_TRUE(m_engine.AcceptPersonalText(1006, "Zavriet"));
    RunEditor([](CTranslateDlg& dlg) {
        // Opens on the texts shown last.
        EXPECT_EQ(dlg.GetListedIds(), std::vector<int>{1006});
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_MINE));
        EXPECT_EQ(dlg.GetListedIds(), std::vector<int>{1006});
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_UNTRANSLATED));
        EXPECT_EQ(dlg.GetListedIds(), std::vector<int>{1006});  // the marker ids never
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_ALL));
        EXPECT_EQ(dlg.GetListedIds(), (std::vector<int>{1005, 1006, 1007, 2663}));
        // Focus in the search box switches to the search; one character lists nothing.
        EXPECT_TRUE(dlg.UserFocus(IDC_TRANSLATE_FIND_TEXT));
        EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_TRANSLATE_FIND));
        EXPECT_TRUE(dlg.UserSetText(IDC_TRANSLATE_FIND_TEXT, "o"));
        EXPECT_TRUE(dlg.GetListedIds().empty());
        // The id itself and every text that contains it.
        EXPECT_TRUE(dlg.UserSetText(IDC_TRANSLATE_FIND_TEXT, "1005"));
        EXPECT_EQ(dlg.GetListedIds(), (std::vector<int>{1005, 1007}));
        EXPECT_TRUE(dlg.UserSetText(IDC_TRANSLATE_FIND_TEXT, "ZAVR"));
        EXPECT_EQ(dlg.GetListedIds(), std::vector<int>{1006});
        EXPECT_EQ(dlg.GetList().GetItemText(0, 3), "Zavriet");
        // A radio empties the search box.
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_ALL));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TRANSLATE_FIND_TEXT), "");
    });
}

TEST_F(TranslateDlgTest, AnEditEqualToTheOfficialTextIsRefusedAndOthersAreSavedToThePersonalFile) {
    RunEditor([this](CTranslateDlg& dlg) {
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_ALL));
        QueueSetText(IDC_TRANSLATE_ITEM_MINE, "Otvorit");
        QueueClick(IDOK);
        dlg.EditRow(0);
        EXPECT_EQ(GetAskedBoxes().back().m_strText, "The string is the same as official translation.");
        EXPECT_EQ(m_engine.GetTextPersonal(1005), "");

        QueueClick(IDC_TRANSLATE_ITEM_COPY_ENGLISH);  // "Open" into the edit
        QueueClick(IDOK);
        dlg.EditRow(0);
        EXPECT_EQ(m_engine.GetTextPersonal(1005), "Open");
        EXPECT_EQ(dlg.GetList().GetItemText(0, 3), "Open");
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_SAVE));
        EXPECT_EQ(GetAskedBoxes().back().m_strText, "Translation was saved");
    });
    EXPECT_EQ(m_nSaves, 1);
    EXPECT_NE(app_test::ReadBytes((m_folder / "lang_personal_SK.tyv").string()).find("SK [Open]"), std::string::npos);
}

TEST_F(TranslateDlgTest, ClosingWithUnsavedChangesAsksAndCancelKeepsTheEditorOpen) {
    ASSERT_TRUE(m_engine.AcceptPersonalText(1006, "Zavriet"));
    m_engine.m_bPersonalTextsChanged = true;
    QueueAnswer(IDCANCEL);
    QueueClick(IDCANCEL);  // asked, cancelled: still open
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    QueueAnswer(IDYES);
    QueueClick(IDCANCEL);
    CTranslateDlg dlg(m_engine, [this] { return Save(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_nSaves, 1);
    EXPECT_EQ(GetAskedBoxes().back().m_strText, "Translation changes have been saved");
    EXPECT_FALSE(m_engine.m_bPersonalTextsChanged);

    // A save that fails is said, never reported as saved.
    m_engine.m_bPersonalTextsChanged = true;
    ClearAskedBoxes();
    QueueAnswer(IDYES);
    QueueClick(IDCANCEL);
    CTranslateDlg failing(m_engine, [] { return false; });
    failing.DoModal();
    ASSERT_FALSE(GetAskedBoxes().empty());
    EXPECT_EQ(GetAskedBoxes().back().m_strText, "The translation could not be saved.");
}

// A text wider than its column wraps onto more lines of a taller row, whole up to the row's
// most lines and then cut with "..."; rows of short texts keep the list's height. The headless
// context draws 10 pixels a character: the English column of a 700-pixel list holds 23.
TEST_F(TranslateDlgTest, LongTextsWrapInRowsAsHighAsTheirLines) {
    std::string longest = "A message";
    for (int i = 0; i < 30; ++i) longest += " of many words";
    const struct {
        int nId;
        std::string english;
        int nLines;       // the lines shown
        bool bEllipsis;   // cut at the last of them
    } cases[] = {
        {1005, "Open", 1, false},
        {1006, "Max. cards with a question mark", 2, false},
        {1007, "The changes you make here are kept even when you install the program again", 4, false},
        {1008, longest, CTranslateList::kMaxLines, true},
    };
    std::string file;
    for (const auto& c : cases) file += "#" + std::to_string(c.nId) + "\nEN [" + c.english + "]\n";
    m_engine.LoadLangLines(SplitTyvLines(file));
    RunEditor([&cases](CTranslateDlg& dlg) {
        EXPECT_TRUE(dlg.UserClick(IDC_TRANSLATE_ALL));
        CListCtrlEx& list = dlg.GetList();
        ASSERT_EQ(list.GetItemCount(), 4);
        CRecordingDC dc;
        list.OnPaint(dc, CRect(0, 0, 700, 360));
        int nRow = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.nId);
            const DrawEntry* pText = nullptr;
            for (const DrawEntry* e : dc.GetEntries(DrawKind::DrawText))
                if (e->text == c.english) pText = e;
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(static_cast<int>(pText->lines.size()), c.nLines);
            const std::string shown = pText->ShownText();
            EXPECT_EQ(shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0, c.bEllipsis) << shown;
            if (!c.bEllipsis) {
                std::string joined = shown;
                std::replace(joined.begin(), joined.end(), '\n', ' ');
                EXPECT_EQ(joined, c.english);
            }
            // The row is as high as its lines (a one-line row as every row), and they lie in it.
            const CRect row = list.GetItemRect(nRow, LVIR_BOUNDS);
            EXPECT_EQ(row.Height(), c.nLines == 1 ? list.m_nRowHeight : c.nLines * 16 + 4);
            for (const TextLine& line : pText->lines) {
                EXPECT_GE(line.rect.top, row.top);
                EXPECT_LE(line.rect.bottom, row.bottom);
            }
            ++nRow;
        }
    });
}

}  // namespace
