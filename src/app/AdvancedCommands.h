#pragma once
// Advanced text commands: a text of the advanced settings dialog that begins with "!" is a
// maintenance command on the open timetable ("!swapdays 1 3", "!shiftperiods -1 4", ...)
// instead of the generator's parameter text. The command word is compared exactly (case
// matters); an unknown word, a missing document and a bad parameter show "Illegal advanced
// command: " with the word and the parameters, and change nothing.

#include <string>

class CPuxDoc;
class CRok;

/// The command word and its parameters of a "!" text.
struct SAdvancedCommand {
    std::string m_strWord;
    std::string m_strParams;
};
/// Splits a "!" text: the "!" dropped, the rest trimmed, the word up to the first blank and
/// the trimmed rest. False for a text that is no command (empty, or no leading "!").
bool SplitAdvancedCommand(const std::string& text, SAdvancedCommand& out);

/// Runs the command on the document (null: no open timetable); reports through message boxes.
void RunAdvancedCommand(CPuxDoc* pDoc, const std::string& word, const std::string& params);

/// Moves every placed card whose period is at least nFirst by the shift; a card whose new
/// period would lie outside 0..31 is taken off the timetable. Answers the cards moved or taken
/// off. (The shift-lessons tool.)
int ShiftCardsFromPeriod(CRok& rok, int nFirst, int nShift);
