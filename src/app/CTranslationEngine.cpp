/*
 * Turns text ids such as "#1007", and strings with inline language segments, into text of the
 * current language, with the user's personal texts taking precedence. Loading a language file
 * builds a fresh set of tables aside and swaps it in under the exclusive lock, while lookups read
 * under the shared lock. Personal texts sit in a table of their own and are compared with the
 * official ones as they are accepted, so the language letters come first, then the language file,
 * then the personal file. Ids translated on the UI thread also feed the recent list that the
 * translation editor shows.
 */
#include "app/CTranslationEngine.h"

#include <ctime>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "app/CTranslateLangString.h"
#include "app/LanguageTable.h"
#include "app/TyvTextFile.h"
#include "core/StringUtil.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace {

/// American school terms, applied in this order.
constexpr std::pair<const char*, const char*> kTerminologyRows[] = {
    {"subject", "course"},     {"lesson", "section"},     {"subjects", "courses"}, {"lessons", "sections"},
    {"seminar", "course"},     {"seminars", "courses"},   {"groups", "sections"},  {"room", "classroom"},
    {"rooms", "classrooms"},   {"lesson(s)", "section(s)"},
};

// The hyphen, quotes and line breaks are not in the set, so "lesson-plan" keeps its word.
bool IsTerminologyBoundary(char c) {
    return c == ' ' || c == '.' || c == ',' || c == '(' || c == ':' || c == ';' || c == '/' || c == ')';
}

/// Replaces every occurrence of the word that stands between boundaries.
void ReplaceTerminologyWord(std::string& s, const std::string& word, const std::string& replacement) {
    std::size_t pos = s.find(word);
    while (pos != std::string::npos) {
        const std::size_t after = pos + word.size();
        const bool bBefore = pos == 0 || IsTerminologyBoundary(s[pos - 1]);
        const bool bAfter = after >= s.size() || IsTerminologyBoundary(s[after]);
        if (bBefore && bAfter) s.replace(pos, word.size(), replacement);
        // The search goes on inside the new text, and the boundary test stops it from replacing
        // twice: "room" becomes "classroom", whose inner "room" is found next but follows an "s"
        // and stays.
        pos = s.find(word, pos + 1);
    }
}

std::string CapitaliseFirst(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

const std::string kAliasMark = "->";

/// Writes the text as the personal file holds it: a line break (CR or LF) becomes the four
/// characters \r\n, and the LF of a CR LF pair is dropped, so the pair gives one escape.
std::string EscapePersonalText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\\r\\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

/// The text with every LF stored as CR LF, as a stream opened in text mode writes it.
std::string ToTextModeBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Numbers are not padded: 7 March 2024, 9:05 gives "2024_3_7__9_5". tm_year counts from 1900 and
// tm_mon from 0, hence the additions.
std::string FormatBackupStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{}_{}_{}__{}_{}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min);
}

}  // namespace

// AcceptPersonalText refuses these ids and NoteRecentText keeps them off the recent list.
bool IsUntranslatableTextId(int nTextId) { return nTextId == 1079 || (nTextId >= 2663 && nTextId <= 2666); }

// Finds one language's part in a text like "Skola[e]School", where a tag names the language of
// what follows it and text before the first tag belongs to 's'. One pass notes the first segment
// of the wanted language and of the fallback. For 'e' the segment starts at 8 and runs to the end,
// "School"; for 's' it starts at 0 and ends at the tag's bracket at 7. False means that neither
// language occurs.
bool FindInlineLanguageSegment(const std::string& text, int nLanguage, int nFallback, std::string& out) {
    constexpr std::size_t npos = std::string::npos;
    const std::size_t n = text.size();
    int nRunning = 's';
    std::size_t curStart = npos, curEnd = npos, fbStart = npos, fbEnd = npos;
    for (std::size_t i = 0; i < n; ++i) {
        if (curStart == npos && nRunning == nLanguage) curStart = i;
        if (fbStart == npos && nRunning == nFallback) fbStart = i;
        if (i >= 2 && text[i] == ']' && text[i - 2] == '[') {
            // A tag at the very end, or directly followed by another "[", has no text of its own
            // and does not switch the language. In "Skola[e]" the 'e' is therefore not found and
            // the fallback 's' gives "Skola".
            if (i != n - 1 && text[i + 1] != '[') nRunning = static_cast<unsigned char>(text[i - 1]);
            if (curStart != npos && curEnd == npos && i > curStart) curEnd = i;
            if (fbStart != npos && fbEnd == npos && i > fbStart) fbEnd = i;
        }
    }
    const auto take = [&](std::size_t start, std::size_t end) {
        if (end == npos) {
            out = text.substr(start);
        } else {
            // The end is the index of the tag's "]", so the two characters "[" and letter before
            // it are taken off: from 0 to 7 the length is 7 - 0 - 2 = 5, "Skola".
            out = end >= start + 2 ? text.substr(start, end - start - 2) : std::string();
        }
        return true;
    };
    if (curStart != npos) return take(curStart, curEnd);
    if (fbStart != npos) return take(fbStart, fbEnd);
    return false;
}

