#pragma once
// Reading the program's line-based language files ("lang.tyv", the personal
// translation files, the questionnaire texts): lines as a text-mode reader with a
// 3000-byte buffer sees them, the three escapes, and the text between the brackets
// of a line such as 'EN [Open]'.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// The longest line read at once; the rest of a longer line comes as a further line.
inline constexpr std::size_t kTyvMaxLineLength = 2999;

/// The bytes split into lines as a text-mode reader gives them: CR LF becomes LF, each line
/// keeps its LF (the last one may have none), a line longer than kTyvMaxLineLength
/// continues as a further line.
std::vector<std::string> SplitTyvLines(std::string_view bytes);
/// The same lines as views into the bytes, which are changed for it: the CR of a CR LF that
/// ends a line becomes the line's LF (the LF after it is left out of every line).
std::vector<std::string_view> SplitTyvLinesInPlace(std::string& bytes);
/// A file's bytes and its lines as views into them (SplitTyvLinesInPlace); false when it
/// cannot be opened for reading.
bool ReadTyvFileLineViews(const std::filesystem::path& path, std::string& bytes, std::vector<std::string_view>& lines);
/// The lines of a file; false when it cannot be opened for reading.
bool ReadTyvFileLines(const std::filesystem::path& path, std::vector<std::string>& lines);

/// The line with "\n", "\t" and "\r" turned into a line feed, a tab and a carriage return;
/// any other backslash stays.
std::string ResolveTyvEscapes(std::string_view line);

/// True for a line made of a two-character code, a blank and "[" ('EN [Open]').
bool IsTyvTextLine(std::string_view line);
/// The text of a line from its fifth character to before its last "]"; without a "]" after
/// the first character, to the end of the line, line end included.
std::string ExtractTyvTextToLastBracket(std::string_view line);
/// The same text as a view into the line.
std::string_view ExtractTyvTextViewToLastBracket(std::string_view line);
/// The text of a line from its fifth character to before the first "]" after it; empty
/// when there is none.
std::string ExtractTyvTextToFirstBracket(std::string_view line);

/// The decimal number after "#" as a C library conversion reads it: leading blanks and a
/// sign accepted, the rest ignored, 0 when there are no digits.
int ReadTextIdNumber(std::string_view text);
