// The timetable settings sheet on a real school: the default day asks before it leaves the
// first any-one-day entry, the timetable type comes after choice C, the English texts go to
// the profile as "True" or an empty text, and the year keeps what the pages set in its file.

#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/CSettingsSheet.h"
#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "lessons/CHodina.h"
#include "model/CObdobie.h"
#include "model/CRok.h"
#include "model/CSettings.h"
#include "platform/DialogRunner.h"

namespace app_test {
namespace {

class SettingsSheetTest : public CAppTest {
protected:
    void SetUp() override {
        CAppTest::SetUp();
        SSchoolSize size;
        size.nClasses = 2;
        size.nTeachers = 2;
        size.nRooms = 1;
        size.nLessons = 2;
        size.nStudents = 0;
        m_doc.AdoptRok(GenerateSchool(size, &m_doc));
        m_doc.SetModifiedFlag(false);
    }
    /// The position of the day entry in the day list (the combo's order).
    int DayIndex(int nTyp) const {
        int i = 0;
        for (const CDen* pDen : m_doc.m_pRok->m_lstDni) {
            if (pDen->m_nTyp == nTyp) return i;
            ++i;
        }
        return -1;
    }
    int Run(bool& bEnglish) {
        CSettingsSheet sheet(m_doc, bEnglish);
        return sheet.DoModal();
    }

    CPuxDoc m_doc;
};

TEST_F(SettingsSheetTest, ADefaultDayOtherThanTheFirstAnyOneDayAsksAndNoKeepsEverything) {
    CRok& rok = *m_doc.m_pRok;
    const int nAll = DayIndex(ObdobieAll);
    ASSERT_GE(nAll, 0);
    ASSERT_NE(nAll, DayIndex(ObdobieAnyOne));
    bool bEnglish = false;
    for (const int nAnswer : {IDNO, IDCANCEL}) {
        SCOPED_TRACE(nAnswer);
        ClearAskedBoxes();
        QueueSelect(IDC_SETTINGS_DEFAULT_DAY, nAll);
        QueueCheck(IDC_SETTINGS_A, 1);
        QueueAnswer(nAnswer);
        QueueClick(IDOK);
        QueueClick(IDCANCEL);  // the sheet is still open after the refusal
        EXPECT_EQ(Run(bEnglish), IDCANCEL);
        ASSERT_EQ(GetAskedBoxes().size(), 1u);
        EXPECT_EQ(GetAskedBoxes()[0].m_strText.rfind(kSettingsSamePeriodQuestion, 0), 0u);
        EXPECT_EQ(rok.GetDefaultDen()->m_nTyp, ObdobieAnyOne);
        EXPECT_FALSE(rok.m_pSettings->m_bSettingA);
        EXPECT_FALSE(m_doc.IsModified());
    }
    // Yes keeps the all-days entry: new lessons get it.
    ClearAskedBoxes();
    QueueSelect(IDC_SETTINGS_DEFAULT_DAY, nAll);
    QueueAnswer(IDYES);
    QueueClick(IDOK);
    EXPECT_EQ(Run(bEnglish), IDOK);
    EXPECT_EQ(rok.GetDefaultDen(), rok.FindAllDenEntry());
    EXPECT_TRUE(m_doc.IsModified());
    auto* pNew = new CHodina;
    rok.AddHodina(pNew);
    EXPECT_EQ(pNew->m_pDenDef, rok.FindAllDenEntry());

    // Back to the first any-one-day entry: no question.
    ClearAskedBoxes();
    QueueSelect(IDC_SETTINGS_DEFAULT_DAY, DayIndex(ObdobieAnyOne));
    QueueClick(IDOK);
    EXPECT_EQ(Run(bEnglish), IDOK);
    EXPECT_TRUE(GetAskedBoxes().empty());
    EXPECT_EQ(rok.GetDefaultDen()->m_nTyp, ObdobieAnyOne);
    EXPECT_EQ(rok.m_nDefaultDenId, -1);
}

TEST_F(SettingsSheetTest, TheTypeComesAfterChoiceCAndEnglishTextsAreTrueOrEmpty) {
    CRok& rok = *m_doc.m_pRok;
    bool bEnglish = false;
    QueueSelect(IDC_SETTINGS_CHOICE_C, 2);
    QueueSelect(IDC_SETTINGS_TYPE, 1);
    QueueCheck(IDC_SETTINGS_ENGLISH, 1);
    QueueSelect(IDC_SETTINGS_CLOCK, 3);
    QueueCheck(IDC_SETTINGS_L, 1);
    QueueClick(IDOK);
    EXPECT_EQ(Run(bEnglish), IDOK);
    EXPECT_EQ(rok.m_nTimetableType, 1);
    EXPECT_EQ(rok.m_pSettings->m_nChoiceC, 1);
    EXPECT_EQ(rok.m_pSettings->m_nClockFormat, 3);
    EXPECT_EQ(rok.m_pSettings->m_nSettingL, 1);
    EXPECT_TRUE(bEnglish);
    EXPECT_EQ(GetProfileString("Language", "EnglishTexts", "unset"), "True");

    QueueCheck(IDC_SETTINGS_ENGLISH, 0);
    QueueClick(IDOK);
    EXPECT_EQ(Run(bEnglish), IDOK);
    EXPECT_FALSE(bEnglish);
    EXPECT_EQ(GetProfileString("Language", "EnglishTexts", "unset"), "");

    // Cancel writes nothing.
    QueueSelect(IDC_SETTINGS_TYPE, 0);
    QueueCheck(IDC_SETTINGS_ENGLISH, 1);
    QueueClick(IDCANCEL);
    EXPECT_EQ(Run(bEnglish), IDCANCEL);
    EXPECT_EQ(rok.m_nTimetableType, 1);
    EXPECT_FALSE(bEnglish);
    EXPECT_EQ(GetProfileString("Language", "EnglishTexts", "unset"), "");

    // The file keeps the type and the default day.
    rok.m_nDefaultDenId = rok.FindAllDenEntry()->GetRecordId();
    CPuxDoc copy;
    ASSERT_TRUE(copy.LoadFromBytes(m_doc.SaveToBytes()));
    EXPECT_EQ(copy.m_pRok->m_nTimetableType, 1);
    EXPECT_EQ(copy.m_pRok->GetDefaultDen(), copy.m_pRok->FindAllDenEntry());
}

}  // namespace
}  // namespace app_test
