/*
 * Checks downloads at two levels: HttpConnection, which tries mirrors, resumes files, times out
 * and limits how many run at once, and GP_Request, which chooses between a cached file, a shipped
 * one and a URL. Most tests use a server that can cut, stall or ignore ranges on demand and that
 * records each request, so they can check what was asked as well as what arrived. Await or
 * StepUntil drives the asynchronous work. A stalled reply goes on only after Release.
 */
#include "engine/core/scope_exit.h"
#include "engine/os/paths.h"
#include "resources/download/http_connection.h"
#include "resources/download/request.h"
#include "support/engine_test.h"
#include "support/nginx.h"
#include "support/unruly_server.h"

namespace noxa {
namespace {

using namespace testing;

class Http : public test::EngineTest {
protected:
    Http() {
        for (int i = 0; body.size() < 100000; ++i) body += std::to_string(i);
        body.resize(100000);
        log.IgnoreErrors("HttpConnect.DownloadInternal -> Error for send request");
    }
    // Shuts down while the server and the last request still exist; the base class destructor runs
    // only after these members are gone.
    ~Http() override { ShutDown(); }

    /// Each request so far, as its method and range.
    std::vector<std::string> Seen() const {
        std::vector<std::string> seen;
        // A request without a range header gives an empty string here, so it shows as plain "GET"
        // and a resumed one as "GETbytes=50000-".
        for (auto& request : server.Requests()) seen.push_back(request.method + request.headers["range"]);
        return seen;
    }
    // Keeps the handle in the fixture, so the returned reference outlives the temporary passed in.
    // It is valid until the next Finish replaces the handle.
    GP_Request& Finish(const GP_Request::Handle& started) {
        request = started;
        StepUntil([&] { return request->IsDone(); });
        return *request;
    }

    test::UnrulyServer server;
    std::string body;
    const std::string path = home / "file";
    GP_Request::Handle request;
};

TEST_F(Http, ACutDownloadIsResumedWhetherOrNotTheServerObeysTheRange) {
    const test::UnrulyServer empty;
    const HttpConnection::Urls mirrors{empty.Url(), server.Url()};
    for (const bool ignoreRange : {false, true}) {
        server.Serve("a", {.body = body, .cutAfter = 50000});
        EXPECT_TRUE(Await(HttpConnection::DownloadFileAsync(path, mirrors, "a"))->IsError());
        // The part that arrived stays on disk for a later resume. In the second round this also
        // shows that a download without resuming starts afresh, since the file held all 100000
        // bytes before.
        EXPECT_EQ(home.Read("file").size(), 50000);

        // When the range is ignored the server sends the whole body again, and the file must not
        // end up as 50000 + 100000 bytes.
        server.Serve("a", {.body = body, .ignoreRange = ignoreRange});
        const auto resumed = Await(HttpConnection::DownloadFileAsync(path, mirrors, "a", {}, true));
        EXPECT_FALSE(resumed->IsError());
        EXPECT_TRUE(home.Read("file") == body);
        // Progress includes the 50000 bytes that were already there.
        EXPECT_EQ(resumed->ProgressX, 100000);
        EXPECT_EQ(resumed->ProgressY, 100000);
    }
    // Resuming first asks for the length with HEAD and then fetches only the rest.
    EXPECT_THAT(Seen(), ElementsAre("GET", "HEAD", "GETbytes=50000-", "GET", "HEAD", "GETbytes=50000-"));
    EXPECT_EQ(log.Count("url: " + empty.Url("a")), 2);
}

TEST_F(Http, OnlyAFreshFileOfTheServersLengthCountsAsComplete) {
    const test::Nginx nginx;
    nginx.files.Write("a", "server");
    // The served text has 6 bytes. A newer file of 6 bytes is kept unread, a longer or an older
    // one is fetched again, and a newer one of 3 bytes is continued from byte 3, giving "SER" +
    // "ver".
    const std::tuple<const char*, int, const char*> cases[] = {
        {"theirs", 1, "theirs"}, {"too long", 1, "server"}, {"theirs", -1, "server"}, {"SER", 1, "SERver"}};
    for (const auto& [local, hoursNewer, expected] : cases) {
        home.Write("file", local);
        std::filesystem::last_write_time(path, std::chrono::file_clock::now() + std::chrono::hours(hoursNewer));
        EXPECT_EQ(Await(HttpConnection::DownloadFileAsync(path, nginx.Url("a"), {}, true))->Text(), expected);
    }
}

TEST_F(Http, AFailureCarriesItsStatusAndLeavesTheFileAlone) {
    home.Write("file", "old");
    EXPECT_EQ(Await(HttpConnection::DownloadFileAsync(path, server.Url("missing")))->ErrorStatusCode(), 404);
    // An empty list of mirrors is an error too, and must not touch the file either.
    EXPECT_TRUE(Await(HttpConnection::DownloadFileAsync(path, HttpConnection::Urls()))->IsError());
    EXPECT_EQ(home.Read("file"), "old");
    // Failed downloads have to give their slots back as well.
    EXPECT_EQ(HttpConnection::curConnection(), 0);
}

TEST_F(Http, ADownloadThatStandsStillLongerThanTheTimeoutFails) {
    server.Serve("a", {.body = body, .stallAfter = 10});
    // The timeout is shared by all connections. This confirms that the value restored below is the
    // one that was in force.
    ASSERT_EQ(HttpConnection::Timeout(), std::chrono::seconds(60));
    HttpConnection::SetTimeout(std::chrono::milliseconds(200));
    const ScopeExit restore([] { HttpConnection::SetTimeout(std::chrono::seconds(60)); });
    const auto download = Await(HttpConnection::Get(server.Url("a"))->Send());
    ASSERT_TRUE(download->IsError());
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again to read its
        // message.
        std::rethrow_exception(download->Exception());
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("timed out"));
    }
    server.Release();
}

