#pragma once

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/task.h"
#include "engine/os/file_stream.h"

namespace noxa {

struct HttpResponse;

/// One download, into memory or into a file, from mirrors that are tried in order. `HttpConnection::Get` makes it,
/// and it is sent once. It runs off the main thread, whether or not frames do.
///
/// While it runs, any thread may read `IsDone` and the progress; everything else is for afterwards.
class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    /// Runs on the transfer thread, after each chunk.
    using ProgressHandler = std::function<void(HttpRequest&)>;

    void Init(std::vector<std::string> urls, std::string ralePath, std::string savePath, bool continueDownload,
              CancelSource source, ProgressHandler onProgressChanged);
    /// The task ends with this request and never fails: a failure is in the request.
    Task<std::shared_ptr<HttpRequest>> Send();

    bool IsDone() const { return m_IsDone; }
    bool IsError() const { return Exception() != nullptr; }
    /// The failure of the last mirror that was tried.
    std::exception_ptr Exception() const { return IsDone() ? m_Exception : nullptr; }
    /// The HTTP status of that failure; 0 if it was of another kind.
    int ErrorStatusCode() const;
    /// The address of the last attempt.
    const std::string& Url() const { return m_Url; }
    const std::string& SavePath() const { return m_SavePath; }
    bool ToFile() const { return !m_SavePath.empty(); }

    /// The content of the save file or of the memory, error or not; none until the request is done.
    std::optional<Bytes> Data() const;
    std::string Text() const;
    /// Frees the memory of a request that is done.
    void Dispose();

    CancelSource CancellationTokenSource;
    /// The bytes that are there, a resumed part included. Each attempt starts anew.
    std::atomic<int64_t> ProgressX = 0;
    /// The expected total; 0 if it is unknown.
    std::atomic<int64_t> ProgressY = 0;

private:
    friend class HttpConnection;

    Task<> TryMirrors();
    Task<> DownloadInternal();
    /// Learns the total, and how much of the save file can be kept.
    Task<> DownloadHeadersInternal();
    void BeginBody(const HttpResponse& response);
    void TakeBody(ByteSpan block);

    std::vector<std::string> m_Urls;
    std::string m_RalePath;
    std::string m_SavePath;
    bool m_ContinueDownload = false;
    ProgressHandler m_OnProgressChanged;

    std::string m_Url;
    std::optional<FileStream> m_File;
    std::optional<Bytes> m_Memory;
    std::exception_ptr m_Exception;
    std::atomic<bool> m_IsDone = false;
};

struct ConnectionBase {
    /// The most bytes between two progress reports.
    static constexpr size_t BufferSize = 8192;
};

/// Makes and runs downloads, at most `maxConnection` at once in the whole process. Any thread may use it.
class HttpConnection : public ConnectionBase {
public:
    using Request = std::shared_ptr<HttpRequest>;
    using Urls = std::vector<std::string>;

    static constexpr int maxConnection = 8;
    static int curConnection();
    /// The longest time in which nothing moves; 60 seconds unless it is set.
    static std::chrono::milliseconds Timeout();
    /// For the downloads that start from now on.
    static void SetTimeout(std::chrono::milliseconds timeout);

    /// With an empty `savePath` the body stays in memory. `continueDownload` keeps what the file already holds, if
    /// that is newer than the server's file. An error status leaves the file as it was.
    static Request Get(std::string remoteUrl, std::string savePath = {}, bool continueDownload = false,
                       HttpRequest::ProgressHandler onProgressChanged = {});
    static Request Get(Urls remoteUrls, std::string ralePath, std::string savePath, CancelSource source = {},
                       HttpRequest::ProgressHandler onProgressChanged = {}, bool continueDownload = false);
    static Task<Request> Send(Request request);

    static Task<Request> DownloadFileAsync(std::string savePath, std::string remoteUrl, CancelSource source = {},
                                           bool continueDownload = false);
    static Task<Request> DownloadFileAsync(std::string savePath, Urls remoteUrls, CancelSource source = {},
                                           bool continueDownload = false);
    static Task<Request> DownloadFileAsync(std::string savePath, Urls remoteUrls, std::string ralePath,
                                           CancelSource source = {}, bool continueDownload = false);

    /// Ends once the caller has a slot. Slots are handed on in the order in which they were asked for.
    static Task<> RequestConnection();
    static void ReleaseConnection();

private:
    static Task<> RunInSlot(Request request);
};

}  // namespace noxa
