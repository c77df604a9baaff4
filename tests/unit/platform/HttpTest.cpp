/*
 * Runs the HTTP client against a local server that sends prepared bytes, and checks what a caller
 * gets back for good, broken, refused and missing answers. The tests fix the contract of
 * HttpResponse: ok says that a complete answer arrived, whatever its status, while a failure
 * leaves status 0, an empty body and a text in error. The last test covers the order in which the
 * reachability answer is decided. That override is process-wide, so the test clears it again.
 */
#include "engine/platform/Http.h"
#include "engine/platform/Reachability.h"
#include "HttpTestServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using engine::Http;
using engine::HttpResponse;
using ovtest::HttpTestServer;

namespace {

// The mixed-case name with padding around its value is there for the lookup and trimming checks;
// Content-Length matches the five bytes of the body.
const std::string kOk =
    "HTTP/1.1 200 OK\r\n"
    "Date: Wed, 17 Dec 2026 14:44:21 GMT\r\n"
    "Content-Type: text/plain\r\n"
    "X-Mixed-Case:   padded value  \r\n"
    "Content-Length: 5\r\n"
    "Connection: close\r\n"
    "\r\n"
    "hello";

// Each padding line is 40 bytes plus the digits of its number, so 3000 of them come to 130890
// bytes of headers.
std::string ManyHeaders(int count) {
    std::string answer = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < count; ++i) answer += "X-Pad-" + std::to_string(i) + ": " + std::string(30, 'p') + "\r\n";
    return answer + "Content-Length: 0\r\n\r\n";
}

}  // namespace

TEST(Http, GetReadsStatusHeadersAndBody) {
    HttpTestServer server(kOk);
    HttpResponse r = Http::Get(server.Url("/"), 5.0, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2)");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.Header("Date"), "Wed, 17 Dec 2026 14:44:21 GMT");
    // Header names compare without regard to case.
    EXPECT_EQ(r.Header("date"), r.Header("DATE"));
    EXPECT_EQ(r.Header("x-mixed-case"), "padded value");
    EXPECT_FALSE(r.Header("Missing"));
    EXPECT_TRUE(r.error.empty());
    EXPECT_NE(server.LastRequest().find("GET / HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(server.LastRequest().find("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.2)\r\n"),
              std::string::npos);
}

TEST(Http, AnswersThatAreNotWellFormedFailCleanly) {
    struct Case {
        const char* name;
        std::string answer;
        bool ok;
        long status;
    };
    // A 404 counts as ok because the exchange itself worked. The garbage case passes its length
    // explicitly, since its first byte is a NUL and would otherwise end the string at once.
    const Case cases[] = {
        {"not found is still an answer", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", true, 404},
        {"garbage bytes", std::string("\x00\x01\xfe garbage\r\n\r\nmore", 20), false, 0},
        {"closed without a byte", "", false, 0},
        {"status line only, cut", "HTTP/1.1 200", false, 0},
        {"body shorter than announced", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", false, 0},
        {"announced body too large", "HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\nxx", false, 0},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n", false, 0},
        {"too many header bytes", ManyHeaders(3000), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server(c.answer);
        HttpResponse r = Http::Get(server.Url("/"), 5.0);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error.empty(), c.ok);
        // A body cut short, such as 5 of 100 announced bytes, must not reach the caller as if it
        // were the whole.
        if (!c.ok) {
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST(Http, RefusedConnectionFails) {
    HttpResponse r = Http::Get("http://127.0.0.1:" + std::to_string(HttpTestServer::ClosedPort()) + "/", 5.0);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

// The server keeps the connection open without sending a byte, so the one-second limit is what
// ends the call.
TEST(Http, SilentServerTimesOut) {
    HttpTestServer server("", HttpTestServer::Mode::Silent);
    HttpResponse r = Http::Get(server.Url("/"), 1.0);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

// Checking for "rejected" matters because several of these would fail to connect anyway; the text
// shows that the URL itself was turned down. One entry carries a line break that would otherwise
// put an extra header into the request.
TEST(Http, OnlyHttpAndHttpsUrlsAreFetched) {
    for (const char* url : {"", "ftp://127.0.0.1/", "file:///etc/passwd", "gopher://127.0.0.1/", "http://",
                            "https:///path", "http://host name/", "http://a\r\nHost: b/", "127.0.0.1:80",
                            "dict://127.0.0.1:11211/"}) {
        SCOPED_TRACE(url);
        HttpResponse r = Http::Get(url, 1.0);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("rejected"), std::string::npos);
    }
    HttpTestServer server(kOk);
    // The scheme is accepted in upper case too.
    EXPECT_TRUE(Http::Get("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/", 5.0).ok);
}

// Four threads with five fetches each must give 20 good bodies. The server handles one connection
// at a time, so the overlap being tested is in the client.
TEST(Http, WorkerThreadsMayFetchAtOnce) {
    HttpTestServer server(kOk);
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i)
                if (Http::Get(server.Url("/"), 5.0).body == "hello") ++good;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good, 20);
}

TEST(Reachability, OverrideAndSettingReplaceTheGuess) {
    engine::Reachability::IsReachable();  // whatever the machine has: it must answer without traffic
    {
        // The setting stands in for the machine's own state, and an override wins over the
        // setting; clearing the override with nullopt keeps it from reaching later tests.
        ovtest::ScopedEnv env(engine::Reachability::kSetting, "0");
        EXPECT_FALSE(engine::Reachability::IsReachable());
        engine::Reachability::SetOverride(true);
        EXPECT_TRUE(engine::Reachability::IsReachable());
        engine::Reachability::SetOverride(std::nullopt);
    }
    ovtest::ScopedEnv env(engine::Reachability::kSetting, "1");
    EXPECT_TRUE(engine::Reachability::IsReachable());
    engine::Reachability::SetOverride(false);
    EXPECT_FALSE(engine::Reachability::IsReachable());
    engine::Reachability::SetOverride(std::nullopt);
}
