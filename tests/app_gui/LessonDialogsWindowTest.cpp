// The lesson dialog's classes and rooms as a user reaches them on the demo school: the ribbon's
// Lessons opens the year's workload list, its New opens the lesson dialog; from there the
// joined-classes rows give the lesson a group of each of two classes, and the several-rooms
// dialog a second room. A timer plays the user on each modal window in turn; the windows are
// saved as pictures beside the other artifacts.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppDemoGuiTest.h"
#include "gui/GuiTestUtil.h"
#include "lessons/CHodina.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CSpojeneTriedyDlg.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/dlg/CUvazokDlg.h"
#include "ui/CMainFrame.h"
#include "ui/CVyberDlg.h"

namespace {

constexpr int kLessonsCommand = 45768;

struct SLessonStep {
    std::string m_strWindow;  ///< "dialog<template>", or "box" for a message box
    std::function<void(QWidget*)> m_act;
};

std::string LessonWindowName(QWidget* pWindow) {
    if (pWindow->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) return "box";
    return pWindow->objectName().toStdString();
}

std::string Dialog(int nTemplate) { return "dialog" + std::to_string(nTemplate); }

/// Runs the command while a timer plays the steps in order, each on the modal window it names
/// once that window has settled; a window no step expects fails the test and is closed. The
/// windows of the steps not played are returned.
std::vector<std::string> RunLessonScript(CPuxApp& app, int nCommand, std::vector<SLessonStep> steps) {
    std::size_t nNext = 0;
    int nIdleTicks = 0;
    QWidget* pSeen = nullptr;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&]() {
        QWidget* pModal = QApplication::activeModalWidget();
        const bool bSettled = pModal && pModal == pSeen;
        pSeen = pModal;
        if (!bSettled) return;
        if (nNext < steps.size() && LessonWindowName(pModal) == steps[nNext].m_strWindow) {
            nIdleTicks = 0;
            steps[nNext++].m_act(pModal);
        } else if (++nIdleTicks > 200) {
            const auto* pText = pModal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ADD_FAILURE() << "unexpected window " << LessonWindowName(pModal) << " "
                          << (pText ? pText->text().toStdString() : std::string());
            nIdleTicks = 0;
            QTimer::singleShot(0, pModal, [pModal] { pModal->close(); });
        }
    });
    driver.start(50);
    app.GetMainFrame()->OnCommand(nCommand);
    driver.stop();
    std::vector<std::string> left;
    for (std::size_t i = nNext; i < steps.size(); ++i) left.push_back(steps[i].m_strWindow);
    return left;
}

void LessonClick(QWidget* pWindow, int nId) {
    for (QAbstractButton* p : pWindow->findChildren<QAbstractButton*>())
        if (p->property("puxControlId").toInt() == nId && p->isVisible()) {
            QTimer::singleShot(0, p, [p] { p->click(); });
            return;
        }
    ADD_FAILURE() << "no button " << nId << " in " << pWindow->objectName().toStdString();
}

QString ButtonText(QWidget* pWindow, int nId) {
    auto* p = gui_test::Ctl<QAbstractButton>(pWindow, nId);
    return p ? p->text() : QString();
}

