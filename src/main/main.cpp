// The executable: "pux --version", or "pux FILE.pux" to load a timetable headless
// and print a short summary of it.

#include <iostream>
#include <string>
#include <vector>

#include "app/PuxCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunPuxCommand(args, std::cout, std::cerr);
}
