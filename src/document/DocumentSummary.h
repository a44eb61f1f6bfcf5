#pragma once
// The headless summary of a timetable file: "pux FILE.pux" loads the file and
// prints what it holds. main() is a thin layer over RunPuxCommand.

#include <iosfwd>
#include <string>
#include <vector>

class CPuxDoc;

struct SDocumentSummary {
    std::string m_strSchool;  ///< the school-year text, else the file's name
    int m_nFileVersion = 0;
    int m_nClasses = 0;
    int m_nTeachers = 0;
    int m_nRooms = 0;
    int m_nSubjects = 0;
    int m_nLessons = 0;
    int m_nCards = 0;
    int m_nPlacedCards = 0;
    int m_nStudents = 0;
    int m_nRoomsWithCards = 0;      ///< rooms in which at least one card stands
    int m_nClassesWithLessons = 0;  ///< classes that take part in at least one lesson (seminar lessons too)
    int m_nDuties = 0;              ///< supervision duties
};

SDocumentSummary SummarizeDocument(const CPuxDoc& doc);
/// The summary as the command line prints it (one "name: value" line each).
std::string FormatDocumentSummary(const SDocumentSummary& summary);

/// The command line: "--version" prints the version; one file name loads the file and
/// prints its summary. Returns the process exit code: 0 on success, 1 when the file
/// cannot be read or is refused (the reason goes to err), 2 for a wrong command line.
/// Message boxes are answered quietly.
int RunPuxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kPuxVersionText = "pux 0.1.0";
