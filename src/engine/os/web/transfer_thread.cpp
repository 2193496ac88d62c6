#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/service.h"
#include "engine/os/this_process.h"
#include "engine/os/web/transfer.h"
#include "engine/os/web/web_error.h"

namespace noxa {

namespace {

constexpr long kIdleConnections = 32;
constexpr std::chrono::milliseconds kIdleSleep = std::chrono::minutes(1);
/// libcurl does not always name the socket that it waits for: an FTP transfer can stall as its data connection opens.
constexpr std::chrono::milliseconds kLongestBusySleep(100);

/// Ends as the shut-down begins, so that no transfer's callback runs while the application is taken apart.
class TransferThread {
public:
    TransferThread() {
        curl_multi_setopt(m_Multi.get(), CURLMOPT_MAXCONNECTS, kIdleConnections);
        m_Thread = std::thread([this] { Run(); });
        m_OnShutdown.emplace(ShutdownToken(), [this] { Stop(); });
    }
    ~TransferThread() {
        m_OnShutdown.reset();
        Stop();
    }

    void Add(std::unique_ptr<Transfer> transfer) {
        if (const std::lock_guard lock(m_Mutex); !m_Stopping) {
            m_Arrived.push_back(std::move(transfer));
            Wake();
            return;
        }
        transfer->OnFailure(std::make_exception_ptr(Cancelled()));
    }

private:
    using StopCallback = std::stop_callback<std::function<void()>>;

    struct Running {
        std::unique_ptr<Transfer> transfer;
        std::unique_ptr<StopCallback> wakeOnCancel;
    };

    void Wake() { curl_multi_wakeup(m_Multi.get()); }

    void Stop() {
        if (const std::lock_guard lock(m_Mutex); std::exchange(m_Stopping, true)) return;
        Wake();
        m_Thread.join();
    }

    void Run() {
        this_process::SetThreadName("Transfers");
        while (AdmitArrived()) {
            DropCancelled();
            // Time-outs are judged by the moment before the sockets were read: a transfer is not to blame for the
            // time that others took.
            const auto now = Transfer::Clock::now();
            int active = 0;
            curl_multi_perform(m_Multi.get(), &active);
            FinishEnded();
            DropStalled(now);
            curl_multi_poll(m_Multi.get(), nullptr, 0, MillisecondsToSleep(), nullptr);
        }
        DropIf([](const Transfer&) { return true; }, [] { return Cancelled(); });
    }

    /// Answers whether to go on.
    bool AdmitArrived() {
        const std::lock_guard lock(m_Mutex);
        for (auto& transfer : std::exchange(m_Arrived, {})) {
            CURL* handle = transfer->Handle();
            auto wakeOnCancel = std::make_unique<StopCallback>(transfer->Cancel(), [this] { Wake(); });
            m_Running[handle] = {std::move(transfer), std::move(wakeOnCancel)};
            curl_multi_add_handle(m_Multi.get(), handle);
        }
        return !m_Stopping;
    }

    void FinishEnded() {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(m_Multi.get(), &left)) {
            const CURLcode result = message->data.result;
            Remove(message->easy_handle)->Finish(result);
        }
    }

    void DropCancelled() {
        DropIf([](const Transfer& transfer) { return transfer.Cancel().stop_requested(); }, [] { return Cancelled(); });
    }

    void DropStalled(Transfer::Clock::time_point now) {
        DropIf([&](const Transfer& transfer) { return transfer.Deadline() <= now; },
               [] { return WebError(WebStatus::Timeout, "The operation has timed out"); });
    }

    template <class Test, class MakeError>
    void DropIf(Test test, MakeError makeError) {
        for (auto next = m_Running.begin(); next != m_Running.end();) {
            const Transfer& transfer = *(next++)->second.transfer;
            if (test(transfer)) Remove(transfer.Handle())->OnFailure(std::make_exception_ptr(makeError()));
        }
    }

    std::unique_ptr<Transfer> Remove(CURL* handle) {
        curl_multi_remove_handle(m_Multi.get(), handle);
        return std::move(m_Running.extract(handle).mapped().transfer);
    }

    int MillisecondsToSleep() const {
        const auto now = Transfer::Clock::now();
        auto next = now + (m_Running.empty() ? kIdleSleep : kLongestBusySleep);
        for (const auto& [handle, running] : m_Running) next = std::min(next, running.transfer->Deadline());
        return std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count()));
    }

    std::unique_ptr<CURLM, CURLMcode (*)(CURLM*)> m_Multi{curl_multi_init(), curl_multi_cleanup};
    std::map<CURL*, Running> m_Running;  // The thread's own.

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<Transfer>> m_Arrived;
    bool m_Stopping = false;

    std::thread m_Thread;
    std::optional<StopCallback> m_OnShutdown;
};

}  // namespace

void StartTransfer(std::unique_ptr<Transfer> transfer) {
    Service<TransferThread>().Add(std::move(transfer));
}

}  // namespace noxa
