#pragma once
// CLangRes: a small text table of its own, loaded from a language file for one
// language with a fallback language (the questionnaire's "resources/lang_q.tyv").
// It translates like TranslateText but from its own table, without personal texts,
// American terms or the recent-text list.

#include <string>
#include <vector>

#include "platform/CObject.h"

class CLangRes : public CObject {
public:
    CLangRes();

    int m_nFallbackLanguage = 'e';  ///< the letter whose lines fill missing texts
    int m_nLanguage = 'e';          ///< the letter of the wanted texts
    std::string m_strPath;          ///< full path of the language file

    /// Reads the file: the fallback language's first line and the wanted language's last
    /// non-empty line win; aliases take the text of an earlier id. A file that cannot be
    /// opened leaves the texts as they were.
    void Load();
    /// A text id (1000 .. 6999; other ids give "???"), or the segment of an inline text.
    std::string TranslateText(const std::string& text) const;

private:
    std::vector<std::string> m_texts;
};
