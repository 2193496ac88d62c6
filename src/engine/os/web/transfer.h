#pragma once

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/bytes.h"
#include "engine/core/threads.h"

namespace noxa {

/// One exchange on libcurl: what HTTP and FTP have in common. It is set up by its caller's thread, and belongs to
/// the transfer thread from then on.
class Transfer {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Transfer() = default;

    CURL* Handle() const { return m_Handle.get(); }
    const CancelToken& Cancel() const { return m_Cancel; }
    /// When it times out unless something moves before.
    Clock::time_point Deadline() const { return m_LastMovement + m_Timeout; }

    /// Ends it as libcurl's result says. Exactly one of this and `OnFailure` is called from outside.
    void Finish(CURLcode result);
    virtual void OnFailure(std::exception_ptr error) = 0;

protected:
    /// `protocols` are all that it may speak, after a redirect too.
    Transfer(const std::string& url, const char* protocols, std::chrono::milliseconds timeout, CancelToken cancel);

    /// What these throw fails the transfer.
    virtual void OnHeaderLine(std::string_view) {}
    virtual void OnData(ByteSpan block) = 0;
    virtual void OnSuccess() = 0;

    template <class T>
    void Set(CURLoption option, T value) {
        Check(curl_easy_setopt(Handle(), option, value));
    }
    template <class T>
    T Info(CURLINFO info) const {
        T value{};
        curl_easy_getinfo(Handle(), info, &value);
        return value;
    }
    /// Adds to the one list of lines that a transfer has: its headers or its commands.
    void AddLine(CURLoption list, const std::string& line);

private:
    static size_t TakeHeader(char* data, size_t, size_t size, void* transfer);
    static size_t TakeData(char* data, size_t, size_t size, void* transfer);
    static int TakeProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);

    /// Keeps an exception from passing through libcurl, and answers whether there was none.
    template <class Action>
    bool Deliver(Action action);
    void Check(CURLcode result) const;

    // What the handle points to is declared before it.
    char m_ErrorText[CURL_ERROR_SIZE]{};
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> m_Lines{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, void (*)(CURL*)> m_Handle;

    CancelToken m_Cancel;
    std::chrono::milliseconds m_Timeout;
    Clock::time_point m_LastMovement = Clock::now();
    curl_off_t m_Sent = 0;
    std::exception_ptr m_Error;
};

/// Hands it to the one thread that runs all transfers and keeps their connections.
void StartTransfer(std::unique_ptr<Transfer> transfer);

}  // namespace noxa