CTranslationEngine::STables::STables(bool bSized) {
    static_assert(kTextSlots < 0xFFFF, "a slot's place is kept in 16 bits");
    // An unsized set, as the engine holds before the first language file, has no places, so Find
    // gives null for any slot.
    if (bSized) m_place.resize(kTextSlots);
}

const CTranslationEngine::STables::SSlot* CTranslationEngine::STables::Find(int nSlot) const {
    if (nSlot < 0 || static_cast<std::size_t>(nSlot) >= m_place.size()) return nullptr;
    // Places count from 1, and 0 marks a slot without texts, which is why the index below is one
    // less.
    const std::uint16_t nPlace = m_place[static_cast<std::size_t>(nSlot)];
    return nPlace == 0 ? nullptr : &m_slots[nPlace - 1u];
}

// The member pointer picks the field, so one lookup serves all the texts of a slot. A bad or
// unfilled slot gives an empty string and needs no check by the caller.
const std::string& CTranslationEngine::STables::Text(int nSlot, std::string SSlot::*pText) const {
    static const std::string* s_pEmpty = new std::string;  // left to the process's end
    const SSlot* pSlot = Find(nSlot);
    return pSlot ? pSlot->*pText : *s_pEmpty;
}

// Gives the slot its storage on first use: the first slot taken gets place 1 and lives in
// m_slots[0]. The set must be sized, as at() throws for a number outside it.
CTranslationEngine::STables::SSlot& CTranslationEngine::STables::Take(int nSlot) {
    std::uint16_t& nPlace = m_place.at(static_cast<std::size_t>(nSlot));
    if (nPlace == 0) {
        m_slots.emplace_back();
        nPlace = static_cast<std::uint16_t>(m_slots.size());
    }
    return m_slots[nPlace - 1u];
}

namespace {

/// A slot of a text table; empty for a table not filled yet (the tables and the personal
/// texts are made when a language file or a personal text comes, not at start-up).
const std::string& TranslationSlot(const std::vector<std::string>& table, int nSlot) {
    static const std::string s_empty;
    return nSlot >= 0 && static_cast<std::size_t>(nSlot) < table.size() ? table[static_cast<std::size_t>(nSlot)]
                                                                        : s_empty;
}

}  // namespace

// The thread that constructs the engine counts as the UI thread, and NoteRecentText ignores the
// others.
CTranslationEngine::CTranslationEngine()
    : m_pTables(std::make_unique<STables>()), m_uiThread(std::this_thread::get_id()) {}

CTranslationEngine::~CTranslationEngine() = default;

// The -1 for a foreign id can be passed on to Text and TranslationSlot, which answer it with an
// empty string.
int CTranslationEngine::SlotOf(int nTextId) {
    return nTextId >= kFirstTextId && nTextId <= kLastTextId ? nTextId - kFirstTextId : -1;
}

// This changes the letters but not the tables: texts looked up by id stay those of the last file
// until LoadLangLines runs again.
void CTranslationEngine::SetLanguageLetters(int nLanguage) {
    m_nLanguage.store(nLanguage);
    m_nFallbackLanguage.store(::GetFallbackLanguage(nLanguage));
    NoteTranslationsChanged();
}

std::string CTranslationEngine::TranslateText(const std::string& text) const {
    std::shared_lock lock(m_mutex);
    return TranslateWith(text, *m_pTables, true);
}

