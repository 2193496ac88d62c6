/*
 * Sends WebRequest objects to local files and test servers and checks the body, the result kind,
 * the progress and what is left on disk. A request is set up first, with its headers and save
 * path, then sent, and afterwards it holds its own outcome: a failed transfer is reported by
 * GetResult, while awaiting it does not throw. The tests share a server that can cut, stall or
 * leave out the length, and use nginx for the large download.
 */
#include "engine/os/web/web_request.h"

#include "engine/os/paths.h"
#include "engine/os/this_process.h"
#include "support/engine_test.h"
#include "support/nginx.h"
#include "support/programs.h"
#include "support/unruly_server.h"

namespace noxa {
namespace {

using namespace testing;
using Result = WebRequest::Result;

struct WebRequestTest : test::EngineTest {
    // Takes the request by value and hands it back once finished, so that a test can build, send
    // and inspect it in one expression.
    WebRequest Sent(WebRequest request, std::string savePath = {}) {
        request.SaveTo(std::move(savePath));
        Await(request.Send());
        return request;
    }

    test::UnrulyServer server;
};

TEST_F(WebRequestTest, EveryKindOfAddressReachesMemoryOrAFile) {
    // The name has a space and a percent sign that starts no valid escape; both must survive, even
    // in the file address, which is joined here without escaping.
    const std::string path = package.Write("game/a 100%.txt", "\xEF\xBB\xBF文本");
    // Without a length the progress cannot be computed from the size, yet it has to be 1 at the
    // end.
    server.Serve("a", {.body = "\xEF\xBB\xBF文本", .omitLength = true});
    for (const std::string& address : {"file://" + path, path, std::string("game/a 100%.txt"), server.Url("a")}) {
        const WebRequest request = Sent(WebRequest::Get(address));
        EXPECT_EQ(request.Text(), "文本") << address << request.ErrorMessage();
        EXPECT_EQ(request.Progress(), 1);

        home.Write("copy", "old");
        // A body saved to a file is not kept in memory as well. The file receives the exact bytes,
        // including the byte-order mark that Text() leaves out.
        EXPECT_THAT(Sent(WebRequest::Get(address), home / "copy").Data(), IsEmpty());
        EXPECT_EQ(home.Read("copy"), "\xEF\xBB\xBF文本") << address;
    }
}

TEST_F(WebRequestTest, ASmallLocalFileIsReadWhileItIsSent) {
    const std::string path = package.Write("game/small.json", std::string(64 * 1024, 'x'));
    WebRequest request = WebRequest::Get(path);
    const Task<> sent = request.Send();
    // No step runs between Send and this check, so the file has to be read within Send itself.
    EXPECT_TRUE(sent.IsDone());
    EXPECT_EQ(request.Data().size(), 64 * 1024);

    WebRequest missing = WebRequest::Get(package / "game/none.json");
    Await(missing.Send());
    EXPECT_EQ(missing.GetResult(), Result::ConnectionError);
}

TEST_F(WebRequestTest, ALargeDownloadTakesLittleMemory) {
    const test::Nginx nginx;
    constexpr int64_t kSize = 64 << 20;
    // Growing an empty file gives it its full length without writing 64 MiB from the test.
    std::filesystem::resize_file(nginx.files.Write("large", ""), kSize);
    const int64_t before = this_process::HeapBytesInUse();
    int64_t most = before;

    auto request = WebRequest::Get(nginx.Url("large"));
    request.SaveTo(home / "large");
    request.Send();
    StepUntil([&] {
        // The peak is sampled at every step, since memory could be released again before the end.
        // The growth has to stay below 64 / 8 = 8 MiB.
        most = std::max(most, this_process::HeapBytesInUse());
        return request.IsDone();
    });
    EXPECT_EQ(std::filesystem::file_size(home / "large"), kSize);
    EXPECT_LT(most - before, kSize / 8);
}

TEST_F(WebRequestTest, AFailureHasItsKindAndSparesTheOldFile) {
    server.Serve("cut", {.body = "0123456789", .cutAfter = 4});
    server.Serve("busy", {.body = "later", .status = 503});
    const std::string kept = home.Write("kept", "old");
    for (const auto& [address, result] : std::map<std::string, Result>{{"missing.txt", Result::ConnectionError},
                                                                       {test::UnusedUrl(), Result::ConnectionError},
                                                                       {server.Url("cut"), Result::ConnectionError},
                                                                       {server.Url("busy"), Result::ProtocolError}}) {
        // Every round aims at the same existing file, so a single failure that touched it would
        // show up after the loop.
        const WebRequest request = Sent(WebRequest::Get(address), kept);
        EXPECT_EQ(request.GetResult(), result) << address;
        EXPECT_NE(request.ErrorMessage(), "");
    }
    EXPECT_EQ(home.Read("kept"), "old");
    // Finding just this one file shows that the failed downloads also removed their drafts.
    EXPECT_THAT(FindFiles(home.Path(), "*", SearchDepth::AllFolders), ElementsAre(kept));

    // When it is kept in memory, the body of an error response remains readable.
    EXPECT_EQ(Sent(WebRequest::Get(server.Url("busy"))).Text(), "later");
    // The path runs through an ordinary file, so it cannot be created. That is reported as
    // DataError, although the connection to this address would fail as well.
    EXPECT_EQ(Sent(WebRequest::Get(server.Url("cut")), kept + "/below").GetResult(), Result::DataError);
}

TEST_F(WebRequestTest, ReportsProgressAndAbortsAtOnce) {
    server.Serve("slow", {.body = "01234567", .stallAfter = 2});
    auto request = WebRequest::Get(server.Url("slow"));
    request.SaveTo(home / "file");
    // A negative value marks a request that has not been sent.
    EXPECT_LT(request.Progress(), 0);
    const Task<> done = request.Send();
    // 2 of 8 bytes make exactly 0.25, which a float holds without rounding, so comparing with ==
    // works.
    StepUntil([&] { return request.Progress() == 0.25f; });
    EXPECT_FALSE(request.IsDone());

    request.Abort();
    // Abort finishes the task at once, without a step in between.
    EXPECT_TRUE(done.IsDone());
    EXPECT_EQ(request.GetResult(), Result::ConnectionError);
    // The draft may vanish a little later than the task ends, so this waits for the empty folder
    // instead of asserting it.
    StepUntil([&] { return std::filesystem::is_empty(home.Path()); });
}

TEST_F(WebRequestTest, PostsFormsAndText) {
    WebForm form;
    form.AddField("a b", "1&2=中");
    auto request = WebRequest::Post(server.Url(), form);
    request.SetHeader("Token", "t");
    // A line end in a value would start another header. The refused call must leave the earlier
    // value "t" in place, as the server's record confirms below.
    EXPECT_THROW(request.SetHeader("Token", "t\r\nEvil: 1"), Error);
    Sent(std::move(request));

    // The object was moved from; assigning a new request makes it usable again.
    request = WebRequest::Post(server.Url(), "{}");
    request.SetContentType("application/json");
    Sent(std::move(request));

    const auto seen = server.Requests();
    ASSERT_THAT(seen, SizeIs(2));
    EXPECT_EQ(seen[0].body, "a+b=1%262%3D%E4%B8%AD");
    EXPECT_THAT(seen[0].headers,
                IsSupersetOf({Pair("token", "t"), Pair("content-type", "application/x-www-form-urlencoded")}));
    EXPECT_THAT(seen[1], FieldsAre("POST", "/", Contains(Pair("content-type", "application/json")), "{}"));
}

TEST_F(WebRequestTest, AnotherParserReadsAFormWithAFile) {
    WebForm form;
    form.AddField("note", "hi");
    // The content imitates a closing boundary line, so the form has to use a boundary that does
    // not occur in it. The quote and line end in the file name would break the part's header and
    // are sent as percent escapes.
    form.AddFile("file", AsBytes("x\r\n--NoxaFormBoundary00000000--\r\n"), "a\"\r\n.png", "image/png");
    Sent(WebRequest::Post(server.Url(), form));

    const auto seen = server.Requests().at(0);
    // Python's parser expects a whole message, so the content type, which carries the boundary, is
    // put in front of the body.
    home.Write("message", "Content-Type: " + seen.headers.at("content-type") + "\r\n\r\n" + seen.body);
    const char* parse = R"(
import email
for part in email.message_from_bytes(open("message", "rb").read()).get_payload():
    print(part.get_param("name", header="content-disposition"), part.get_filename(), part.get_content_type(),
          part.get_payload(decode=True))
)";
    EXPECT_EQ(test::Output({"/usr/bin/python3", "-c", parse}, home.Path()),
              "note None text/plain b'hi'\n"
              "file a%22%0D%0A.png image/png b'x\\r\\n--NoxaFormBoundary00000000--\\r\\n'\n");
}

}  // namespace
}  // namespace noxa
