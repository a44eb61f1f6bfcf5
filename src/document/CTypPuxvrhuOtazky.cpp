/*
 * Decides whether a question is offered and how its answer compares with the timetable's settings.
 * IsApplicable checks the condition string against the interface language and the owner's country.
 * GetStatus takes counts and limits from the owner's school year and turns them, together with the
 * chosen answer, into a status text, a link text and a colour. Nothing is cached, so each call
 * reflects the settings of that moment. Without an owner the country code is empty and GetStatus
 * returns false.
 */
#include "document/CTypPuxvrhuOtazky.h"

#include <string_view>

#include "document/CLocationObject.h"
#include "document/CPuxDoc.h"
#include "model/CRok.h"
#include "platform/Translate.h"
#include "records/CTrieda.h"

IMPLEMENT_DYNCREATE(CTypPuxvrhuOtazky, CObject)

namespace {

// With no callback installed the code is empty, so a condition such as "EN,US" fails.
std::string InterfaceLanguageCode() {
    const auto& fn = GetPuxDocEnvironment().m_LanguageCode;
    return fn ? fn() : std::string();
}

/// The translated text formatted printf-style with one integer.
std::string FormatCount(const char* textId, int n) {
    // Replaced by hand, so a translation with other format signs cannot make a printf read
    // arguments that are not there. With 3, "%d of %d%%" becomes "3 of 3%"; an unknown sign is
    // copied as it is.
    const std::string text = TranslateText(textId);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 'd' || text[i + 1] == 'i')) {
            out += std::to_string(n);
            ++i;
        } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

/// The translated text with "%1" and "%2" replaced by the numbers.
std::string ReplaceCounts(const char* textId, int a, int b) {
    std::string text = TranslateText(textId);
    for (const auto& [key, value] : {std::pair{std::string_view("%1"), a}, std::pair{std::string_view("%2"), b}}) {
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
            const std::string number = std::to_string(value);
            text.replace(at, key.size(), number);
            // The search goes on behind the inserted digits, so they are not scanned again.
            at += number.size();
        }
    }
    return text;
}

// Compares whole items exactly, with case and spaces: "EN,US" holds "US" but not "us" or "U".
bool ValueListHolds(std::string_view values, std::string_view value) {
    while (true) {
        const std::size_t comma = values.find(',');
        if (values.substr(0, comma) == value) return true;
        if (comma == std::string_view::npos) return false;
        values.remove_prefix(comma + 1);
    }
}

}  // namespace

// The closing bar lets another part be appended. The text present before the call must therefore
// be empty or end with a bar, or the two parts run together.
void CTypPuxvrhuOtazky::AddLanguageCondition() {
    m_strCondition += "lang";
    m_strCondition += ":";
    m_strCondition += "EN,US";
    m_strCondition += "|";
}

// All parts must hold, while one matching value is enough within a part. An empty condition holds,
// and the empty parts left by closing bars are skipped.
bool CTypPuxvrhuOtazky::IsApplicable() const {
    std::string_view rest = m_strCondition;
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        const std::string_view part = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        if (part.empty()) continue;
        const std::size_t colon = part.find(':');
        const std::string_view key = part.substr(0, colon);
        const std::string_view values = colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1);
        if (key == "lang") {
            if (!ValueListHolds(values, InterfaceLanguageCode())) return false;
        } else if (key == "country") {
            const std::string code = m_pOwner ? GetCountryCode(m_pOwner->m_strTypeChoice1) : std::string();
            if (!ValueListHolds(values, code)) return false;
        }
    }
    return true;
}

