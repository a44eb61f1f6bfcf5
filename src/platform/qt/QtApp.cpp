// The QApplication and the installation of the Qt presenters.

#include "platform/qt/QtApp.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFontDialog>
#include <QMimeData>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Clipboard.h"
#include "platform/DialogModel.h"
#include "platform/FileChooser.h"
#include "platform/FontChooser.h"
#include "platform/InstanceChannel.h"
#include "platform/MainWindowHost.h"
#include "platform/MessageBox.h"
#include "platform/PrintHost.h"
#include "platform/RibbonModel.h"
#include "platform/qt/CQtDialogPresenter.h"
#include "platform/qt/CQtInstanceChannel.h"
#include "platform/qt/CQtMainWindowHost.h"
#include "platform/qt/CQtMessageBoxPresenter.h"
#include "platform/qt/CQtPrintHost.h"
#include "platform/qt/CQtRibbonHost.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtInput.h"

namespace {

// Reason for the last failure, emptied at the start of each attempt to get an application.
std::string s_strError;
// Set by Install alone. InstallQtPrinting leaves it false, so UninstallQtBackend does nothing
// after printing was the only thing installed.
bool s_bInstalled = false;
/// Reachable to the end, so leak checkers do not count it.
QApplication* s_pApp = nullptr;

/// Whether Qt can reach a platform; without one QApplication ends the process.
bool HasPlatform() {
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Shared by the functions that need an application. One that already runs is reused, whoever made
// it, and the arguments given here are then ignored; a process can have only one. The display is
// checked after that, so a running application is not refused because of the environment.
bool MakeApplication(int* pArgc, char** argv) {
    s_strError.clear();
    if (QCoreApplication* pApp = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(pApp)) return true;
        s_strError = "a Qt application without widgets is already running";
        return false;
    }
    if (!HasPlatform()) {
        s_strError = "no display: set DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM (for example offscreen)";
        return false;
    }
    // QApplication keeps a reference to the count and the argument array for its whole life, so
    // the stand-by values must be static; locals would be gone after this call. They serve callers
    // that pass no command line or an empty one.
    static int s_argc = 1;
    static char s_name[] = "pux";
    static char* s_argv[] = {s_name, nullptr};
    if (!pArgc || *pArgc < 1 || !argv) {
        pArgc = &s_argc;
        argv = s_argv;
    }
    // The application lives until the process ends: widgets and fonts made anywhere may
    // refer to it up to the last moment, so it is never destroyed.
    s_pApp = new QApplication(*pArgc, argv);
    QApplication::setApplicationName(QStringLiteral("pux"));
    QApplication::setOrganizationName(QStringLiteral("Tyv"));
    return true;
}

}  // namespace

bool EnsureQtApplication() { return MakeApplication(nullptr, nullptr); }

bool EnsureQtApplication(int& argc, char** argv) { return MakeApplication(&argc, argv); }

std::string GetQtApplicationError() { return s_strError; }