/// Chooses the combo's entry of that text as a user does (the entry, then its activation).
void LessonChoose(QWidget* pWindow, int nId, const QString& text) {
    auto* pCombo = gui_test::Ctl<QComboBox>(pWindow, nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    int n = pCombo->findText(text);
    if (n < 0) n = pCombo->findText(text, Qt::MatchStartsWith);  // an entry with figures after its name
    ASSERT_GE(n, 0) << nId << " " << text.toStdString();
    pCombo->setCurrentIndex(n);
    emit pCombo->activated(n);
}

void LessonShot(QWidget* pWindow, const std::string& name) {
    pWindow->grab().save(QString::fromStdString((gui_test::ArtifactDir() / name).string()));
    EXPECT_EQ(gui_test::TextFaults(pWindow), std::vector<std::string>()) << name;
}

/// The first group of the class's first division (not automatic, not the entire class).
CSkupina* FirstDividedGroup(CTrieda& trieda) {
    for (CObject* p : trieda.m_lstSkupiny) {
        auto* pSkupina = static_cast<CSkupina*>(p);
        if (!pSkupina->m_bAutomatic && !pSkupina->m_bEntireClass && pSkupina->m_nDelenie > 0) return pSkupina;
    }
    return nullptr;
}

class LessonDialogsWindowTest : public CAppDemoGuiTest {
protected:
    LessonDialogsWindowTest() : CAppDemoGuiTest("pux-lesson-dialogs-gui-") {}
};

// A lesson for a group of one class and the group of that name of another, in its class's home
// room and a second room: the rows of the joined-classes dialog, the several-rooms dialog's slot
// buttons ("Classrooms..." while a slot lists no room) and the rooms' text on the lesson dialog's
// button (no comma before a second slot's room when the first names only the home room).
TEST_F(LessonDialogsWindowTest, AGroupOfEachOfTwoClassesInTheHomeRoomAndASecondRoom) {
    CRok& rok = *m_pDoc->m_pRok;
    // Two classes divided alike: the second has a group of the first one's group name.
    CTrieda* pFirst = nullptr;
    CTrieda* pSecond = nullptr;
    CSkupina* pFirstGroup = nullptr;
    CSkupina* pSecondGroup = nullptr;
    for (CTrieda* a : rok.m_lstTriedy) {
        CSkupina* g = FirstDividedGroup(*a);
        if (!g || pFirst) continue;
        for (CTrieda* b : rok.m_lstTriedy) {
            if (b == a) continue;
            for (CObject* p : b->m_lstSkupiny)
                if (auto* h = static_cast<CSkupina*>(p); !h->m_bAutomatic && h->GetName() == g->GetName()) {
                    pFirst = a, pSecond = b, pFirstGroup = g, pSecondGroup = h;
                    break;
                }
            if (pFirst) break;
        }
    }
    ASSERT_TRUE(pFirst && pSecond) << "the demo has two classes divided alike";
    CUcebna* pRoom = nullptr;
    for (CUcebna* p : rok.m_lstUcebne)
        if (!p->IsSpecial()) {
            pRoom = p;
            break;
        }
    ASSERT_NE(pRoom, nullptr);
    const int nLessons = rok.m_lstHodiny.GetCount();
    const QString first = QString::fromStdString(pFirst->GetName());
    const QString second = QString::fromStdString(pSecond->GetName());
    const QString group = QString::fromStdString(TranslateText(pFirstGroup->GetName()));
    const QString rooms = QString::fromStdString(TranslateText("#1069"));

    const std::vector<std::string> left = RunLessonScript(
        *m_pApp, kLessonsCommand,
        {{Dialog(IDD_UVAZOK), [](QWidget* p) { LessonClick(p, IDC_UVAZOK_NEW); }},
         {Dialog(IDD_HODINA),
          [&](QWidget* p) {
              auto* pTeacher = gui_test::Ctl<QComboBox>(p, IDC_HODINA_TEACHER);
              ASSERT_TRUE(pTeacher && pTeacher->count() > 0);
              LessonChoose(p, IDC_HODINA_TEACHER, pTeacher->itemText(0));
              auto* pSubject = gui_test::Ctl<QComboBox>(p, IDC_HODINA_SUBJECT);
              ASSERT_TRUE(pSubject && pSubject->count() > 0);
              LessonChoose(p, IDC_HODINA_SUBJECT, pSubject->itemText(0));
              LessonChoose(p, IDC_HODINA_CLASS, first);
              LessonClick(p, IDC_HODINA_JOINED);
          }},
         {Dialog(IDD_SPOJENE_TRIEDY),
          [&](QWidget* p) {
              // The lesson's class stands in the first row with its entire class, the rows
              // below are empty and their groups cannot be chosen yet.
              auto* pClass1 = gui_test::Ctl<QComboBox>(p, kSpojeneClassIds[0]);
              auto* pGroup2 = gui_test::Ctl<QComboBox>(p, kSpojeneGroupIds[1]);
              ASSERT_TRUE(pClass1 && pGroup2);
              EXPECT_EQ(pClass1->currentText(), first);
              EXPECT_FALSE(pGroup2->isEnabled());
              LessonChoose(p, kSpojeneGroupIds[0], group);
              // A class chosen in the second row takes the group of the first row's name.
              LessonChoose(p, kSpojeneClassIds[1], second);
              EXPECT_TRUE(pGroup2->isEnabled());
              EXPECT_EQ(pGroup2->currentText(), group);
              LessonShot(p, "lesson-joined-classes.png");
              LessonClick(p, IDOK);
          }},
         {Dialog(IDD_HODINA),
          [&](QWidget* p) {
              const QString joined = ButtonText(p, IDC_HODINA_JOINED);
              EXPECT_TRUE(joined.contains(group) && joined.contains(second)) << joined.toStdString();
              LessonClick(p, IDC_HODINA_MORE_ROOMS);
          }},
         {Dialog(IDD_VIAC_UCEBNI),
          [&](QWidget* p) {
              LessonChoose(p, IDC_VU_COUNT, QStringLiteral("2"));
              // The second slot lists no room yet: its button offers the choice.
              EXPECT_EQ(ButtonText(p, kViacUcebniButtonIds[1]), rooms);
              LessonShot(p, "lesson-several-rooms.png");
              LessonClick(p, kViacUcebniButtonIds[1]);
          }},
         {Dialog(IDD_VYBER),
          [&](QWidget* p) {
              auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
              ASSERT_NE(pNames, nullptr);
              pNames->setPlainText(QString::fromStdString(pRoom->GetName()));
              LessonClick(p, IDC_VYBER_ADD_NAMES);
          }},
         {"box",
          [](QWidget* p) {
              for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                  if (b->isVisible()) {
                      QTimer::singleShot(0, b, [b] { b->click(); });
                      break;
                  }
          }},
         {Dialog(IDD_VYBER), [](QWidget* p) { LessonClick(p, IDOK); }},
         {Dialog(IDD_VIAC_UCEBNI),
          [&](QWidget* p) {
              EXPECT_EQ(ButtonText(p, kViacUcebniButtonIds[1]), QString::fromStdString(pRoom->GetShortName()));
              LessonClick(p, IDOK);
          }},
         {Dialog(IDD_HODINA),
          [&](QWidget* p) {
              EXPECT_EQ(ButtonText(p, IDC_HODINA_MORE_ROOMS), QString::fromStdString(pRoom->GetShortName()));
              LessonShot(p, "lesson-two-classes-two-rooms.png");
              LessonClick(p, IDOK);
          }},
         {Dialog(IDD_UVAZOK), [](QWidget* p) { LessonClick(p, IDOK); }}});
    EXPECT_EQ(left, std::vector<std::string>());

    ASSERT_EQ(rok.m_lstHodiny.GetCount(), nLessons + 1);
    const CHodina* pLesson = nullptr;
    for (CHodina* h : rok.m_lstHodiny)
        if (h->m_lstSkupiny.Contains(pFirstGroup) && h->m_lstSkupiny.Contains(pSecondGroup)) pLesson = h;
    ASSERT_NE(pLesson, nullptr);
    EXPECT_EQ(pLesson->m_lstSkupiny.GetCount(), 2);
    EXPECT_EQ(pLesson->GetSlotCount(), 2);
    EXPECT_TRUE(pLesson->HasSlotMetaUcebna(1, 0));
    EXPECT_TRUE(pLesson->GetSlotList(1).Contains(pRoom));
}

// The room picker of the lesson dialog's rooms button on a 1024 x 768 screen: it fits, its
// lists scroll instead of growing, and Cancel or Escape leave the lesson's rooms as they were.
TEST_F(LessonDialogsWindowTest, TheRoomPickerFitsTheScreenAndCancelOrEscapeKeepTheRooms) {
    CRok& rok = *m_pDoc->m_pRok;
    CUcebna* pRoom = nullptr;
    for (CUcebna* p : rok.m_lstUcebne)
        if (!p->IsSpecial()) {
            pRoom = p;
            break;
        }
    ASSERT_NE(pRoom, nullptr);
    QString roomsBefore;
    // Adds the room by its name, answers the box of what was added, then leaves by the way given.
    const auto addThenLeave = [&](const std::string& name, bool bEscape) {
        return std::vector<SLessonStep>{
            {Dialog(IDD_VYBER),
             [&, name](QWidget* p) {
                 // Inside the screen with room for a title bar and a task bar.
                 EXPECT_LE(p->frameGeometry().width(), 1024) << name;
                 EXPECT_LE(p->frameGeometry().height(), 768 - 48) << name;
                 for (int nList : {IDC_VYBER_CANDIDATES, IDC_VYBER_SELECTION}) {
                     auto* pList = gui_test::Ctl<QWidget>(p, nList);
                     ASSERT_NE(pList, nullptr) << nList;
                     EXPECT_TRUE(p->rect().contains(QRect(pList->mapTo(p, QPoint(0, 0)), pList->size()))) << nList;
                 }
                 LessonShot(p, name);
                 auto* pNames = gui_test::Ctl<QPlainTextEdit>(p, IDC_VYBER_NAMES);
                 ASSERT_NE(pNames, nullptr);
                 pNames->setPlainText(QString::fromStdString(pRoom->GetName()));
                 LessonClick(p, IDC_VYBER_ADD_NAMES);
             }},
            {"box",
             [](QWidget* p) {
                 for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                     if (b->isVisible()) {
                         QTimer::singleShot(0, b, [b] { b->click(); });
                         break;
                     }
             }},
            {Dialog(IDD_VYBER), [bEscape](QWidget* p) {
                 if (!bEscape) return LessonClick(p, IDCANCEL);
                 QTimer::singleShot(0, p, [p] {
                     QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                     QApplication::sendEvent(p->focusWidget() ? p->focusWidget() : p, &press);
                 });
             }}};
    };
    std::vector<SLessonStep> steps = {{Dialog(IDD_UVAZOK), [](QWidget* p) { LessonClick(p, IDC_UVAZOK_NEW); }},
                                      {Dialog(IDD_HODINA), [&](QWidget* p) {
                                           auto* pSubject = gui_test::Ctl<QComboBox>(p, IDC_HODINA_SUBJECT);
                                           ASSERT_TRUE(pSubject && pSubject->count() > 0);
                                           LessonChoose(p, IDC_HODINA_SUBJECT, pSubject->itemText(0));
                                           roomsBefore = ButtonText(p, IDC_HODINA_ROOMS);
                                           LessonClick(p, IDC_HODINA_ROOMS);
                                       }}};
    for (const SLessonStep& step : addThenLeave("lesson-room-picker.png", false)) steps.push_back(step);
    steps.push_back({Dialog(IDD_HODINA), [&](QWidget* p) {
                         EXPECT_EQ(ButtonText(p, IDC_HODINA_ROOMS), roomsBefore) << "after Cancel";
                         LessonClick(p, IDC_HODINA_ROOMS);
                     }});
    for (const SLessonStep& step : addThenLeave("lesson-room-picker-again.png", true)) steps.push_back(step);
    steps.push_back({Dialog(IDD_HODINA), [&](QWidget* p) {
                         EXPECT_EQ(ButtonText(p, IDC_HODINA_ROOMS), roomsBefore) << "after Escape";
                         LessonClick(p, IDCANCEL);
                     }});
    steps.push_back({Dialog(IDD_UVAZOK), [](QWidget* p) { LessonClick(p, IDOK); }});
    const int nLessons = rok.m_lstHodiny.GetCount();
    EXPECT_EQ(RunLessonScript(*m_pApp, kLessonsCommand, steps), std::vector<std::string>());
    EXPECT_EQ(rok.m_lstHodiny.GetCount(), nLessons);
}

}  // namespace
