/*
 * Routes a font question to the installed chooser or, without one, to a first-in, first-out queue
 * of prepared answers; one mutex guards both.
 */
#include "platform/FontChooser.h"

#include <deque>
#include <mutex>

namespace {
std::mutex g_fontChooserMutex;
FontChooserFn g_fontChooser;
std::deque<std::optional<FontSpec>> g_fontChooserAnswers;
}  // namespace

void SetFontChooser(FontChooserFn fn) {
    std::lock_guard<std::mutex> lock(g_fontChooserMutex);
    g_fontChooser = std::move(fn);
}

std::optional<FontSpec> AskFont(const FontSpec& initial, const std::string& title) {
    FontChooserFn fn;
    {
        std::lock_guard<std::mutex> lock(g_fontChooserMutex);
        fn = g_fontChooser;
        if (!fn) {
            if (g_fontChooserAnswers.empty()) return std::nullopt;
            std::optional<FontSpec> answer = g_fontChooserAnswers.front();
            g_fontChooserAnswers.pop_front();
            return answer;
        }
    }
    // The lock is released by now, so a chooser may block on the user, queue an answer or install
    // another chooser without a deadlock.
    return fn(initial, title);
}

void QueueFontChooserAnswer(std::optional<FontSpec> font) {
    std::lock_guard<std::mutex> lock(g_fontChooserMutex);
    g_fontChooserAnswers.push_back(std::move(font));
}
