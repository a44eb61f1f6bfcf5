// The lesson dialog headless on a generated school: the order of the checks of OK, Enter
// outside OK, the length combo, the count text with its day set, the seminar groups, the
// teachers' button, and the callers' step that adds a new lesson or applies an edited copy.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "lessons/dlg/CHodinaDlg.h"
#include "lessons/dlg/CViacUcebniDlg.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/DialogKitFixture.h"

namespace {

class HodinaDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 3;
        size.nTeachers = 4;
        size.nRooms = 3;
        size.nLessons = 9;
        size.nStudents = 0;
        m_pRok = GenerateSchool(size);
        ASSERT_GE(m_pRok->m_lstTriedy.GetCount(), 2);
        ASSERT_GE(m_pRok->m_lstPredmety.GetCount(), 2);
        ASSERT_GE(m_pRok->m_lstUcitelia.GetCount(), 2);
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& box : GetAskedBoxes()) texts.push_back(box.m_strText);
        return texts;
    }
    CTrieda* Class(int i) const { return m_pRok->m_lstTriedy.GetAt(i); }
    CPredmet* Subject(int i) const { return m_pRok->m_lstPredmety.GetAt(i); }
    CUcitel* Teacher(int i) const { return m_pRok->m_lstUcitelia.GetAt(i); }
    /// The index of the item whose data is the record in a combo of the dialog.
    static int IndexOf(CDialog& d, int nId, const void* p) {
        const CDialogControl* c = d.GetDlgItem(nId);
        for (int i = 0; i < c->GetCount(); ++i)
            if (c->GetItemDataPtr(i) == p) return i;
        return -1;
    }
    static void QueueOk() {
        QueueCall([](CDialog& d) { d.GotoDlgCtrl(IDOK); });
        QueueClick(IDOK);
    }

    std::unique_ptr<CRok> m_pRok;
};

TEST_F(HodinaDlgTest, OkChecksComeInOrderAndEachKeepsTheDialogOpen) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = nullptr;
    // Opened for a teacher that will not teach it.
    CHodinaDlg dlg(&lesson, Teacher(0), 1);
    // The answers, in the order the boxes come: "#2906" Cancel stays; then each round
    // confirms "#2906" and meets the next check: "#3307" (a new lesson selects no teacher),
    // "#3562" (no subject), "#3231" (the teacher takes no part: No stays, Yes saves).
    for (int nAnswer : {IDCANCEL, IDOK, IDOK, IDOK, IDOK, IDOK, IDNO, IDOK, IDYES}) QueueAnswer(nAnswer);
    QueueCall([](CDialog& d) { d.GetDlgItem(IDC_HODINA_SUBJECT)->SetCurSel(-1); });
    QueueOk();
    QueueOk();
    QueueCall([this](CDialog& d) { d.UserSelect(IDC_HODINA_TEACHER, IndexOf(d, IDC_HODINA_TEACHER, Teacher(1))); });
    QueueOk();
    QueueCall([this](CDialog& d) { static_cast<CHodinaDlg&>(d).GetHodina()->m_pPredmet = Subject(0); });
    QueueOk();
    QueueOk();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"#2906", "#2906", "#3307", "#2906", "#3562", "#2906", "#3231", "#2906",
                                                 "#3231"}));
    EXPECT_EQ(lesson.m_pPredmet, Subject(0));
    ASSERT_EQ(lesson.m_lstUcitelia.GetCount(), 1);
    EXPECT_EQ(lesson.m_lstUcitelia.GetAt(0), Teacher(1));
    EXPECT_GE(lesson.m_nSlotCount, 1);
}

TEST_F(HodinaDlgTest, OpenedForARoomNeverAsksAndEnterOutsideOkOnlyMovesOn) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    ASSERT_GT(m_pRok->m_lstUcebne.GetCount(), 0);
    CHodinaDlg dlg(&lesson, m_pRok->m_lstUcebne.GetAt(0), 0);
    QueueCall([](CDialog& d) { d.GotoDlgCtrl(IDC_HODINA_COUNT); });
    QueueSetText(IDC_HODINA_COUNT, "3");
    QueueKey(VK_RETURN);  // Enter in a field moves on: nothing is saved
    QueueCall([&lesson](CDialog& d) {
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(lesson.m_nCount, 1);
        EXPECT_NE(d.GetModel().GetFocusId(), IDC_HODINA_COUNT);
    });
    QueueOk();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(lesson.m_nCount, 3);
}

