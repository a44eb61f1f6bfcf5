// The mass change of lessons headless, on a generated school: the student limits, the
// refused cards-per-week counts, the seminar conversion and the subject conversion that
// students requesting both subjects stop.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "model/CRok.h"
#include "records/CPredmet.h"
#include "records/dlg/CMassChangeDlg.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "ui/CVyberDlg.h"
#include "ui/DialogKitFixture.h"

namespace {

/// The position of an action in the list (deleting comes before the cards per week).
int ActionIndex(int nAction) { return nAction == MassChangeDelete ? 8 : nAction == MassChangeCount ? 9 : nAction; }

class MassChangeDlgTest : public DialogKitTest {
protected:
    void SetUp() override {
        DialogKitTest::SetUp();
        SSchoolSize size;
        size.nClasses = 6;
        size.nTeachers = 10;
        size.nRooms = 8;
        size.nLessons = 48;
        size.nStudents = 60;
        size.nElectiveSections = 2;
        m_pRok = GenerateSchool(size);
    }
    /// Runs the dialog: the action of that list position applied once with the text in its
    /// field, then closed.
    void Apply(int nAction, int nField, const std::string& text) {
        CMassChangeDlg dlg(m_pRok.get());
        QueueSelect(IDC_MASS_ACTION, ActionIndex(nAction));
        if (nField) QueueSetText(nField, text);
        QueueClick(IDC_MASS_APPLY);
        QueueClick(IDCANCEL);
        dlg.DoModal();
        m_bChanged = dlg.m_bChanged;
    }
    std::string LastBox() const {
        const auto boxes = GetAskedBoxes();
        return boxes.empty() ? std::string() : boxes.back().m_strText;
    }

    std::unique_ptr<CRok> m_pRok;
    bool m_bChanged = false;
};

TEST_F(MassChangeDlgTest, StudentLimitsOfEveryLesson) {
    struct SCase {
        const char* pszText;
        int nMin;
        int nMax;
    };
    const SCase cases[] = {{"10-20", 10, 20}, {"0", -1, -1}, {"15+", 15, -1}, {"", -1, -1}};
    ASSERT_GT(m_pRok->m_lstHodiny.GetCount(), 0);
    for (const SCase& c : cases) {
        Apply(MassChangeStudents, IDC_MASS_STUDENTS, c.pszText);
        EXPECT_TRUE(m_bChanged);
        EXPECT_EQ(LastBox(), "#2787");
        // With every "all" radio on, every lesson is taken, also one without teachers.
        for (const CHodina* h : m_pRok->m_lstHodiny) {
            EXPECT_EQ(h->m_nMinStudents, c.nMin) << c.pszText;
            EXPECT_EQ(h->m_nMaxStudents, c.nMax) << c.pszText;
        }
    }
}

TEST_F(MassChangeDlgTest, CardsPerWeekOutsideOneToFiftyAreRefused) {
    std::vector<int> before;
    for (const CHodina* h : m_pRok->m_lstHodiny) before.push_back(h->m_nCount);
    for (const char* pszText : {"0", "51", "abc", "-3"}) {
        QueueAnswer(IDYES);
        Apply(MassChangeCount, IDC_MASS_COUNT, pszText);
        EXPECT_FALSE(m_bChanged) << pszText;
        EXPECT_EQ(LastBox(), std::string("Wrong count per week: ") + pszText);
    }
    // A "No" to the question changes nothing either.
    QueueAnswer(IDNO);
    Apply(MassChangeCount, IDC_MASS_COUNT, "3");
    EXPECT_FALSE(m_bChanged);
    int i = 0;
    for (const CHodina* h : m_pRok->m_lstHodiny) EXPECT_EQ(h->m_nCount, before[static_cast<std::size_t>(i++)]);

    QueueAnswer(IDYES);
    Apply(MassChangeCount, IDC_MASS_COUNT, "2");
    EXPECT_TRUE(m_bChanged);
    for (const CHodina* h : m_pRok->m_lstHodiny) EXPECT_EQ(h->m_nCount, 2);
}

TEST_F(MassChangeDlgTest, ApplyIsGreyWithoutAnActionAndAnEmptyFilterIsRefused) {
    CMassChangeDlg dlg(m_pRok.get());
    QueueCall([](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_MASS_APPLY)->IsWindowEnabled()) << "no action chosen";
        d.CheckDlgButton(IDC_MASS_CLASSES_ALL, BST_UNCHECKED);
        d.CheckDlgButton(IDC_MASS_CLASSES_CHOSEN, BST_CHECKED);
    });
    QueueSelect(IDC_MASS_ACTION, MassChangeStudents);
    QueueCall([](CDialog& d) { EXPECT_TRUE(d.GetDlgItem(IDC_MASS_APPLY)->IsWindowEnabled()); });
    QueueClick(IDC_MASS_APPLY);  // no class chosen
    QueueClick(IDCANCEL);
    dlg.DoModal();
    EXPECT_FALSE(dlg.m_bChanged);
    const auto boxes = GetAskedBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].m_strText, "#2786");
}

