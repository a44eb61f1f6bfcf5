#pragma once
// Asking the user for a font (face, size, weight, italic). A GUI back-end installs a chooser
// (the Qt back-end's font dialog); headless, queued answers are used, else the question is
// cancelled.

#include <functional>
#include <optional>
#include <string>

#include "platform/CDC.h"

/// Shows the chooser on the font (its height in pixels) with a title; the chosen font, or none
/// when cancelled.
using FontChooserFn = std::function<std::optional<FontSpec>(const FontSpec& initial, const std::string& title)>;

/// Installs the chooser; an empty function returns to the headless answers.
void SetFontChooser(FontChooserFn fn);
std::optional<FontSpec> AskFont(const FontSpec& initial, const std::string& title = {});
/// Queues the answer of the next headless question (none cancels it).
void QueueFontChooserAnswer(std::optional<FontSpec> font);