TEST_F(HodinaDlgTest, LengthComboOffersOneToEightPeriods) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    lesson.m_nLength = 8;  // nine periods: more than the combo offers
    CHodinaDlg dlg(&lesson, nullptr, 0);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_HODINA_LENGTH)->GetCount(), 8);
        EXPECT_EQ(d.GetDlgItem(IDC_HODINA_LENGTH)->GetCurSel(), 0);
    });
    QueueOk();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lesson.m_nLength, 0);

    CHodinaDlg again(&lesson, nullptr, 0);
    QueueSelect(IDC_HODINA_LENGTH, 2);
    QueueOk();
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(lesson.GetPeriodsPerCard(), 3);
}

TEST_F(HodinaDlgTest, CountFieldTakesADaySetOrANumber) {
    // A days entry of its own, short name "A", beside the year's default.
    auto* pDen = new CDen;
    pDen->AttachOwner(m_pRok.get());
    pDen->m_strName = "Alternate";
    pDen->m_strShortName = "A";
    pDen->SetSingle(1);
    m_pRok->m_lstDni.Add(pDen);
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    CDen* pDefault = lesson.m_pDenDef;
    ASSERT_NE(pDefault, nullptr);
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    lesson.m_nCount = 2;
    EXPECT_EQ(lesson.GetCountText(), "2");

    CHodinaDlg dlg(&lesson, nullptr, 0);
    QueueSetText(IDC_HODINA_COUNT, "A");
    QueueOk();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lesson.m_nCount, 1);
    EXPECT_EQ(lesson.m_pDenDef, pDen);
    EXPECT_EQ(lesson.GetCountText(), "A");

    CHodinaDlg again(&lesson, nullptr, 0);
    QueueCall([](CDialog& d) { EXPECT_EQ(d.GetDlgItemText(IDC_HODINA_COUNT), "A"); });
    QueueSetText(IDC_HODINA_COUNT, "3");
    QueueOk();
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(lesson.m_nCount, 3);
    EXPECT_EQ(lesson.m_pDenDef, pDefault);
}

TEST_F(HodinaDlgTest, SeminarGroupsListTwoHundredAndANewLessonTakesTheNextNumber) {
    CPredmet* pSubject = Subject(1);
    CTrieda* pTrieda = Class(0);
    for (int n = 1; n <= 3; ++n) {
        auto* p = new CHodina;
        p->AttachToRok(m_pRok.get());
        p->m_pPredmet = pSubject;
        p->m_lstSeminarTriedy.AddTail(pTrieda);
        p->m_nSeminar = 1;
        p->m_nSeminarGroup = n;
        m_pRok->AddHodina(p);
        m_pRok->CreateMissingKarta(p);
    }
    ASSERT_EQ(pSubject->GetMaxSeminarGroup(), 3);
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = pSubject;
    lesson.m_lstSeminarTriedy.AddTail(pTrieda);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    CHodinaDlg dlg(&lesson, nullptr, 1);
    QueueCall([](CDialog& d) {
        const CDialogControl* c = d.GetDlgItem(IDC_HODINA_SEMINAR);
        EXPECT_TRUE(c->IsWindowVisible());
        EXPECT_EQ(c->GetCount(), 200);
        EXPECT_EQ(c->GetCurSel(), 3);
        EXPECT_EQ(c->GetItemText(0).substr(0, 2), "1 ");
        EXPECT_EQ(c->GetItemText(199).substr(0, 4), "200 ");
    });
    QueueSelect(IDC_HODINA_SEMINAR, 6);
    QueueOk();
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(lesson.m_nSeminarGroup, 7);
}

TEST_F(HodinaDlgTest, TwoTeachersHideTheComboAndTheButtonNamesThem) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    CHodinaDlg one(&lesson, nullptr, 0);
    QueueCall([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_HODINA_TEACHER)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_HODINA_TEACHERS), "#1064");
    });
    QueueClick(IDCANCEL);
    one.DoModal();

    lesson.m_lstUcitelia.AddTail(Teacher(1));
    CHodinaDlg two(&lesson, nullptr, 0);
    QueueCall([&](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_HODINA_TEACHER)->IsWindowVisible());
        EXPECT_EQ(d.GetDlgItemText(IDC_HODINA_TEACHERS), lesson.GetUcitelText());
        EXPECT_NE(d.GetDlgItemText(IDC_HODINA_TEACHERS).find(','), std::string::npos);
    });
    QueueClick(IDCANCEL);
    two.DoModal();
}

