/*
 * Runs HTTP and FTP transfers against servers started by each test, one well behaved and one that
 * can cut, stall or stay silent. A call becomes a task, which a test awaits for its response or
 * turns into the name of its error status. Several tests also read the server's own record of
 * requests, to prove what was or was not sent. Settings supply the trusted certificates, so a test
 * sets them before the secure request that needs them.
 */
#include "engine/os/web/http.h"

#include "engine/core/format.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/web/ftp.h"
#include "support/engine_test.h"
#include "support/ftp_server.h"
#include "support/nginx.h"
#include "support/programs.h"
#include "support/unruly_server.h"

namespace noxa {
namespace {

using namespace testing;

struct TransferTest : test::EngineTest {
    HttpResponse Fetch(HttpCall call) { return Await(SendHttp(std::move(call))); }

    // Awaits the task and names the status of its WebError, or gives "none" on success. An
    // unrelated exception is not caught and fails the test.
    template <class T>
    std::string FailureOf(const Task<T>& task) {
        try {
            Await(task);
            return "none";
        } catch (const WebError& error) {
            return std::string(WebStatusName(error.status));
        }
    }
};

TEST_F(TransferTest, HeadRangeAndErrorStatusShareOneConnection) {
    const test::Nginx server;
    const std::string file = server.files.Write("a file", "0123456789");

    const HttpResponse head = Fetch({server.Url("a file"), HttpMethod::Head});
    // A HEAD response has no body, so the 10 can come only from the length header.
    EXPECT_EQ(head.contentLength, 10);
    // HTTP dates carry whole seconds, so the file's finer time is rounded down before comparing.
    EXPECT_EQ(head.lastModified, std::chrono::floor<std::chrono::seconds>(LastWriteTime(file)));

    // Starting at byte 4 of 10 leaves bytes 4 to 9, and the server answers 206 instead of 200.
    const HttpResponse rest = Fetch({.url = server.Url("a file"), .rangeStart = 4});
    EXPECT_EQ(AsText(rest.body), "456789");
    EXPECT_EQ(rest.headers.Find("content-range"), "bytes 4-9/10");

    const HttpResponse missing = Fetch({server.Url("missing")});
    // An error status is still an ordinary response; it becomes an exception when EnsureSuccess is
    // called.
    EXPECT_THAT([&] { missing.EnsureSuccess(); }, Throws<WebError>(Field(&WebError::statusText, "Not Found")));

    const auto requests = server.Requests();
    ASSERT_THAT(requests, SizeIs(3));
    EXPECT_THAT(requests[0], FieldsAre("HEAD", "/a file", "", 200, _));
    // The last field must equal the connection of the first request, which shows that the
    // connection was reused.
    EXPECT_THAT(requests[1], FieldsAre("GET", "/a file", "bytes=4-", 206, requests[0].connection));
}

TEST_F(TransferTest, VerifiesCertificates) {
    const test::Nginx server;
    server.files.Write("a", "secret");
    // The server's certificate is unknown at this point. Adding it to the settings is enough for
    // the next request to succeed, without restarting anything.
    EXPECT_EQ(FailureOf(SendHttp({server.SecureUrl("a")})), "TrustFailure");
    Settings::Set("TrustedCertificates", server.Certificate());
    EXPECT_EQ(AsText(Fetch({server.SecureUrl("a")}).body), "secret");
}

TEST_F(TransferTest, FollowsRedirectsButNeverToAFile) {
    test::UnrulyServer server;
    const std::string fileUrl = "file://" + home.Write("private", "secret");
    server.Serve("new", {.body = "here"});
    // The redirect has a body and a header of its own, so that the checks below can tell whether
    // anything of it leaks into the final response.
    server.Serve("old", {.body = "moved away", .status = 302, .headers = {{"Location", "/new"}}});
    server.Serve("trap", {.status = 302, .headers = {{"Location", fileUrl}}});

    const HttpResponse moved = Fetch({server.Url("old")});
    EXPECT_EQ(AsText(moved.body), "here");
    // The length is that of "here", not of "moved away".
    EXPECT_EQ(moved.contentLength, 4);
    EXPECT_FALSE(moved.headers.Find("Location"));
    EXPECT_THROW(Fetch({server.Url("trap")}), WebError);
    EXPECT_THROW(Fetch({fileUrl}), WebError);
}

TEST_F(TransferTest, ASecureAddressIsNeverRedirectedToAPlainOne) {
    test::UnrulyServer plain;
    plain.Serve("a", {.body = "in the clear"});
    // The doubled braces come out of Format as single ones, and {0} becomes the plain server's
    // address. nginx itself fills in $host and $server_port for each request, so /up leads back to
    // this server over HTTPS.
    const test::Nginx server(
        {},
        Format("location = /away {{ return 302 {0}; }} location = /up {{ return 302 https://$host:$server_port/b; }}",
               plain.Url("a")));
    server.files.Write("b", "secret");
    Settings::Set("TrustedCertificates", server.Certificate());

    EXPECT_THROW(Fetch({server.SecureUrl("away")}), WebError);
    // The refusal must come before the plain server is contacted, not after its answer has
    // arrived.
    EXPECT_THAT(plain.Requests(), IsEmpty());
    // The same redirect is followed when the first address was plain already.
    EXPECT_EQ(AsText(Fetch({server.Url("away")}).body), "in the clear");
    EXPECT_EQ(AsText(Fetch({server.SecureUrl("up")}).body), "secret");
}

TEST_F(TransferTest, TellsFailuresApart) {
    constexpr std::chrono::milliseconds kShort(50);
    test::UnrulyServer server;
    server.Serve("cut", {.body = "0123456789", .cutAfter = 4});
    server.Serve("stalled", {.body = "0123456789", .stallAfter = 4});
    server.Serve("silent", {.silent = true});

    EXPECT_EQ(FailureOf(SendHttp({server.Url("cut")})), "ConnectionClosed");
    // The timeout applies when a body stops halfway as well as when no answer comes at all.
    EXPECT_EQ(FailureOf(SendHttp({.url = server.Url("stalled"), .timeout = kShort})), "Timeout");
    EXPECT_EQ(FailureOf(SendHttp({.url = server.Url("silent"), .timeout = kShort})), "Timeout");
    EXPECT_EQ(FailureOf(SendHttp({test::UnusedUrl()})), "ConnectFailure");
    // An exception thrown by the onResponse handler becomes the failure of the task.
    EXPECT_EQ(FailureOf(SendHttp({.url = server.Url("missing"), .onResponse = &HttpResponse::EnsureSuccess})),
              "ProtocolError");
}

TEST_F(TransferTest, AStalledTransferHoldsUpNobodyAndEndsOnRequestOrAtShutDown) {
    test::UnrulyServer server;
    server.Serve("stalled", {.body = "0123456789", .stallAfter = 4});
    server.Serve("quick", {.body = "ok"});
    // The callback shares ownership of the counter, so the count stays valid for as long as a
    // transfer holds the callback. Both transfers below add to the same count.
    const auto received = std::make_shared<std::atomic<size_t>>();
    const HttpCall call{.url = server.Url("stalled"),
                        .timeout = std::chrono::hours(1),
                        .onData = [received](ByteSpan block) { *received += block.size(); }};
    CancelSource cancel;
    const auto cancelled = SendHttp(call, cancel.get_token());
    const auto left = SendHttp(call);
    // Two transfers with 4 bytes each make 8, so both are stuck in mid-body before the quick
    // request is sent.
    StepUntil([&] { return *received == 8; });
    EXPECT_EQ(AsText(Fetch({server.Url("quick")}).body), "ok");

    cancel.request_stop();
    EXPECT_THROW(Await(cancelled), Cancelled);
    EXPECT_FALSE(left.IsDone());
    // The timeout is an hour, so shutting down is what ends this transfer. Its result is read
    // without awaiting, hence the task must be finished when ShutDown returns.
    ShutDown();
    EXPECT_THROW(left.Result(), Cancelled);
}

TEST_F(TransferTest, FtpMakesListsAndStores) {
    const test::FtpServer server("pass word");
    const FtpClient client{.password = "pass word", .timeout = std::chrono::minutes(1)};
    EXPECT_THAT(Await(client.List(server.Url())), IsEmpty());
    Await(client.MakeFolder(server.Url("logs")));
    Await(client.MakeFolder(server.Url("logs/day one")));
    // Mixed line ends and bytes of 0xFF reveal any conversion of text on the way; the upload has
    // to be binary.
    const std::string content = "a\r\nb\n" + std::string(300'000, '\xFF');
    Await(client.Upload(server.Url("logs/a.log"), ToBytes(content)));

    EXPECT_THAT(Await(client.List(server.Url("logs"))), UnorderedElementsAre("a.log", "day one"));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long strings.
    EXPECT_TRUE(server.files.Read("logs/a.log") == content);
    EXPECT_EQ(FailureOf(client.MakeFolder(server.Url("logs"))), "ProtocolError");
    // An upload does not create the folder it is aimed at.
    EXPECT_EQ(FailureOf(client.Upload(server.Url("missing/a.log"), {})), "ProtocolError");
    EXPECT_EQ(FailureOf(FtpClient{"anonymous", "wrong", client.timeout}.List(server.Url())), "ProtocolError");

    // Decoded, %0D%0A is a line end, which would finish the FTP command and start a second one.
    // The address has to be refused, and no folder may appear.
    EXPECT_THROW(Await(client.MakeFolder(server.Url("x%0D%0AMKD injected"))), WebError);
    EXPECT_FALSE(server.files.Has("injected"));
}

}  // namespace
}  // namespace noxa
