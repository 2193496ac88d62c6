#include "engine/os/web/transfer.h"

#include <utility>

#include "engine/os/web/web_error.h"

namespace noxa {

namespace {

constexpr long kReceiveBufferSize = 128 * 1024;

CURL* NewHandle() {
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_easy_init();
}

WebStatus StatusOf(CURLcode result) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return WebStatus::NameResolutionFailure;
        case CURLE_COULDNT_CONNECT: return WebStatus::ConnectFailure;
        case CURLE_PEER_FAILED_VERIFICATION: return WebStatus::TrustFailure;
        case CURLE_SSL_CONNECT_ERROR: return WebStatus::SecureChannelFailure;
        case CURLE_SEND_ERROR: return WebStatus::SendFailure;
        case CURLE_RECV_ERROR: return WebStatus::ReceiveFailure;
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING: return WebStatus::ConnectionClosed;
        case CURLE_OPERATION_TIMEDOUT: return WebStatus::Timeout;
        case CURLE_LOGIN_DENIED:
        case CURLE_QUOTE_ERROR:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_UPLOAD_FAILED: return WebStatus::ProtocolError;
        default: return WebStatus::UnknownError;
    }
}

}  // namespace

Transfer::Transfer(const std::string& url, const char* protocols, std::chrono::milliseconds timeout, CancelToken cancel)
    : m_Handle(NewHandle(), curl_easy_cleanup), m_Cancel(std::move(cancel)), m_Timeout(timeout) {
    Set(CURLOPT_ERRORBUFFER, m_ErrorText);
    Set(CURLOPT_URL, url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, protocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_QUICK_EXIT, 1L);  // Cancelling does not wait for a name look-up.
    Set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    Set(CURLOPT_HEADERFUNCTION, &TakeHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &TakeData);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_XFERINFOFUNCTION, &TakeProgress);
    Set(CURLOPT_XFERINFODATA, this);
    Set(CURLOPT_NOPROGRESS, 0L);
}

void Transfer::Finish(CURLcode result) {
    try {
        if (m_Error) std::rethrow_exception(m_Error);
        Check(result);
        OnSuccess();
        return;
    } catch (...) {
        m_Error = std::current_exception();
    }
    OnFailure(std::move(m_Error));
}

void Transfer::AddLine(CURLoption list, const std::string& line) {
    m_Lines.reset(curl_slist_append(m_Lines.release(), line.c_str()));
    Set(list, m_Lines.get());
}

template <class Action>
bool Transfer::Deliver(Action action) {
    try {
        ThrowIfCancelled(m_Cancel);
        action();
    } catch (...) {
        m_Error = std::current_exception();
    }
    m_LastMovement = Clock::now();
    return !m_Error;
}

size_t Transfer::TakeHeader(char* data, size_t, size_t size, void* transfer) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    return self.Deliver([&] { self.OnHeaderLine({data, size}); }) ? size : CURL_WRITEFUNC_ERROR;
}

size_t Transfer::TakeData(char* data, size_t, size_t size, void* transfer) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    return self.Deliver([&] { self.OnData(AsBytes({data, size})); }) ? size : CURL_WRITEFUNC_ERROR;
}

int Transfer::TakeProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    Transfer& self = *static_cast<Transfer*>(transfer);
    if (std::exchange(self.m_Sent, sent) != sent) self.m_LastMovement = Clock::now();
    return 0;
}

void Transfer::Check(CURLcode result) const {
    if (result == CURLE_OK) return;
    const WebStatus status = StatusOf(result);
    const long code = status == WebStatus::ProtocolError ? Info<long>(CURLINFO_RESPONSE_CODE) : 0;
    throw WebError(status, m_ErrorText[0] ? m_ErrorText : curl_easy_strerror(result), static_cast<int>(code));
}

}  // namespace noxa