// Takes no lock itself; TranslateText holds it. The tables are a parameter so that LoadLangLines
// can resolve an alias against the set it is still filling, with bNote false to keep such lookups
// off the recent list.
std::string CTranslationEngine::TranslateWith(const std::string& text, const STables& tables, bool bNote) const {
    if (text.empty()) return {};
    if (text.size() > 3 && text[0] == '#') {
        const int nId = ReadTextIdNumber(std::string_view(text).substr(1));
        const int nSlot = SlotOf(nId);
        if (nSlot < 0) return "???";
        const std::string& personal = TranslationSlot(m_personal, nSlot);
        std::string result;
        if (!m_bEnglishTexts.load()) {
            result = tables.Text(nSlot, &STables::SSlot::m_text);
            // The school terms are replaced before the personal text is put in, so here a personal
            // text shows as typed. In the English branch the replacement comes last and covers it
            // too.
            ReplaceTerminology(result);
            if (!personal.empty()) result = personal;
            if (bNote) NoteRecentText(nId);
        } else {
            result = tables.Text(nSlot, &STables::SSlot::m_english);
            if (!personal.empty()) result = personal;
            if (bNote) NoteRecentText(nId);
            ReplaceTerminology(result);
        }
        return result;
    }
    return TranslateInline(text);
}

std::string CTranslationEngine::TranslateInline(const std::string& text) const {
    std::string segment;
    if (!FindInlineLanguageSegment(text, m_nLanguage.load(), m_nFallbackLanguage.load(), segment)) return text;
    ReplaceTerminology(segment);
    return segment;
}

// For strings that may or may not be an id: whatever is not an id from 1 to 5999 comes back
// unchanged, without the search for inline segments that TranslateText would make.
std::string CTranslationEngine::TranslateIfTextId(const std::string& text) const {
    if (text.size() < 3 || text[0] != '#') return text;
    const int nId = ReadTextIdNumber(std::string_view(text).substr(1));
    if (nId >= 1 && nId <= 5999) return TranslateText("#" + std::to_string(nId));
    return text;
}

int CTranslationEngine::FindTextId(const std::string& text) const {
    if (text.empty()) return -1;
    std::shared_lock lock(m_mutex);
    for (int nId = kFirstTextId; nId <= 5999; ++nId) {
        const std::string& entry = m_pTables->Text(nId - kFirstTextId, &STables::SSlot::m_text);
        // Trailing punctuation is trimmed from the table's text but not from the argument, so
        // callers pass it already trimmed. Of equal texts the lowest id wins, and personal texts
        // are not searched.
        if (!entry.empty() && TrimTrailingPunctuation(entry) == text) return nId;
    }
    return -1;
}

std::string CTranslationEngine::TextToTextId(const std::string& text) const {
    const int nId = FindTextId(text);
    return nId < 0 ? text : "#" + std::to_string(nId);
}

// Acts for US English alone. Each row is applied as written and with a capital first letter, so
// "lesson" and "Lesson" change but "LESSON" does not.
void CTranslationEngine::ReplaceTerminology(std::string& text) const {
    if (m_nLanguage.load() != kLanguageUsEnglish) return;
    for (const auto& [word, replacement] : kTerminologyRows) {
        ReplaceTerminologyWord(text, word, replacement);
        ReplaceTerminologyWord(text, CapitaliseFirst(word), CapitaliseFirst(replacement));
    }
}

bool CTranslationEngine::LoadLangFile(const std::filesystem::path& path) {
    // The lines as views into the file's bytes: a language file has some ten thousand lines,
    // read once.
    std::string bytes;
    std::vector<std::string_view> lines;
    if (!ReadTyvFileLineViews(path, bytes, lines)) return false;
    // The views point into bytes, which has to live until this call returns; the tables keep
    // copies.
    LoadLangLines(lines);
    return true;
}

void CTranslationEngine::LoadLangLines(const std::vector<std::string>& lines) {
    LoadLangLines(std::vector<std::string_view>(lines.begin(), lines.end()));
}

