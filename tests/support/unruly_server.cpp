/*
 * Serves prepared replies over real sockets. One thread accepts connections, and each connection
 * gets a thread of its own that reads the request, records it, applies its range and sends the
 * answer with the ordered defects. Replies, recorded requests and the release flag are shared
 * under one mutex; the lists of clients and answering threads belong to the accepting thread until
 * the destructor has joined it.
 */
#include "support/unruly_server.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/paths.h"

namespace noxa::test {

namespace {

using Reply = UnrulyServer::Reply;
using Request = UnrulyServer::Request;

std::optional<Request> ReadRequest(const LoopbackSocket& client) {
    constexpr std::string_view kEndOfHead = "\r\n\r\n";
    std::string received;
    while (!text::Contains(received, kEndOfHead)) {
        if (!client.Receive(received)) return std::nullopt;
    }
    const size_t headSize = received.find(kEndOfHead);
    const auto lines = text::Lines(received.substr(0, headSize));
    const auto words = text::Split(lines.at(0), ' ');
    // Bytes received behind the blank line already belong to the body, so they are kept and count
    // towards its length.
    Request request{words.at(0), words.at(1), {}, received.substr(headSize + kEndOfHead.size())};
    for (const std::string& line : std::span(lines).subspan(1)) {
        const size_t colon = line.find(':');
        request.headers[text::ToLower(line.substr(0, colon))] = text::Trim(line.substr(colon + 1));
    }
    const auto length = request.headers.find("content-length");
    while (length != request.headers.end() && request.body.size() < std::stoul(length->second)) {
        if (!client.Receive(request.body)) return std::nullopt;
    }
    return request;
}

void ApplyRange(const Request& request, Reply& reply) {
    const auto range = request.headers.find("range");
    if (range == request.headers.end() || reply.ignoreRange || reply.status != 200) return;
    // For "bytes=4-", `stoul` stops at the dash and gives 4. A body of 10 bytes then yields 206
    // with "bytes 4-9/10"; a start of 10 or more yields 416 and an empty body, since `erase` stops
    // at the end.
    const size_t start = std::stoul(range->second.substr(range->second.find('=') + 1));
    const size_t size = reply.body.size();
    reply.status = start < size ? 206 : 416;
    reply.headers["Content-Range"] =
        start < size ? Format("bytes {0}-{1}/{2}", start, size - 1, size) : Format("bytes */{0}", size);
    reply.body.erase(0, start);
}

std::string HeadOf(const Reply& reply) {
    std::string head = Format("HTTP/1.1 {0} As Ordered\r\nConnection: close\r\n", reply.status);
    // The length is that of the body before any cut, so an answer that is cut short promises more
    // than it sends.
    if (!reply.omitLength) head += Format("Content-Length: {0}\r\n", reply.body.size());
    for (const auto& [name, value] : reply.headers) head += Format("{0}: {1}\r\n", name, value);
    return head + "\r\n";
}

}  // namespace

UnrulyServer::UnrulyServer() : m_Acceptor([this] { AcceptAll(); }) {}

UnrulyServer::~UnrulyServer() {
    // The order matters: the accepting thread must end before the clients are walked, since it
    // adds to that list. Shutting the clients down ends blocked reads, and `Release` wakes stalled
    // answers, so the answering threads can be joined when the members are destroyed.
    m_Listener.ShutDown();
    m_Acceptor.join();
    for (const LoopbackSocket& client : m_Clients) client.ShutDown();
    Release();
}

void UnrulyServer::Serve(std::string_view path, Reply reply) {
    const std::lock_guard lock(m_Mutex);
    m_Replies[JoinPath("/", path)] = std::move(reply);
}

void UnrulyServer::Release() {
    const std::lock_guard lock(m_Mutex);
    m_Released = true;
    m_ReleaseChanged.notify_all();
}

std::string UnrulyServer::Url(std::string_view path) const {
    return Format("http://127.0.0.1:{0}{1}", m_Listener.Port(), JoinPath("/", path));
}

std::vector<Request> UnrulyServer::Requests() const {
    const std::lock_guard lock(m_Mutex);
    return m_Requests;
}

void UnrulyServer::AcceptAll() {
    while (auto accepted = m_Listener.Accept()) {
        // A list keeps its elements in place as it grows, so the reference that the thread holds
        // stays valid.
        m_Answerers.emplace_back([this, &client = m_Clients.emplace_back(std::move(*accepted))] {
            Answer(client);
            client.ShutDown();
        });
    }
}

void UnrulyServer::Answer(const LoopbackSocket& client) {
    const auto request = ReadRequest(client);
    if (!request) return;
    Reply reply = Record(*request);
    ApplyRange(*request, reply);

    if (reply.silent) AwaitRelease();
    if (!client.Send(HeadOf(reply)) || request->method == "HEAD") return;

    std::string_view body = std::string_view(reply.body).substr(0, reply.cutAfter.value_or(reply.body.size()));
    // The stall counts within the body as already cut. With 10 bytes, a cut at 8 and a stall at 3,
    // it sends 3, waits, then sends 5.
    if (reply.stallAfter && *reply.stallAfter <= body.size()) {
        client.Send(body.substr(0, *reply.stallAfter));
        body.remove_prefix(*reply.stallAfter);
        AwaitRelease();
    }
    client.Send(body);
}

Reply UnrulyServer::Record(const Request& request) {
    const std::lock_guard lock(m_Mutex);
    m_Requests.push_back(request);
    const auto found = m_Replies.find(request.path.substr(0, request.path.find('?')));
    return found == m_Replies.end() ? Reply{.status = 404} : found->second;
}

void UnrulyServer::AwaitRelease() {
    std::unique_lock lock(m_Mutex);
    // The flag is never lowered again, so a release that came before the wait is not missed.
    m_ReleaseChanged.wait(lock, [this] { return m_Released; });
}

}  // namespace noxa::test
