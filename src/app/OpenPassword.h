#pragma once
// The open password of a timetable: asked before the document is shown or generated.
// With a main window a dialog asks (COpenPasswordDlg); without one the terminal does, with
// the typed text hidden. The entered text is compared as the file stores the password (the
// bytes of the text, one after another) and is wiped as soon as it has been compared.

#include <iosfwd>
#include <string>

/// True when the entered text is the stored password, byte for byte. The time taken does not
/// depend on where the two differ.
bool IsOpenPasswordMatch(const std::string& stored, const std::string& entered);

/// Overwrites the text's bytes, then empties it.
void WipeSecretText(std::string& text);

enum class EOpenPasswordAnswer {
    Right,       ///< the password was given
    Wrong,       ///< a wrong password was typed
    NoTerminal,  ///< nothing to ask on: the input is no terminal
    NotGiven,    ///< the input ended before a password was typed
};

/// Asks on the terminal of nInputFd (echo off) for the password of the named file; the question
/// goes to that terminal (to the prompt stream when the terminal takes no output). Without a
/// terminal nothing is read (NoTerminal).
EOpenPasswordAnswer AskOpenPasswordOnTerminal(const std::string& stored, const std::string& fileName,
                                              std::ostream& prompt, int nInputFd);

/// The line a run without a window gives for an open that was not allowed (NoTerminal, Wrong
/// or NotGiven), naming the file.
std::string DescribeOpenPasswordRefusal(EOpenPasswordAnswer answer, const std::string& fileName);
