#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/format.h"

namespace noxa {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    std::string stack;  ///< Where an exception came from; empty for other entries.
};

/// The engine log, which goes to standard output. Any thread may write.
///
/// With one argument the text is written as it stands; with more it is a pattern for `Format`.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;
    enum class ListenerId : uint64_t { None };

    template <class... Args>
    static void Info(std::string_view text, const Args&... args) {
        Write({LogType::Log, Compose(text, args...), {}});
    }
    template <class... Args>
    static void Warning(std::string_view text, const Args&... args) {
        Write({LogType::Warning, Compose(text, args...), {}});
    }
    template <class... Args>
    static void Error(std::string_view text, const Args&... args) {
        Write({LogType::Error, Compose(text, args...), {}});
    }
    /// `place` says what was running, such as "Turntable on World/Lamp".
    static void Exception(const std::exception& error, std::string_view place = {});
    static void Exception(const std::exception_ptr& error, std::string_view place = {});
    static void Write(const LogEntry& entry);

    /// A listener runs on the thread that logs, one call at a time. What it logs itself reaches no listener.
    static ListenerId AddListener(Listener listener);
    /// Once this returns, the listener is not running on another thread.
    static void RemoveListener(ListenerId id);

    /// Whether errors, failed assertions and exceptions go to standard output as well as to the listeners; they do
    /// unless a program that reports them itself says otherwise.
    static void SetErrorsPrinted(bool printed);

private:
    template <class... Args>
    static std::string Compose(std::string_view text, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(text);
        } else {
            return Format(text, args...);
        }
    }
};

/// Runs `action` at a boundary: an exception is logged and goes no further. Answers whether it ran to its end.
template <class Action>
bool RunLogged(Action&& action, std::string_view place = {}) {
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error, place);
        return false;
    }
}

}  // namespace noxa
