// The window tests' watchdog: a modal window (or an open menu) that nobody answers ends the
// test at once with a failure that names it, its title and its texts, instead of leaving the
// test to wait for the shard's time limit (minutes, with nothing said of what stood open).
//
// It counts the seconds in which the event loop ran with the same modal window on top and its
// title and texts unchanged (a progress window that counts on is not stuck; a loop blocked by
// work does not count). After kModalWatchdogSeconds of them (PUX_TEST_MODAL_SECONDS sets
// another number) the test fails and the window is closed, so the test goes on to its end.
// Each test binary includes this header in one file: Qt runs StartModalWatchdog when the
// application object is made.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace gui_test {

/// A window whose work runs in the event loop without changing what it shows (the generation
/// test's dialog while one record's relaxed runs go on) stood still for over 20 s on a loaded
/// machine: the limit leaves room for that, well below the shard's own.
inline constexpr int kModalWatchdogSeconds = 60;

inline int ModalWatchdogSeconds() {
    const char* p = std::getenv("PUX_TEST_MODAL_SECONDS");
    const int n = p && *p ? std::atoi(p) : 0;
    return n > 0 ? n : kModalWatchdogSeconds;
}

/// The window's title and its visible texts, as the failure names them.
inline std::string DescribeModalWindow(QWidget* pWindow) {
    QStringList texts;
    for (const QLabel* p : pWindow->findChildren<QLabel*>())
        if (p->isVisible() && !p->text().trimmed().isEmpty()) texts << p->text().trimmed();
    return "\"" + pWindow->windowTitle().toStdString() + "\" (" + pWindow->objectName().toStdString() + ", " +
           pWindow->metaObject()->className() + "): " + texts.join(" | ").toStdString();
}

/// One tick a second, in the event loop of whatever modal window runs.
inline void StartModalWatchdog() {
    auto* pTimer = new QTimer(QCoreApplication::instance());
    pTimer->setInterval(1000);
    struct SState {
        QPointer<QWidget> pWindow;
        std::string description;
        int nSeconds = 0;
    };
    auto* pState = new SState;
    QObject::connect(pTimer, &QObject::destroyed, [pState] { delete pState; });
    QObject::connect(pTimer, &QTimer::timeout, [pState] {
        QWidget* pWindow = QApplication::activePopupWidget();
        if (!pWindow) pWindow = QApplication::activeModalWidget();
        if (!pWindow || !pWindow->isVisible()) {
            pState->pWindow = nullptr;
            pState->nSeconds = 0;
            return;
        }
        const std::string description = DescribeModalWindow(pWindow);
        if (pWindow != pState->pWindow || description != pState->description) {
            pState->pWindow = pWindow;
            pState->description = description;
            pState->nSeconds = 0;
            return;
        }
        if (++pState->nSeconds < ModalWatchdogSeconds()) return;
        ADD_FAILURE() << "A window stood open for " << pState->nSeconds
                      << " s with nobody answering it: " << description;
        pState->pWindow = nullptr;
        pState->nSeconds = 0;
        if (auto* pDialog = qobject_cast<QDialog*>(pWindow))
            pDialog->done(QDialog::Rejected);
        else
            pWindow->close();
    });
    pTimer->start();
}

}  // namespace gui_test
