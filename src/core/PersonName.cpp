/*
 * Composes a full name from its parts and takes one apart again, both steered by a numeric format
 * code. Splitting first sorts the words into known titles and the rest, then divides the rest
 * either at its first comma or at its first blank, depending on the format. The title tables
 * decide what leaves the name, so a title that is not listed stays among the name words. Names do
 * not always survive a round trip, because a blank cannot show where a first name of several words
 * ends.
 */
#include "core/PersonName.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

// Matching is exact, so a spelling that differs in case needs its own entry, as "doc." and "Doc."
// have.
constexpr std::string_view kPrefixTitles[] = {
    "Bc.",    "BcA.",  "Ing.",    "Mgr.",   "MgA.",   "PhDr.",    "RNDr.",  "MUDr.",
    "MDDr.",  "MVDr.", "JUDr.",   "PaedDr.", "PharmDr.", "ThDr.", "ThLic.", "ICDr.",
    "Dr.",    "doc.",  "Doc.",    "prof.",  "Prof.",  "Mag.",     "Dipl.-Ing.", "arch.",
};

constexpr std::string_view kSuffixTitles[] = {
    "PhD.", "Ph.D.", "PhD", "Ph.D", "ArtD.", "Th.D.", "CSc.", "DrSc.", "MBA", "MSc.", "BSc.", "DiS.", "LL.M.", "Jr.", "Sr.",
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Removes blanks and commas at both ends.
std::string TrimName(std::string_view text) {
    auto isEdge = [](char c) { return IsBlank(c) || c == ','; };
    std::size_t first = 0, last = text.size();
    while (first < last && isEdge(text[first])) ++first;
    while (last > first && isEdge(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !IsBlank(text[j])) ++j;
        // Trailing blanks leave j equal to i, so no empty word is added.
        if (j > i) words.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (!out.empty()) out += ' ';
        out += words[i];
    }
    return out;
}

void AppendWord(std::string& text, const std::string& word) {
    if (word.empty()) return;
    if (!text.empty()) text += ' ';
    text += word;
}

// Splits a name without titles at its first blank; bFirstNameFirst says which part
// the first word is. One word is the last name.
void SplitAtBlank(const std::string& rest, bool bFirstNameFirst, std::string& first, std::string& last) {
    const std::vector<std::string> words = SplitWords(rest);
    // The first name is not assigned here and keeps what the caller passed; SplitPersonName has
    // cleared it before.
    if (words.size() <= 1) {
        last = TrimName(rest);
        return;
    }
    // Trimming also drops a comma left on the word: "Novak, Jan" with the last name first gives
    // "Novak" and "Jan".
    std::string head = TrimName(words[0]);
    std::string tail = TrimName(JoinWords(words, 1));
    if (bFirstNameFirst) {
        first = std::move(head);
        last = std::move(tail);
    } else {
        last = std::move(head);
        first = std::move(tail);
    }
}

}  // namespace

bool IsNamePrefixTitle(const std::string& word) {
    return std::find(std::begin(kPrefixTitles), std::end(kPrefixTitles), word) != std::end(kPrefixTitles);
}

bool IsNameSuffixTitle(const std::string& word) {
    return std::find(std::begin(kSuffixTitles), std::end(kSuffixTitles), word) != std::end(kSuffixTitles);
}

std::string FormatPersonName(int nFormat, const std::string& first, const std::string& last,
                             const std::string& prefix, const std::string& suffix) {
    std::string out;
    // The separators belong to the part, so an empty part leaves no stray blank or comma behind.
    auto add = [&out](const std::string& part, const char* before, const char* after) {
        if (part.empty()) return;
        out += before;
        out += part;
        out += after;
    };
    switch (nFormat) {
    case 1: out += last; add(first, ", ", ""); break;
    case 2: out += last; add(first, " ", ""); break;
    case 3: add(prefix, "", " "); add(first, "", " "); out += last; add(suffix, " ", ""); break;
    case 4: add(suffix, "", " "); out += last; add(first, ", ", ""); add(prefix, " ", ""); break;
    case 5: add(suffix, "", " "); out += last; add(first, " ", ""); add(prefix, " ", ""); break;
    case 6: add(suffix, "", " "); out += last; add(first, " ", ""); add(prefix, ", ", ""); break;
    case 7: add(prefix, "", " "); out += last; add(first, " ", ""); add(suffix, " ", ""); break;
    default: add(first, "", " "); out += last; break;
    }
    return out;
}

void SplitPersonName(int nFormat, const std::string& fullName, std::string& first, std::string& last,
                     std::string& prefix, std::string& suffix) {
    // The outputs are cleared before the full name is read, so fullName must not be the same
    // string as one of them.
    first.clear();
    last.clear();
    prefix.clear();
    suffix.clear();

    std::vector<std::string> rest;
    for (const std::string& word : SplitWords(fullName)) {
        // The commas are removed only for the title test; a word that is no title keeps its comma,
        // which formats 1, 4 and 6 need below. In format 1 "Novak, Ing. Jan" leaves "Novak, Jan"
        // and the prefix "Ing.".
        std::string bare = word;
        while (!bare.empty() && bare.back() == ',') bare.pop_back();
        if (IsNamePrefixTitle(bare)) AppendWord(prefix, bare);
        else if (IsNameSuffixTitle(bare)) AppendWord(suffix, bare);
        else rest.push_back(word);
    }
    // Trimming removes a comma that only separated a title: "Novak Jan, Ing." becomes "Novak Jan",
    // so format 6 finds no comma in it.
    std::string name = TrimName(JoinWords(rest, 0));

    switch (nFormat) {
    case 1:
    case 4:
        if (std::size_t comma = name.find(','); comma != std::string::npos) {
            last = TrimName(std::string_view(name).substr(0, comma));
            first = TrimName(std::string_view(name).substr(comma + 1));
        } else {
            last = name;
        }
        break;
    case 6:
        if (std::size_t comma = name.find(','); comma != std::string::npos) {
            // What still follows the comma is a title missing from the tables; it goes after the
            // known ones. The prefix must be taken before name is cut on the next line.
            AppendWord(prefix, TrimName(std::string_view(name).substr(comma + 1)));
            name = TrimName(std::string_view(name).substr(0, comma));
        }
        SplitAtBlank(name, false, first, last);
        break;
    case 2:
    case 5:
    case 7:
        SplitAtBlank(name, false, first, last);
        break;
    default:
        SplitAtBlank(name, true, first, last);
        break;
    }
}
