#pragma once
// CTypPuxvrhuOtazky: one question of a timetable document's timetable-type questionnaire
// (which word the school uses for a subject, the school type, classes and groups, buildings,
// the week cycle, limits on teachers, gaps, the zeroth period, ...). The document owns its
// questions; each holds its texts, its chosen answer, whether and where it is offered, and
// says how its answer compares with the settings now in force (GetStatus). The action of a
// question's settings link needs dialogs and lives with the question page.

#include <array>
#include <string>

#include "platform/CObject.h"

class CPuxDoc;
class CRok;

/// Question ids (also the ids of their pictures on the question page).
inline constexpr int kQuestionSchoolType = 1;
inline constexpr int kQuestionWeeks = 1000;
inline constexpr int kQuestionSaturday = 2000;
inline constexpr int kQuestionTerms = 4000;
inline constexpr int kQuestionClasses = 5000;
inline constexpr int kQuestionGroups = 6000;
inline constexpr int kQuestionElectives = 7000;
inline constexpr int kQuestionSamePeriod = 8000;
inline constexpr int kQuestionClassGaps = 9000;
inline constexpr int kQuestionSecondPeriod = 10000;
inline constexpr int kQuestionZeroPeriod = 11000;
inline constexpr int kQuestionShifts = 12000;
inline constexpr int kQuestionConsecutive = 15000;
inline constexpr int kQuestionTeacherGaps = 16000;
inline constexpr int kQuestionTwoPlusOne = 17000;
inline constexpr int kQuestionSubjectWord = 18000;
inline constexpr int kQuestionBuildings = 140000;

/// The colours of a status block's link (written in two pieces, so that no text reads as a
/// text id).
inline constexpr const char* kQuestionLinkBlue =
    "#"
    "0000FF";
inline constexpr const char* kQuestionLinkRed =
    "#"
    "FF0000";

class CTypPuxvrhuOtazky : public CObject {
    DECLARE_DYNCREATE(CTypPuxvrhuOtazky)
public:
    static constexpr int kAnswers = 5;

    CTypPuxvrhuOtazky() = default;
    /// An answer read from a file for a question the program does not know: kept (the next
    /// save writes it again) but never offered.
    CTypPuxvrhuOtazky(int nId, int nAnswer) : m_nId(nId), m_nAnswer(nAnswer), m_bShown(false) {}

    std::string m_strText;                        ///< the question as shown
    int m_nId = 0;                                ///< question id, picture id and storage key
    std::array<std::string, kAnswers> m_answers;  ///< answer texts; empty: no answer there
    int m_nAnswer = -1;                           ///< chosen answer, -1 unanswered
    bool m_bShown = true;                         ///< offered at all
    std::string m_strCondition;                   ///< "key:v1,v2|key:..."; empty: always
    std::string m_strPicture;                     ///< skin picture (64 pixels)
    CPuxDoc* m_pOwner = nullptr;

    /// Appends the condition that the interface language is English or American English.
    void AddLanguageCondition();
    /// Every "lang" part holds the interface language's code and every "country" part the
    /// code of the document's country; other keys are ignored.
    bool IsApplicable() const;
    /// Whether the question shows a status block; fills its text, the link's text and the
    /// link's colour. The counts are those of the owner's school year.
    bool GetStatus(std::string& status, std::string& link, std::string& colour) const;
};
