#include "document/DocumentSummary.h"

#include <filesystem>
#include <ostream>

#include "document/CPuxDoc.h"
#include "core/CFastObList.h"
#include "model/CRok.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "platform/MessageBox.h"

SDocumentSummary SummarizeDocument(const CPuxDoc& doc) {
    SDocumentSummary s;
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
        CFastObList cards;
        pUcebna->GetCards(cards, 0);
        if (!cards.IsEmpty()) ++s.m_nRoomsWithCards;
    }
    for (const CTrieda* pTrieda : rok.m_lstTriedy) {
        CFastObList lessons;
        pTrieda->GetLessons(lessons, 2);
        if (!lessons.IsEmpty()) ++s.m_nClassesWithLessons;
    }
    s.m_nDuties = rok.m_lstDozory.GetCount();
    return s;
}

std::string FormatDocumentSummary(const SDocumentSummary& s) {
    std::string out;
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

int RunPuxCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "--version") {
        out << kPuxVersionText << " - school timetabling\n";
        return 0;
    }
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        err << "usage: pux [--version] FILE.pux\n";
        return 2;
    }
    const std::string& path = args[0];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        err << "pux: " << path << ": no such file\n";
        return 1;
    }
    const bool bWasQuiet = IsQuietMode();
    SetQuietMode(true);
    auto pDoc = std::make_unique<CPuxDoc>();
    const bool bOpened = pDoc->ReadDocumentFile(path);  // a look at the file: no backup
    SetQuietMode(bWasQuiet);
    if (!bOpened) {
        err << "pux: " << pDoc->GetLastError() << "\n";
        return 1;
    }
    out << FormatDocumentSummary(SummarizeDocument(*pDoc));
    pDoc->OnCloseDocument();
    return 0;
}
