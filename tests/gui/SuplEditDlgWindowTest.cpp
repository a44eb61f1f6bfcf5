// The substitution edit dialog as a real Qt window over a lesson held in two rooms: the room
// the absent teacher's part used is chosen beside its label, in the place of the lesson's
// rooms, and the dialog keeps to a small screen.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "GuiTestUtil.h"
#include "platform/DialogModel.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/SuplFixture.h"
#include "substitutions/dlg/CSuplEditDlg.h"

namespace {

using gui_test::Ctl;

class SuplEditDlgWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallQtBackend()) << GetQtApplicationError();
        SetQuietMode(false);
        ClearTranslations();
        gui_test::LoadEnglishTexts();
    }
    void TearDown() override {
        ClearTranslations();
        UninstallQtBackend();
    }
};

TEST_F(SuplEditDlgWindowTest, ALessonInTwoRoomsAsksWhichRoomItsTeacherUsed) {
    suplfix::SuplYear y(5, true, true);
    y.doc.m_nCurrentDay = suplfix::kMonday;
    y.Absent("T2", suplfix::kMonday);
    CRurazuriziAbstract& r = *y.doc.m_records.Day(suplfix::kMonday).front();
    bool bShown = false;
    gui_test::WhenModalShown([&](QWidget* pWindow) {
        bShown = true;
        pWindow->grab().save(
            QString::fromStdString((gui_test::ArtifactDir() / "dialog-supl-edit-two-rooms.png").string()));
        auto* pReplaced = Ctl<QComboBox>(pWindow, IDC_SUPL_EDIT_REPLACED_ROOM);
        ASSERT_NE(pReplaced, nullptr);
        EXPECT_TRUE(pReplaced->isVisibleTo(pWindow));
        EXPECT_EQ(pReplaced->currentText().toStdString(), "R3");
        EXPECT_EQ(pReplaced->count(), 3);
        if (QWidget* pRooms = Ctl<QWidget>(pWindow, IDC_SUPL_EDIT_ROOM_TEXT)) {
            EXPECT_FALSE(pRooms->isVisibleTo(pWindow));
        }
        EXPECT_LE(pWindow->width(), 1024);
        EXPECT_LE(pWindow->height(), 768);
        pWindow->close();
    });
    CSuplEditDlg dlg(y.doc, r);
    dlg.DoModal();
    EXPECT_TRUE(bShown);
}

}  // namespace
