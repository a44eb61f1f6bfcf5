// The timetable-type questionnaire of a document: its questions, their order, the school-type
// answers of the location and what the answers change in the settings.

#include <algorithm>
#include <vector>

#include "document/CLocationObject.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"

namespace {

// Builds the questionnaire from a fixed table and turns its answers into settings of the year and
// the interface language. Table rows become question objects in m_QuestionAnswers, the same list
// the archive code fills with stored answers, and the id links a row, a question and an answer.
// Translating, ordering and the school-type update change those objects in place, so given answers
// survive. ApplyTypeAnswers finally reads the answers, where the number is the index of the chosen
// text.
struct SQuestionRow {
    int m_nId;
    const char* m_szPicture;
    const char* m_szText;
};

// Row order is the order in which questions are created. Texts with # are keys for TranslateText;
// the first row holds plain English and is never translated.
constexpr SQuestionRow kQuestions[] = {
    {kQuestionSubjectWord, "subject_course", "Which word do you use in your school 'Course' or 'Subject'?"},
    {kQuestionSchoolType, "Home", "#4100"},
    {kQuestionClasses, "Classroom", "#4101"},
    {kQuestionGroups, "Groups", "#4102"},
    {kQuestionElectives, "Checklist", "#4103"},
    {kQuestionBuildings, "building", "#4104"},
    {kQuestionWeeks, "weeks", "#4105"},
    {kQuestionSaturday, "saturday", "#4106"},
    {kQuestionTerms, "terms", "#4107"},
    {kQuestionConsecutive, "consecutively", "#4108"},
    {kQuestionTeacherGaps, "teacher_gaps", "#4109"},
    {kQuestionSamePeriod, "same_period", "#4110"},
    {kQuestionClassGaps, "gaps", "#4111"},
    {kQuestionSecondPeriod, "2nd_period", "#4113"},
    {kQuestionZeroPeriod, "0thPeriod", "#4114"},
    {kQuestionShifts, "2shifts", "#4115"},
    {kQuestionTwoPlusOne, "2plus1", "#4116"},
};

// Without a language hook the code is empty, so ApplyTypeAnswers matches neither US nor EN and
// switches nothing.
std::string InterfaceLanguage() {
    const auto& fn = GetPuxDocEnvironment().m_LanguageCode;
    return fn ? fn() : std::string();
}

void SwitchInterfaceLanguage(const std::string& code) {
    if (const auto& fn = GetPuxDocEnvironment().m_SetLanguageCode) fn(code);
}

}  // namespace

// Each call appends a full set without looking for existing questions, so a second call would
// double them.
void CPuxDoc::CreateTypeQuestions() {
    for (const SQuestionRow& row : kQuestions) {
        const bool bPlain = row.m_nId == kQuestionSubjectWord;
        CTypPuxvrhuOtazky* p =
            AddTypeQuestion(bPlain ? row.m_szText : TranslateText(row.m_szText), row.m_szPicture, row.m_nId);
        if (bPlain) {
            // The first two default answers are replaced and the third stays. The order matters:
            // ApplyTypeAnswers reads 0 as Subject and 1 as Course.
            p->m_answers[0] = "Subject";
            p->m_answers[1] = "Course";
            p->AddLanguageCondition();
        } else if (row.m_nId == kQuestionClassGaps) {
            p->m_answers[2] = TranslateText("#4112");
        }
    }
}

CTypPuxvrhuOtazky* CPuxDoc::AddTypeQuestion(const std::string& text, const std::string& picture, int nId) {
    auto* p = new CTypPuxvrhuOtazky;
    p->m_strText = text;
    p->m_strPicture = picture;
    p->m_nId = nId;
    p->m_pOwner = this;
    p->m_answers[0] = TranslateText("#2917");
    p->m_answers[1] = TranslateText("#2918");
    p->m_answers[2] = TranslateText("#4117");
    m_QuestionAnswers.AddTail(p);
    return p;
}

// Refreshes texts after a change of language without touching ids, given answers or order. Table
// rows without a question in the list are skipped.
void CPuxDoc::TranslateTypeQuestions() {
    for (const SQuestionRow& row : kQuestions) {
        CTypPuxvrhuOtazky* p = FindTypeQuestion(row.m_nId);
        if (!p || row.m_nId == kQuestionSubjectWord) continue;
        p->m_strText = TranslateText(row.m_szText);
        if (row.m_nId == kQuestionSchoolType) continue;  // its answers are the school types
        p->m_answers[0] = TranslateText("#2917");
        p->m_answers[1] = TranslateText("#2918");
        p->m_answers[2] = TranslateText(row.m_nId == kQuestionClassGaps ? "#4112" : "#4117");
    }
}

