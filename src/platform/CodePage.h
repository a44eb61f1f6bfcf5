#pragma once
// Conversion between the program's UTF-8 strings and the 8-bit code pages of the
// user's language, used only at the byte-defined edges (archives, exchange files).

#include <stdexcept>
#include <string>
#include <string_view>

/// Raised for a code page that this system cannot convert.
class CCodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Windows code-page number -> iconv name ("CP1250"); 65001 gives "UTF-8".
/// Throws CCodePageError for an unknown number.
std::string CodePageName(int nCodePage);

/// Bytes in the code page -> UTF-8. Throws CCodePageError for an unknown code page.
std::string CodePageToUtf8(std::string_view bytes, int nCodePage);
/// UTF-8 -> bytes in the code page; characters the page cannot hold become '?' and set
/// *pLost (when given; it is never cleared). Invalid UTF-8 bytes are taken as Latin-1.
/// Throws CCodePageError for an unknown code page.
std::string Utf8ToCodePage(std::string_view text, int nCodePage, bool* pLost = nullptr);

/// UTF-16 little-endian code units -> UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf16ToUtf8(std::u16string_view text);
/// UTF-8 -> UTF-16 code units (invalid bytes become U+FFFD).
std::u16string Utf8ToUtf16(std::string_view text);

/// Length of the well-formed UTF-8 sequence at the start of s, 0 when it is not one
/// (overlong forms, surrogates and values above U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view s);
/// Appends the code point in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

/// The 8-bit code page of the user's language (1252 until a language sets another).
int GetAnsiCodePage();
void SetAnsiCodePage(int nCodePage);
