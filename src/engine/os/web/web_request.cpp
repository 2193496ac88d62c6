/*
 * Runs one transfer, from the network or a local file, and holds its outcome for polling or
 * awaiting. Send creates a Download that is shared with the worker; blocks pass through Begin and
 * Receive into memory or a replacement file. Conclude turns the response or exception into an
 * Outcome, and End publishes the first one behind an atomic flag. The request's accessors read the
 * outcome only once that flag is set. Settings have to be made before Send, which copies the save
 * path and may move the call away.
 */
#include "engine/os/web/web_request.h"

#include <atomic>
#include <filesystem>
#include <mutex>

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "engine/os/file_stream.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "engine/os/web/url.h"

namespace noxa {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr const char* kAborted = "Request aborted";
/// Local files up to this size are read inside `Send`.
constexpr uintmax_t kReadAtOnce = 64 * 1024;

/// The body came, but could not be kept.
class StoreError : public Error {
public:
    using Error::Error;
};

std::string LocalPathOf(std::string_view address) {
    if (address.starts_with(kFileScheme)) return std::string(address.substr(kFileScheme.size()));
    return JoinPath(Environment::Get().packageFolder, address);
}

}  // namespace

/// The work of a request that was sent. One worker at a time receives; the first outcome to be given counts, and
/// never changes after that.
class WebRequest::Download : public std::enable_shared_from_this<Download> {
public:
    struct Outcome {
        Result result = Result::InProgress;
        std::string error;
        int statusCode = 0;
        Bytes body;
    };

    explicit Download(std::string savePath) : m_SavePath(std::move(savePath)) {}

    void Fetch(HttpCall call) {
        // The callbacks share ownership, so the download stays alive for them even after its
        // WebRequest has been destroyed.
        const auto self = shared_from_this();
        call.onResponse = [self](const HttpResponse& head) { self->Begin(head.IsSuccess(), head.contentLength); };
        call.onData = [self](ByteSpan block) { self->Receive(block); };
        const Task<HttpResponse> exchange = SendHttp(std::move(call), m_Cancel.get_token());
        exchange.OnDone([self, exchange] {
            exchange.Failure();  // Seen, even if the shut-down drops the job.
            // On the pool, since waiting for the disk would hold up every other transfer.
            ThreadPool().Post([self, exchange] { self->Conclude([&] { return exchange.Result(); }); });
        });
    }

    void Read(std::string path) {
        // A small file is read sooner than the pool could hand it back, so whoever awaits it goes on at once.
        std::error_code unknown;
        const auto length = std::filesystem::file_size(path, unknown);
        // A path whose size cannot be told goes to the pool as well, as does any read that is
        // saved to a file, however small.
        if (m_SavePath.empty() && !unknown && length <= kReadAtOnce) {
            Conclude([&] { return ReadLocal(path); });
            return;
        }
        ThreadPool().Post([self = shared_from_this(), path = std::move(path)] {
            self->Conclude([&] { return self->ReadLocal(path); });
        });
    }

    void Abort() {
        // The stop request makes the worker give up at its next check, but End does not wait for
        // that. The worker may still run when this returns; the outcome it brings later is
        // dropped.
        m_Cancel.request_stop();
        End({Result::ConnectionError, kAborted});
    }

    Task<> Done() const { return m_Done.GetTask(); }
    /// Null while it runs.
    Outcome* Ended() { return m_HasEnded.load(std::memory_order_acquire) ? &m_Outcome : nullptr; }
    float Progress() const { return m_Progress; }

private:
    HttpResponse ReadLocal(const std::string& path) {
        FileStream source(path, FileStream::Mode::Read);
        Begin(true, source.Length());
        if (!m_File && FileExists(path)) m_Body.reserve(source.Length());
        source.ReadBlocks([&, shutdown = ShutdownToken()](ByteSpan block) {
            // Checked before each block, so an abort or a shut-down ends a long read between two
            // blocks. The exception leads to Conclude, which makes an outcome of it.
            ThrowIfCancelled(m_Cancel.get_token());
            ThrowIfCancelled(shutdown);
            Receive(block);
        });
        // There is no server here; the status lets a local read pass EnsureSuccess in Conclude as
        // a web answer does.
        return {.statusCode = 200};
    }

    // Without success the file is not opened, so an error answer's body goes to memory even when
    // there is a save path. An unknown length becomes 0, which keeps Receive from touching the
    // progress.
    void Begin(bool isSuccess, std::optional<int64_t> length) {
        m_Length = length.value_or(0);
        if (isSuccess && !m_SavePath.empty()) Store([&] { m_File.emplace(m_SavePath); });
    }

    void Receive(ByteSpan block) {
        if (m_File) {
            Store([&] { m_File->Write(block); });
        } else {
            m_Body.insert(m_Body.end(), block.begin(), block.end());
        }
        m_Received += std::ssize(block);
        // 512 of 2048 bytes give 0.25. The cap covers a body that turns out longer than was
        // announced.
        if (m_Length > 0) m_Progress = std::min(1.f, static_cast<float>(m_Received) / m_Length);
    }

    // Rethrows an Error from the file as a StoreError, by which ResultOf tells a storage failure
    // from a failed transfer. Other exceptions pass through unchanged.
    template <class Action>
    static void Store(Action action) {
        try {
            action();
        } catch (const Error& error) {
            throw StoreError(error.what());
        }
    }

