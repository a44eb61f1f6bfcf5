// Builds the bundled demo school: a generated secondary school saved as a
// timetable document. Usage: make_demo OUTPUT.pux
//
// The school is seeded, so the same program always writes the same school
// (apart from the record colours, unique ids and time stamps drawn at creation).

#include <iostream>
#include <memory>

#include "document/CPuxDoc.h"
#include "fixtures/SchoolGenerator.h"
#include "model/CRok.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo OUTPUT.pux\n";
        return 2;
    }
    SetQuietMode(true);
    const SSchoolSize size = DemoSchoolSize();

    CPuxDoc doc;
    doc.OnNewDocument();
    std::unique_ptr<CRok> school = GenerateSchool(size, &doc);
    school->SetSchoolYearText("Demo Secondary School 2026/2027");
    doc.AdoptRok(std::move(school));
    if (!doc.OnSaveDocument(argv[1])) {
        std::cerr << "make_demo: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << "wrote " << argv[1] << "\n";
    return 0;
}
