/*
 * Turns text ids, string resource numbers and inline multi-language texts into text of the current
 * language. TranslateText and FindTextId ask the installed engine, or the built-in one when none
 * is installed, and most other lookups end in one of these two. The state is process-wide: a
 * shared mutex guards the resource and text tables, a second mutex guards the engine pointer, and
 * the language letters and the revision are atomics. Installing an engine or changing the built-in
 * texts raises the revision once the change is in place, so a holder of translated texts can tell
 * that they may be out of date.
 */
#include "platform/Translate.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

/// String resources known so far: resource number -> the text id it holds.
const std::pair<int, const char*> kStringResources[] = {
    {61699, "#1763"}, {62447, "#1633"}, {62449, "#1635"}, {62450, "#1636"}, {62452, "#1638"},
    {62454, "#1640"}, {62461, "#1647"}, {62463, "#2100"}, {62464, "#1655"}, {62475, "#1666"},
    {62476, "#1667"}, {62477, "#1668"}, {62485, "#1676"}, {62486, "#1677"}, {62487, "#1678"},
    {62488, "#1679"}, {62490, "#1681"}, {62500, "#1690"}, {62501, "#1691"}, {62512, "#1701"},
    {62491, "#6800"}, {62572, "#6801"}, {62593, "#6802"}, {62594, "#6803"},
    {62515, "#1704"}, {62557, "#1745"}, {62559, "#1079"}, {62577, "#1765"}, {62585, "#1773"},
    {62590, "#1778"}, {62592, "#1780"}, {62603, "#1790"}, {62604, "#1791"}, {62605, "#1792"},
    {62606, "#1793"}, {62609, "#1796"}, {62610, "#1797"}, {62615, "#1802"}, {62616, "#1803"},
    {62660, "#1845"}, {62669, "#1854"}, {62678, "#1862"}, {62684, "#1868"}, {62687, "#1870"},
    {62850, "#2026"}, {62851, "#2027"}, {62867, "#2037"}, {62871, "#2041"}, {62873, "#2043"},
    {62874, "#2044"}, {62903, "#2071"}, {62919, "#2087"}, {62923, "#2091"}, {62926, "#2093"},
    {62941, "#2108"}, {62950, "#2117"}, {62953, "#2120"}, {62973, "#2140"}, {62975, "#2142"},
    {62976, "#2143"}, {62999, "#2166"}, {63000, "#2167"}, {63002, "#2169"}, {63004, "#2171"},
    {63006, "#2173"}, {63016, "#2183"}, {63017, "#2184"}, {63018, "#2185"}, {63019, "#2186"},
    {63020, "#2187"}, {63021, "#2188"}, {63022, "#2189"}, {63026, "#2193"}, {63027, "#2194"},
    {63030, "#2197"}, {63050, "#2215"}, {63052, "#2217"}, {63053, "#2218"}, {63055, "#2220"},
    {63056, "#2560"}, {63059, "#2563"}, {63083, "#1011"}, {63084, "#1048"}, {63085, "#1035"},
    {63087, "#2226"}, {63088, "#2423"}, {63089, "#1687"}, {63092, "#1643"}, {63095, "#1689"},
    {63096, "#1688"}, {63105, "#1532"}, {63106, "#1533"}, {63107, "#1534"}, {63108, "#1211"},
    {63109, "#1020"}, {63110, "#1383"}, {63111, "#2627"}, {63126, "#1385"}, {63127, "#2625"},
    {63128, "#2641"}, {63130, "#2651"}, {63131, "#2662"}, {63132, "#1266"}, {63134, "#1101"},
    {63135, "#1075"}, {63136, "#1504"}, {63137, "#1064"}, {63138, "#1067"}, {63140, "#1026"},
    {63141, "#1097"}, {63145, "#2680"}, {63146, "#1535"}, {63147, "#2689"}, {63153, "#2694"},
    {63154, "#2695"}, {63164, "#1092"}, {63171, "#2728"}, {63172, "#2729"}, {63173, "#2730"},
    {63179, "#1085"}, {63181, "#2739"}, {63188, "#2753"}, {63193, "#1025"}, {63213, "#2786"},
    {63214, "#2787"}, {63220, "#2808"}, {63223, "#2844"}, {63225, "#2825"}, {63227, "#2609"},
};

// One mutex covers both maps: lookups take it shared, registering and clearing take it
// exclusively.
struct Tables {
    std::shared_mutex mutex;
    std::unordered_map<int, std::string> resources;
    std::unordered_map<int, std::string> texts;
    Tables() {
        // emplace keeps the first entry if a number occurs twice in the list;
        // RegisterStringResource can still replace it later.
        for (const auto& [id, text] : kStringResources) resources.emplace(id, text);
    }
};