namespace {

bool Install(int* pArgc, char** argv) {
    // Nothing is replaced before the application exists, so a failure leaves the presenters as
    // they were.
    if (!MakeApplication(pArgc, argv)) return false;
    SetMessageBoxPresenter(std::make_shared<CQtMessageBoxPresenter>());
    SetDialogPresenter(std::make_shared<CQtDialogPresenter>());
    SetMainWindowHost(std::make_shared<CQtMainWindowHost>());
    SetRibbonHost(std::make_shared<CQtRibbonHost>());
    SetFileChooser([](const std::string& title, const std::string& folder, const std::string& filter)
                       -> std::optional<std::string> {
        const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), pux_qt::ToQString(title),
                                                          pux_qt::ToQString(folder), pux_qt::ToQString(filter));
        // Qt answers an empty path when the user cancels, which becomes "no choice" for the
        // caller.
        if (path.isEmpty()) return std::nullopt;
        return pux_qt::FromQString(path);
    });
    SetFontChooser([](const FontSpec& initial, const std::string& title) -> std::optional<FontSpec> {
        QFont font(pux_qt::ToQString(initial.strFace));
        // The height is taken as pixels and kept at 1 or more, because Qt does not accept a pixel
        // size of 0.
        font.setPixelSize(std::max(1, initial.nHeight));
        // Only bold or not bold passes through the dialog: 600 and above goes in as bold, and the
        // answer is 700 or 400. A weight of 500 therefore comes back as 400 even if the user
        // changes nothing.
        font.setBold(initial.nWeight >= 600);
        font.setItalic(initial.bItalic);
        bool bOk = false;
        const QFont chosen = QFontDialog::getFont(&bOk, font, QApplication::activeWindow(), pux_qt::ToQString(title));
        if (!bOk) return std::nullopt;
        // Starting from the initial font keeps the fields that are not overwritten below.
        FontSpec spec = initial;
        spec.strFace = pux_qt::FromQString(chosen.family());
        // A font chosen by point size has a pixelSize() of -1 and is converted at 96 dots per
        // inch, 72 points to the inch. 12 points give 16 pixels; 11 points give 14.67, which the
        // added 0.5 rounds to 15.
        spec.nHeight = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                              : std::max(1, static_cast<int>(chosen.pointSizeF() * 96.0 / 72.0 + 0.5));
        spec.nWeight = chosen.bold() ? 700 : 400;
        spec.bItalic = chosen.italic();
        return spec;
    });
    SetSaveFileChooser([](const std::string& title, const std::string& proposed,
                          const std::string& filter) -> std::optional<std::string> {
        const QString path = pux_qt::AskSaveFilePath(QApplication::activeWindow(), pux_qt::ToQString(title),
                                                     pux_qt::ToQString(proposed), pux_qt::ToQString(filter));
        if (path.isEmpty()) return std::nullopt;
        return pux_qt::FromQString(path);
    });
    SetInstanceChannel(std::make_shared<CQtInstanceChannel>());
    SetPrintHost(std::make_shared<CQtPrintHost>());
    SetClipboardReader([]() -> std::optional<std::string> {
        const QClipboard* pClipboard = QGuiApplication::clipboard();
        // A clipboard holding something other than text, such as a picture, is answered as nothing
        // rather than as an empty string.
        if (!pClipboard || !pClipboard->mimeData() || !pClipboard->mimeData()->hasText()) return std::nullopt;
        return pux_qt::FromQString(pClipboard->text());
    });
    s_bInstalled = true;
    return true;
}

}  // namespace

bool InstallQtBackend() { return Install(nullptr, nullptr); }

bool InstallQtBackend(int& argc, char** argv) { return Install(&argc, argv); }

void UninstallQtBackend() {
    // Without this test a call with no installed back-end would also clear presenters that others
    // had set.
    if (!s_bInstalled) return;
    SetMessageBoxPresenter(nullptr);
    SetDialogPresenter(nullptr);
    SetMainWindowHost(nullptr);
    SetRibbonHost(nullptr);
    SetFileChooser({});
    SetSaveFileChooser({});
    SetFontChooser({});
    SetInstanceChannel(nullptr);
    SetPrintHost(nullptr);
    SetClipboardReader({});
    s_bInstalled = false;
}

bool IsQtBackendInstalled() { return s_bInstalled; }

// The environment has to be ready before MakeApplication: HasPlatform looks at the variables
// there, and Qt reads them while the application is constructed. If an application already runs,
// changing them has no effect on its platform.
bool InstallQtPrinting() {
    // Drawing files needs no screen: without one, Qt draws offscreen.
    if (!HasPlatform()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Without a desktop session there is no runtime folder; Qt would make one and say so on
    // standard error at every run. A private one of the user's is made here instead.
    if (const char* pRuntime = std::getenv("XDG_RUNTIME_DIR"); !pRuntime || !*pRuntime) {
        // The user id in the name gives each user a separate folder, pux-runtime-1000 for id 1000,
        // and the permissions leave it to its owner alone, as Qt expects of a runtime folder. Each
        // call overwrites ec, so the test at the end sees the result of setting the permissions,
        // which also fails when the folder does not exist. In that case the variable is left as it
        // was.
        std::error_code ec;
        const std::filesystem::path runtime =
            std::filesystem::temp_directory_path(ec) / ("pux-runtime-" + std::to_string(::getuid()));
        std::filesystem::create_directories(runtime, ec);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
        if (!ec) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    if (!MakeApplication(nullptr, nullptr)) return false;
    SetPrintHost(std::make_shared<CQtPrintHost>());
    return true;
}

int RunQtEventLoop() { return QCoreApplication::instance() ? QCoreApplication::exec() : -1; }
