#pragma once
// The translation hook. Every shown text goes through TranslateText: a text id
// ("#" and a number, "#3589") becomes the current language's text, an inline
// multi-language text ("Trieda[e]Class[h]...") gives the current language's segment,
// a plain text comes back unchanged. String resources hold text ids.
//
// Until the language-file engine is installed (SetTranslationEngine) a built-in table
// answers: RegisterTranslation fills it, and an id without an entry comes back as the
// text id itself so that nothing is lost.

#include <cstdint>
#include <memory>
#include <string>

/// The engine behind TranslateText; the language-file engine implements it.
class ITranslationEngine {
public:
    virtual ~ITranslationEngine() = default;
    /// The translation of one text (text id, inline multi-language text or plain text).
    virtual std::string TranslateText(const std::string& text) const = 0;
    /// The id (1000 .. 5999) whose current text, without trailing " ", ".", ":" and ">",
    /// equals the text; -1 when none.
    virtual int FindTextId(const std::string& text) const {
        (void)text;
        return -1;
    }
};

/// Installs the engine; null restores the built-in table.
void SetTranslationEngine(std::shared_ptr<const ITranslationEngine> engine);

std::string TranslateText(const std::string& text);
/// The translation of a string resource when one of that number is registered,
/// else of the text id "#" + id; 0 gives an empty text.
std::string TranslateId(int id);
/// The same as TranslateId for a resource or text-id number.
std::string LoadTranslatedString(int resourceId);
/// TranslateText of the text; a null pointer gives an empty text.
std::string LoadTranslatedString(const char* text);
std::string LoadTranslatedString(const std::string& text);
/// TranslateId with every "%1" replaced by the argument; empty when the translation is empty.
std::string FormatTranslatedId(int resourceOrTextId, const std::string& arg);

/// A text id from "#1" to "#5999" translated (so "#100" to "#999" give the engine's mark for a
/// bad id); any other text, and a text shorter than three characters, unchanged. For fields
/// that hold either a user's text or a text id.
std::string TranslateIfTextId(const std::string& text);
/// The text id whose current text matches (trailing " ", ".", ":" and ">" aside), -1 when none.
int FindTextId(const std::string& text);
/// "#" and the id FindTextId finds, else the text unchanged (to store a shown text
/// independently of the language).
std::string TextToTextId(const std::string& text);
/// TranslateText of the format with its first "%s" replaced by the argument (taken literally).
std::string FormatTranslated(const std::string& format, const std::string& arg);

/// The string resource's own text (a text id), or empty when none is registered.
std::string LoadResourceString(int resourceId);
/// Adds or replaces a string resource (resource number -> its text, usually a text id).
void RegisterStringResource(int resourceId, const std::string& text);
/// Adds or replaces the built-in table's text for a text id ("#2825"); false when the
/// first argument is not a text id.
bool RegisterTranslation(const std::string& textId, const std::string& text);
/// Empties the built-in translation table (string resources stay).
void ClearTranslations();

/// A number that changes whenever a text may translate otherwise: another engine installed, a
/// built-in text registered or cleared, or the engine's own note (another language, its file
/// read, a personal text). What keeps translated texts compares it to know they still hold.
std::uint64_t GetTranslationRevision();
/// Tells that texts may translate otherwise from now on (the engine calls it).
void NoteTranslationsChanged();

/// The number of a text that is exactly "#" and decimal digits, else -1.
int ParseTextId(const std::string& text);

/// The current user-interface language letter ('e' at start) and the fallback letter
/// whose segment stands in when the current one is missing ('e' at start).
void SetLanguageLetter(char letter);
char GetLanguageLetter();
void SetFallbackLanguageLetter(char letter);
char GetFallbackLanguageLetter();

/// The segment of an inline multi-language text for the letter, else for the fallback
/// letter, else the whole text. Markers are "[x]"; the text before the first marker is
/// language 's'; a marker directly followed by another marker or ending the text starts
/// no segment.
std::string ExtractLanguageSegment(const std::string& text, char letter, char fallback);