void CTranslationEngine::LoadLangLines(const std::vector<std::string_view>& lines) {
    const int nLanguage = m_nLanguage.load();
    m_nFallbackLanguage.store(::GetFallbackLanguage(nLanguage));
    const std::string fallbackCode = LangLetterToUpperCode(m_nFallbackLanguage.load());
    const std::string ownCode = LangLetterToUpperCode(nLanguage);

    // Filled without the lock, so other threads go on reading the old tables during the parse.
    auto pNew = std::make_unique<STables>(true);
    int nSlot = -1;
    std::string resolved;  // a line with escapes, resolved; the others are read where they are
    for (const std::string_view raw : lines) {
        std::string_view line = raw;
        if (raw.find('\\') != std::string_view::npos) {
            resolved = ResolveTyvEscapes(raw);
            line = resolved;
        }
        if (line.empty() || line[0] == '/') continue;
        if (line[0] == '#') {
            // An id line applies to the lines after it, up to the next id line. An id out of range
            // gives -1, and the lines under it are skipped.
            nSlot = SlotOf(ReadTextIdNumber(line.substr(1)));
            continue;
        }
        if (nSlot < 0) continue;
        if (line.compare(0, 3, " ->") == 0) {
            // In " -> #1007" the target starts at index 4. It is resolved at once from the lines
            // read so far, so the target's entry has to stand earlier in the file.
            const std::string target = line.size() > 4 ? std::string(line.substr(4)) : std::string();
            const std::string result = TranslateWith(target, *pNew, false);
            STables::SSlot& slot = pNew->Take(nSlot);
            slot.m_text = result;
            slot.m_english = result;
            // The mark tells the editor's filters and NoteRecentText that this entry merely
            // repeats another.
            slot.m_own = kAliasMark;
            continue;
        }
        if (!IsTyvTextLine(line)) continue;
        const std::string_view code = line.substr(0, 2);
        const std::string_view text = ExtractTyvTextViewToLastBracket(line);
        // A line of the own language needs at least seven characters to count, so an empty "XX []"
        // leaves the fallback text in place.
        const bool bOwn = !ownCode.empty() && code == ownCode && line.size() > 6;
        if (code != "EN" && code != "EX" && code != fallbackCode && !bOwn) continue;
        STables::SSlot& slot = pNew->Take(nSlot);
        if (code == "EN" && slot.m_english.empty()) slot.m_english = text;
        if (code == "EX" && slot.m_ex.empty()) slot.m_ex = text;
        // The fallback fills m_text while it is empty, and the own language below overwrites it,
        // so the order of the lines does not matter. If a code is repeated, the first line wins
        // for EN, EX and the fallback, the last one for the own language.
        if (code == fallbackCode && slot.m_text.empty()) slot.m_text = text;
        if (bOwn) {
            slot.m_text = text;
            slot.m_own = text;
        }
    }
    {
        std::unique_lock lock(m_mutex);
        m_pTables = std::move(pNew);
    }
    NoteTranslationsChanged();
}