TEST_F(HodinaDlgTest, HomeRoomBoxTogglesTheMarkerWhateverItShows) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    lesson.m_nSlotCount = 1;
    lesson.SetSlotSpecialUcebna(1, 0, true);
    CHodinaDlg dlg(&lesson, nullptr, 0);
    QueueCall([](CDialog& d) { d.CheckDlgButton(IDC_HODINA_HOME, BST_UNCHECKED); });
    QueueClick(IDC_HODINA_HOME);
    QueueCall([&](CDialog&) { EXPECT_FALSE(lesson.HasSlotMetaUcebna(1, 0)); });
    QueueClick(IDCANCEL);
    dlg.DoModal();
}

TEST_F(HodinaDlgTest, SeveralRoomsButtonEditsTheSlotsOfTheDialogsLesson) {
    CHodina lesson;
    lesson.AttachToRok(m_pRok.get());
    lesson.m_pPredmet = Subject(0);
    lesson.m_lstUcitelia.AddTail(Teacher(0));
    lesson.m_lstSkupiny.AddTail(Class(0)->GetEntireSkupina());
    lesson.m_nSlotCount = 1;
    lesson.SetSlotSpecialUcebna(1, 0, true);
    CHodinaDlg dlg(&lesson, nullptr, 0);
    // Two slots: the first keeps the home room and takes the shared one, the second the home room.
    QueueClick(IDC_HODINA_MORE_ROOMS);
    QueueCall([](CDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), IDD_VIAC_UCEBNI);
        EXPECT_EQ(d.IsDlgButtonChecked(kViacUcebniHomeIds[0]), 1);
    });
    QueueSelect(IDC_VU_COUNT, 1);
    QueueCheck(kViacUcebniSharedIds[0], 1);
    QueueCheck(kViacUcebniHomeIds[1], 1);
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) {
        EXPECT_EQ(lesson.GetSlotCount(), 2);
        EXPECT_TRUE(lesson.HasSlotMetaUcebna(2, 0));
        EXPECT_TRUE(lesson.HasSlotMetaUcebna(1, 1));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_HODINA_SHARED), BST_CHECKED);
        // With two slots the button shows the rooms of both and the first slot's controls hide.
        EXPECT_EQ(d.GetDlgItemText(IDC_HODINA_MORE_ROOMS), lesson.GetUcebnaSlotsText(false));
        EXPECT_FALSE(d.GetDlgItem(IDC_HODINA_ROOMS)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(IDC_HODINA_HOME)->IsWindowVisible());
    });
    // Back to one slot: the first slot's controls and the button's own caption return.
    QueueClick(IDC_HODINA_MORE_ROOMS);
    QueueSelect(IDC_VU_COUNT, 0);
    QueueClick(IDOK);
    QueueCall([&](CDialog& d) {
        EXPECT_EQ(lesson.GetSlotCount(), 1);
        EXPECT_EQ(d.GetDlgItemText(IDC_HODINA_MORE_ROOMS), TranslateText("#2523"));
        EXPECT_TRUE(d.GetDlgItem(IDC_HODINA_HOME)->IsWindowVisible());
    });
    QueueClick(IDCANCEL);
    dlg.DoModal();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(HodinaDlgTest, NewLessonJoinsTheYearOnOkOnlyAndAnEditKeepsPlaces) {
    const int nLessons = m_pRok->m_lstHodiny.GetCount();
    const int nCards = m_pRok->m_lstKarty.GetCount();
    // Cancel: nothing joins the year.
    QueueClick(IDCANCEL);
    EXPECT_FALSE(EditLessonOfYear(*m_pRok, nullptr, Class(1)));
    EXPECT_EQ(m_pRok->m_lstHodiny.GetCount(), nLessons);

    // From a class: the class's entire group is there; a teacher, a subject and "3" are chosen.
    QueueCall([this](CDialog& d) {
        EXPECT_EQ(d.GetDlgItem(IDC_HODINA_TEACHER)->GetCurSel(), -1);
        d.UserSelect(IDC_HODINA_TEACHER, IndexOf(d, IDC_HODINA_TEACHER, Teacher(2)));
    });
    QueueCall([this](CDialog& d) {
        const CDialogControl* c = d.GetDlgItem(IDC_HODINA_SUBJECT);
        for (int i = 0; i < c->GetCount(); ++i)
            if (c->GetItemText(i).find(Subject(1)->GetName()) == 0) d.UserSelect(IDC_HODINA_SUBJECT, i);
    });
    QueueSetText(IDC_HODINA_COUNT, "3");
    QueueOk();
    CHodina* pNew = nullptr;
    ASSERT_TRUE(EditLessonOfYear(*m_pRok, nullptr, Class(1), &pNew));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(m_pRok->m_lstHodiny.GetCount(), nLessons + 1);
    EXPECT_EQ(m_pRok->m_lstKarty.GetCount(), nCards + 3);
    EXPECT_EQ(pNew->m_pPredmet, Subject(1));
    ASSERT_EQ(pNew->m_lstSkupiny.GetCount(), 1);
    EXPECT_EQ(pNew->m_lstSkupiny.GetAt(0), Class(1)->GetEntireSkupina());
    EXPECT_TRUE(Teacher(2)->m_lstHodiny.Contains(pNew));
    EXPECT_TRUE(Class(1)->m_lstHodiny.Contains(pNew));

    // Edit: a placed card keeps its place; Cancel leaves the lesson as it was.
    auto* pKarta = static_cast<CKarta*>(pNew->m_lstKarty.GetAt(0));
    ASSERT_TRUE(PlaceKarta(pKarta, 1, 2, pNew->m_nTerms ? pNew->m_nTerms : 1, pKarta->m_nWeeks ? pKarta->m_nWeeks : 1));
    QueueSetText(IDC_HODINA_COUNT, "5");
    QueueClick(IDCANCEL);
    EXPECT_FALSE(EditLessonOfYear(*m_pRok, pNew, nullptr));
    EXPECT_EQ(pNew->m_nCount, 3);
    QueueSetText(IDC_HODINA_COUNT, "4");
    QueueOk();
    ASSERT_TRUE(EditLessonOfYear(*m_pRok, pNew, nullptr));
    EXPECT_EQ(pNew->m_nCount, 4);
    EXPECT_EQ(pNew->m_lstKarty.GetCount(), 4);
    const auto* pFirst = static_cast<const CKarta*>(pNew->m_lstKarty.GetAt(0));
    EXPECT_TRUE(pFirst->IsPlaced());
    EXPECT_EQ(pFirst->m_nPeriod, 2);
}

