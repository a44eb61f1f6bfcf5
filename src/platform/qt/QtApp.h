#pragma once
// The Qt application object and the installation of the Qt back-end's
// presenters into the platform layer.

#include <string>

/// Makes sure a QApplication exists (creating one for the process when there is none) and
/// answers whether widgets can be used. False when another kind of Qt application object
/// exists, or when no platform can be reached (no QT_QPA_PLATFORM, no DISPLAY and no
/// WAYLAND_DISPLAY): Qt would end the process there, so the caller stays headless instead.
bool EnsureQtApplication();
/// The same, giving the application the program's command line; argc and argv must live
/// as long as the application (main's do).
bool EnsureQtApplication(int& argc, char** argv);

/// Why the last EnsureQtApplication failed (empty after success).
std::string GetQtApplicationError();

/// Creates the application if needed and installs the Qt presenters: message boxes, modal
/// dialogs and popup menus then show real windows, and the application shell gets its main
/// window, splash window, event loop and the channel to a running program. False (nothing installed) when the
/// application cannot be made.
bool InstallQtBackend();
bool InstallQtBackend(int& argc, char** argv);
/// Takes the presenters out again (back to the headless responders); the application stays.
void UninstallQtBackend();
/// Installs only the printing (PDF files, no windows) for the command line: the application
/// object is made offscreen when there is no display. False when it cannot be made.
bool InstallQtPrinting();
/// Whether the presenters are installed.
bool IsQtBackendInstalled();

/// Runs the application's event loop until it quits; answers its exit code (-1 without an
/// application).
int RunQtEventLoop();
