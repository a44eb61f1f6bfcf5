// Ctrl+T in a dialog of the kit, pressed in its edit field: the translation editor opens on
// top and the field keeps its text; a plain T is typed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "GuiTestUtil.h"
#include "platform/qt/QtApp.h"
#include "ui/CInputDlg.h"
#include "ui/DialogServices.h"

namespace {

// The test queues its steps with WhenModalShown before it calls DoModal, which returns once the
// steps have closed the window. This helper sends a press and a release straight to the widget;
// sendEvent returns after delivery, so the handler's counter and the field's text can be checked
// on the next line.
void TranslateKeyPress(QWidget* pTarget, int nKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
    QApplication::sendEvent(pTarget, &release);
}

TEST(TranslateKeyWindowTest, CtrlTOpensTheTranslationEditorAndTypesNothing) {
    ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
    int nEditors = 0;
    SetTranslateDialogHandler([&nEditors] { ++nEditors; });
    std::string value = "Room";
    CInputDlg dlg(&value, "Name");
    bool bChecked = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bChecked = true;
        auto* pEdit = pWindow->findChild<QLineEdit*>();
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        pEdit->end(false);
        // Ctrl+T carries the control character 0x14 (T is 0x54, and 0x54 & 0x1F = 0x14), so the
        // event holds text as a real key press would.
        TranslateKeyPress(pEdit, Qt::Key_T, Qt::ControlModifier, QStringLiteral("\x14"));
        EXPECT_EQ(nEditors, 1);
        EXPECT_EQ(pEdit->text(), QStringLiteral("Room"));
        TranslateKeyPress(pEdit, Qt::Key_T, Qt::NoModifier, QStringLiteral("t"));
        EXPECT_EQ(nEditors, 1);
        EXPECT_EQ(pEdit->text(), QStringLiteral("Roomt"));
        pWindow->close();
    });
    dlg.DoModal();
    EXPECT_TRUE(bChecked);
    // The field held "Roomt" when the window was closed without OK, and the caller's string keeps
    // its first value.
    EXPECT_EQ(value, "Room");
    SetTranslateDialogHandler({});
    UninstallQtBackend();
}

}  // namespace
