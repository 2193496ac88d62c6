/*
 * Writes log entries to standard output and then hands them to the listeners. Exceptions are first
 * made into entries by `WriteError`, and all entries meet in `Log::Write`. One mutex guards the
 * listeners and is held while they run, which keeps their calls one at a time; the switch for
 * printing errors is atomic and needs no lock.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>

#include "engine/core/error.h"
#include "engine/core/scope_exit.h"

namespace noxa {
namespace {

struct LogState {
    // Recursive because a listener may log, or add and remove listeners, on the thread that
    // already holds it.
    std::recursive_mutex mutex;
    std::map<Log::ListenerId, std::shared_ptr<Log::Listener>> listeners;
    uint64_t lastId = 0;
    bool notifying = false;
    std::atomic<bool> errorsPrinted = true;
};

// Never destroyed: static destructors may still log.
LogState& State() {
    static LogState& state = *new LogState;
    return state;
}

void Print(const LogEntry& entry) {
    std::string line = entry.type == LogType::Log ? "" : entry.type == LogType::Warning ? "[warning] " : "[error] ";
    line.append(entry.message).append("\n");
    if (!entry.stack.empty()) line.append("    ").append(entry.stack).append("\n");
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void WriteError(ErrorText error, std::string_view place) {
    const std::string prefix = place.empty() ? "" : std::string(place) + ": ";
    Log::Write({LogType::Exception, prefix + error.type + ": " + error.message, std::move(error.origin)});
}

}  // namespace

void Log::Exception(const std::exception& error, std::string_view place) {
    WriteError(ErrorText::Of(error), place);
}

void Log::Exception(const std::exception_ptr& error, std::string_view place) {
    WriteError(ErrorText::Of(error), place);
}

void Log::Write(const LogEntry& entry) {
    LogState& state = State();
    const std::scoped_lock lock(state.mutex);
    const bool isError = entry.type != LogType::Log && entry.type != LogType::Warning;
    if (!isError || state.errorsPrinted) Print(entry);
    // An entry logged by a listener is printed but not passed on; otherwise a listener that logs
    // would call itself without end.
    if (state.notifying) return;

    state.notifying = true;
    const ScopeExit done([&] { state.notifying = false; });
    // Walks a copy, since listeners may change the map meanwhile. The shared pointer keeps a
    // listener alive while it removes itself, and the `contains` test skips one that an earlier
    // listener removed.
    for (const auto& [id, listener] : std::map(state.listeners)) {
        if (state.listeners.contains(id)) RunLogged([&] { (*listener)(entry); }, "Log listener");
    }
}

Log::ListenerId Log::AddListener(Listener listener) {
    const std::scoped_lock lock(State().mutex);
    // Counting starts at 1, so no id equals `None`.
    const ListenerId id{++State().lastId};
    State().listeners.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void Log::SetErrorsPrinted(bool printed) {
    State().errorsPrinted = printed;
}

void Log::RemoveListener(ListenerId id) {
    const std::scoped_lock lock(State().mutex);
    State().listeners.erase(id);
}

}  // namespace noxa