// The tables are built on the first call, so a registration made during another source file's
// static initialization already finds them filled.
Tables& GetTables() {
    static Tables s_tables;
    return s_tables;
}

std::atomic<char> s_cLanguage{'e'};
std::atomic<char> s_cFallback{'e'};

std::mutex s_engineMutex;
std::atomic<std::uint64_t> s_nTranslationRevision{0};
std::shared_ptr<const ITranslationEngine> s_engine;

/// The built-in engine: the registered table for text ids, inline segments otherwise.
class CBuiltinTranslationEngine final : public ITranslationEngine {
public:
    // Ids are looked up by value, so "#0012" and "#12" reach the same entry. An id without an
    // entry comes back exactly as it was spelled.
    std::string TranslateText(const std::string& text) const override {
        if (text.empty()) return text;
        if (const int id = ParseTextId(text); id >= 0) {
            Tables& t = GetTables();
            std::shared_lock lock(t.mutex);
            const auto it = t.texts.find(id);
            return it != t.texts.end() ? it->second : text;
        }
        return ExtractLanguageSegment(text, GetLanguageLetter(), GetFallbackLanguageLetter());
    }
    // Scans the whole table, as there is no index by text. The map has no fixed order, so the
    // lowest matching id is chosen to give the same answer every time.
    int FindTextId(const std::string& text) const override {
        if (text.empty()) return -1;
        Tables& t = GetTables();
        std::shared_lock lock(t.mutex);
        int nFound = -1;
        for (const auto& [id, value] : t.texts) {
            std::string trimmed = value;
            // Stops at one character, so a text such as ":" stays findable. Only the stored value
            // is trimmed, not the text searched for: "Name" finds a stored "Name:".
            while (trimmed.size() > 1 && std::string_view(" .:>").find(trimmed.back()) != std::string_view::npos)
                trimmed.pop_back();
            if (id >= 1000 && id <= 5999 && trimmed == text && (nFound < 0 || id < nFound)) nFound = id;
        }
        return nFound;
    }
};

const CBuiltinTranslationEngine& GetBuiltinTranslationEngine() {
    static const CBuiltinTranslationEngine s_builtin;
    return s_builtin;
}

// Hands out a shared copy, so the engine outlives the caller's use of it even if another thread
// installs a different one meanwhile, and the mutex is not held while the engine works.
std::shared_ptr<const ITranslationEngine> GetInstalledTranslationEngine() {
    std::lock_guard lock(s_engineMutex);
    return s_engine;
}

// A stretch of an inline text in one language: the bytes from start up to, but not including, end.
struct Segment {
    char letter;
    std::size_t start;
    std::size_t end;
};

}  // namespace

void SetTranslationEngine(std::shared_ptr<const ITranslationEngine> engine) {
    {
        std::lock_guard lock(s_engineMutex);
        s_engine = std::move(engine);
    }
    // Comes after the new engine is stored: whoever sees the new revision must not still get the
    // old engine.
    NoteTranslationsChanged();
}

std::uint64_t GetTranslationRevision() { return s_nTranslationRevision.load(); }

void NoteTranslationsChanged() { ++s_nTranslationRevision; }

std::string TranslateText(const std::string& text) {
    const std::shared_ptr<const ITranslationEngine> engine = GetInstalledTranslationEngine();
    return engine ? engine->TranslateText(text) : GetBuiltinTranslationEngine().TranslateText(text);
}

// Reads the number leniently and passes it on in plain form: blanks or tabs and one "+" may
// precede the digits, so "# +0012" is translated as "#12".
std::string TranslateIfTextId(const std::string& text) {
    if (text.size() < 3 || text[0] != '#') return text;
    long long n = 0;
    std::size_t i = 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    // Stops as soon as n exceeds 5999, so a long run of digits cannot overflow; "#60001" ends at
    // 6000 and comes back unchanged.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= 5999; ++i) n = n * 10 + (text[i] - '0');
    return n >= 1 && n <= 5999 ? TranslateText("#" + std::to_string(n)) : text;
}

int FindTextId(const std::string& text) {
    const std::shared_ptr<const ITranslationEngine> engine = GetInstalledTranslationEngine();
    return engine ? engine->FindTextId(text) : GetBuiltinTranslationEngine().FindTextId(text);
}

std::string TextToTextId(const std::string& text) {
    const int nId = FindTextId(text);
    return nId < 0 ? text : "#" + std::to_string(nId);
}