    template <class GetResponse>
    void Conclude(GetResponse getResponse) {
        Outcome outcome;
        try {
            const HttpResponse response = getResponse();
            // The body and status are taken before EnsureSuccess can throw, so an error answer
            // keeps both; the catch replaces only the result and the message. If getResponse
            // itself throws, the outcome has no body.
            outcome = {Result::Success, {}, response.statusCode, std::move(m_Body)};
            response.EnsureSuccess();
            // Checked ahead of Commit, so that an abort noticed here leaves the target file
            // unreplaced.
            ThrowIfCancelled(m_Cancel.get_token());
            if (m_File) Store([&] { m_File->Commit(); });
        } catch (const std::exception& error) {
            outcome.result = ResultOf(error);
            outcome.error = dynamic_cast<const Cancelled*>(&error) ? kAborted : error.what();
        }
        // Done before End wakes whoever awaits the request, so they find this download finished
        // with the file.
        m_File.reset();
        End(std::move(outcome));
    }

    // Sorts by the exception's type. Whatever is neither a StoreError nor a WebError with
    // ProtocolError counts as a ConnectionError, a cancel and an unreadable local file included.
    static Result ResultOf(const std::exception& error) {
        if (dynamic_cast<const StoreError*>(&error)) return Result::DataError;
        const auto* web = dynamic_cast<const WebError*>(&error);
        return web && web->status == WebStatus::ProtocolError ? Result::ProtocolError : Result::ConnectionError;
    }

    void End(Outcome outcome) {
        // Abort and the worker may get here at the same time; the mutex lets just one of them
        // store its outcome.
        if (const std::lock_guard lock(m_EndMutex); !m_HasEnded) {
            m_Outcome = std::move(outcome);
            // Set after the outcome is stored. The release pairs with the acquire in Ended, so a
            // thread that sees true also sees the whole outcome.
            m_HasEnded.store(true, std::memory_order_release);
        }
        // The lock is gone by now. An awaiter that destroys the request comes back here through
        // Abort, and would block on a mutex still held.
        m_Done.Succeed();
    }

    // The worker's own.
    const std::string m_SavePath;
    std::optional<FileReplacement> m_File;
    Bytes m_Body;
    int64_t m_Length = 0;
    int64_t m_Received = 0;

    CancelSource m_Cancel;
    TaskSource<> m_Done;
    // Atomic, since the request's owner polls it while the worker writes. It stays at -1 unless a
    // length is known.
    std::atomic<float> m_Progress = -1;
    std::mutex m_EndMutex;
    std::atomic<bool> m_HasEnded = false;
    Outcome m_Outcome;
};

WebRequest::WebRequest(std::string address) : m_Call{.url = std::move(address)} {}

WebRequest WebRequest::Get(std::string address) {
    return WebRequest(std::move(address));
}

WebRequest WebRequest::Post(std::string address, const WebForm& form) {
    return WithBody(std::move(address), form.Encode());
}

WebRequest WebRequest::Post(std::string address, std::string_view text) {
    return WithBody(std::move(address), {"application/x-www-form-urlencoded", ToBytes(text)});
}

WebRequest WebRequest::WithBody(std::string address, WebBody body) {
    WebRequest request(std::move(address));
    request.m_Call.method = HttpMethod::Post;
    request.m_Call.body = std::move(body.content);
    // Only the content was moved out of the body above, so its type is still whole.
    request.SetContentType(body.contentType);
    return request;
}

// Aborts the old transfer as the destructor does; merely dropping the pointer would let it run on,
// since its worker shares ownership. The self check keeps a self-assignment from aborting.
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this == &other) return *this;
    Abort();
    m_Call = std::move(other.m_Call);
    m_SavePath = std::move(other.m_SavePath);
    m_Download = std::move(other.m_Download);
    return *this;
}

Task<> WebRequest::Send() {
    if (m_Download) throw Error("The request has already been sent");
    m_Download = std::make_shared<Download>(m_SavePath);
    // Only a GET can mean a local file; a POST goes to Fetch whatever its address looks like.
    if (m_Call.method == HttpMethod::Get && !IsWebAddress(m_Call.url)) {
        m_Download->Read(LocalPathOf(m_Call.url));
    } else {
        m_Download->Fetch(std::move(m_Call));
    }
    return m_Download->Done();
}

void WebRequest::Abort() {
    // A copy, since whoever awaits the request may destroy it.
    if (const auto download = m_Download) download->Abort();
}

WebRequest::Result WebRequest::GetResult() const {
    return m_Download && m_Download->Ended() ? m_Download->Ended()->result : Result::InProgress;
}

// A success reports 1 even if its length was never known. A failed request keeps the last value it
// reached.
float WebRequest::Progress() const {
    if (Succeeded()) return 1;
    return m_Download ? m_Download->Progress() : -1;
}

const std::string& WebRequest::ErrorMessage() const {
    static const std::string none;
    return IsDone() ? m_Download->Ended()->error : none;
}

const Bytes& WebRequest::Data() const {
    static const Bytes none;
    return IsDone() ? m_Download->Ended()->body : none;
}

// Moves the body out of the stored outcome, so Data and Text no longer find it afterwards. Before
// the end it returns an empty body and takes nothing.
Bytes WebRequest::TakeData() {
    return IsDone() ? std::move(m_Download->Ended()->body) : Bytes();
}

std::string WebRequest::Text() const {
    return std::string(text::WithoutByteOrderMark(AsText(Data())));
}

}  // namespace noxa
