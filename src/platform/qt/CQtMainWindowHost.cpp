#include "platform/qt/CQtMainWindowHost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/ViewWindow.h"
#include "platform/qt/CQtViewWidget.h"
#include "platform/qt/QtConvert.h"


/// The main window: asks the close handler before it closes, and hands the files dropped on it
/// to the drop handler.
class CQtPuxMainWindow final : public QMainWindow {
public:
    CQtPuxMainWindow() { setAcceptDrops(true); }
    std::function<bool()> m_closeHandler;
    std::function<void(const std::vector<std::string>&)> m_dropHandler;

    /// The local files of a drag, in its order; empty when it carries none.
    static std::vector<std::string> DroppedFiles(const QMimeData* pData) {
        std::vector<std::string> files;
        if (!pData || !pData->hasUrls()) return files;
        for (const QUrl& url : pData->urls())
            if (url.isLocalFile()) files.push_back(pux_qt::FromQString(url.toLocalFile()));
        return files;
    }

protected:
    void dragEnterEvent(QDragEnterEvent* pEvent) override {
        if (m_dropHandler && !DroppedFiles(pEvent->mimeData()).empty()) pEvent->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* pEvent) override {
        if (m_dropHandler && !DroppedFiles(pEvent->mimeData()).empty()) pEvent->acceptProposedAction();
    }
    void dropEvent(QDropEvent* pEvent) override {
        const std::vector<std::string> files = DroppedFiles(pEvent->mimeData());
        if (!m_dropHandler || files.empty()) return;
        pEvent->acceptProposedAction();
        // The files open once the drop is over: the source of the drag is not kept waiting
        // while a file's questions or messages are answered.
        QTimer::singleShot(0, this, [this, files] {
            if (m_dropHandler) m_dropHandler(files);
        });
    }
    void closeEvent(QCloseEvent* pEvent) override {
        if (m_closeHandler && !m_closeHandler()) {
            pEvent->ignore();
            return;
        }
        pEvent->accept();
    }
};

/// The splash window: the picture when there is one, else the title on a plain panel.
class CQtPuxSplash final : public QWidget {
public:
    CQtPuxSplash(const QString& title, const QPixmap& picture)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
          m_title(title), m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!m_picture.isNull()) {
            painter.drawPixmap(rect(), m_picture);
            return;
        }
        painter.fillRect(rect(), QColor(240, 240, 240));
        painter.setPen(QColor(121, 121, 144));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(32);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, m_title);
    }

private:
    QString m_title;
    QPixmap m_picture;
};


namespace {

/// The signals that ask the program to end, and the pipe their handler tells the event loop
/// through (a signal handler may only write a byte).
constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};
int g_terminationPipe[2] = {-1, -1};

extern "C" void PuxTerminationSignal(int nSignal) {
    const unsigned char c = static_cast<unsigned char>(nSignal);
    if (g_terminationPipe[1] >= 0) [[maybe_unused]] const ssize_t n = ::write(g_terminationPipe[1], &c, 1);
}

}  // namespace

struct CQtMainWindowHost::SImpl {
    QPointer<CQtPuxMainWindow> m_pWindow;
    QPointer<CQtPuxSplash> m_pSplash;
    std::function<bool()> m_closeHandler;
    std::function<void(const std::vector<std::string>&)> m_dropHandler;
    std::function<void()> m_terminationHandler;
    int m_nPendingExit = 0;  ///< 128 + the signal that asked the program to end; 0 none
    QPointer<QSocketNotifier> m_pTerminationNotifier;

    void InstallTerminationSignals() {
        if (g_terminationPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_terminationPipe) != 0) return;
        if (!m_pTerminationNotifier && QCoreApplication::instance()) {
            m_pTerminationNotifier = new QSocketNotifier(g_terminationPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(m_pTerminationNotifier.data(), &QSocketNotifier::activated, [this] {
                unsigned char c = 0;
                if (::read(g_terminationPipe[0], &c, 1) != 1) return;
                if (m_terminationHandler) m_terminationHandler();
                // The loops that run end; before the message loop runs, it is not started.
                // (An exit with no loop running would make every later loop end at once.)
                m_nPendingExit = 128 + c;
                if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(m_nPendingExit);
            });
        }
        struct sigaction action {};
        action.sa_handler = PuxTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int nSignal : kTerminationSignals) ::sigaction(nSignal, &action, nullptr);
    }
    void RemoveTerminationSignals() {
        for (int nSignal : kTerminationSignals) std::signal(nSignal, SIG_DFL);
        delete m_pTerminationNotifier.data();
    }
};

CQtMainWindowHost::CQtMainWindowHost() : m_pImpl(std::make_unique<SImpl>()) {}

CQtMainWindowHost::~CQtMainWindowHost() {
    HideSplash();
    DestroyMainWindow();
}

bool CQtMainWindowHost::CreateMainWindow(const std::string& title) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    DestroyMainWindow();
    auto* pWindow = new CQtPuxMainWindow;
    pWindow->setObjectName(QStringLiteral("puxMainWindow"));
    pWindow->setWindowTitle(pux_qt::ToQString(title));
    pWindow->setCentralWidget(new QWidget(pWindow));
    pWindow->resize(1024, 700);
    pWindow->m_closeHandler = m_pImpl->m_closeHandler;
    pWindow->m_dropHandler = m_pImpl->m_dropHandler;
    m_pImpl->m_pWindow = pWindow;
    return true;
}

