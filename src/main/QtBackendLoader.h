#pragma once
// Loads the Qt back-end module beside the program (or in its installed library folder) and
// installs it.

#include <string>

/// Loads the module and installs the back-end with main's argc and argv (they must live as
/// long as the application). False with the reason in strError when the module cannot be
/// loaded; false with an empty strError when the back-end itself declined (no display).
bool LoadQtBackendModule(int& argc, char** argv, std::string& strError);
/// Loads the module and installs only its printing (PDF files), without windows; false with
/// the reason in strError.
bool LoadQtPrintingModule(std::string& strError);
