#pragma once
// Asking the user for a file to open. A GUI back-end installs a chooser (the Qt back-end's
// file dialog); headless, queued answers are used, else the question is cancelled.

#include <functional>
#include <optional>
#include <string>

/// Shows the chooser: title, starting folder and a filter ("Timetables (*.pux)"); the chosen
/// path, or none when cancelled.
using FileChooserFn = std::function<std::optional<std::string>(const std::string& title, const std::string& folder,
                                                               const std::string& filter)>;

/// Installs the chooser; an empty function returns to the headless answers.
void SetFileChooser(FileChooserFn fn);
std::optional<std::string> AskOpenFileName(const std::string& title, const std::string& folder, const std::string& filter);
/// Asks for the file to save to: title, proposed path and filter; none when cancelled. Uses
/// the save chooser when one is installed, else the queued headless answers.
std::optional<std::string> AskSaveFileName(const std::string& title, const std::string& proposed,
                                           const std::string& filter);
void SetSaveFileChooser(FileChooserFn fn);
/// Queues the answer of the next headless question (an empty text cancels it).
void QueueFileChooserAnswer(const std::string& path);
