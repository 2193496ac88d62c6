#include "resources/download/http_connection.h"

#include <deque>

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/web/http.h"
#include "engine/os/web/web_error.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

constexpr int kPartialContent = 206;

struct Connections {
    std::atomic<std::chrono::milliseconds> timeout{std::chrono::seconds(60)};
    std::mutex mutex;
    int taken = 0;
    std::deque<TaskSource<>> waiting;
};

HttpCall CallFor(const std::string& url, HttpMethod method) {
    return {.url = url, .method = method, .timeout = HttpConnection::Timeout()};
}

}  // namespace

void HttpRequest::Init(std::vector<std::string> urls, std::string ralePath, std::string savePath, bool continueDownload,
                       CancelSource source, ProgressHandler onProgressChanged) {
    m_Urls = std::move(urls);
    m_RalePath = std::move(ralePath);
    m_SavePath = std::move(savePath);
    m_ContinueDownload = continueDownload;
    CancellationTokenSource = std::move(source);
    m_OnProgressChanged = std::move(onProgressChanged);
    m_Exception = nullptr;
    m_IsDone = false;
}

Task<std::shared_ptr<HttpRequest>> HttpRequest::Send() { return HttpConnection::Send(shared_from_this()); }

int HttpRequest::ErrorStatusCode() const {
    try {
        if (IsError()) std::rethrow_exception(m_Exception);
    } catch (const WebError& error) {
        return error.statusCode;
    } catch (const std::exception&) {
    }
    return 0;
}

std::optional<Bytes> HttpRequest::Data() const {
    if (!IsDone()) return std::nullopt;
    return ToFile() && FileExists(m_SavePath) ? ReadFile(m_SavePath) : m_Memory;
}

std::string HttpRequest::Text() const { return std::string(AsText(Data().value_or(Bytes()))); }

void HttpRequest::Dispose() {
    if (IsDone()) m_Memory.reset();
}

Task<> HttpRequest::TryMirrors() {
    if (m_Urls.empty()) m_Exception = std::make_exception_ptr(Error("There is no mirror to download from"));
    for (const std::string& baseUrl : m_Urls) {
        m_Exception = nullptr;
        m_Url = JoinPath(baseUrl, m_RalePath);
        try {
            co_await DownloadInternal();
        } catch (const std::exception&) {
            m_Exception = std::current_exception();
        }
        m_File.reset();
        if (!m_Exception || CancellationTokenSource.stop_requested()) break;
    }
}

Task<> HttpRequest::DownloadInternal() {
    ProgressX = 0;
    ProgressY = 0;
    if (m_ContinueDownload && ToFile()) {
        co_await DownloadHeadersInternal();
        if (ProgressY > 0 && ProgressX == ProgressY) co_return;
    }

    HttpCall call = CallFor(m_Url, HttpMethod::Get);
    call.rangeStart = ProgressX;
    call.onResponse = std::bind_front(&HttpRequest::BeginBody, shared_from_this());
    call.onData = std::bind_front(&HttpRequest::TakeBody, shared_from_this());
    co_await SendHttp(std::move(call), CancellationTokenSource.get_token());
}

Task<> HttpRequest::DownloadHeadersInternal() {
    const auto exchange = SendHttp(CallFor(m_Url, HttpMethod::Head), CancellationTokenSource.get_token());
    const HttpResponse head = co_await exchange;
    head.EnsureSuccess();
    ProgressY = head.contentLength.value_or(0);

    const auto length = GP_Util::FileLength(m_SavePath);
    if (!length) co_return;
    const bool isStale = head.lastModified && LastWriteTime(m_SavePath) <= *head.lastModified;
    const bool isTooLong = head.contentLength && *length > *head.contentLength;
    if (!isStale && !isTooLong) ProgressX = *length;
}

void HttpRequest::BeginBody(const HttpResponse& response) {
    try {
        response.EnsureSuccess();
    } catch (const WebError& error) {
        Log::Error("HttpConnect.DownloadInternal -> Error for send request, url: {0}, error: {1}", m_Url,
                   ErrorText::Of(error).ToString());
        throw;
    }
    // A server may ignore the range, and then it sends everything.
    if (response.statusCode != kPartialContent) {
        ProgressX = 0;
        ProgressY = response.contentLength.value_or(ProgressY);
    }
    if (ToFile()) {
        m_File.emplace(m_SavePath, FileStream::Mode::OpenOrCreate);
        if (m_File->Length() != ProgressX) m_File->SetLength(ProgressX);
        m_File->Seek(ProgressX);
    } else {
        m_Memory.emplace();
    }
}

