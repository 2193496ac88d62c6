#pragma once

#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"

namespace noxa::test {

/// An HTTP server on loopback that misbehaves to order, and records what it is sent. It answers any method, obeys
/// "Range: bytes=N-", gives 404 for a path that it was not told of, and closes each connection after one answer.
class UnrulyServer {
public:
    struct Reply {
        std::string body;
        int status = 200;
        /// Hangs up after so many bytes of the body.
        std::optional<size_t> cutAfter;
        /// Falls silent after so many bytes of the body, until `Release`.
        std::optional<size_t> stallAfter;
        bool ignoreRange = false;
        std::map<std::string, std::string> headers;
        /// Does not even send its headers until `Release`.
        bool silent = false;
        bool omitLength = false;
    };
    struct Request {
        std::string method;
        std::string path;                            ///< From its leading "/", with the query.
        std::map<std::string, std::string> headers;  ///< By names in lower case.
        std::string body;
    };

    UnrulyServer();
    ~UnrulyServer();

    /// From now on, answers so for a path, whatever the query.
    void Serve(std::string_view path, Reply reply);
    /// Lets every stalled answer go on, and those to come.
    void Release();

    /// Without a path, it ends in "/".
    std::string Url(std::string_view path = {}) const;
    /// All that have arrived, answered or not.
    std::vector<Request> Requests() const;

private:
    void AcceptAll();
    void Answer(const LoopbackSocket& client);
    Reply Record(const Request& request);
    void AwaitRelease();

    mutable std::mutex m_Mutex;
    std::condition_variable m_ReleaseChanged;
    bool m_Released = false;
    std::map<std::string, Reply> m_Replies;
    std::vector<Request> m_Requests;

    LoopbackSocket m_Listener = LoopbackSocket::Listening();
    std::list<LoopbackSocket> m_Clients;
    std::vector<std::jthread> m_Answerers;
    std::thread m_Acceptor;
};

}  // namespace noxa::test