TEST_F(Http, CancellingStopsAfterTheChunkAndTriesNoOtherMirror) {
    server.Serve("a", {.body = body});
    const auto cancel = [](HttpRequest& running) { running.CancellationTokenSource.request_stop(); };
    // Both mirrors are the same server, so a second attempt would show up as a second request.
    const auto download = Await(HttpConnection::Get({server.Url(), server.Url()}, "a", {}, {}, cancel)->Send());
    EXPECT_THROW(std::rethrow_exception(download->Exception()), Cancelled);
    // The cancel takes effect between chunks, so some data has arrived, but no more than 8192
    // bytes.
    EXPECT_THAT(download->ProgressX.load(), AllOf(Gt(0), Le(8192)));
    EXPECT_THAT(Seen(), SizeIs(1));
}

TEST_F(Http, TheNinthDownloadWaitsForASlot) {
    server.Serve("a", {.body = body, .stallAfter = 10});
    std::vector<HttpConnection::Request> downloads;
    for (int i = 0; i < 9; ++i) downloads.emplace_back(HttpConnection::Get(server.Url("a")))->Send();
    // Leaves out the last download, which cannot make progress while the other eight hold their
    // slots on stalled replies.
    StepUntil([&] { return std::all_of(downloads.begin(), downloads.end() - 1, [](auto& d) { return d->ProgressX > 0; }); });
    EXPECT_THAT(Seen(), SizeIs(8));
    EXPECT_EQ(downloads[0]->Data(), std::nullopt);

    // Lets the eight replies finish, and the freed slots let the ninth start.
    server.Release();
    StepUntil([&] { return std::ranges::all_of(downloads, &HttpRequest::IsDone); });
    EXPECT_TRUE(downloads[8]->Text() == body);
    EXPECT_EQ(HttpConnection::curConnection(), 0);
}

TEST_F(Http, ARequestUsesOnlyTheFirstSourceThatApplies) {
    server.Serve("a", {.body = "abc"});
    const std::string url = server.Url("a");
    // The MD5 of the served body "abc", which neither local file matches.
    const std::string md5 = "900150983cd24fb0d6963f7d28e17f72";
    const std::string shipped = package.Write("file", "shipped");
    home.Write("file", "cached");

    EXPECT_EQ(Finish(GP_Request::Create(path, shipped, url)->RequestFile(false, false)).Text(), "cached");
    // The hash rules out the cached file, so the shipped one is next.
    EXPECT_EQ(Finish(GP_Request::Create(path, shipped, url, md5)->RequestFile(false, false)).Text(), "shipped");
    // The chosen source is missing and the request fails there: neither the cached file nor the
    // URL is tried, though the error lists all three.
    EXPECT_EQ(Finish(GP_Request::Create(path, package / "missing", url)->RequestFile(true, true)).Text(), std::nullopt);
    EXPECT_THAT(request->GetErrorStr(), EndsWith("\n\t" + package / "missing" + "\n\t" + path + "\n\t" + url));
    EXPECT_EQ(Finish(GP_Request::Create(path, {}, {})->RequestFile(true, true)).GetErrorStr(), "GP_Request>> Request do nothing!");
    EXPECT_THAT(Seen(), IsEmpty());

    // A request that is not asynchronous has finished when RequestFile returns, so its text can be
    // read without stepping.
    EXPECT_EQ(GP_Request::Create(path, {}, url, md5)->RequestFile(false, true, /*asyncRequest=*/false)->Text(), "abc");
    EXPECT_EQ(home.Read("file"), "abc");
}

TEST_F(Http, OnlyAResumingRequestLeavesAPartialFileInTheCache) {
    server.Serve("cut", {.body = body, .cutAfter = 500});
    server.Serve("whole", {.body = body});
    server.Serve("stalled", {.body = body, .stallAfter = 500});
    // Lists all files below the folder, so a leftover under a temporary name would be noticed too.
    const auto cached = [&] { return FindFiles(home / "new", "*", SearchDepth::AllFolders); };
    const std::string target = home / "new/file";

    EXPECT_FALSE(Finish(GP_Request::RequestFile(target, server.Url("cut"), false)));
    // The download itself succeeds; the wrong hash is what makes the request fail and its file
    // disappear.
    EXPECT_EQ(Finish(GP_Request::Create(target, {}, server.Url("whole"), "00")->RequestFile(true, true)).GetErrorStr(),
              "GP_Request Hash Different. " + target);
    EXPECT_THAT(cached(), IsEmpty());

    request = GP_Request::RequestFile(target, server.Url("stalled"), false);
    // Waits until 500 bytes have arrived, so that the release interrupts a download in progress.
    StepUntil([&] { return request->Progress() == Vector2(500, 100000); });
    request->Release();
    // The partial file is removed some time after the release, not within it, hence the stepping.
    StepUntil([&] { return cached().empty(); });

    EXPECT_FALSE(Finish(GP_Request::RequestFile(target, server.Url("cut"), true)));
    // The same cut with resuming on keeps its 500 bytes, from which a later request can continue.
    EXPECT_EQ(home.Read("new/file").size(), 500);
}

}  // namespace
}  // namespace noxa
