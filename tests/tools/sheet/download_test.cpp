// The blocking download against a local server: status, size limit, protocols.
#include "tools/sheet/download.h"

#include <gtest/gtest.h>

#include "tools/sheet/http_stub.h"

namespace {

// The stub answers whatever the path, so the recorded path is what proves that the query string
// was sent too.
TEST(DownloadText, GetsTheBody) {
    HttpStub server({HttpStub::ok("id,name\r\n")});
    const DownloadResult r = DownloadText(server.host() + "/x?a=1");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "id,name\r\n");
    EXPECT_EQ(server.requestPaths(), (std::vector<std::string>{"/x?a=1"}));
}

// The response carries a body of 9 bytes, yet none of it may reach the result; the status is still
// reported.
TEST(DownloadText, ErrorStatusIsAFailureWithNoText) {
    HttpStub server({"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found"});
    const DownloadResult r = DownloadText(server.host() + "/");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("404"), std::string::npos);
}

// The body is 5000 bytes against a limit of 1000, and the part already received is dropped rather
// than returned cut short.
TEST(DownloadText, StopsAtTheSizeLimit) {
    // Without a length header the limit must hold while the body streams in.
    HttpStub server({"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x')});
    DownloadDef def;
    def.maxBytes = 1000;
    const DownloadResult r = DownloadText(server.host() + "/", def);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("larger than 1000 bytes"), std::string::npos) << r.error;
}

// The stub hands out its answers in order: the first request is sent on to the target server, the
// second to a file address. The target must exist first because its address goes into the header.
TEST(DownloadText, FollowsRedirectsOverHttpOnly) {
    HttpStub target({HttpStub::ok("moved")});
    HttpStub server({HttpStub::status(302, "Location: " + target.host() + "/csv\r\n"),
                     HttpStub::status(302, "Location: file:///etc/passwd\r\n")});
    const DownloadResult moved = DownloadText(server.host() + "/");
    ASSERT_TRUE(moved.ok()) << moved.error;
    EXPECT_EQ(moved.body, "moved");

    const DownloadResult toFile = DownloadText(server.host() + "/");
    EXPECT_FALSE(toFile.ok());
    EXPECT_TRUE(toFile.body.empty());
}

// No server is started, as these schemes must fail whatever might answer.
TEST(DownloadText, RefusesOtherProtocols) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        const DownloadResult r = DownloadText(url);
        EXPECT_FALSE(r.ok()) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

} // namespace