std::string FormatTranslated(const std::string& format, const std::string& arg) {
    std::string text = TranslateText(format);
    // Searches once, so a "%s" inside the argument is left as it is.
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

// A registered resource leads to its text first: 62447 holds "#1633", which is then translated. A
// number without a resource is itself the text id, so 2825 becomes "#2825".
std::string TranslateId(int id) {
    if (id == 0) return {};
    {
        Tables& t = GetTables();
        std::shared_lock lock(t.mutex);
        if (const auto it = t.resources.find(id); it != t.resources.end()) {
            const std::string resource = it->second;
            // The built-in engine locks the same mutex, and a thread must not take a shared_mutex
            // it already holds. The text is copied beforehand because the entry may be replaced
            // once the lock is gone.
            lock.unlock();
            return TranslateText(resource);
        }
    }
    return TranslateText("#" + std::to_string(id));
}

std::string LoadTranslatedString(int resourceId) { return TranslateId(resourceId); }

std::string LoadTranslatedString(const char* text) { return text ? TranslateText(text) : std::string(); }

std::string LoadTranslatedString(const std::string& text) { return TranslateText(text); }

// Builds the result in one pass over the format, so a "%1" within the argument is not expanded
// again.
std::string FormatTranslatedId(int resourceOrTextId, const std::string& arg) {
    const std::string format = TranslateId(resourceOrTextId);
    std::string out;
    out.reserve(format.size() + arg.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        // Near the end compare looks at the characters that are left, so a lone "%" there does not
        // match and is copied. "%10" gives the argument followed by "0".
        if (format.compare(i, 2, "%1") == 0) {
            out += arg;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string LoadResourceString(int resourceId) {
    Tables& t = GetTables();
    std::shared_lock lock(t.mutex);
    const auto it = t.resources.find(resourceId);
    return it != t.resources.end() ? it->second : std::string();
}

void RegisterStringResource(int resourceId, const std::string& text) {
    Tables& t = GetTables();
    std::unique_lock lock(t.mutex);
    t.resources[resourceId] = text;
}

bool RegisterTranslation(const std::string& textId, const std::string& text) {
    const int id = ParseTextId(textId);
    if (id < 0) return false;
    Tables& t = GetTables();
    {
        std::unique_lock lock(t.mutex);
        t.texts[id] = text;
    }
    // Raised after the text is stored and the lock released, so a reader that sees the new
    // revision also finds the new text.
    NoteTranslationsChanged();
    return true;
}

void ClearTranslations() {
    Tables& t = GetTables();
    {
        std::unique_lock lock(t.mutex);
        t.texts.clear();
    }
    NoteTranslationsChanged();
}

int ParseTextId(const std::string& text) {
    // At most ten characters means at most nine digits, and 999999999 still fits an int, so the
    // loop below needs no overflow check.
    if (text.size() < 2 || text.size() > 10 || text[0] != '#') return -1;
    int id = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        id = id * 10 + (text[i] - '0');
    }
    return id;
}

void SetLanguageLetter(char letter) { s_cLanguage.store(letter); }
char GetLanguageLetter() { return s_cLanguage.load(); }
void SetFallbackLanguageLetter(char letter) { s_cFallback.store(letter); }
char GetFallbackLanguageLetter() { return s_cFallback.load(); }

// Cuts the text at its markers, then picks a segment. "Trieda[e]Class[h]..." gives 's' the bytes 0
// to 6 and 'e' the bytes 9 to 14. A text with a bracket but no marker is one 's' segment, and
// comes back whole for other letters too.
std::string ExtractLanguageSegment(const std::string& text, char letter, char fallback) {
    if (text.find('[') == std::string::npos) return text;
    const std::size_t n = text.size();
    std::vector<Segment> segments;
    Segment open{'s', 0, std::string::npos};
    bool bOpen = true;
    for (std::size_t i = 2; i < n; ++i) {
        if (text[i] != ']' || text[i - 2] != '[') continue;
        if (bOpen) {
            // Markers can overlap: in "[[]]" the second one begins at 1, before the open segment's
            // start at 3. Without the clamp the length taken at the end would wrap below zero.
            open.end = i - 2 > open.start ? i - 2 : open.start;
            segments.push_back(open);
            bOpen = false;
        }
        if (i + 1 < n && text[i + 1] != '[') {
            open = Segment{text[i - 1], i + 1, std::string::npos};
            bOpen = true;
        }
    }
    if (bOpen) {
        open.end = n;
        segments.push_back(open);
    }

    // The first segment of the letter; an empty lead segment yields to an explicit "[s]".
    const auto find = [&](char c) -> const Segment* {
        const Segment* found = nullptr;
        for (const Segment& s : segments) {
            if (s.letter != c) continue;
            // In "[e]Class[s]Trieda" the lead segment is empty, so for 's' the search goes on to
            // "Trieda"; a lead segment with text ends it.
            if (!found) found = &s;
            else if (found->start == 0 && found->end == 0) return &s;
            else break;
        }
        return found;
    };
    const Segment* s = find(letter);
    if (!s) s = find(fallback);
    return s ? text.substr(s->start, s->end - s->start) : text;
}
