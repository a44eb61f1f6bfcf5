#include "platform/qt/CQtInstanceChannel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kInstanceHeader = "PUX1";
/// A message longer than this is not taken.
constexpr qsizetype kMaxInstanceMessage = 64 * 1024;
constexpr int kInstanceTimeoutMs = 3000;

/// The arguments of a complete message, or false while it is incomplete or not ours.
bool ParseInstanceMessage(const QByteArray& data, std::vector<std::string>& args, bool& bComplete) {
    bComplete = data.endsWith("\n\n") || data == QByteArray(kInstanceHeader) + "\n\n";
    if (!bComplete) return true;
    const QList<QByteArray> lines = data.left(data.size() - 2).split('\n');
    if (lines.isEmpty() || lines.front() != kInstanceHeader) return false;
    args.clear();
    for (qsizetype i = 1; i < lines.size(); ++i) args.emplace_back(lines[i].toStdString());
    return true;
}

/// The user id of the program at the other end of a connected socket, or -1.
long InstancePeerUid(const QLocalSocket& socket) {
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0) return -1;
    struct ucred cred {};
    socklen_t nLength = sizeof cred;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &nLength) != 0 || nLength != sizeof cred)
        return -1;
    return static_cast<long>(cred.uid);
}

}  // namespace

struct CQtInstanceChannel::SImpl {
    QPointer<QLocalServer> m_pServer;
    std::function<void(const std::vector<std::string>&)> m_onArgs;
    std::string m_strLastRefusal;
};

CQtInstanceChannel::CQtInstanceChannel() : m_pImpl(std::make_unique<SImpl>()) {}

std::string CQtInstanceChannel::GetLastRefusal() const { return m_pImpl->m_strLastRefusal; }

CQtInstanceChannel::~CQtInstanceChannel() { Close(); }

bool CQtInstanceChannel::SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) {
    m_pImpl->m_strLastRefusal.clear();
    QByteArray message = QByteArray(kInstanceHeader) + "\n";
    for (const std::string& arg : args) {
        if (arg.empty() || arg.find_first_of("\r\n") != std::string::npos) return false;
        message += QByteArray::fromStdString(arg) + "\n";
    }
    message += "\n";
    if (message.size() > kMaxInstanceMessage) return false;
    const uid_t owner = ::getuid();
    // Paths go only through a folder of the user's own, to a program of the user's own.
    m_pImpl->m_strLastRefusal = CheckInstanceChannelFolder(name, owner, false);
    if (!m_pImpl->m_strLastRefusal.empty()) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(kInstanceTimeoutMs)) return false;
    if (InstancePeerUid(socket) != static_cast<long>(owner)) {
        m_pImpl->m_strLastRefusal = "the program listening on " + name + " belongs to another user";
        socket.abort();
        return false;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(kInstanceTimeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kInstanceTimeoutMs)) answer += socket.readAll();
    return answer.startsWith("OK\n");
}

bool CQtInstanceChannel::Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) {
    if (!QCoreApplication::instance()) return false;
    Close();
    const uid_t owner = ::getuid();
    m_pImpl->m_strLastRefusal = CheckInstanceChannelFolder(name, owner, true);
    if (!m_pImpl->m_strLastRefusal.empty()) return false;
    const QString serverName = QString::fromStdString(name);
    // A socket that answers belongs to a running program. One that does not was left by a
    // program that ended without closing it, and is taken over. The folder is the user's
    // own, so whatever else lies at the name was put there by the user and is replaced.
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(serverName);
    auto* pServer = new QLocalServer(QCoreApplication::instance());
    if (!pServer->listen(serverName)) {
        m_pImpl->m_strLastRefusal = "cannot listen on " + name + ": " + pServer->errorString().toStdString();
        delete pServer;
        return false;
    }
    m_pImpl->m_onArgs = std::move(onArgs);
    SImpl* pImpl = m_pImpl.get();
    QObject::connect(pServer, &QLocalServer::newConnection, pServer, [pServer, pImpl, owner] {
        while (QLocalSocket* pSocket = pServer->nextPendingConnection()) {
            if (InstancePeerUid(*pSocket) != static_cast<long>(owner)) {
                pSocket->abort();
                pSocket->deleteLater();
                continue;
            }
            auto pBuffer = std::make_shared<QByteArray>();
            QObject::connect(pSocket, &QLocalSocket::disconnected, pSocket, &QObject::deleteLater);
            QObject::connect(pSocket, &QLocalSocket::readyRead, pSocket, [pSocket, pBuffer, pImpl] {
                *pBuffer += pSocket->readAll();
                std::vector<std::string> args;
                bool bComplete = false;
                if (pBuffer->size() > kMaxInstanceMessage || !ParseInstanceMessage(*pBuffer, args, bComplete)) {
                    pSocket->abort();
                    return;
                }
                if (!bComplete) return;
                pSocket->write("OK\n");
                pSocket->flush();
                pSocket->disconnectFromServer();
                if (pImpl->m_onArgs) pImpl->m_onArgs(args);
            });
        }
    });
    m_pImpl->m_pServer = pServer;
    return true;
}

void CQtInstanceChannel::Close() {
    if (m_pImpl->m_pServer) {
        m_pImpl->m_pServer->close();
        delete m_pImpl->m_pServer.data();
    }
    m_pImpl->m_onArgs = nullptr;
}