TEST_F(HodinaDlgTest, AnEditThatLeavesACardWhereItNoLongerFitsTakesItOffAndSaysSo) {
    // Two single lessons of one class, one after the other on a day. The first made a double in
    // the dialog would cover the second: it goes off the timetable and a box tells how many
    // cards went ("#6439", one card). Made a double again with the second one elsewhere, it
    // stays, and nothing is said.
    CSkupina* pClass = Class(0)->GetEntireSkupina();
    const auto add = [&](CUcitel* pTeacher) {
        auto* p = new CHodina;
        p->AttachToRok(m_pRok.get());
        p->m_pPredmet = Subject(0);
        p->m_lstUcitelia.AddTail(pTeacher);
        p->m_lstSkupiny.AddTail(pClass);
        p->m_nCount = 1;
        p->m_nSeminar = 0;
        m_pRok->AddHodina(p);
        m_pRok->CreateMissingKarta(p);
        return p;
    };
    // The class's day is cleared first, so only the two cards stand on it.
    for (CKarta* p : m_pRok->m_lstKarty)
        if (p->IsPlaced() && (p->m_nDays & 1)) UnplaceKarta(p);
    CHodina* pFirst = add(Teacher(0));
    CHodina* pSecond = add(Teacher(1));
    const auto card = [](CHodina* h) { return static_cast<CKarta*>(h->m_lstKarty.GetAt(0)); };
    ASSERT_TRUE(PlaceKarta(card(pFirst), 1, 2, pFirst->m_nTerms, card(pFirst)->m_nWeeks));
    ASSERT_TRUE(PlaceKarta(card(pSecond), 1, 3, pSecond->m_nTerms, card(pSecond)->m_nWeeks));
    QueueSelect(IDC_HODINA_LENGTH, 1);
    QueueOk();
    ASSERT_TRUE(EditLessonOfYear(*m_pRok, pFirst, nullptr));
    EXPECT_EQ(card(pFirst)->GetLength(), 2);
    EXPECT_FALSE(card(pFirst)->IsPlaced());
    EXPECT_TRUE(card(pSecond)->IsPlaced());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"#6439"}));

    ClearAskedBoxes();
    ASSERT_TRUE(PlaceKarta(card(pFirst), 1, 0, pFirst->m_nTerms, card(pFirst)->m_nWeeks));
    QueueSelect(IDC_HODINA_LENGTH, 1);
    QueueOk();
    ASSERT_TRUE(EditLessonOfYear(*m_pRok, pFirst, nullptr));
    EXPECT_TRUE(card(pFirst)->IsPlaced());
    EXPECT_EQ(card(pFirst)->m_nPeriod, 0);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