void HttpRequest::TakeBody(ByteSpan block) {
    if (m_File) {
        m_File->Write(block);
    } else {
        m_Memory->insert(m_Memory->end(), block.begin(), block.end());
    }
    for (size_t reported = 0; reported < block.size(); reported += ConnectionBase::BufferSize) {
        ProgressX += static_cast<int64_t>(std::min(block.size() - reported, ConnectionBase::BufferSize));
        if (m_OnProgressChanged) m_OnProgressChanged(*this);
        if (CancellationTokenSource.stop_requested()) throw Cancelled();
    }
}

int HttpConnection::curConnection() {
    Connections& connections = Service<Connections>();
    const std::lock_guard lock(connections.mutex);
    return connections.taken;
}

std::chrono::milliseconds HttpConnection::Timeout() { return Service<Connections>().timeout; }

void HttpConnection::SetTimeout(std::chrono::milliseconds timeout) {
    Service<Connections>().timeout = timeout;
}

HttpConnection::Request HttpConnection::Get(std::string remoteUrl, std::string savePath, bool continueDownload,
                                            HttpRequest::ProgressHandler onProgressChanged) {
    return Get(Urls{std::move(remoteUrl)}, {}, std::move(savePath), {}, std::move(onProgressChanged), continueDownload);
}

HttpConnection::Request HttpConnection::Get(Urls remoteUrls, std::string ralePath, std::string savePath,
                                            CancelSource source, HttpRequest::ProgressHandler onProgressChanged,
                                            bool continueDownload) {
    auto request = std::make_shared<HttpRequest>();
    request->Init(std::move(remoteUrls), std::move(ralePath), std::move(savePath), continueDownload, std::move(source),
                  std::move(onProgressChanged));
    return request;
}

Task<HttpConnection::Request> HttpConnection::Send(Request request) {
    // Not an awaiting coroutine, which would need a frame to end when it is started on the main thread.
    const TaskSource<Request> sent;
    RunInSlot(request).OnDone([sent, request] { sent.Succeed(request); });
    return sent.GetTask();
}

Task<> HttpConnection::RunInSlot(Request request) {
    const Task<> slot = RequestConnection();
    if (MainThread::IsCurrent()) co_await ToPool();
    co_await slot;
    co_await request->TryMirrors();
    ReleaseConnection();
    request->m_IsDone = true;
}

Task<HttpConnection::Request> HttpConnection::DownloadFileAsync(std::string savePath, std::string remoteUrl,
                                                                CancelSource source, bool continueDownload) {
    return DownloadFileAsync(std::move(savePath), Urls{std::move(remoteUrl)}, std::move(source), continueDownload);
}

Task<HttpConnection::Request> HttpConnection::DownloadFileAsync(std::string savePath, Urls remoteUrls,
                                                                CancelSource source, bool continueDownload) {
    return DownloadFileAsync(std::move(savePath), std::move(remoteUrls), std::string(), std::move(source),
                             continueDownload);
}

Task<HttpConnection::Request> HttpConnection::DownloadFileAsync(std::string savePath, Urls remoteUrls,
                                                                std::string ralePath, CancelSource source,
                                                                bool continueDownload) {
    return Send(
        Get(std::move(remoteUrls), std::move(ralePath), std::move(savePath), std::move(source), {}, continueDownload));
}

Task<> HttpConnection::RequestConnection() {
    Connections& connections = Service<Connections>();
    const std::lock_guard lock(connections.mutex);
    if (connections.taken == maxConnection) return connections.waiting.emplace_back().GetTask();
    ++connections.taken;
    return {};
}

void HttpConnection::ReleaseConnection() {
    Connections& connections = Service<Connections>();
    std::unique_lock lock(connections.mutex);
    if (connections.waiting.empty()) {
        --connections.taken;
        return;
    }
    const TaskSource<> next = connections.waiting.front();
    connections.waiting.pop_front();
    lock.unlock();
    next.Succeed();
}

}  // namespace noxa
