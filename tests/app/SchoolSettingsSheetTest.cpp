// The school settings sheet headless: the basic data (counts that ask first, the cycle check,
// the weekend), the school's location and its marker on the world picture, the questions page
// (answers by their links, the box colours, the settings links) and the bell times.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppFixture.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/DialogRunner.h"
#include "platform/DialogSheet.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"
#include "wizard/dlg/CNastZvoneniePage.h"
#include "wizard/dlg/CNastavenieSheet.h"
#include "wizard/dlg/CObdobiaDefDlg.h"
#include "wizard/dlg/CPeriodsDlg.h"
#include "wizard/dlg/CWizardTypPuxvrhu.h"
#include "wizard/dlg/CWizardTypPuxvrhuOtazky.h"
#include "wizard/dlg/CWizardZaklUdaje.h"

namespace app_test {
namespace {

class SchoolSettingsSheetTest : public CAppTest {
protected:
    /// Shows the sheet's page of that index first (the user clicks its tab).
    static void QueueTab(int nPage) {
        QueueCall([nPage](CDialog& dlg) { static_cast<CPropertySheet&>(dlg).UserSelectPage(nPage); });
    }
    /// The dialog of the page the sheet shows.
    static CDialog& Page(CDialog& sheet) {
        return static_cast<CPropertySheet&>(sheet).GetActivePage()->GetPageDialog();
    }
    CPuxDoc m_doc;
};

TEST_F(SchoolSettingsSheetTest, CountsAskFirstAndTheCycleCheckDecidesTermsAndWeeks) {
    CRok& rok = *m_doc.m_pRok;
    rok.SetObdobieCounts(2, 2, 5);
    rok.SetSchoolYearText("");
    const int nPeriods = rok.GetPeriodCount();
    // No to the periods question: the list shows the year's count again, nothing changes.
    QueueSelect(IDC_ZAKL_PERIODS, 3);
    QueueAnswer(IDNO);
    QueueCall([nPeriods](CDialog& dlg) {
        const CDialogControl* p = Page(dlg).GetDlgItem(IDC_ZAKL_PERIODS);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetCurSel(), nPeriods - 2);
    });
    // The same count again asks nothing.
    QueueSelect(IDC_ZAKL_PERIODS, nPeriods - 2);
    QueueCheck(IDC_ZAKL_CYCLE, 0);
    QueueSelect(IDC_ZAKL_WEEKEND, 1);
    QueueClick(IDOK);
    {
        CNastavenieSheet sheet(m_doc);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(rok.GetPeriodCount(), nPeriods);
    EXPECT_EQ(rok.GetTermCount(), 1) << "without the cycle check: one term and one week";
    EXPECT_EQ(rok.GetTyzdenCount(), 1);
    EXPECT_EQ(rok.GetDenCount(), 5);
    EXPECT_EQ(rok.m_nHebrewDayOption, 6);
    // An empty school year became this year and the next.
    const std::string year = rok.GetSchoolYearText();
    ASSERT_EQ(year.size(), 9u);
    EXPECT_EQ(std::stoi(year.substr(5)), std::stoi(year.substr(0, 4)) + 1);
    EXPECT_TRUE(m_doc.IsModified());

    // With the check the year keeps its weeks; an existing school year stays.
    rok.SetObdobieCounts(1, 2, 5);
    rok.SetSchoolYearText("1999/2000");
    QueueClick(IDOK);
    {
        CNastavenieSheet sheet(m_doc);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(rok.GetTyzdenCount(), 2);
    EXPECT_EQ(rok.GetSchoolYearText(), "1999/2000");

    for (const auto& [nOffset, nItem] : {std::pair{0, 0}, std::pair{6, 1}, std::pair{5, 2}, std::pair{3, 0}}) {
        EXPECT_EQ(CWizardZaklUdaje::WeekendItemOfOffset(nOffset), nItem) << nOffset;
        if (nOffset != 3) {
            EXPECT_EQ(CWizardZaklUdaje::OffsetOfWeekendItem(nItem), nOffset);
        }
    }
}

// In the new-timetable wizard the basic data hides what only the settings sheet offers, goes on
// with Next only, and Next writes the page into the year before the questions show.
TEST_F(SchoolSettingsSheetTest, InTheWizardNextWritesTheBasicDataBeforeTheQuestions) {
    CRok& rok = *m_doc.m_pRok;
    rok.SetObdobieCounts(2, 1, 5);
    CWizardZaklUdaje zakl(m_doc, kPuxSheetNewTimetable);
    CWizardTypPuxvrhuOtazky otazky(m_doc);
    CPuxSheet wizard(&rok, 62480, kPuxSheetNewTimetable);
    wizard.SetWizardMode();
    wizard.AddPuxPage(&zakl);
    wizard.AddPuxPage(&otazky);
    QueueCall([](CDialog& dlg) {
        const CDialog& page = Page(dlg);
        for (int nId : {IDC_ZAKL_ZERO_PERIOD, IDC_ZAKL_CUSTOM_FIELDS, IDC_ZAKL_GENER_PARAMS})
            EXPECT_FALSE(page.GetDlgItem(nId)->IsWindowVisible()) << nId;
        EXPECT_TRUE(page.GetDlgItem(IDC_ZAKL_DAY_NAMES)->IsWindowVisible());
        EXPECT_EQ(static_cast<CPropertySheet&>(dlg).GetWizardButtons(), PSWIZB_NEXT);
    });
    QueueSetText(IDC_ZAKL_SCHOOL_NAME, "Hill School");
    QueueSelect(IDC_ZAKL_DAYS, 5);
    QueueAnswer(IDYES);
    QueueCheck(IDC_ZAKL_CYCLE, 0);
    QueueClick(ID_WIZNEXT);
    QueueCall([&](CDialog& dlg) {
        EXPECT_EQ(static_cast<CPropertySheet&>(dlg).GetActiveIndex(), 1);
        EXPECT_EQ(rok.m_CustomFields.GetValue("#1166"), "Hill School");
        EXPECT_EQ(rok.GetTermCount(), 1);
        EXPECT_EQ(rok.GetDenCount(), 6);
        EXPECT_EQ(wizard.m_pCurrentPage, &otazky);
        EXPECT_FALSE(otazky.GetList().m_items.empty());
    });
    QueueClick(IDCANCEL);
    wizard.DoModal();
    EXPECT_EQ(GetQueuedDialogActionCount(), 0);
}

TEST_F(SchoolSettingsSheetTest, TheLocationPageOffersThePlaceAndPutsTheMarkerOnIt) {
    struct SStep {
        const char* continent;
        const char* country;
        bool bRegions;
        int nX, nY;  ///< the marker's place, 0 for none
    };
    const SStep steps[] = {
        {"North America", "Mexico", false, 160, 95},
        {"North America", "Canada", false, 163, 35},
        {"North America", "United States", true, 163, 35},
        {"Europe", "", false, 418, 20},
    };
    for (const SStep& s : steps) {
        SCOPED_TRACE(std::string(s.continent) + "/" + s.country);
        QueueTab(1);
        QueueSelectText(IDC_LOCATION_CONTINENT, s.continent);
        if (*s.country) QueueSelectText(IDC_LOCATION_COUNTRY, s.country);
        QueueCall([&s](CDialog& dlg) {
            const CDialogControl* pRegions = Page(dlg).GetDlgItem(IDC_LOCATION_REGION);
            ASSERT_NE(pRegions, nullptr);
            EXPECT_EQ(pRegions->IsWindowVisible(), s.bRegions);
            if (s.bRegions) {
                EXPECT_EQ(pRegions->GetCount(), 51) << "the fifty states and none";
            }
        });
        QueueClick(IDOK);
        CNastavenieSheet sheet(m_doc);
        ASSERT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(sheet.m_pLocation->GetMap().m_nOverlayX, s.nX);
        EXPECT_EQ(sheet.m_pLocation->GetMap().m_nOverlayY, s.nY);
        EXPECT_EQ(m_doc.m_strTypeChoice1, s.country);
        EXPECT_EQ(m_doc.m_strTypeChoice2, "");
    }

    // An empty country: the none continent, no country or region list, no marker.
    m_doc.m_strTypeChoice1.clear();
    QueueTab(1);
    QueueCall([](CDialog& sheet) {
        CDialog& dlg = Page(sheet);
        EXPECT_EQ(dlg.GetDlgItem(IDC_LOCATION_CONTINENT)->GetCurSel(), 0);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_LOCATION_COUNTRY)->IsWindowVisible());
        EXPECT_FALSE(dlg.GetDlgItem(IDC_LOCATION_REGION)->IsWindowVisible());
    });
    QueueClick(IDCANCEL);
    CNastavenieSheet sheet(m_doc);
    sheet.DoModal();
    EXPECT_EQ(sheet.m_pLocation->GetMap().m_nOverlayX, 0);
    EXPECT_TRUE(sheet.m_pLocation->GetMap().m_strOverlayPicture.empty());
}

TEST_F(SchoolSettingsSheetTest, AStateOfTheUnitedStatesIsStoredWithTheCountry) {
    m_doc.m_strTypeChoice1 = "United States";
    m_doc.m_strTypeChoice2 = "Georgia";
    QueueTab(1);
    QueueCall([](CDialog& sheet) {
        const CDialogControl* p = Page(sheet).GetDlgItem(IDC_LOCATION_CONTINENT);
        EXPECT_EQ(p->GetLBText(p->GetCurSel()), "North America");
    });
    QueueSelectText(IDC_LOCATION_REGION, "Texas");
    QueueClick(IDOK);
    CNastavenieSheet sheet(m_doc);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(m_doc.m_strTypeChoice1, "United States");
    EXPECT_EQ(m_doc.m_strTypeChoice2, "Texas");
}

TEST_F(SchoolSettingsSheetTest, AnswersAreChosenByTheirLinksAndColourTheirBox) {
    auto* pClass = new CTrieda;
    pClass->SetName("1A");
    m_doc.m_pRok->AddTrieda(pClass, false);
    pClass->m_nManualnyBlok = 2;
    CWizardTypPuxvrhuOtazky* pPage = nullptr;
    QueueTab(2);
    QueueCall([&pPage](CDialog& dlg) {
        auto& sheet = static_cast<CNastavenieSheet&>(dlg);
        pPage = sheet.m_pOtazky;
        const auto& items = pPage->GetList().m_items;
        // Headless no language is known: the subject-word question is not offered, nor the
        // school type without a location.
        ASSERT_EQ(items.size(), 15u);
        for (const auto& item : items) {
            EXPECT_NE(item.m_nId, kQuestionSubjectWord);
            EXPECT_NE(item.m_nId, kQuestionSchoolType);
            EXPECT_NE(item.m_strMarkup.find("Tag='odpoved_" + std::to_string(item.m_nId) + "_0'"), std::string::npos);
            const std::size_t at = item.m_strMarkup.find("Tag='setting_");
            if (at != std::string::npos) {
                EXPECT_EQ(item.m_strMarkup.substr(at, 13 + std::to_string(item.m_nId).size() + 3),
                          "Tag='setting_" + std::to_string(item.m_nId) + "_5'");
            }
        }
        pPage->OnMarkupHyperlinkClick("odpoved_5000_0");
        pPage->OnMarkupHyperlinkClick("odpoved_6000_1");
        pPage->OnMarkupHyperlinkClick("odpoved_7000_2");
        pPage->OnMarkupHyperlinkClick("odpoved_8000_2");
        pPage->OnMarkupHyperlinkClick("odpoved_8000_2");
        pPage->OnMarkupHyperlinkClick("odpoved_4000_1");
        pPage->OnMarkupHyperlinkClick("odpoved_4000_1");
        // The classes' gaps answered no: its link forbids free periods without asking.
        pPage->OnMarkupHyperlinkClick("odpoved_9000_1");
        pPage->OnMarkupHyperlinkClick("setting_9000_5");
    });
    QueueClick(IDOK);
    CNastavenieSheet sheet(m_doc);
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(m_doc.GetQuestionAnswer(5000), 0);
    EXPECT_EQ(m_doc.GetQuestionAnswer(6000), 1);
    EXPECT_EQ(m_doc.GetQuestionAnswer(7000), 2);
    EXPECT_EQ(m_doc.GetQuestionAnswer(8000), -1) << "a second click on I don't know takes it back";
    EXPECT_EQ(m_doc.GetQuestionAnswer(4000), 1) << "a second click on no keeps it";
    EXPECT_EQ(pClass->m_nManualnyBlok, 0);
    EXPECT_TRUE(GetAskedBoxes().empty());
    const std::pair<std::string, std::string> green{"#f0FFf0", "#f5FFf5"}, grey{"#f0f0f0", "#f0f0f0"},
        white{"#ffffff", "#ffffff"};
    EXPECT_EQ(QuestionBoxColours(*m_doc.FindTypeQuestion(5000)), green);
    EXPECT_EQ(QuestionBoxColours(*m_doc.FindTypeQuestion(6000)), grey);
    EXPECT_EQ(QuestionBoxColours(*m_doc.FindTypeQuestion(7000)), white);
    const std::string markup = BuildQuestionMarkup(*m_doc.FindTypeQuestion(5000));
    EXPECT_NE(markup.find("Source='121000'/><TextBlock Height='20' VerticalAlignment='Center' HorizontalAlignment='Left' "
                          "Width='100' Margin='1,4,0,0'><Hyperlink Style='{StaticResource hyp_text}' Tag='odpoved_5000_0'"),
              std::string::npos);
    EXPECT_NE(markup.find("Source='122000'"), std::string::npos);
}

TEST_F(SchoolSettingsSheetTest, TheQuestionsOfferTheSchoolTypesAndFollowTheGermanOrder) {
    m_doc.m_strTypeChoice1 = "Slovakia";
    GetPuxDocEnvironment().m_LanguageCode = [] { return std::string("DE"); };
    std::vector<int> ids;
    QueueTab(2);
    QueueCall([&ids](CDialog& dlg) {
        for (const auto& item : static_cast<CNastavenieSheet&>(dlg).m_pOtazky->GetList().m_items) ids.push_back(item.m_nId);
    });
    QueueClick(IDCANCEL);
    {
        CNastavenieSheet sheet(m_doc);
        sheet.DoModal();
    }
    GetPuxDocEnvironment().m_LanguageCode = {};
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 5), (std::vector<int>{1, 140000, 1000, 9000, 10000}));
    EXPECT_EQ(ids.size(), 16u) << "every question but the subject word";
    const std::string markup = BuildQuestionMarkup(*m_doc.FindTypeQuestion(1));
    EXPECT_NE(markup.find("Width='500'"), std::string::npos);
    EXPECT_NE(markup.find("Malotriedka"), std::string::npos);
}

