// Builds the substitution data of the bundled demo school: the demo timetable as the one
// timetable version of the school year 2026/2027. Usage: make_demo_subst DEMO.pux FOLDER

#include <iostream>

#include "platform/MessageBox.h"
#include "substitutions/SuplXml.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_demo_subst DEMO.pux FOLDER\n";
        return 2;
    }
    SetQuietMode(true);
    std::string error;
    if (!MakeDemoSubstitutionData(argv[1], argv[2], 2026, error)) {
        std::cerr << "make_demo_subst: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << argv[2] << "\n";
    return 0;
}
