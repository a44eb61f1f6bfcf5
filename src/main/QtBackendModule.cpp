// The Qt back-end as a module of its own: the program loads it only when it opens windows,
// so the command-line uses (batch generation, export, help, a headless summary) start without
// mapping Qt and the libraries Qt needs.

#include "platform/qt/QtApp.h"

extern "C" __attribute__((visibility("default"))) bool PuxInstallQtBackend(int* pArgc, char** argv) {
    return pArgc ? InstallQtBackend(*pArgc, argv) : InstallQtBackend();
}

extern "C" __attribute__((visibility("default"))) bool PuxInstallQtPrinting() { return InstallQtPrinting(); }
