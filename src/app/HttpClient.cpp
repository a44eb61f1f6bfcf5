/*
 * Sends one HTTP request over a fresh socket and returns the outcome as an SHttpReply. HttpGet and
 * HttpPostForm split the address, build the complete request text and pass it to HttpExchange,
 * which connects, sends, reads and parses. The requests use HTTP/1.0 with "Connection: close", so
 * the end of the reply is the server closing the connection, and no connection is reused. Network
 * failures and refused addresses come back as text in m_strError.
 */
#include "app/HttpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

/// Connects to the host, sends the request and reads until the server closes.
SHttpReply HttpExchange(const std::string& host, int port, const std::string& request, int nTimeoutMs) {
    SHttpReply reply;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* pList = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &pList) != 0 || !pList) {
        reply.m_strError = "the host " + host + " is not known";
        return reply;
    }
    int fd = -1;
    // A host may have several addresses, IPv6 and IPv4 among them; they are tried in order until
    // one connects. A failed socket is closed and fd reset to -1, which keeps the loop going.
    for (addrinfo* p = pList; p && fd < 0; p = p->ai_next) {
        fd = socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
        if (fd >= 0 && connect(fd, p->ai_addr, p->ai_addrlen) != 0) {
            close(fd);
            fd = -1;
        }
    }
    freeaddrinfo(pList);
    if (fd < 0) {
        reply.m_strError = "no connection to " + host;
        return reply;
    }
    // One deadline covers sending and receiving together, so a reply arriving in small pieces
    // cannot stretch it. With 10000 ms given and 9000 used, the next wait lasts at most 1000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    auto waitFor = [&](short events) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        // A negative timeout would make poll wait without limit, so an expired deadline has to end
        // here.
        if (left <= 0) return false;
        pollfd pfd{fd, events, 0};
        return poll(&pfd, 1, static_cast<int>(left)) > 0;
    };
    std::size_t nSent = 0;
    while (nSent < request.size()) {
        if (!waitFor(POLLOUT)) break;
        // send may accept only part of the data, so nSent marks where the next round continues.
        // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise
        // SIGPIPE would by default end the program.
        const ssize_t n = send(fd, request.data() + nSent, request.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0) break;
        nSent += static_cast<std::size_t>(n);
    }
    std::string response;
    if (nSent == request.size()) {
        char buffer[4096];
        // A close by the server also makes the socket readable; recv then returns 0 and ends the
        // loop.
        while (waitFor(POLLIN)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            response.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(fd);
    if (nSent != request.size()) {
        reply.m_strError = "the request could not be sent to " + host;
        return reply;
    }
    // "HTTP/1.x 200 OK\r\n...\r\n\r\nbody"
    const std::size_t space = response.find(' ');
    const std::size_t headerEnd = response.find("\r\n\r\n");
    if (response.rfind("HTTP/", 0) != 0 || space == std::string::npos || headerEnd == std::string::npos) {
        reply.m_strError = "no reply from " + host;
        return reply;
    }
    // The status follows the first blank: in "HTTP/1.0 404 Not Found" that is index 8, and atoi
    // reads 404 from index 9 up to the next blank. The body begins after the four characters of
    // the empty line.
    reply.m_nStatus = std::atoi(response.c_str() + space + 1);
    reply.m_strBody = response.substr(headerEnd + 4);
    reply.m_bOk = reply.m_nStatus == 200;
    if (!reply.m_bOk) reply.m_strError = host + " answered " + std::to_string(reply.m_nStatus);
    return reply;
}

std::string HttpHostHeader(const std::string& host, int port) {
    return port == 80 ? host : host + ":" + std::to_string(port);
}

}  // namespace

bool SplitHttpAddress(const std::string& address, std::string& host, int& port, std::string& path) {
    constexpr const char* kScheme = "http://";
    if (address.rfind(kScheme, 0) != 0) return false;
    const std::string rest = address.substr(std::strlen(kScheme));
    const std::size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    path = slash == std::string::npos ? "/" : rest.substr(slash);
    port = 80;
    if (const std::size_t colon = hostPort.rfind(':'); colon != std::string::npos) {
        const std::string digits = hostPort.substr(colon + 1);
        // At most five digits keep stoi within int, since 99999 is the largest possible value. The
        // final check then refuses 0 and everything above 65535.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        port = std::stoi(digits);
        hostPort.resize(colon);
    }
    host = hostPort;
    // Line breaks or blanks would let an address write headers of its own.
    const bool bClean =
        path.find_first_of("\r\n \t") == std::string::npos && host.find_first_of("\r\n \t/@") == std::string::npos;
    return bClean && !host.empty() && port > 0 && port < 65536;
}

SHttpReply HttpGet(const std::string& address, int nTimeoutMs) {
    std::string host, path;
    int port = 0;
    if (!SplitHttpAddress(address, host, port, path)) return {false, 0, {}, "not an http address: " + address};
    const std::string request =
        "GET " + path + " HTTP/1.0\r\nHost: " + HttpHostHeader(host, port) + "\r\nConnection: close\r\n\r\n";
    return HttpExchange(host, port, request, nTimeoutMs);
}

SHttpReply HttpPostForm(const std::string& address, const std::vector<SHttpFormField>& fields, int nTimeoutMs) {
    std::string host, path;
    int port = 0;
    if (!SplitHttpAddress(address, host, port, path)) return {false, 0, {}, "not an http address: " + address};
    std::mt19937_64 random(std::random_device{}());
    // The boundary must not occur inside a field's content, or the server would split the part
    // there. A random 64-bit number makes that very unlikely even for arbitrary file bytes.
    const std::string boundary = "----puxform" + std::to_string(random());
    std::string body;
    for (const SHttpFormField& field : fields) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + field.m_strName + "\"";
        if (!field.m_strFileName.empty())
            body += "; filename=\"" + field.m_strFileName + "\"\r\nContent-Type: application/octet-stream";
        // The empty line ends the part's headers. The line break after the value belongs to the
        // next boundary, not to the value.
        body += "\r\n\r\n" + field.m_strValue + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    // Content-Length counts the bytes of the finished body, so the closing boundary has to be
    // appended before this.
    const std::string request = "POST " + path + " HTTP/1.0\r\nHost: " + HttpHostHeader(host, port) +
                                "\r\nContent-Type: multipart/form-data; boundary=" + boundary +
                                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                body;
    return HttpExchange(host, port, request, nTimeoutMs);
}
