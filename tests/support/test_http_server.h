#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests: one thread accepts, one
// thread per connection runs the handler for the request's path. Every answer closes its
// connection. Stopping (the destructor) shuts every socket, so no handler outlives it.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace eng::test {

struct HttpRequest {
    std::string path;
    std::string headerText; // the request's header lines, as sent
};

class HttpConnection {
  public:
    HttpConnection(int fd, const std::atomic<bool>& stopping) : fd_(fd), stopping_(stopping) {}
    // False once the client is gone or the server stops.
    bool send(std::string_view bytes);
    bool respond(int status, std::string_view body, std::string_view extraHeaders = {});
    // Sleeps in small steps; false when the client closed or the server stops meanwhile.
    bool wait(int milliseconds);
    // Waits until the client closes the connection or the server stops.
    void waitForClose();

  private:
    int fd_;
    const std::atomic<bool>& stopping_;
};

class TestHttpServer {
  public:
    using Handler = std::function<void(const HttpRequest&, HttpConnection&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Call before requests arrive. Paths without a route go to the fallback, or get 404
    // "no route" when there is none.
    void route(const std::string& path, Handler handler);
    void fallback(Handler handler) { fallback_ = std::move(handler); }
    std::string url(std::string_view path) const;

    std::vector<HttpRequest> requests() const;
    // Connections whose handler has returned (the client closed, or the answer is sent).
    int finishedConnections() const { return finished_.load(); }

  private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> finished_{0};
    std::map<std::string, Handler> routes_;
    Handler fallback_;
    mutable std::mutex mutex_;
    std::vector<HttpRequest> requests_;
    std::vector<int> clientFds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};

} // namespace eng::test
