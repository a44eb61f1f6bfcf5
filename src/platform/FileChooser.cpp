/*
 * Answers open and save questions through an installed chooser function or, without one, from a
 * queue of prepared answers. Both kinds of question share that queue, first in, first out, and one
 * mutex guards the choosers and the queue.
 */
#include "platform/FileChooser.h"

#include <deque>
#include <mutex>

namespace {
std::mutex g_fileChooserMutex;
FileChooserFn g_fileChooser;
FileChooserFn g_saveFileChooser;
std::deque<std::string> g_fileChooserAnswers;
}  // namespace

void SetFileChooser(FileChooserFn fn) {
    std::lock_guard<std::mutex> lock(g_fileChooserMutex);
    g_fileChooser = std::move(fn);
}

void SetSaveFileChooser(FileChooserFn fn) {
    std::lock_guard<std::mutex> lock(g_fileChooserMutex);
    g_saveFileChooser = std::move(fn);
}

namespace {
std::optional<std::string> FileChooserAsk(const FileChooserFn& installed, const std::string& title,
                                          const std::string& folder, const std::string& filter) {
    FileChooserFn fn;
    {
        std::lock_guard<std::mutex> lock(g_fileChooserMutex);
        // Copied under the lock but called after it is released, so a chooser may install another
        // or queue answers without deadlock, and a long dialog does not block other threads.
        fn = installed;
        if (!fn) {
            if (g_fileChooserAnswers.empty()) return std::nullopt;
            std::string answer = g_fileChooserAnswers.front();
            g_fileChooserAnswers.pop_front();
            // The empty answer is already removed, so it cancels just this question: after "a" and
            // "", the first returns "a" and the second none.
            if (answer.empty()) return std::nullopt;
            return answer;
        }
    }
    return fn(title, folder, filter);
}
}  // namespace

std::optional<std::string> AskOpenFileName(const std::string& title, const std::string& folder,
                                           const std::string& filter) {
    return FileChooserAsk(g_fileChooser, title, folder, filter);
}

std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposed,
                                           const std::string& filter) {
    return FileChooserAsk(g_saveFileChooser, title, proposed, filter);
}

void QueueFileChooserAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_fileChooserMutex);
    g_fileChooserAnswers.push_back(path);
}
