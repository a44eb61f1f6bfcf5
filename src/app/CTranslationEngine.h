#pragma once
// CTranslationEngine: the text tables of the user-interface language and the one
// call that turns a text id, an inline multi-language text or a plain text into the
// text to show. It implements the platform's translation hook, so TranslateText
// anywhere in the program ends here once the application has installed it.
//
// Tables (6000 slots each, slot = text id - 1000; an empty string means no text):
//   text      the current language's text, else the fallback language's, or an alias's
//   english   the English text, or an alias's
//   own       the current language's own text only; "->" for an alias
//   ex        the translators' note line ("EX")
//   personal  the user's own translation; when not empty it wins over the others
//
// Readers on any thread take a shared lock; loading builds the new tables aside and
// swaps them in, so a worker never sees a half-filled table.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/Translate.h"

class CTranslateLangString;

inline constexpr int kFirstTextId = 1000;
inline constexpr int kLastTextId = 6999;
inline constexpr int kTextSlots = 6000;
/// The recent-text list is cut to this many entries before each addition.
inline constexpr int kRecentTextLimit = 300;

/// The segment of an inline multi-language text for the language, else for the fallback
/// language; false (and out untouched) when the text has neither. Markers are "[x]"; the
/// text before the first marker is language 's'; a marker directly followed by another
/// marker, or at the very end, starts no segment.
bool FindInlineLanguageSegment(const std::string& text, int nLanguage, int nFallback, std::string& out);

/// What loading a personal translation file gave.
struct SPersonalLoadResult {
    bool m_bFileFound = false;
    int m_nAccepted = 0;
    int m_nRefused = 0;
    std::string m_strBackupPath;  ///< the backup copy made when texts were refused
};

class CTranslationEngine final : public ITranslationEngine {
public:
    CTranslationEngine();
    ~CTranslationEngine() override;
    CTranslationEngine(const CTranslationEngine&) = delete;
    CTranslationEngine& operator=(const CTranslationEngine&) = delete;

    /// A text id, an inline text or a plain text in the current language.
    std::string TranslateText(const std::string& text) const override;
    /// A text id from 1 to 5999 translated; any other text unchanged.
    std::string TranslateIfTextId(const std::string& text) const;
    /// The id (1000 .. 5999) whose current text, without trailing " ", ".", ":" and ">",
    /// equals the text; -1 when none (and for an empty text).
    int FindTextId(const std::string& text) const override;
    /// "#" and the id FindTextId finds, else the text unchanged.
    std::string TextToTextId(const std::string& text) const;
    /// American school terms in place of the usual ones, only in US English.
    void ReplaceTerminology(std::string& text) const;

    // --- language state --------------------------------------------------------
    int GetLanguage() const { return m_nLanguage.load(); }
    int GetFallbackLanguage() const { return m_nFallbackLanguage.load(); }
    /// Sets the language letter and its fallback by the fixed rule; the tables stay.
    void SetLanguageLetters(int nLanguage);
    bool GetEnglishTexts() const { return m_bEnglishTexts.load(); }
    void SetEnglishTexts(bool bOn) {
        m_bEnglishTexts.store(bOn);
        NoteTranslationsChanged();
    }

    // --- the language file -----------------------------------------------------
    /// Fills the text, English, own and note tables for the current language from the
    /// file; false (tables unchanged) when it cannot be read. The personal table stays.
    bool LoadLangFile(const std::filesystem::path& path);
    /// The same from lines already read.
    void LoadLangLines(const std::vector<std::string>& lines);
    void LoadLangLines(const std::vector<std::string_view>& lines);

    // --- personal translations -------------------------------------------------
    /// Empties the personal table, then reads basePath + ".tyv" (lines of the current
    /// language). Texts equal to the official ones are refused; when any is refused the
    /// user is told, the file is copied to basePath + "_Y_M_D__H_M.tyv" and rewritten.
    SPersonalLoadResult LoadPersonalTexts(const std::string& basePath);
    /// Stores the text as the id's personal text, or refuses it (false, slot emptied) when it
    /// equals the official text; ids 1079 and 2663 to 2666 are always refused, unchanged.
    bool AcceptPersonalText(int nTextId, const std::string& text);
    /// Writes every personal text to basePath + ".tyv"; false when it cannot be written.
    bool SavePersonalTexts(const std::string& basePath);
    /// The file's bytes as SavePersonalTexts writes them.
    std::string FormatPersonalTexts() const;
    bool m_bPersonalTextsChanged = false;  ///< set by the translation editor, cleared by save and load

    // --- table access ----------------------------------------------------------
    std::string GetText(int nTextId) const;
    std::string GetTextEnglish(int nTextId) const;
    std::string GetTextOwn(int nTextId) const;
    std::string GetTextEx(int nTextId) const;
    std::string GetTextPersonal(int nTextId) const;

    // --- recently shown texts ----------------------------------------------------
    /// Puts the id at the front of the recent-text list (user-interface thread only; never
    /// ids 1079 and 2663 to 2666 nor aliases; an id already listed stays where it is).
    void NoteRecentText(int nTextId) const;
    /// The listed ids, newest first.
    std::vector<int> GetRecentTextIds() const;
    /// The thread whose calls are noted (the constructing thread until set).
    void SetUserInterfaceThread(std::thread::id id) { m_uiThread = id; }

private:
    struct STables {
        /// A text id's texts: the shown one, the English one, the user's language's own one and
        /// the "EX" one.
        struct SSlot {
            std::string m_text, m_english, m_own, m_ex;
        };
        /// Where each of the kTextSlots ids has its texts in m_slots, plus one (0: none). A
        /// language file names about a third of the ids: only those get their four texts.
        std::vector<std::uint16_t> m_place;
        std::vector<SSlot> m_slots;
        /// Empty tables (every slot reads as empty), or tables that take texts (Take).
        explicit STables(bool bSized = false);
        /// The id's texts, or null when it has none.
        const SSlot* Find(int nSlot) const;
        /// The id's texts, made empty at the first call for it (sized tables only).
        SSlot& Take(int nSlot);
        /// One of the id's texts; empty for an id without texts.
        const std::string& Text(int nSlot, std::string SSlot::*pText) const;
    };

    std::string TranslateWith(const std::string& text, const STables& tables, bool bNote) const;
    std::string TranslateInline(const std::string& text) const;
    static int SlotOf(int nTextId);

    mutable std::shared_mutex m_mutex;
    std::unique_ptr<STables> m_pTables;
    std::vector<std::string> m_personal;
    std::atomic<int> m_nLanguage{'e'};
    std::atomic<int> m_nFallbackLanguage{'e'};
    std::atomic<bool> m_bEnglishTexts{false};
    std::thread::id m_uiThread;
    mutable std::list<std::unique_ptr<CTranslateLangString>> m_listRecentTexts;
    mutable std::unordered_set<int> m_recentIds;  ///< the ids of m_listRecentTexts
};

/// True for the ids that never carry a personal text and never enter the recent list.
bool IsUntranslatableTextId(int nTextId);
