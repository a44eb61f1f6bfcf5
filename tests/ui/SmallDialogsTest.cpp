/*
 * Runs a link dialog, a selector with its child dialog, and a file name helper. DoModal blocks, so
 * each dialog test queues its clicks and checks first, and they run in queue order once the
 * dialogs open. Checks made inside a queued call see the dialog still open; those after DoModal
 * see what it left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogKitFixture.h"
#include "platform/DialogRunner.h"
#include "ui/CLinkToUrlDlg.h"

namespace {

using SmallDialogsTest = DialogKitTest;

TEST_F(SmallDialogsTest, AMailLinkShowsWithoutItsPrefixAndOpensWhole) {
    CLinkToUrlDlg dlg;
    dlg.m_strLink = "mailto:office@school.test";
    dlg.m_strText = "Write to us";
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_LINK_LINK), "office@school.test");
        EXPECT_EQ(d.GetDlgItemText(IDC_LINK_TEXT), "Write to us");
    });
    // The click comes before OK because the link control itself opens the address. What reaches
    // the shell is the stored link with "mailto:", not the shorter text on show.
    QueueClick(IDC_LINK_LINK);
    QueueClick(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(GetShellOpened().empty());
    EXPECT_EQ(GetShellOpened().back(), "mailto:office@school.test");
}

TEST_F(SmallDialogsTest, TheSelectorRunsItsDialogsUntilCancel) {
    std::vector<std::string> texts{"5.A: two lessons at once", "Novak: no lunch"};
    CKontrolaDlg first(&texts);
    CGlobalLocalDlg selector;
    selector.m_pFirst = &first;
    selector.m_strFirst = "Check";
    QueueClick(IDC_GLOBAL_LOCAL_FIRST);
    QueueCall([](CDialog& d) {
        ASSERT_EQ(d.GetDlgItem(IDC_KONTROLA_LIST)->GetCount(), 2);
        EXPECT_EQ(d.GetDlgItem(IDC_KONTROLA_LIST)->GetItemText(1), "Novak: no lunch");
    });
    QueueClick(IDOK);
    QueueClick(IDC_GLOBAL_LOCAL_FIRST);  // a second time
    QueueClick(IDOK);
    // Runs after the second child has closed, so it shows that the child's OK did not end the
    // selector.
    QueueCall([](CDialog& d) { EXPECT_FALSE(d.IsEnded()); });
    QueueClick(IDCANCEL);
    EXPECT_EQ(selector.DoModal(), IDCANCEL);
}

TEST_F(SmallDialogsTest, FileDialogNamesLoseDoubledBackslashesButANetworkPathKeepsItsFirst) {
    EXPECT_EQ(NormaliseFileDialogName("C:\\\\data\\\\school.pux"), "C:\\data\\school.pux");
    EXPECT_EQ(NormaliseFileDialogName("\\\\server\\\\share\\\\a.pux"), "\\\\server\\share\\a.pux");
    EXPECT_EQ(NormaliseFileDialogName("plain.pux"), "plain.pux");
}

}  // namespace
