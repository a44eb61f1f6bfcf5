/*
 * Loads texts from a language file into a table indexed by id minus kFirstTextId. An id line
 * selects the slot for the lines after it, until the next id line. TranslateText reads the slots,
 * and Load itself calls it to resolve aliases.
 */
#include "app/CLangRes.h"

#include "app/CTranslationEngine.h"
#include "app/LanguageTable.h"
#include "app/TyvTextFile.h"

CLangRes::CLangRes() : m_texts(kTextSlots) {}

void CLangRes::Load() {
    std::vector<std::string> lines;
    if (!ReadTyvFileLines(m_strPath, lines)) return;
    for (std::string& s : m_texts) s.clear();
    const std::string fallbackCode = LangLetterToUpperCode(m_nFallbackLanguage);
    const std::string ownCode = LangLetterToUpperCode(m_nLanguage);
    int nSlot = -1;
    for (const std::string& raw : lines) {
        if (raw.empty() || raw[0] == '/') continue;
        if (raw[0] == '#') {
            const int nId = ReadTextIdNumber(std::string_view(raw).substr(1));
            // An id out of range gives -1, so its lines are skipped instead of landing in the
            // previous id's slot.
            nSlot = nId >= kFirstTextId && nId <= kLastTextId ? nId - kFirstTextId : -1;
            continue;
        }
        const std::string line = ResolveTyvEscapes(raw);
        if (nSlot < 0) continue;
        std::string& slot = m_texts[static_cast<std::size_t>(nSlot)];
        if (line.compare(0, 3, " ->") == 0) {
            // Slots are filled in file order, so an alias to an id that comes later gets an empty
            // text.
            slot = TranslateText(line.size() > 4 ? line.substr(4) : std::string());
            continue;
        }
        if (!IsTyvTextLine(line)) continue;
        const std::string code = line.substr(0, 2);
        // Fallback text doesn't replace text already there, while the wanted language may
        // overwrite it, so either can come first in the file.
        if (!fallbackCode.empty() && code == fallbackCode && slot.empty()) slot = ExtractTyvTextToLastBracket(line);
        if (!ownCode.empty() && code == ownCode && line.size() > 6) slot = ExtractTyvTextToLastBracket(line);
    }
}

std::string CLangRes::TranslateText(const std::string& text) const {
    if (text.empty()) return {};
    if (text.size() > 3 && text[0] == '#') {
        const int nId = ReadTextIdNumber(std::string_view(text).substr(1));
        if (nId < kFirstTextId || nId > kLastTextId) return "???";
        return m_texts[static_cast<std::size_t>(nId - kFirstTextId)];
    }
    std::string segment;
    return FindInlineLanguageSegment(text, m_nLanguage, m_nFallbackLanguage, segment) ? segment : text;
}