// The list lays its boxes out one below the other: each answer and each settings link is a place
// that a click hits by its tag, and a click elsewhere chooses nothing.
TEST_F(SchoolSettingsSheetTest, AClickOnTheListHitsTheAnswerOrLinkUnderTheMouse) {
    CTypeQuestionList list;
    list.m_findQuestion = [this](int nId) { return m_doc.FindTypeQuestion(nId); };
    std::vector<std::string> clicks;
    list.m_onClick = [&clicks](const std::string& tag) { clicks.push_back(tag); };
    m_doc.FindTypeQuestion(kQuestionSamePeriod)->m_nAnswer = 0;  // a status block with a link
    for (int nId : {kQuestionClasses, kQuestionSamePeriod}) list.m_items.push_back({nId, ""});
    CRecordingDC dc;
    const int nHeight = list.Layout(dc, 780);
    const std::vector<CTypeQuestionList::SHotSpot> spots = list.GetHotSpots();
    std::vector<std::string> tags;
    for (const auto& spot : spots) tags.push_back(spot.m_strTag);
    EXPECT_EQ(tags, (std::vector<std::string>{"odpoved_5000_0", "odpoved_5000_1", "odpoved_5000_2", "odpoved_8000_0",
                                              "odpoved_8000_1", "odpoved_8000_2", "setting_8000_5"}));
    EXPECT_LT(spots[2].m_rect.bottom, spots[3].m_rect.top) << "the second box below the first";
    EXPECT_LE(spots.back().m_rect.bottom, nHeight);
    for (const auto& spot : {spots[1], spots.back()}) {
        CControlMouseEvent up;
        up.m_kind = EMouseEvent::LButtonUp;
        up.m_point = CPoint(spot.m_rect.left + 2, spot.m_rect.top + 2);
        list.OnMouse(up);
    }
    CControlMouseEvent outside;
    outside.m_kind = EMouseEvent::LButtonUp;
    outside.m_point = CPoint(1, 1);
    list.OnMouse(outside);
    EXPECT_EQ(clicks, (std::vector<std::string>{"odpoved_5000_1", "setting_8000_5"}));
}

