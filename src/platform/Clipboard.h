#pragma once
// The system clipboard's text. A GUI back-end installs the reader (the Qt back-end's clipboard);
// headless, the text a test put there is answered.

#include <functional>
#include <optional>
#include <string>

/// Answers the clipboard's text, or none when the clipboard holds no text.
using ClipboardReaderFn = std::function<std::optional<std::string>()>;

/// Installs the reader; an empty function returns to the headless text.
void SetClipboardReader(ClipboardReaderFn fn);
/// The clipboard's text (UTF-8), none when there is no text.
std::optional<std::string> GetClipboardText();
/// The headless clipboard's text (none: no text).
void SetHeadlessClipboardText(std::optional<std::string> text);