// Returns the first question with that id, or null; callers must test for null.
CTypPuxvrhuOtazky* CPuxDoc::FindTypeQuestion(int nId) const {
    for (CObject* p : m_QuestionAnswers) {
        auto* pQuestion = static_cast<CTypPuxvrhuOtazky*>(p);
        if (pQuestion->m_nId == nId) return pQuestion;
    }
    return nullptr;
}

void CPuxDoc::UpdateSchoolTypeQuestion() {
    CTypPuxvrhuOtazky* p = FindTypeQuestion(kQuestionSchoolType);
    if (!p) return;
    const std::vector<CLocationObject> types = GetSchoolTypes(m_strTypeChoice1, m_strTypeChoice2);
    // Without school types the question is hidden and its old answer texts stay. Otherwise all
    // texts are cleared first, so with two types the remaining slots end empty; types beyond the
    // last slot are dropped.
    p->m_bShown = !types.empty();
    if (types.empty()) return;
    for (std::string& answer : p->m_answers) answer.clear();
    for (std::size_t i = 0; i < types.size() && i < p->m_answers.size(); ++i) p->m_answers[i] = types[i].m_strName;
}

// Puts the school type first, then the priority questions, then the rest, keeping the present
// order inside each part. The order of priorityIds has no effect: questions 5, 3, 9 with
// priorities 9, 3 become 3, 9, 5 if none is the school type.
void CPuxDoc::OrderTypeQuestions(const std::vector<int>& priorityIds) {
    std::vector<CObject*> first, priority, rest;
    for (CObject* p : m_QuestionAnswers) {
        const int nId = static_cast<const CTypPuxvrhuOtazky*>(p)->m_nId;
        if (nId == kQuestionSchoolType)
            first.push_back(p);
        else if (std::find(priorityIds.begin(), priorityIds.end(), nId) != priorityIds.end())
            priority.push_back(p);
        else
            rest.push_back(p);
    }
    // The list owns the questions: take them out without deleting them, then put them back.
    const bool bOwns = m_QuestionAnswers.m_bOwnsObjects;
    m_QuestionAnswers.m_bOwnsObjects = false;
    m_QuestionAnswers.RemoveAll();
    m_QuestionAnswers.m_bOwnsObjects = bOwns;
    for (const auto* part : {&first, &priority, &rest})
        for (CObject* p : *part) m_QuestionAnswers.AddTail(p);
}

void CPuxDoc::SetSpecialMode(int nMode) {
    // Setting the mode already in force does nothing, so the classes and the default view are left
    // as they are.
    if (!m_pRok || m_pRok->m_nSpecialMode == nMode) return;
    m_pRok->m_nSpecialMode = nMode;
    if (nMode == 1 || nMode == 2)
        for (CTrieda* p : m_pRok->m_lstTriedy) p->m_nManualnyBlok = 2;
    m_pRok->ReinitDefaultPohlad();
}

void CPuxDoc::ApplyTypeAnswers() {
    for (CObject* pObject : m_QuestionAnswers) {
        const auto* p = static_cast<const CTypPuxvrhuOtazky*>(pObject);
        if (p->m_nId == kQuestionSamePeriod && p->m_nAnswer != 0 && m_pRok) {
            // The first any-one-day entry (or, without one, none) becomes the default day of new lessons.
            m_pRok->m_nDefaultDenId = -1;
        } else if (p->m_nId == kQuestionSubjectWord) {
            const std::string code = InterfaceLanguage();
            // Switches between US and EN alone: with EN, answer 1 selects US, and with US, answer
            // 0 or 2 selects EN. Any other language stays.
            if ((p->m_nAnswer == 0 || p->m_nAnswer == 2) && code == "US")
                SwitchInterfaceLanguage("EN");
            else if (p->m_nAnswer == 1 && code == "EN")
                SwitchInterfaceLanguage("US");
        }
    }
    const CTypPuxvrhuOtazky* pGroups = FindTypeQuestion(kQuestionGroups);
    const CTypPuxvrhuOtazky* pGaps = FindTypeQuestion(kQuestionClassGaps);
    // Mode 2 needs answer 0 to both questions; a missing question, an unanswered one (-1) or
    // another answer gives mode 0.
    SetSpecialMode(pGroups && pGaps && pGroups->m_nAnswer == 0 && pGaps->m_nAnswer == 0 ? 2 : 0);
}