// Starts by emptying the personal table, so without a file there are no personal texts. Lines of
// another language are passed over. The language file must be loaded before, since a text is
// refused when it equals the official one.
SPersonalLoadResult CTranslationEngine::LoadPersonalTexts(const std::string& basePath) {
    SPersonalLoadResult result;
    m_bPersonalTextsChanged = false;
    {
        // The lock ends with this block because AcceptPersonalText takes it again for each text,
        // and a thread must not lock a mutex that it already holds.
        std::unique_lock lock(m_mutex);
        for (std::string& s : m_personal) s.clear();
    }
    NoteTranslationsChanged();
    const std::string path = basePath + ".tyv";
    std::vector<std::string> lines;
    if (!ReadTyvFileLines(path, lines)) return result;
    result.m_bFileFound = true;

    const std::string code = LangLetterToUpperCode(m_nLanguage.load());
    int nId = -1;
    bool bHaveId = false;
    for (const std::string& raw : lines) {
        const std::string line = ResolveTyvEscapes(raw);
        if (line.empty() || line[0] == '/') continue;
        if (line[0] == '#') {
            nId = ReadTextIdNumber(std::string_view(line).substr(1));
            bHaveId = true;
            continue;
        }
        if (code.empty() || line.compare(0, 2, code) != 0) continue;
        if (!bHaveId || nId < kFirstTextId || nId > kLastTextId) continue;
        if (AcceptPersonalText(nId, ExtractTyvTextToFirstBracket(line)))
            ++result.m_nAccepted;
        else
            ++result.m_nRefused;
    }

    if (result.m_nRefused > 0) {
        tyvBox(fmt::format("{} string(s) were accepted in the official lang file.\r\nThese will now be removed from "
                           "your personal file. A backup copy is also saved.\r\n\r\nThank you, Tyv Team",
                           result.m_nRefused));
        // The copy is made before SavePersonalTexts rewrites the file, because the table then
        // holds the accepted texts alone.
        result.m_strBackupPath = basePath + "_" + FormatBackupStamp() + ".tyv";
        std::error_code ec;
        std::filesystem::copy_file(path, result.m_strBackupPath, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        SavePersonalTexts(basePath);
    }
    return result;
}

// Leaves m_bPersonalTextsChanged alone: the editor raises it after an edit, while loading from the
// file must not count as a change.
bool CTranslationEngine::AcceptPersonalText(int nTextId, const std::string& text) {
    if (IsUntranslatableTextId(nTextId)) return false;
    const int nSlot = SlotOf(nTextId);
    if (nSlot < 0) return false;
    NoteTranslationsChanged();
    std::unique_lock lock(m_mutex);
    const auto slot = static_cast<std::size_t>(nSlot);
    if (text != m_pTables->Text(nSlot, &STables::SSlot::m_own)) {
        // The table gets its full size with the first accepted text; until then TranslationSlot
        // answers with an empty string.
        if (m_personal.size() < static_cast<std::size_t>(kTextSlots)) m_personal.resize(kTextSlots);
        m_personal[slot] = text;
        return true;
    }
    // A text equal to the official one is not kept, and an earlier personal text goes with it, so
    // the official text shows again.
    if (slot < m_personal.size()) m_personal[slot].clear();
    return false;
}

std::string CTranslationEngine::FormatPersonalTexts() const {
    const std::string code = LangLetterToUpperCode(m_nLanguage.load());
    std::string text;
    std::shared_lock lock(m_mutex);
    for (int nSlot = 0; nSlot < kTextSlots; ++nSlot) {
        const std::string& personal = TranslationSlot(m_personal, nSlot);
        // An emptied text is left out here, which is how a removed translation disappears from the
        // file.
        if (personal.empty()) continue;
        text += "#" + std::to_string(nSlot + kFirstTextId) + "\n";
        text += code + " [" + EscapePersonalText(personal) + "]\r\n\r\n";
    }
    return ToTextModeBytes(text);
}

bool CTranslationEngine::SavePersonalTexts(const std::string& basePath) {
    if (!WriteStringToFile(basePath + ".tyv", FormatPersonalTexts())) return false;
    // Lowered after a successful write alone, so that a failed save still counts as unsaved.
    m_bPersonalTextsChanged = false;
    return true;
}

// Like the getters below, returns a copy made under the lock, since a reference into the tables
// would dangle once LoadLangLines swaps them.
std::string CTranslationEngine::GetText(int nTextId) const {
    const int nSlot = SlotOf(nTextId);
    std::shared_lock lock(m_mutex);
    return m_pTables->Text(nSlot, &STables::SSlot::m_text);
}

std::string CTranslationEngine::GetTextEnglish(int nTextId) const {
    const int nSlot = SlotOf(nTextId);
    std::shared_lock lock(m_mutex);
    return m_pTables->Text(nSlot, &STables::SSlot::m_english);
}

std::string CTranslationEngine::GetTextOwn(int nTextId) const {
    const int nSlot = SlotOf(nTextId);
    std::shared_lock lock(m_mutex);
    return m_pTables->Text(nSlot, &STables::SSlot::m_own);
}

std::string CTranslationEngine::GetTextEx(int nTextId) const {
    const int nSlot = SlotOf(nTextId);
    std::shared_lock lock(m_mutex);
    return m_pTables->Text(nSlot, &STables::SSlot::m_ex);
}

std::string CTranslationEngine::GetTextPersonal(int nTextId) const {
    const int nSlot = SlotOf(nTextId);
    std::shared_lock lock(m_mutex);
    return TranslationSlot(m_personal, nSlot);
}

// Runs under the caller's shared lock, which does not keep other readers out; the thread test is
// what protects the list and the id set. GetRecentTextIds takes no lock, so it belongs on the UI
// thread too.
void CTranslationEngine::NoteRecentText(int nTextId) const {
    if (std::this_thread::get_id() != m_uiThread) return;
    if (IsUntranslatableTextId(nTextId)) return;
    const int nSlot = SlotOf(nTextId);
    if (nSlot < 0 || m_pTables->Text(nSlot, &STables::SSlot::m_own) == kAliasMark) return;
    // An id already listed keeps its place, so the order is that of first showing, not of the
    // latest.
    if (m_recentIds.count(nTextId)) return;
    // Trimming comes before the insertion, so the list can hold kRecentTextLimit + 1 entries. The
    // id is erased from the set as well, or a dropped text could not be listed again.
    while (static_cast<int>(m_listRecentTexts.size()) > kRecentTextLimit) {
        m_recentIds.erase(m_listRecentTexts.back()->m_nTextId);
        m_listRecentTexts.pop_back();
    }
    m_listRecentTexts.push_front(std::make_unique<CTranslateLangString>(nTextId));
    m_recentIds.insert(nTextId);
}

std::vector<int> CTranslationEngine::GetRecentTextIds() const {
    std::vector<int> ids;
    ids.reserve(m_listRecentTexts.size());
    for (const auto& p : m_listRecentTexts) ids.push_back(p->m_nTextId);
    return ids;
}