TEST_F(SchoolSettingsSheetTest, BellTimesAreReadAsHoursAndMinutesAndStoredOnOK) {
    struct SCase {
        const char* text;
        bool bOk;
        int nHour, nMinute;
    };
    for (const SCase& c : {SCase{"8:00", true, 8, 0}, SCase{" 7.45 ", true, 7, 45}, SCase{"13", true, 13, 0},
                           SCase{"", true, -1, -1}, SCase{"24:00", false, -1, -1}, SCase{"8:5", false, -1, -1},
                           SCase{"8:60", false, -1, -1}, SCase{"eight", false, -1, -1}}) {
        int nHour = 0, nMinute = 0;
        EXPECT_EQ(ParseBellTime(c.text, nHour, nMinute), c.bOk) << c.text;
        if (!c.bOk) continue;
        EXPECT_EQ(nHour, c.nHour) << c.text;
        EXPECT_EQ(nMinute, c.nMinute) << c.text;
    }
    EXPECT_EQ(FormatBellTime(8, 5), "8:05");
    EXPECT_EQ(FormatBellTime(-1, -1), "");

    CRok& rok = *m_doc.m_pRok;
    const int n = rok.GetFirstPeriod();
    RegisterTranslation("#6507", "This is not a time: %s");
    // A field that holds no time keeps the page open (OK does nothing) and says so.
    QueueTab(3);
    QueueSetText(IDC_ZVONENIE_START0 + n, "8:00");
    QueueSetText(IDC_ZVONENIE_END0 + n, "8:45");
    QueueSetText(IDC_ZVONENIE_START0 + n + 1, "nine");
    QueueClick(IDOK);
    QueueSetText(IDC_ZVONENIE_START0 + n + 1, "8:55");
    QueueClick(IDOK);
    {
        CNastavenieSheet sheet(m_doc);
        ASSERT_EQ(sheet.DoModal(), IDOK);
    }
    ASSERT_EQ(GetAskedBoxes().size(), 1u);
    EXPECT_EQ(GetAskedBoxes()[0].m_strText, "This is not a time: nine");
    RegisterTranslation("#6507", "#6507");
    const CPeriod* pFirst = rok.FindPeriod(n, false);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_time, (CBellTime{8, 0, 8, 45}));
    EXPECT_EQ(rok.FindPeriod(n + 1, false)->m_time, (CBellTime{8, 55, -1, -1}));
}

