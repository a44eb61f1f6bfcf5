#pragma once
// The application's main window, its splash window and its message loop, as the
// application shell needs them. A GUI back-end (the Qt one) installs a host; without
// one the program runs headless: there is no main window and no message loop.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CViewWindow;

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;

    /// Creates the main window, hidden, with its caption; false when it cannot.
    virtual bool CreateMainWindow(const std::string& title) = 0;
    virtual bool HasMainWindow() const = 0;
    virtual void SetMainWindowTitle(const std::string& title) = 0;
    virtual std::string GetMainWindowTitle() const = 0;
    /// Shows the main window, maximised when asked.
    virtual void ShowMainWindow(bool bMaximized) = 0;
    virtual bool IsMainWindowVisible() const = 0;
    /// Closes the main window as its close box does: the close handler may keep it open.
    virtual void CloseMainWindow() = 0;
    /// Destroys the main window without asking.
    virtual void DestroyMainWindow() = 0;
    /// Asked when the user closes the main window; false keeps it open.
    virtual void SetCloseHandler(std::function<bool()> fn) = 0;
    /// Called with the local files the user drops on the main window, after the drop has
    /// ended (so the handler may show dialogs). Headless there is nothing to drop on.
    virtual void SetDropHandler(std::function<void(const std::vector<std::string>&)> /*fn*/) {}
    /// Called on the user-interface thread when the system asks the program to end (SIGTERM,
    /// SIGHUP, SIGINT: a logout or shutdown, kill, Ctrl+C in its terminal), before the message
    /// loop ends with 128 + the signal's number; nothing is asked then. While no handler is
    /// set the signals end the program at once, as they do without a window.
    virtual void SetTerminationHandler(std::function<void()> /*fn*/) {}

    /// Shows the splash window (width x height, centred on the screen) with the title and,
    /// when the file exists, the picture; it is painted at once. False when it cannot.
    virtual bool ShowSplash(const std::string& title, const std::string& picturePath, int nWidth, int nHeight) = 0;
    virtual void HideSplash() = 0;

    /// Runs the message loop until the main window closes or PostQuit; answers the exit code.
    virtual int RunMessageLoop() = 0;
    /// Ends the message loop with the exit code (once it runs).
    virtual void PostQuit(int nExitCode) = 0;
    /// Runs the function on the user-interface thread after the delay, once the loop runs.
    virtual void PostDelayed(int nMilliseconds, std::function<void()> fn) = 0;

    /// A modal dialog stands over the main window (its own event loop runs).
    virtual bool IsModalDialogOpen() const { return false; }
    /// The main window's frame in screen coordinates (empty without one).
    virtual CRect GetMainWindowScreenRect() const { return CRect(); }
    /// Shows a window of its own as a borderless popup over the main window; its rectangle
    /// is in screen coordinates (MoveWindow moves it there too). It gets the activation and
    /// tells the window when it loses it (CViewWindow::OnActivate). Nothing headless.
    virtual void ShowPopupWindow(CViewWindow& /*window*/) {}
};

/// Installs the host; null returns to headless running.
void SetMainWindowHost(std::shared_ptr<IMainWindowHost> host);
/// The installed host, null when headless.
std::shared_ptr<IMainWindowHost> GetMainWindowHost();
