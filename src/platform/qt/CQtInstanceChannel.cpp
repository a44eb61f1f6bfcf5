#include "platform/qt/CQtInstanceChannel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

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

}  // namespace

struct CQtInstanceChannel::SImpl {
    QPointer<QLocalServer> m_pServer;
    std::function<void(const std::vector<std::string>&)> m_onArgs;
};

CQtInstanceChannel::CQtInstanceChannel() : m_pImpl(std::make_unique<SImpl>()) {}

CQtInstanceChannel::~CQtInstanceChannel() { Close(); }

bool CQtInstanceChannel::SendToRunningInstance(const std::string& name, const std::vector<std::string>& args) {
    QByteArray message = QByteArray(kInstanceHeader) + "\n";
    for (const std::string& arg : args) {
        if (arg.empty() || arg.find_first_of("\r\n") != std::string::npos) return false;
        message += QByteArray::fromStdString(arg) + "\n";
    }
    message += "\n";
    if (message.size() > kMaxInstanceMessage) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name));
    if (!socket.waitForConnected(kInstanceTimeoutMs)) return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(kInstanceTimeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kInstanceTimeoutMs)) answer += socket.readAll();
    return answer.startsWith("OK\n");
}

bool CQtInstanceChannel::Listen(const std::string& name, std::function<void(const std::vector<std::string>&)> onArgs) {
    if (!QCoreApplication::instance()) return false;
    Close();
    const QString serverName = QString::fromStdString(name);
    // A socket that answers belongs to a running program. One that does not was left by a
    // program that ended without closing it, and is taken over. (Listening alone would
    // replace even a live socket: the access options make Qt rename a new one into place.)
    {
        QLocalSocket probe;
        probe.connectToServer(serverName);
        if (probe.waitForConnected(500)) return false;
    }
    QLocalServer::removeServer(serverName);
    auto* pServer = new QLocalServer(QCoreApplication::instance());
    pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!pServer->listen(serverName)) {
        delete pServer;
        return false;
    }
    m_pImpl->m_onArgs = std::move(onArgs);
    SImpl* pImpl = m_pImpl.get();
    QObject::connect(pServer, &QLocalServer::newConnection, pServer, [pServer, pImpl] {
        while (QLocalSocket* pSocket = pServer->nextPendingConnection()) {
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
