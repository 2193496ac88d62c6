#pragma once

#include <memory>
#include <string>

#include "engine/os/web/http.h"
#include "engine/os/web/web_form.h"

namespace noxa {

/// One fetch that is polled or awaited, and whose failure is a result instead of an exception.
///
///     auto request = WebRequest::Get(url);
///     co_await request.Send();
///     if (request.Succeeded()) Use(request.Text());
///
/// The address is "http(s)://...", or for a GET also "file://" and a path, or a bare path (a relative one lies in
/// the package). A path is taken as it stands, with no escapes. The work goes on whether or not frames run; a local
/// file of up to 64 KiB that is kept in memory is read inside `Send`, so that request is done when `Send` returns.
/// Destroying a request aborts it.
class WebRequest {
public:
    enum class Result {
        InProgress,  ///< Also before `Send`.
        Success,
        ConnectionError,  ///< No whole answer came, or there is no such file.
        ProtocolError,    ///< The server answered with an error status; its body is kept.
        DataError,        ///< The body could not be stored.
    };

    static WebRequest Get(std::string address);
    static WebRequest Post(std::string address, const WebForm& form);
    static WebRequest Post(std::string address, std::string_view text);

    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    ~WebRequest() { Abort(); }

    /// These come before `Send`. A header with a line break throws `Error`.
    void SetHeader(std::string_view name, std::string_view value) { m_Call.headers.Set(name, value); }
    void SetContentType(std::string_view type) { SetHeader("Content-Type", type); }
    void SetTimeout(std::chrono::milliseconds timeout) { m_Call.timeout = timeout; }
    /// Streams the body to a file instead of memory. The file is replaced only by the whole body of a success.
    void SaveTo(std::string path) { m_SavePath = std::move(path); }

    /// Starts it, once. The task ends when the request is done, and never fails.
    Task<> Send();
    /// Ends a running request now, with a `ConnectionError`.
    void Abort();

    Result GetResult() const;
    bool IsDone() const { return GetResult() != Result::InProgress; }
    bool Succeeded() const { return GetResult() == Result::Success; }
    /// 0 to 1; negative while the length is unknown.
    float Progress() const;

    /// These are empty until it is done.
    const std::string& ErrorMessage() const;
    const Bytes& Data() const;
    Bytes TakeData();
    /// The body as UTF-8, without a byte-order mark.
    std::string Text() const;

private:
    class Download;

    explicit WebRequest(std::string address);
    static WebRequest WithBody(std::string address, WebBody body);

    HttpCall m_Call;
    std::string m_SavePath;
    std::shared_ptr<Download> m_Download;  // Empty until it is sent; shared with the thread that does the work.
};

}  // namespace noxa
