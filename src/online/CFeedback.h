#pragma once
// CFeedback: the document's client of the feedback and update server. Here it
// keeps what travels in the timetable file (eleven usage counters) and its
// message settings; the server exchange comes with the online client.

#include <array>
#include <cstdint>
#include <string>

#include "platform/CObject.h"

class CFeedback : public CObject {
public:
    enum Counter { Kontrola, ManualUmiestneni, Html, Flash, Excel, Unused5, ImportXML, Gener, Lang, Prints, Use,
                   kCounters };

    struct CQuestion {
        std::int32_t m_nNumber = 0;
        std::int32_t m_nAnswer = 0;
        std::int32_t m_nAnswerCount = 5;
    };

    CFeedback();

    std::array<std::int32_t, kCounters> m_nCounters{};
    std::string m_strClientTag = "m";
    std::string m_strEmail;
    std::string m_strComment;
    std::int32_t m_bAttachTimetable = 1;
    std::int32_t m_bErrorLogPresent = 0;
    std::int32_t m_bAttachSubstitutions = 0;
    std::int32_t m_bAttachTranslations = 0;
    std::int32_t m_bAnonymous = 0;
    std::array<CQuestion, 5> m_Questions;
    std::string m_strUploadPath;
    std::int32_t m_nServerPort = 80;
    std::string m_strBasePath = "/";
    bool m_bTranslationsMode = false;

    /// Question i back to number i, no answer, five answers to choose from.
    void ResetQuestions();
    /// Adds one to a counter (counters never go negative).
    void Increment(Counter counter);

    /// Storing: 11 and the eleven counters. Loading: the counters to 0, then a count and
    /// min(count, 11) counters (any surplus values are read and dropped).
    void Serialize(CArchive& ar) override;
};
