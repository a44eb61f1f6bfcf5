/*
 * Declares the Qt side of the main window host interface and keeps its whole state in a private
 * struct, so this header needs no Qt include. The close and drop handlers may be set before or
 * after the window exists, because the struct stores them and passes them on to it.
 * CreateMainWindow and ShowSplash need a running QApplication and return false without one.
 */
#pragma once
// The Qt main window host: an (as yet empty) main window, the splash window and the
// event loop for the application shell.

#include <memory>

#include "platform/MainWindowHost.h"

class CQtMainWindowHost final : public IMainWindowHost {
public:
    CQtMainWindowHost();
    // Defined in the source file, where SImpl is complete; unique_ptr cannot delete an incomplete
    // type.
    ~CQtMainWindowHost() override;

    bool CreateMainWindow(const std::string& title) override;
    bool HasMainWindow() const override;
    void SetMainWindowTitle(const std::string& title) override;
    std::string GetMainWindowTitle() const override;
    void ShowMainWindow(bool bMaximized) override;
    bool IsMainWindowVisible() const override;
    void CloseMainWindow() override;
    void DestroyMainWindow() override;
    void SetCloseHandler(std::function<bool()> fn) override;
    void SetDropHandler(std::function<void(const std::vector<std::string>&)> fn) override;
    void SetTerminationHandler(std::function<void()> fn) override;
    bool ShowSplash(const std::string& title, const std::string& picturePath, int nWidth, int nHeight) override;
    void HideSplash() override;
    int RunMessageLoop() override;
    void PostQuit(int nExitCode) override;
    void PostDelayed(int nMilliseconds, std::function<void()> fn) override;
    bool IsModalDialogOpen() const override;
    CRect GetMainWindowScreenRect() const override;
    void ShowPopupWindow(CViewWindow& window) override;

private:
    struct SImpl;
    std::unique_ptr<SImpl> m_pImpl;
};
