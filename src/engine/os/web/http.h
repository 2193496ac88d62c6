#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/bytes.h"
#include "engine/core/task.h"
#include "engine/core/time.h"
#include "engine/os/web/web_error.h"

namespace noxa {

/// Header names and values, in order. Names compare without regard to case.
class HttpHeaders {
public:
    /// Replaces a header of that name. Throws `Error` for a malformed name and for a line break in the value.
    void Set(std::string_view name, std::string_view value);
    std::optional<std::string> Find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& All() const { return m_Headers; }

private:
    std::vector<std::pair<std::string, std::string>> m_Headers;
};

struct HttpResponse {
    bool IsSuccess() const { return statusCode >= 200 && statusCode < 300; }
    /// Throws a `WebError` of status `ProtocolError` otherwise.
    void EnsureSuccess() const;

    int statusCode = 0;
    std::string statusText;
    HttpHeaders headers;
    std::optional<int64_t> contentLength;
    std::optional<DateTime> lastModified;
    Bytes body;  ///< Empty if `onData` took it.
};

enum class HttpMethod { Get, Head, Post };

struct HttpCall {
    std::string url;  ///< "http" or "https", and so is whatever it redirects to.
    HttpMethod method = HttpMethod::Get;
    HttpHeaders headers;
    Bytes body;
    /// Above 0, asks for the bytes from there on. A server that obeys answers 206.
    int64_t rangeStart = 0;
    /// The longest time in which nothing moves. A transfer that keeps moving may take as long as it needs.
    std::chrono::milliseconds timeout = std::chrono::seconds(60);

    /// These run on the transfer thread, never after the task has ended, and what they throw fails the task. They
    /// must own what they use, since whoever awaits the task may be gone. `onResponse` comes once, before any of the
    /// body and whatever the status. With `onData` the body is streamed, in blocks of any size, instead of kept.
    std::function<void(const HttpResponse&)> onResponse;
    std::function<void(ByteSpan)> onData;
};

/// Starts an exchange from any thread. The task ends with the whole response, an error status too; it fails with
/// `WebError` if there is none or it is cut short, and with `Cancelled` on request and at shut-down.
///
/// Connections are reused. Certificates are verified against the system's authorities, or against the file that
/// the setting "TrustedCertificates" names.
Task<HttpResponse> SendHttp(HttpCall call, CancelToken cancel = {});

}  // namespace noxa
