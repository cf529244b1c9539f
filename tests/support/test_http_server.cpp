/*
 * Answers GET requests on a loopback port with handlers chosen by path. acceptLoop() starts a
 * thread running serve() for each client, which reads the request header, records it and passes an
 * HttpConnection to the handler. Waits on sockets are short polls that look at stopping_ in
 * between, which lets the destructor join the threads. mutex_ guards the recorded requests, the
 * client sockets and the thread list; the routes are read without it, so they must be set before
 * requests arrive.
 */
#include "support/test_http_server.h"

#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

namespace eng::test {

namespace {

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

bool HttpConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (stopping_) return false;
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        // May take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns a
        // closed client into an error return instead of a SIGPIPE.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool HttpConnection::respond(int status, std::string_view body, std::string_view extraHeaders) {
    // Each extra header must bring its own line end, as in "Location: /b\r\n", because the blank
    // line that closes the header follows at once.
    return send(fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\nConnection: close\r\n{}\r\n", status,
                            reason(status), body.size(), extraHeaders)) &&
           send(body);
}

bool HttpConnection::wait(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (stopping_) return false;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            char c;
            // Peeking tells a closed client (0 bytes) from one that has sent more, and leaves
            // those bytes unread.
            if (recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) return false; // closed
        }
    }
    return true;
}

void HttpConnection::waitForClose() {
    while (wait(100)) {
    }
}

TestHttpServer::TestHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    const int yes = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0; // any free port
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listenFd_, 32) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof addr;
    // Reads back the port the system chose, which url() needs.
    getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    // Joined first, so that no client or thread is added while the lists below are walked.
    acceptThread_.join();
    {
        std::lock_guard lock(mutex_);
        for (int fd : clientFds_)
            shutdown(fd, SHUT_RDWR);
    }
    // Joined without the lock, since serve() takes it to record a request. The sockets are closed
    // only afterwards, so their numbers cannot be reused under a running handler.
    for (auto& t : threads_)
        t.join();
    for (int fd : clientFds_)
        close(fd);
    close(listenFd_);
}

void TestHttpServer::route(const std::string& path, Handler handler) {
    routes_[path] = std::move(handler);
}

std::string TestHttpServer::url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

std::vector<HttpRequest> TestHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TestHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const int fd = accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        clientFds_.push_back(fd);
        threads_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestHttpServer::serve(int fd) {
    HttpConnection connection(fd, stopping_);
    std::string text;
    char buffer[4096];
    while (text.find("\r\n\r\n") == std::string::npos && text.size() < 65536 && !stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    HttpRequest request;
    const size_t lineEnd = text.find("\r\n");
    if (text.starts_with("GET ") && lineEnd != std::string::npos) {
        const size_t pathEnd = text.find(' ', 4);
        // "GET /a HTTP/1.1" has its second space at 6, which gives "/a". A query stays in the
        // path, so "/a?x=1" does not match the route "/a".
        request.path = text.substr(4, pathEnd - 4);
        request.headerText = text.substr(lineEnd + 2);
        {
            // Recorded before the handler runs, so requests() shows a request still being
            // answered; the lock is released first, so a slow handler does not hold up other
            // clients.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        auto it = routes_.find(request.path);
        if (it != routes_.end())
            it->second(request, connection);
        else if (fallback_)
            fallback_(request, connection);
        else
            connection.respond(404, "no route");
    }
    // Ends only the sending side, which tells the client that the answer is complete; the
    // descriptor stays open until the destructor closes it.
    shutdown(fd, SHUT_WR);
    ++finished_;
}

} // namespace eng::test
