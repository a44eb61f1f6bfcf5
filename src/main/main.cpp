#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    std::printf("pux 0.1.0 - school timetabling\n");
    if (argc > 1 && (std::strcmp(argv[1], "--version") == 0)) return 0;
    std::printf("usage: pux [--version] [file.pux]\n");
    return 0;
}
