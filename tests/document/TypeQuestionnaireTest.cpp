// The timetable-type questionnaire of a document: its questions, their order and offer, the
// status each shows against the settings in force, and what the answers change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CBudova.h"
#include "records/CTrieda.h"

namespace {

// Returns the ids in list order, so comparing the result checks the order of the questions as well
// as which ones exist. The cast is unchecked and relies on the list holding CTypPuxvrhuOtazky
// objects.
std::vector<int> QuestionIds(const CPuxDoc& doc) {
    std::vector<int> ids;
    for (CObject* p : doc.m_QuestionAnswers) ids.push_back(static_cast<const CTypPuxvrhuOtazky*>(p)->m_nId);
    return ids;
}

// The new class is handed to the year and no test deletes it; the returned pointer is there so
// that a test can set or read the class's fields afterwards.
CTrieda* AddClass(CPuxDoc& doc, const std::string& name) {
    auto* p = new CTrieda;
    p->SetName(name);
    doc.m_pRok->AddTrieda(p, false);
    return p;
}

/// Installs the interface language hooks: the code the questionnaire reads and a record of the
/// switches it asks for.
class TypeQuestionnaire : public ::testing::Test {
protected:
    // Both hooks capture this fixture, so they must not stay installed once it is gone; TearDown
    // replaces them with empty functions.
    void SetUp() override {
        GetPuxDocEnvironment().m_LanguageCode = [this] { return m_strLanguage; };
        // Besides recording the request, the hook changes the language that the other hook
        // reports. The next ApplyTypeAnswers therefore sees the switch as done, which the repeated
        // call in the answers test depends on.
        GetPuxDocEnvironment().m_SetLanguageCode = [this](const std::string& code) {
            m_switches.push_back(code);
            m_strLanguage = code;
        };
    }
    void TearDown() override {
        GetPuxDocEnvironment().m_LanguageCode = {};
        GetPuxDocEnvironment().m_SetLanguageCode = {};
    }
    // Assigning to this directly changes the language without adding an entry to m_switches, so a
    // test can tell its own change from one the document asked for.
    std::string m_strLanguage = "EN";
    std::vector<std::string> m_switches;
};

TEST_F(TypeQuestionnaire, ANewDocumentAsksSeventeenUnansweredQuestions) {
    CPuxDoc doc;
    // The list is not sorted by id: 140000 stands between 7000 and 1000. OrderTypeQuestions keeps
    // this sequence for the questions it does not move, so a change here also changes the lists
    // expected in the ordering test.
    EXPECT_EQ(QuestionIds(doc), (std::vector<int>{18000, 1, 5000, 6000, 7000, 140000, 1000, 2000, 4000, 15000, 16000,
                                                  8000, 9000, 10000, 11000, 12000, 17000}));
    for (CObject* pObject : doc.m_QuestionAnswers) {
        const auto* p = static_cast<const CTypPuxvrhuOtazky*>(pObject);
        SCOPED_TRACE(p->m_nId);
        // Answers are indices starting at 0, so 0 is a real choice and -1 has to mark a question
        // without an answer.
        EXPECT_EQ(p->m_nAnswer, -1);
        EXPECT_TRUE(p->m_bShown);
        EXPECT_EQ(p->m_pOwner, &doc);
        EXPECT_FALSE(p->m_strPicture.empty());
        // A new document fills at most the first three answer slots. The last two come into use
        // when UpdateSchoolTypeQuestion fills question 1 for Slovakia.
        EXPECT_TRUE(p->m_answers[3].empty());
        EXPECT_TRUE(p->m_answers[4].empty());
    }
    const CTypPuxvrhuOtazky* pWord = doc.FindTypeQuestion(18000);
    ASSERT_NE(pWord, nullptr);
    EXPECT_EQ(pWord->m_strText, "Which word do you use in your school 'Course' or 'Subject'?");
    // The question names 'Course' first, but index 0 is "Subject" and index 1 is "Course".
    // ApplyTypeAnswers works with these indices, so swapping the texts would reverse the language
    // switch.
    EXPECT_EQ(pWord->m_answers[0], "Subject");
    EXPECT_EQ(pWord->m_answers[1], "Course");
    EXPECT_EQ(pWord->m_answers[2], TranslateText("#4117"));
    EXPECT_EQ(pWord->m_strCondition, "lang:EN,US|");
    EXPECT_EQ(doc.FindTypeQuestion(9000)->m_answers[2], TranslateText("#4112"));
    EXPECT_EQ(doc.FindTypeQuestion(5000)->m_answers[0], TranslateText("#2917"));
    EXPECT_EQ(doc.FindTypeQuestion(5000)->m_strText, TranslateText("#4101"));
    // An unknown id gives null, so a lookup may be dereferenced directly just for the ids listed
    // above.
    EXPECT_EQ(doc.FindTypeQuestion(42), nullptr);
}

TEST_F(TypeQuestionnaire, TheSubjectWordIsAskedOnlyInEnglishAndTheCountryConditionReadsTheCode) {
    CPuxDoc doc;
    CTypPuxvrhuOtazky* pWord = doc.FindTypeQuestion(18000);
    for (const auto& [language, bAsked] : {std::pair{"EN", true}, std::pair{"US", true}, std::pair{"SK", false},
                                           std::pair{"", false}}) {
        m_strLanguage = language;
        EXPECT_EQ(pWord->IsApplicable(), bAsked) << language;
    }
    CTypPuxvrhuOtazky* p = doc.FindTypeQuestion(5000);
    // The empty parts between the bars and the key "other" must neither satisfy the condition nor
    // spoil it: Slovakia passes through SK, while Austria matches nothing. The document stores a
    // country name, whereas the condition lists codes.
    p->m_strCondition = "|country:CZ,SK||other:zz|";
    doc.m_strTypeChoice1 = "Slovakia";
    EXPECT_TRUE(p->IsApplicable());
    doc.m_strTypeChoice1 = "Austria";
    EXPECT_FALSE(p->IsApplicable());
    m_strLanguage = "SK";
    // Both parts hold here: the location is still Austria, which matches AT, and the language has
    // just become SK.
    p->m_strCondition = "country:AT|lang:SK,CZ";
    EXPECT_TRUE(p->IsApplicable());
}

TEST_F(TypeQuestionnaire, TheSchoolTypeQuestionFollowsTheLocationAndKeepsItsAnswer) {
    CPuxDoc doc;
    CTypPuxvrhuOtazky* p = doc.FindTypeQuestion(1);
    doc.m_strTypeChoice1 = "Slovakia";
    // Setting the location does not change the question by itself; the texts and the shown flag
    // are checked after this call has brought them up to date.
    doc.UpdateSchoolTypeQuestion();
    EXPECT_TRUE(p->m_bShown);
    EXPECT_EQ(p->m_answers[0], "Z\u00e1kladn\u00e1 \u0161kola");
    EXPECT_EQ(p->m_answers[4], "Malotriedka");
    // Index 3 is an answer that exists for the Slovak list. After the move to a location without
    // the question, hiding it must clear m_bShown and leave this value alone.
    p->m_nAnswer = 3;
    doc.m_strTypeChoice1 = "Czech Republic";
    doc.UpdateSchoolTypeQuestion();
    EXPECT_FALSE(p->m_bShown);
    EXPECT_EQ(p->m_nAnswer, 3);
}

TEST_F(TypeQuestionnaire, OrderingPutsTheSchoolTypeFirstThenThePriorityQuestions) {
    CPuxDoc doc;
    // With no priority ids, question 1 alone moves to the front and the other sixteen keep their
    // relative order.
    doc.OrderTypeQuestions({});
    EXPECT_EQ(QuestionIds(doc), (std::vector<int>{1, 18000, 5000, 6000, 7000, 140000, 1000, 2000, 4000, 15000, 16000,
                                                  8000, 9000, 10000, 11000, 12000, 17000}));
    // The four ids follow question 1 in the order given here, and the rest close up behind them:
    // 18000, 5000, 6000, 7000, then 2000, because 1000 has been taken out.
    doc.OrderTypeQuestions({140000, 1000, 9000, 10000});
    EXPECT_EQ(QuestionIds(doc), (std::vector<int>{1, 140000, 1000, 9000, 10000, 18000, 5000, 6000, 7000, 2000, 4000,
                                                  15000, 16000, 8000, 11000, 12000, 17000}));
    // Reordering moves entries, so it must neither lose nor duplicate one.
    EXPECT_EQ(doc.m_QuestionAnswers.GetCount(), 17);
}

TEST_F(TypeQuestionnaire, AnswersSetTheSpecialModeTheDefaultDayAndTheLanguage) {
    CPuxDoc doc;
    CRok& rok = *doc.m_pRok;
    CTrieda* pA = AddClass(doc, "1A");
    CTrieda* pB = AddClass(doc, "1B");
    // 1B starts with a value of its own, which shows that mode 2 overwrites existing settings and
    // does not just fill unset ones.
    pB->m_nManualnyBlok = 1;
    rok.m_nDefaultDenId = 5;
    doc.FindTypeQuestion(8000)->m_nAnswer = 0;
    doc.FindTypeQuestion(6000)->m_nAnswer = 0;
    doc.FindTypeQuestion(9000)->m_nAnswer = 0;
    // With 8000 and 6000 both answered 0 the year gets mode 2, and 2 is written into both classes.
    doc.ApplyTypeAnswers();
    EXPECT_EQ(rok.m_nSpecialMode, 2);
    EXPECT_EQ(pA->m_nManualnyBlok, 2);
    EXPECT_EQ(pB->m_nManualnyBlok, 2);
    EXPECT_EQ(rok.m_nDefaultDenId, 5) << "the same-period answer 0 keeps the default day";
    EXPECT_TRUE(m_switches.empty());

    // Any other answer to either question: mode 0, the classes as they are.
    doc.FindTypeQuestion(6000)->m_nAnswer = 1;
    doc.FindTypeQuestion(8000)->m_nAnswer = -1;
    doc.ApplyTypeAnswers();
    EXPECT_EQ(rok.m_nSpecialMode, 0);
    // Leaving mode 2 does not restore what the classes had before: 1A keeps the 2 written by the
    // first call.
    EXPECT_EQ(pA->m_nManualnyBlok, 2);
    EXPECT_EQ(rok.m_nDefaultDenId, -1) << "back to the first any-one-day entry";

    // "Course" in English switches to American English, "Subject" back.
    doc.FindTypeQuestion(18000)->m_nAnswer = 1;
    doc.ApplyTypeAnswers();
    // The second call must ask for nothing: the first one switched EN to US, and the hook now
    // reports US, which already agrees with "Course".
    doc.ApplyTypeAnswers();
    EXPECT_EQ(m_switches, (std::vector<std::string>{"US"}));
    doc.FindTypeQuestion(18000)->m_nAnswer = 0;
    doc.ApplyTypeAnswers();
    EXPECT_EQ(m_switches, (std::vector<std::string>{"US", "EN"}));
    m_strLanguage = "SK";
    doc.FindTypeQuestion(18000)->m_nAnswer = 1;
    doc.ApplyTypeAnswers();
    EXPECT_EQ(m_switches.size(), 2u) << "no switch from other languages";
}

// The status block of each question against the settings: the texts come from the translation
// table, so the cases register their own.
TEST_F(TypeQuestionnaire, StatusComparesTheAnswerWithTheSettingsInForce) {
    // Short English texts with visible placeholders make the expected strings below readable. The
    // %d and %1 of %2 forms also show that the numbers are filled in, as in "2 weeks" or "1 of 2
    // late".
    const std::vector<std::pair<const char*, const char*>> texts = {
             {"#1054", "Change..."}, {"#4118", "More"}, {"#4123", "Weeks..."}, {"#4124", "%d weeks"},
             {"#4125", "Terms..."}, {"#4126", "%d terms"}, {"#4127", "%d days"}, {"#4128", "Limit..."},
             {"#4129", "at most %d"}, {"#4132", "Buildings..."}, {"#4133", "%d buildings"}, {"#4134", "same"},
             {"#4135", "not same"}, {"#4136", "%1 of %2 late"}, {"#4137", "%1 of %2 free"}, {"#4138", "no classes"},
             {"#4139", "Allow"}, {"#4140", "Forbid"}, {"#4119", "Switch on"}, {"#4120", "on"}, {"#4121", "Switch off"},
             {"#4122", "Params"}};
    for (const auto& [id, text] : texts) RegisterTranslation(id, text);
    // One row holds a question, its answer, the change made to a new year, and the expected
    // result. With bBlock false GetStatus must return false, and the three texts of the row are
    // not compared.
    struct SCase {
        int nId;
        int nAnswer;
        std::function<void(CRok&)> setup;
        bool bBlock;
        const char* status;
        const char* link;
        const char* colour;
    };
    auto none = [](CRok&) {};
    // SetObdobieCounts takes terms, weeks and days together, so this helper and the next pass the
    // current values of the two counts they do not mean to change.
    auto days = [](int n) { return [n](CRok& r) { r.SetObdobieCounts(r.GetTermCount(), r.GetTyzdenCount(), n); }; };
    auto weeks = [](int n) { return [n](CRok& r) { r.SetObdobieCounts(r.GetTermCount(), n, r.GetDenCount()); }; };
    auto limitOn = [](CRok& r) {
        r.m_bUcitelZaSebou = true;
        r.m_nUcitelZaSebou = 4;
    };
    // Each field is set on just one of the two classes, so the counts for 10000 and 9000 come out
    // as 1 of 2 and cannot be mistaken for none or all.
    auto twoClasses = [](CRok& r) {
        for (const char* name : {"1A", "1B"}) {
            auto* p = new CTrieda;
            p->SetName(name);
            r.AddTrieda(p, false);
        }
        r.m_lstTriedy.GetAt(0)->m_nManualnyBlok = 2;
        r.m_lstTriedy.GetAt(1)->m_nMinBlokOd = 2;
    };
    auto zeroOn = [](CRok& r) { r.EnableZeroPeriod(true); };
    auto building = [](CRok& r) {
        auto* p = new CBudova;
        p->SetName("Main");
        r.AddBudova(p);
    };
    // A red link marks settings that contradict the answer. For question 1000, answer 1 with two
    // weeks in force gives "2 weeks" in red, answer 0 with the same weeks gives it in blue, and
    // answer 1 with one week needs no block. Where nothing is set up yet, the status stays empty
    // and the link names the setting, as "Weeks..." does.
    const SCase cases[] = {
        {1, 0, none, false, "", "", ""},
        {18000, 1, none, false, "", "", ""},
        {5000, 1, none, true, "", "More", kQuestionLinkBlue},
        {5000, 0, none, false, "", "", ""},
        {6000, 2, none, true, "", "More", kQuestionLinkBlue},
        {12000, 1, none, false, "", "", ""},
        {1000, 0, weeks(1), true, "", "Weeks...", kQuestionLinkBlue},
        {1000, 0, weeks(2), true, "2 weeks", "Change...", kQuestionLinkBlue},
        {1000, 1, weeks(2), true, "2 weeks", "Change...", kQuestionLinkRed},
        {1000, 2, weeks(3), true, "3 weeks", "Change...", kQuestionLinkBlue},
        {1000, 1, weeks(1), false, "", "", ""},
        {4000, 0, none, true, "", "Terms...", kQuestionLinkBlue},
        {2000, 1, days(5), false, "", "", ""},
        {2000, 1, days(6), true, "6 days", "Change...", kQuestionLinkRed},
        {2000, 0, days(5), true, "5 days", "Change...", kQuestionLinkBlue},
        {15000, 0, none, true, "", "Limit...", kQuestionLinkBlue},
        {15000, 1, limitOn, true, "at most 4", "Change...", kQuestionLinkRed},
        {15000, 1, none, false, "", "", ""},
        {140000, 0, none, true, "", "Buildings...", kQuestionLinkBlue},
        {140000, 1, building, true, "1 buildings", "Change...", kQuestionLinkRed},
        {140000, -1, none, false, "", "", ""},
        {8000, 0, none, true, "same", "More", kQuestionLinkBlue},
        {8000, 1, none, true, "not same", "", kQuestionLinkBlue},
        {8000, -1, none, true, "", "", kQuestionLinkBlue},
        {10000, 0, twoClasses, true, "1 of 2 late", "More", kQuestionLinkBlue},
        {10000, 1, none, false, "", "", ""},
        {9000, 0, none, true, "no classes", "", kQuestionLinkBlue},
        {9000, 0, twoClasses, true, "1 of 2 free", "Allow", kQuestionLinkBlue},
        {9000, 2, twoClasses, true, "1 of 2 free", "Forbid", kQuestionLinkBlue},
        {9000, 1, none, true, "", "", kQuestionLinkBlue},
        {11000, 0, none, true, "", "Switch on", kQuestionLinkRed},
        {11000, 0, zeroOn, true, "on", "", kQuestionLinkBlue},
        {11000, 1, zeroOn, true, "", "Switch off", kQuestionLinkRed},
        {11000, 2, none, true, "", "Params", kQuestionLinkBlue},
        {11000, 1, none, true, "", "", kQuestionLinkBlue},
        {17000, 0, none, true, "", "More", kQuestionLinkBlue},
        {17000, 1, none, false, "", "", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nId) + " answered " + std::to_string(c.nAnswer));
        // Each row gets its own document, because setup changes the year and would otherwise
        // affect the rows after it.
        CPuxDoc doc;
        c.setup(*doc.m_pRok);
        CTypPuxvrhuOtazky* p = doc.FindTypeQuestion(c.nId);
        ASSERT_NE(p, nullptr);
        p->m_nAnswer = c.nAnswer;
        std::string status, link, colour;
        ASSERT_EQ(p->GetStatus(status, link, colour), c.bBlock);
        if (!c.bBlock) continue;
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(link, c.link);
        EXPECT_EQ(colour, c.colour);
    }
    // Translations outlive the test's document, so each id is mapped back to itself to keep these
    // texts out of later tests.
    for (const auto& [id, text] : texts) RegisterTranslation(id, id);
}

}  // namespace