TEST_F(MassChangeDlgTest, SubjectConversionStopsWhenAStudentRequestsBoth) {
    // The first request's subject and a subject nobody requests; one student requests both.
    ASSERT_GT(m_pRok->m_lstZiakPredmety.GetCount(), 0);
    CZiakPredmet* pRequest = m_pRok->m_lstZiakPredmety.GetAt(0);
    CPredmet* pOld = pRequest->m_pPredmet;
    CPredmet* pNew = nullptr;
    for (CPredmet* p : m_pRok->m_lstPredmety) {
        bool bRequested = false;
        for (const CZiakPredmet* r : m_pRok->m_lstZiakPredmety) bRequested = bRequested || r->m_pPredmet == p;
        if (!bRequested) pNew = p;
    }
    ASSERT_NE(pNew, nullptr);
    pRequest->m_pZiak->GetZiakPredmet(pNew, true);
    int nOldLessons = 0;
    for (const CHodina* h : m_pRok->m_lstHodiny) nOldLessons += h->m_pPredmet == pOld ? 1 : 0;
    ASSERT_GT(nOldLessons, 0);

    const auto run = [&] {
        CMassChangeDlg dlg(m_pRok.get());
        QueueCall([pOld](CDialog& d) {
            static_cast<CMassChangeDlg&>(d).ChosenList(VyberPredmety).AddTail(pOld);
            d.CheckDlgButton(IDC_MASS_SUBJECTS_ALL, BST_UNCHECKED);
            d.CheckDlgButton(IDC_MASS_SUBJECTS_CHOSEN, BST_CHECKED);
        });
        QueueSelect(IDC_MASS_ACTION, MassChangeSubject);
        QueueClick(IDC_MASS_APPLY);
        // The second subject, picked by its name in the selection dialog.
        QueueCall([pNew](CDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), IDD_VYBER);
            d.SetDlgItemText(IDC_VYBER_NAMES, pNew->GetName());
        });
        QueueClick(IDC_VYBER_ADD_NAMES);
        QueueClick(IDOK);
        QueueClick(IDCANCEL);
        QueueAnswer(IDOK);   // "select the second subject"
        QueueAnswer(IDYES);  // "do you really want to change"
        dlg.DoModal();
        return dlg.m_bChanged;
    };
    EXPECT_FALSE(run());
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
    EXPECT_EQ(GetQueuedAnswerCount(), 0);
    const std::string last = LastBox();
    EXPECT_EQ(last.rfind("There are students with both subjects, the conversion cannot continue.\r\n\r\n", 0), 0u)
        << last;
    EXPECT_NE(last.find(pRequest->m_pZiak->GetName() + ","), std::string::npos) << last;
    int nNow = 0;
    for (const CHodina* h : m_pRok->m_lstHodiny) nNow += h->m_pPredmet == pOld ? 1 : 0;
    EXPECT_EQ(nNow, nOldLessons);

    // Without the double request the conversion goes through: the lessons and the requests
    // move to the new subject.
    pRequest->m_pZiak->RemoveZiakPredmet(pNew);
    ClearAskedBoxes();
    EXPECT_TRUE(run()) << LastBox();
    for (const CHodina* h : m_pRok->m_lstHodiny) EXPECT_NE(h->m_pPredmet, pOld);
    for (const CZiakPredmet* p : m_pRok->m_lstZiakPredmety) EXPECT_NE(p->m_pPredmet, pOld);
}

}  // namespace