bool CQtMainWindowHost::HasMainWindow() const { return !m_pImpl->m_pWindow.isNull(); }

void CQtMainWindowHost::SetMainWindowTitle(const std::string& title) {
    if (m_pImpl->m_pWindow) m_pImpl->m_pWindow->setWindowTitle(pux_qt::ToQString(title));
}

std::string CQtMainWindowHost::GetMainWindowTitle() const {
    return m_pImpl->m_pWindow ? pux_qt::FromQString(m_pImpl->m_pWindow->windowTitle()) : std::string();
}

void CQtMainWindowHost::ShowMainWindow(bool bMaximized) {
    if (!m_pImpl->m_pWindow) return;
    QMainWindow* pWindow = m_pImpl->m_pWindow;
    if (bMaximized)
        pWindow->showMaximized();
    else
        pWindow->show();
    // Without a window manager nobody activates a window that shows (Qt asks only for modal
    // ones): the keys went nowhere, Ctrl+O included, until the user clicked into the window.
    // Asked once the window is mapped, and only while no other window of the program has them.
    QTimer::singleShot(0, pWindow, [pWindow] {
        const QWidget* pActive = QApplication::activeWindow();
        if (!pWindow->isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
            (pActive && pActive->isVisible()))
            return;
        pWindow->activateWindow();
    });
}

bool CQtMainWindowHost::IsMainWindowVisible() const { return m_pImpl->m_pWindow && m_pImpl->m_pWindow->isVisible(); }

bool CQtMainWindowHost::IsModalDialogOpen() const { return QApplication::activeModalWidget() != nullptr; }

void CQtMainWindowHost::CloseMainWindow() {
    if (m_pImpl->m_pWindow) m_pImpl->m_pWindow->close();
}

void CQtMainWindowHost::DestroyMainWindow() {
    if (m_pImpl->m_pWindow) delete m_pImpl->m_pWindow.data();
}

void CQtMainWindowHost::SetCloseHandler(std::function<bool()> fn) {
    m_pImpl->m_closeHandler = std::move(fn);
    if (m_pImpl->m_pWindow) m_pImpl->m_pWindow->m_closeHandler = m_pImpl->m_closeHandler;
}

void CQtMainWindowHost::SetTerminationHandler(std::function<void()> fn) {
    m_pImpl->m_terminationHandler = std::move(fn);
    // The host outlives an application that was ended: the next one starts without its exit.
    m_pImpl->m_nPendingExit = 0;
    if (m_pImpl->m_terminationHandler)
        m_pImpl->InstallTerminationSignals();
    else
        m_pImpl->RemoveTerminationSignals();
}

void CQtMainWindowHost::SetDropHandler(std::function<void(const std::vector<std::string>&)> fn) {
    m_pImpl->m_dropHandler = std::move(fn);
    if (m_pImpl->m_pWindow) m_pImpl->m_pWindow->m_dropHandler = m_pImpl->m_dropHandler;
}

bool CQtMainWindowHost::ShowSplash(const std::string& title, const std::string& picturePath, int nWidth, int nHeight) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    HideSplash();
    QPixmap picture;
    if (!picturePath.empty()) picture.load(pux_qt::ToQString(picturePath));
    auto* pSplash = new CQtPuxSplash(pux_qt::ToQString(title), picture);
    pSplash->setObjectName(QStringLiteral("puxSplash"));
    pSplash->setFixedSize(nWidth, nHeight);
    if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
        const QRect desktop = pScreen->geometry();
        pSplash->move(desktop.width() / 2 - nWidth / 2, desktop.height() / 2 - nHeight / 2);
    }
    pSplash->show();
    pSplash->repaint();
    QCoreApplication::processEvents();
    m_pImpl->m_pSplash = pSplash;
    return true;
}

void CQtMainWindowHost::HideSplash() {
    if (m_pImpl->m_pSplash) {
        m_pImpl->m_pSplash->hide();
        delete m_pImpl->m_pSplash.data();
    }
}

int CQtMainWindowHost::RunMessageLoop() {
    if (!QCoreApplication::instance()) return -1;
    if (m_pImpl->m_nPendingExit) return m_pImpl->m_nPendingExit;
    QApplication::setQuitOnLastWindowClosed(true);
    return QCoreApplication::exec();
}

void CQtMainWindowHost::PostQuit(int nExitCode) {
    if (QCoreApplication* pApp = QCoreApplication::instance())
        QTimer::singleShot(0, pApp, [nExitCode] { QCoreApplication::exit(nExitCode); });
}

void CQtMainWindowHost::PostDelayed(int nMilliseconds, std::function<void()> fn) {
    if (QCoreApplication* pApp = QCoreApplication::instance())
        QTimer::singleShot(nMilliseconds, pApp, std::move(fn));
}

CRect CQtMainWindowHost::GetMainWindowScreenRect() const {
    if (!m_pImpl->m_pWindow) return CRect();
    const QRect r = m_pImpl->m_pWindow->frameGeometry();
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void CQtMainWindowHost::ShowPopupWindow(CViewWindow& window) {
    // A tool window of the main window: it stays over it and goes with it.
    QWidget* pWidget = pux_qt::ShowViewWindowTree(window, m_pImpl->m_pWindow);
    pWidget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    const CRect rect = window.GetWindowRect();
    pWidget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    pWidget->setFocusPolicy(Qt::StrongFocus);
    pWidget->show();
    pWidget->raise();
    pWidget->activateWindow();
    pWidget->setFocus();
}