// The outputs are set to defaults before the first return, so only the result tells whether to
// show them. True may come with an empty status or link.
bool CTypPuxvrhuOtazky::GetStatus(std::string& status, std::string& link, std::string& colour) const {
    status.clear();
    link = TranslateText("#1054");
    colour = kQuestionLinkBlue;
    const CRok* pRok = m_pOwner ? m_pOwner->m_pRok : nullptr;
    if (!pRok) return false;
    const int a = m_nAnswer;
    auto classCount = [&](auto pred) {
        int n = 0;
        for (const CTrieda* p : pRok->m_lstTriedy)
            if (pred(*p)) ++n;
        return n;
    };
    const int nClasses = pRok->m_lstTriedy.GetCount();
    // A count of the cycle (weeks or terms) against the answer.
    auto cycle = [&](int nCount, const char* linkId, const char* statusId) {
        // Answer 0 shows the block for every count: a single week or term offers the link, other
        // counts are reported. The remaining answers need at least 2, so two weeks with answer 1
        // give the count and a red link.
        if (a == 0) {
            if (nCount == 1)
                link = TranslateText(linkId);
            else
                status = FormatCount(statusId, nCount);
            return true;
        }
        if (nCount < 2) return false;
        status = FormatCount(statusId, nCount);
        if (a == 1) colour = kQuestionLinkRed;
        return true;
    };
    // A limit of the teachers (on/off and its maximum) against the answer.
    auto limit = [&](bool bOn, int nMax, const char* linkId, const char* statusId) {
        // A limit that is on is reported for every answer, in red for answer 1; one that is off
        // shows only a link, and only for answer 0.
        if (bOn) {
            status = FormatCount(statusId, nMax);
            if (a == 1) colour = kQuestionLinkRed;
            return true;
        }
        if (a != 0) return false;
        link = TranslateText(linkId);
        return true;
    };
    switch (m_nId) {
    case kQuestionClasses:
        if (a != 1 && a != 2) return false;
        link = TranslateText("#4118");
        return true;
    case kQuestionGroups:
    case kQuestionElectives:
    case kQuestionShifts:
        if (a != 0 && a != 2) return false;
        link = TranslateText("#4118");
        return true;
    case kQuestionWeeks: return cycle(pRok->GetTyzdenCount(), "#4123", "#4124");
    case kQuestionTerms: return cycle(pRok->GetTermCount(), "#4125", "#4126");
    case kQuestionSaturday: {
        const int nDays = pRok->GetDenCount();
        // With 5 days only answer 0 shows the block; with 6 days and answer 1 the count appears
        // with a red link.
        if (a != 0 && nDays <= 5) return false;
        status = FormatCount("#4127", nDays);
        if (a == 1 && nDays != 5) colour = kQuestionLinkRed;
        return true;
    }
    case kQuestionConsecutive: return limit(pRok->m_bUcitelZaSebou, pRok->m_nUcitelZaSebou, "#4128", "#4129");
    case kQuestionTeacherGaps: return limit(pRok->m_bUcitelDiery, pRok->m_nUcitelDiery, "#4130", "#4131");
    case kQuestionBuildings:
        // Buildings have no switch of their own: having at least one counts as on, and their
        // number takes the place of the maximum.
        return limit(pRok->m_lstBudovy.GetCount() >= 1, pRok->m_lstBudovy.GetCount(), "#4132", "#4133");
    case kQuestionSamePeriod:
        if (a == 0) {
            status = TranslateText("#4134");
            link = TranslateText("#4118");
        } else if (a == 1) {
            status = TranslateText("#4135");
            link.clear();
        } else {
            link.clear();
        }
        return true;
    case kQuestionSecondPeriod: {
        const int n = classCount([](const CTrieda& t) { return t.m_bDruheHodiny == 1 || t.m_nMinBlokOd > 1; });
        // Answer 0 shows the count even when it is zero; answers 1 and 2 need at least one such
        // class, and an unanswered question shows nothing.
        if (!(a == 0 || ((a == 1 || a == 2) && n > 0))) return false;
        status = ReplaceCounts("#4136", n, nClasses);
        link = TranslateText("#4118");
        return true;
    }
    case kQuestionClassGaps: {
        const int m = classCount([](const CTrieda& t) { return t.m_nManualnyBlok == 2; });
        if (a == 0) {
            // A year without classes gets its own text instead of "0 of 0". The link goes once all
            // classes qualify: 3 of 5 keeps it, 5 of 5 drops it.
            status = nClasses == 0 ? TranslateText("#4138") : ReplaceCounts("#4137", m, nClasses);
            link = m != nClasses ? TranslateText("#4139") : std::string();
        } else if ((a == 1 || a == 2) && m > 0) {
            status = ReplaceCounts("#4137", m, nClasses);
            link = TranslateText("#4140");
        } else {
            link.clear();
        }
        return true;
    }
    case kQuestionZeroPeriod: {
        const bool bOn = !pRok->IsZeroPeriodOff();
        link.clear();
        // Red marks answer 0 with the zeroth period off and answer 1 with it on. Answer 1 with it
        // off, or no answer, leaves both texts empty although the result is true.
        if (a == 0 && !bOn) {
            link = TranslateText("#4119");
            colour = kQuestionLinkRed;
        } else if (a == 0) {
            status = TranslateText("#4120");
        } else if (a == 1 && bOn) {
            link = TranslateText("#4121");
            colour = kQuestionLinkRed;
        } else if (a == 2) {
            link = TranslateText("#4122");
        }
        return true;
    }
    case kQuestionTwoPlusOne:
        if (a != 0) return false;
        link = TranslateText("#4118");
        return true;
    // Questions without a case, such as the school type and the subject word, have no status
    // block.
    default: return false;
    }
}
