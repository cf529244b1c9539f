#pragma once
// The shared test server answering each request, whatever its path, with the next canned
// response (the last one again once they run out), for download tests.
#include <atomic>
#include <string>
#include <vector>

#include "support/test_http_server.h"

class HttpStub {
  public:
    // Each response is the whole answer: status line, headers and body.
    explicit HttpStub(std::vector<std::string> responses) : responses_(std::move(responses)) {
        server_.fallback([this](const eng::test::HttpRequest&, eng::test::HttpConnection& c) {
            const size_t n = next_++;
            c.send(n < responses_.size() ? responses_[n] : responses_.back());
        });
    }

    std::string host() const { return server_.url(""); }
    // The paths asked for, in order.
    std::vector<std::string> requestPaths() const {
        std::vector<std::string> paths;
        for (const eng::test::HttpRequest& r : server_.requests())
            paths.push_back(r.path);
        return paths;
    }

    static std::string ok(const std::string& body, const std::string& type = "text/csv") {
        return "HTTP/1.1 200 OK\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    static std::string status(int code, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: 0\r\n" + extraHeaders +
               "Connection: close\r\n\r\n";
    }

  private:
    const std::vector<std::string> responses_;
    std::atomic<size_t> next_{0};
    eng::test::TestHttpServer server_; // last: stopped before the responses go
};
