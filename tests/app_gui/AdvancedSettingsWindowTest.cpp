// The application's own dialogs in real Qt windows: the translation editor with the shipped
// texts, the advanced settings and the shift-lessons tool over the demo school. A picture of
// each is saved beside the build; each fits a 1024 x 768 screen. A picture file named inside
// the program folder draws through the program's renderer.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "AppGuiTest.h"
#include "app/CNastaveniePuxsireneDlg.h"
#include "app/CPictureFileRenderer.h"
#include "app/CSettingsSheet.h"
#include "app/CTechSupSheet.h"
#include "app/CTipDlg.h"
#include "app/CTranslateDlg.h"
#include "app/CTranslationEngine.h"
#include "app/CXXTestDlg.h"
#include "document/CPuxDoc.h"
#include "gui/GuiTestUtil.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "platform/qt/CQtDC.h"

namespace {

// Opens the application's dialogs one after another, saves a picture of each and checks that its
// size fits the screen; a second test draws a picture file into an image in memory. Show does the
// common work: it registers what to do with the window, runs the dialog and hands back the size.
// The translation editor has a handler of its own, because it is searched while open. The dialogs
// after it use an English translation engine, which is installed once and removed at the end of
// the test.
class AdvancedSettingsWindowTest : public CAppGuiTest {
protected:
    AdvancedSettingsWindowTest() : CAppGuiTest("pux-advanced-window-") {}

    /// Shows the dialog, saves its picture and answers its size.
    QSize Show(const std::string& name, CDialog& dlg) {
        QSize size;
        // Registered before DoModal, which does not return until the window is closed. If the
        // window never appears, size stays invalid, and callers check that first.
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            size = pWindow->size();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / ("app-dialog-" + name + ".png")).string()));
            // Closing the window is what lets DoModal return.
            pWindow->close();
        });
        dlg.DoModal();
        return size;
    }
};

TEST_F(AdvancedSettingsWindowTest, TranslationEditorAdvancedSettingsShiftToolAndTipsShowWhole) {
    CTranslationEngine engine;
    // The language is chosen before the file is loaded, here and for the English engine below.
    engine.SetLanguageLetters('s');
    ASSERT_TRUE(engine.LoadLangFile(GetProgramDataFolder() / "lang" / "lang.tyv"));
    // One text of the user's own is in the engine before the editor opens on it.
    ASSERT_TRUE(engine.AcceptPersonalText(1005, "My own text"));
    {
        CTranslateDlg dlg(engine, [] { return true; });
        gui_test::WhenModalShown([&](QWidget* pWindow) {
            dlg.UserClick(IDC_TRANSLATE_ALL);
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "app-dialog-translation-editor.png").string()));
            EXPECT_LE(pWindow->width(), 1024);
            EXPECT_LE(pWindow->height(), 768);
            EXPECT_GT(dlg.GetList().GetItemCount(), 100);
            // The longest English texts wrap in their rows once the list has painted them.
            dlg.UserFocus(IDC_TRANSLATE_FIND_TEXT);
            dlg.UserSetText(IDC_TRANSLATE_FIND_TEXT, "division splits");
            // An immediate repaint, because the row heights read below are settled by painting.
            pWindow->repaint();
            QApplication::processEvents();
            pWindow->grab().save(
                QString::fromStdString((gui_test::ArtifactDir() / "app-dialog-translation-editor-find.png").string()));
            CListCtrlEx& list = dlg.GetList();
            ASSERT_GT(list.GetItemCount(), 0);
            int nTallest = 0;
            // The tallest row is compared with the list's plain row height: a single wrapped row
            // is enough to pass, and if no text wraps the check fails.
            for (int i = 0; i < list.GetItemCount(); ++i) nTallest = std::max(nTallest, list.GetItemHeight(i));
            EXPECT_GT(nTallest, list.m_nRowHeight);
            pWindow->close();
        });
        dlg.DoModal();
    }
    // The English texts, as the program shows them.
    auto pEnglish = std::make_shared<CTranslationEngine>();
    pEnglish->SetLanguageLetters('e');
    ASSERT_TRUE(pEnglish->LoadLangFile(GetProgramDataFolder() / "lang" / "lang.tyv"));
    // Stays installed for all the dialogs below, until the reset at the end of the test.
    SetTranslationEngine(pEnglish);
    CPuxDoc doc;
    ASSERT_TRUE(doc.ReadDocumentFile((GetProgramDataFolder() / "demos" / "demo.pux").string()));
    std::string text = "threads=2";
    {
        CNastaveniePuxsireneDlg dlg(doc, text);
        const QSize size = Show("advanced-settings", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
        EXPECT_LE(size.height(), 768);
    }
    {
        CToolsPosunDlg dlg(doc);
        const QSize size = Show("shift-lessons", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
    }
    // The sheet is built anew for each of its two starting pages, so each gets its own picture.
    for (const int nPage : {0, 1}) {
        bool bEnglish = false;
        CSettingsSheet dlg(doc, bEnglish, nPage);
        const QSize size = Show(nPage == 0 ? "settings-user-interface" : "settings-country", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
        EXPECT_LE(size.height(), 768);
    }
    {
        // Sample values only: the folders need not exist for the sheet to be measured.
        STechSupFacts facts;
        facts.m_strTitle = "Tyv Loramesh 2025";
        facts.m_strCrashFolder = "/home/user/.local/share/Tyv/pux/crash/";
        facts.m_strErrorLog = "/tmp/pux-1000/tterror.log";
        facts.m_strBackupFolder = "/home/user/.local/share/Tyv/pux/backup/";
        CTechSupSheet dlg(facts);
        const QSize size = Show("technical-support", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
    }
    {
        CZoomTViewDlg dlg(150);
        const QSize size = Show("zoom", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
    }
    {
        CTipDlg dlg(GetProgramDataFolder().string() + "/", 'e');
        // The tip is already chosen by the constructor, before the dialog is shown.
        EXPECT_FALSE(dlg.GetTip().empty());
        const QSize size = Show("tip-of-the-day", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
    }
    {
        CXXTestDlg dlg;
        const QSize size = Show("processor-information", dlg);
        ASSERT_TRUE(size.isValid());
        EXPECT_LE(size.width(), 1024);
        // The report is read after the dialog has closed; the C++ object still lives until the end
        // of the block.
        EXPECT_NE(dlg.GetReport().find("Number of processor cores: "), std::string::npos);
    }
    // The engine must not stay behind for tests that run later in the same process.
    SetTranslationEngine(nullptr);
}

TEST_F(AdvancedSettingsWindowTest, ThePictureRendererDrawsAProgramFolderPictureWithQt) {
    const std::filesystem::path data = GetProgramDataFolder();
    // The renderer gets the folder with a closing slash, and the picture below is named relative
    // to it.
    CPictureFileRenderer renderer(data.string() + "/");
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined contents; the white ground is also what the count below compares
    // with.
    image.fill(Qt::white);
    {
        // The block ends the device context, and with it the drawing, before pixels are read from
        // the image.
        CQtDC dc(image);
        ASSERT_TRUE(dc.IsValid());
        const CPictureDrawResult drawn =
            renderer.DrawPicture(dc, "skins/standard/splash.png", CRect(0, 0, 64, 64), true, false);
        EXPECT_TRUE(drawn.m_bDrawn);
        EXPECT_GT(drawn.m_pictureSize.cx, 0);
    }
    // Counts the pixels that are no longer pure white. More than 100 of the 4096 must have
    // changed, so a picture reported as drawn but left blank fails.
    int nPainted = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++nPainted;
    EXPECT_GT(nPainted, 100);
}

}  // namespace
