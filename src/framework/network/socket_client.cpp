/*
 * Wraps the TCP client so that its exceptions end up in a log file instead of with the caller.
 * Each operation passes through `Guard`, which runs it on the inner client, logs the result and
 * closes the connection after a failure. The log is one service shared by all threads, created
 * when it is first used.
 */
#include "framework/network/socket_client.h"

#include <fstream>

#include "engine/core/error.h"
#include "engine/core/time.h"
#include "engine/os/environment.h"
#include "framework/network/tcp_client.h"

namespace noxa {
namespace {

class SocketLog {
public:
    // The version line goes through the member `Write`, because `SocketClient::WriteLog` would ask
    // for this service while it is still being made.
    SocketLog() {
        const Environment& environment = Environment::Get();
        path = (environment.isEditor ? std::filesystem::current_path().string() : environment.DataFolder()) +
               "/Logs/network.log";
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        m_File.open(path);
        Write(Format("DebugVersion: {0}\n", SocketClient::DebugVersion));
    }

    void Write(std::string_view info) {
        const std::scoped_lock lock(m_Mutex);
        // A failed write leaves the stream in an error state, in which it would ignore all later
        // ones.
        m_File.clear();
        m_File << FormatDate(std::chrono::system_clock::now(), "MM/dd/yyyy HH:mm:ss ") << info << std::flush;
    }

    std::string path;

private:
    std::mutex m_Mutex;
    std::ofstream m_File;
};

}  // namespace

std::string SocketClient::NetLogPath() {
    return Service<SocketLog>().path;
}

void SocketClient::WriteLog(std::string_view info) {
    Service<SocketLog>().Write(info);
}

SocketClient::SocketClient() : m_SocketClientInstance(std::make_unique<SocketClientInternal_V2>()) {}

// Defined here because the header only declares the inner client's type, which must be complete to
// be deleted.
SocketClient::~SocketClient() = default;

template <class Operation>
bool SocketClient::Guard(std::string_view name, Operation operation) {
    try {
        operation(*m_SocketClientInstance);
        // Successful sends are left out of the log.
        if (name != "SendMessage") WriteLogFormat("SocketClient>> {0}\n", name);
        return true;
    } catch (const std::exception& error) {
        WriteLogFormat("SocketClient>> {0}>> Exception = {1}\n", name, ErrorText::Of(error).ToString());
        // `Close` runs through `Guard` too, so closing after its own failure could recurse without
        // end.
        if (name != "Close") Close();
        return false;
    }
}

void SocketClient::SendConnect() {
    // The report has to come after the `Close` in `Guard`, which cancels the reports requested
    // before it.
    if (!Guard("SendConnect", std::mem_fn(&ISocketClient::SendConnect))) m_SocketClientInstance->ReportConnectFailed();
}

void SocketClient::SendMessage(SharedBuffer buffer) {
    Guard("SendMessage", [&](ISocketClient& client) { client.SendMessage(std::move(buffer)); });
}

void SocketClient::Close() {
    Guard("Close", std::mem_fn(&ISocketClient::Close));
}

void SocketClient::OnRegister() {
    Guard("OnRegister", std::mem_fn(&ISocketClient::OnRegister));
}

void SocketClient::OnRemove() {
    Guard("OnRemove", std::mem_fn(&ISocketClient::OnRemove));
}

}  // namespace noxa