// The settings links of the weeks, terms and days questions open the sets of their kind; the
// number of weeks set there is what the question shows next.
TEST_F(SchoolSettingsSheetTest, TheWeeksTermsAndDaysLinksOpenTheirSets) {
    for (const auto& [nQuestion, nKind] :
         {std::pair{kQuestionWeeks, ObdobieWeeks}, std::pair{kQuestionTerms, ObdobieTerms},
          std::pair{kQuestionSaturday, ObdobieDays}}) {
        SCOPED_TRACE(nQuestion);
        int nShownKind = -1;
        QueueTab(2);
        QueueCall([nQuestion](CDialog& dlg) {
            static_cast<CNastavenieSheet&>(dlg).m_pOtazky->OnMarkupHyperlinkClick("setting_" +
                                                                                  std::to_string(nQuestion) + "_5");
        });
        QueueCall([&nShownKind](CDialog& dlg) {
            ASSERT_EQ(dlg.GetTemplateId(), IDD_OBDOBIA_DEF);
            nShownKind = static_cast<CObdobiaDefDlg&>(dlg).GetKind();
        });
        if (nKind == ObdobieWeeks) {
            QueueSelect(IDC_OBDOBIA_COUNT, 1);
            QueueAnswer(IDYES);
        }
        QueueClick(IDOK);
        QueueClick(IDOK);
        m_doc.m_pRok->SetObdobieCounts(1, 1, 5);
        {
            CNastavenieSheet sheet(m_doc);
            ASSERT_EQ(sheet.DoModal(), IDOK);
        }
        EXPECT_EQ(nShownKind, nKind);
        if (nKind == ObdobieWeeks) {
            EXPECT_EQ(m_doc.m_pRok->GetTyzdenCount(), 2) << "the cycle of two weeks checks the page's cycle";
        }
    }
}

