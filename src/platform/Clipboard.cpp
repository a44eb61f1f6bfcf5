/*
 * Answers clipboard text from the installed reader, or from a stored headless text while there is
 * none, guarding both with one mutex.
 */
#include "platform/Clipboard.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_clipboardMutex;
ClipboardReaderFn g_clipboardReader;
std::optional<std::string> g_clipboardHeadless;

}  // namespace

void SetClipboardReader(ClipboardReaderFn fn) {
    const std::lock_guard<std::mutex> lock(g_clipboardMutex);
    g_clipboardReader = std::move(fn);
}

std::optional<std::string> GetClipboardText() {
    ClipboardReaderFn reader;
    {
        const std::lock_guard<std::mutex> lock(g_clipboardMutex);
        if (!g_clipboardReader) return g_clipboardHeadless;
        // Copied so that it runs after the lock is released; a reader calling back into these
        // functions would otherwise block.
        reader = g_clipboardReader;
    }
    return reader();
}

void SetHeadlessClipboardText(std::optional<std::string> text) {
    const std::lock_guard<std::mutex> lock(g_clipboardMutex);
    g_clipboardHeadless = std::move(text);
}
