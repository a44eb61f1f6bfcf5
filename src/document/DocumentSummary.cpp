/*
 * Turns a loaded document into a set of counts and then into plain text. SummarizeDocument reads
 * the sizes of the year's lists and asks each room and class whether it has cards or lessons.
 * FormatDocumentSummary works on the resulting struct alone and needs no document.
 */
#include "document/DocumentSummary.h"

#include "document/CPuxDoc.h"
#include "core/CFastObList.h"
#include "model/CRok.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"

SDocumentSummary SummarizeDocument(const CPuxDoc& doc) {
    SDocumentSummary s;
    // The document must already hold a year.
    const CRok& rok = *doc.m_pRok;
    s.m_strSchool = rok.GetSchoolYearText();
    if (s.m_strSchool.empty()) s.m_strSchool = doc.GetTitle();
    s.m_nFileVersion = doc.m_nFileVersion;
    s.m_nClasses = rok.m_lstTriedy.GetCount();
    s.m_nTeachers = rok.m_lstUcitelia.GetCount();
    s.m_nRooms = rok.m_lstUcebne.GetCount();
    s.m_nSubjects = rok.m_lstPredmety.GetCount();
    s.m_nLessons = rok.m_lstHodiny.GetCount();
    s.m_nCards = rok.m_lstKarty.GetCount();
    s.m_nPlacedCards = doc.GetPlacedCardCount();
    s.m_nStudents = rok.m_lstZiaci.GetCount();
    // Asked through the records' own queries, as the views ask them.
    for (const CUcebna* pUcebna : rok.m_lstUcebne) {
        // A fresh list per room keeps the cards of one room from counting for the next.
        CFastObList cards;
        pUcebna->GetCards(cards, 0);
        if (!cards.IsEmpty()) ++s.m_nRoomsWithCards;
    }
    for (const CTrieda* pTrieda : rok.m_lstTriedy) {
        CFastObList lessons;
        pTrieda->GetLessons(lessons, 2);
        // A class counts once, however many lessons it has.
        if (!lessons.IsEmpty()) ++s.m_nClassesWithLessons;
    }
    s.m_nDuties = rok.m_lstDozory.GetCount();
    return s;
}

std::string FormatDocumentSummary(const SDocumentSummary& s) {
    std::string out;
    // Every line ends in a newline, the last one too, and the order of the calls below is the
    // order of the output; 12 classes give "Classes: 12".
    auto Line = [&out](const char* name, const std::string& value) { out += std::string(name) + ": " + value + "\n"; };
    Line("School", s.m_strSchool);
    Line("Format version", std::to_string(s.m_nFileVersion));
    Line("Classes", std::to_string(s.m_nClasses));
    Line("Teachers", std::to_string(s.m_nTeachers));
    Line("Rooms", std::to_string(s.m_nRooms));
    Line("Subjects", std::to_string(s.m_nSubjects));
    Line("Students", std::to_string(s.m_nStudents));
    Line("Lessons", std::to_string(s.m_nLessons));
    Line("Cards", std::to_string(s.m_nCards));
    Line("Placed cards", std::to_string(s.m_nPlacedCards));
    Line("Rooms with cards", std::to_string(s.m_nRoomsWithCards));
    Line("Classes with lessons", std::to_string(s.m_nClassesWithLessons));
    Line("Supervision duties", std::to_string(s.m_nDuties));
    return out;
}
