#include "engine/os/web/http.h"

#include <algorithm>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/paths.h"
#include "engine/os/settings.h"
#include "engine/os/web/transfer.h"

namespace noxa {

namespace {

constexpr long kMostRedirects = 20;

bool IsHeaderName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) { return c > ' ' && c < 0x7F && c != ':'; });
}

bool IsHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

class HttpTransfer final : public Transfer {
public:
    HttpTransfer(HttpCall call, CancelToken cancel, TaskSource<HttpResponse> result)
        : Transfer(text::Replace(call.url, " ", "%20"), "http,https", call.timeout, std::move(cancel)),
          m_Call(std::move(call)),
          m_Result(std::move(result)) {
        Set(CURLOPT_FOLLOWLOCATION, 1L);
        Set(CURLOPT_MAXREDIRS, kMostRedirects);
        // A redirect must not undo what asking for a secure address meant.
        if (text::ToLower(m_Call.url.substr(0, 8)) == "https://") Set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
        Set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        Set(CURLOPT_FILETIME, 1L);
        Set(CURLOPT_USERAGENT, "Noxa");
        SetTrust();
        SetMethod();
        SetHeaders();
    }

    void OnFailure(std::exception_ptr error) override {
        ReleaseCallbacks();
        m_Result.Fail(std::move(error));
    }

private:
    void SetTrust() {
        Set(CURLOPT_SSLVERSION, long{CURL_SSLVERSION_TLSv1_2});
        if (const auto file = Settings::Find("TrustedCertificates")) {
            Set(CURLOPT_CAINFO, JoinPath(Environment::Get().packageFolder, *file).c_str());
            Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }
    }

    void SetMethod() {
        if (m_Call.method == HttpMethod::Head) Set(CURLOPT_NOBODY, 1L);
        if (m_Call.method != HttpMethod::Post) return;
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_Call.body.size()));
        Set(CURLOPT_POSTFIELDS, m_Call.body.empty() ? "" : AsText(m_Call.body).data());
        AddLine(CURLOPT_HTTPHEADER, "Expect:");  // Or a large body would first wait for the server's leave.
    }

    void SetHeaders() {
        if (m_Call.rangeStart > 0) Set(CURLOPT_RANGE, Format("{0}-", m_Call.rangeStart).c_str());
        for (const auto& [name, value] : m_Call.headers.All()) {
            // To libcurl "Name:" means no such header, and "Name;" an empty one.
            AddLine(CURLOPT_HTTPHEADER, value.empty() ? name + ";" : name + ": " + value);
        }
    }

    void OnHeaderLine(std::string_view line) override {
        line = text::Trim(line);
        if (line.starts_with("HTTP/")) {
            // "HTTP/1.1 404 Not Found". After a redirect, the next answer starts afresh.
            m_Response = {};
            const size_t textStart = line.find(' ', line.find(' ') + 1);
            if (textStart != std::string_view::npos) m_Response.statusText = line.substr(textStart + 1);
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            const std::string_view name = line.substr(0, colon);
            const std::string_view value = text::Trim(line.substr(colon + 1));
            if (IsHeaderName(name) && IsHeaderValue(value)) m_Response.headers.Set(name, value);
        }
    }

    void OnData(ByteSpan block) override {
        Announce();
        if (m_Call.onData) {
            m_Call.onData(block);
        } else {
            m_Response.body.insert(m_Response.body.end(), block.begin(), block.end());
        }
    }

    void OnSuccess() override {
        Announce();
        ReleaseCallbacks();
        m_Result.Succeed(std::move(m_Response));
    }

    /// Only the body or the end shows that a set of headers was the last.
    void Announce() {
        if (std::exchange(m_Announced, true)) return;
        m_Response.statusCode = static_cast<int>(Info<long>(CURLINFO_RESPONSE_CODE));
        if (const auto length = Info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T); length >= 0) {
            m_Response.contentLength = length;
        }
        constexpr auto kLatest = std::chrono::floor<std::chrono::seconds>(DateTime::duration::max());
        if (const std::chrono::seconds time(Info<curl_off_t>(CURLINFO_FILETIME_T)); time.count() >= 0) {
            m_Response.lastModified = DateTime(std::min(time, kLatest));
        }
        if (m_Call.onResponse) m_Call.onResponse(m_Response);
    }

    /// What they hold, such as an open file, is let go before anybody hears of the end.
    void ReleaseCallbacks() {
        m_Call.onResponse = nullptr;
        m_Call.onData = nullptr;
    }

    HttpCall m_Call;
    TaskSource<HttpResponse> m_Result;
    HttpResponse m_Response;
    bool m_Announced = false;
};

}  // namespace

void HttpHeaders::Set(std::string_view name, std::string_view value) {
    if (!IsHeaderName(name)) throw Error(Format("\"{0}\" is no name for a header", name));
    if (!IsHeaderValue(value)) throw Error(Format("The value of the header {0} holds a line break", name));
    std::erase_if(m_Headers, [&](const auto& header) { return text::EqualsIgnoringCase(header.first, name); });
    m_Headers.emplace_back(name, value);
}

std::optional<std::string> HttpHeaders::Find(std::string_view name) const {
    for (const auto& [ownName, value] : m_Headers) {
        if (text::EqualsIgnoringCase(ownName, name)) return value;
    }
    return std::nullopt;
}

void HttpResponse::EnsureSuccess() const {
    if (IsSuccess()) return;
    const std::string reason = statusText.empty() ? HttpStatusName(statusCode) : statusText;
    throw WebError(WebStatus::ProtocolError, Format("HTTP {0} {1}", statusCode, reason), statusCode, statusText);
}

Task<HttpResponse> SendHttp(HttpCall call, CancelToken cancel) {
    const TaskSource<HttpResponse> result;
    try {
        StartTransfer(std::make_unique<HttpTransfer>(std::move(call), std::move(cancel), result));
    } catch (const Error&) {
        result.Fail(std::current_exception());
    }
    return result.GetTask();
}

}  // namespace noxa
