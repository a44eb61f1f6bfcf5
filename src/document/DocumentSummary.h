#pragma once
// The headless summary of a timetable file: what "pux FILE.pux" prints of the
// document it loaded (the command line itself is the program's, in src/app).

#include <string>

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
