// The window tests of this binary run under the modal-window watchdog (gui/ModalWatchdog.h).

#include "gui/ModalWatchdog.h"

namespace {
void StartTestModalWatchdog() { gui_test::StartModalWatchdog(); }
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartTestModalWatchdog)