// The periods dialog of the basic data and the bell-times tab edit the same times: a bell field
// the user left alone neither undoes the dialog's time on OK nor shows the old one again.
TEST_F(SchoolSettingsSheetTest, ThePeriodsDialogsTimesOutliveTheBellTimesTabShownBefore) {
    CRok& rok = *m_doc.m_pRok;
    const int n = rok.GetFirstPeriod();
    rok.FindPeriod(n, false)->m_time = {8, 0, 8, 45};
    const auto periodsDialogStartsAt = [](const char* pszStart) {
        QueueTab(3);
        QueueTab(0);
        QueueClick(IDC_ZAKL_PERIODS_DLG);
        QueueSetText(IDC_PERIODS_START, pszStart);  // the dialog opens on the first period
        QueueClick(IDOK);
    };
    // OK on the basic data.
    periodsDialogStartsAt("7:30");
    QueueClick(IDOK);
    {
        CNastavenieSheet sheet(m_doc);
        ASSERT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(rok.FindPeriod(n, false)->m_time, (CBellTime{7, 30, 8, 45}));

    // Back on the bell times, which show the dialog's time; the end typed there is kept too.
    periodsDialogStartsAt("7:15");
    QueueTab(3);
    std::string shown;
    QueueCall([&shown, n](CDialog& dlg) { shown = Page(dlg).GetDlgItemText(IDC_ZVONENIE_START0 + n); });
    QueueSetText(IDC_ZVONENIE_END0 + n, "8:05");
    QueueClick(IDOK);
    {
        CNastavenieSheet sheet(m_doc);
        ASSERT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(shown, "7:15");
    EXPECT_EQ(rok.FindPeriod(n, false)->m_time, (CBellTime{7, 15, 8, 5}));
}

}  // namespace
}  // namespace app_test
