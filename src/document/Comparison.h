#pragma once
// Timetable comparison: the open timetable against another timetable file (its own last saved
// state, or a file the user picks). The other file is read into a second, hidden document
// that the first owns (CPuxDoc::m_pCompareDoc); every placed card whose placement the other
// timetable does not have is flagged in both (CKarta::m_nDifferent), the teachers, classes and
// rooms of the flagged cards are listed once each (this timetable's records; those of the
// other are found by name), and the error pane opens in its comparison mode.

#include <string>

class CKarta;
class CPuxDoc;

/// Both cards placed at the same days, weeks and period, lessons alike (subject, teachers,
/// classes and groups by name, length), and every used room of the first found by name among
/// the used rooms of the second.
bool IsSameKartaPlacement(const CKarta& a, const CKarta& b);

/// Reads the file (an empty path asks for one) into the document's comparison document. False
/// when cancelled, when the file cannot be opened (no message) or when it does not load (the
/// message is shown).
bool LoadComparisonDocument(CPuxDoc& doc, const std::string& path);
/// Flags and lists the differences and opens the error pane in comparison mode; false without
/// a comparison document.
bool CompareWithDocument(CPuxDoc& doc);
/// The two commands: against the document's own file, and against a file the user picks.
bool CompareWithSavedFile(CPuxDoc& doc);
bool CompareWithChosenFile(CPuxDoc& doc);
