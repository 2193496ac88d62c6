#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace noxa::test {

/// Records the engine log while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// The messages of every type, in order.
    std::vector<std::string> Lines() const;
    int Count(std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }

    /// Claims the error and exception lines that contain `part`, and answers whether there was one.
    bool TakeError(std::string_view part);
    /// Claims all of them.
    std::vector<std::string> TakeErrors();
    /// For lines that the client is meant to write at error level: those that contain `part` are never counted.
    void IgnoreErrors(std::string part);

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<std::string> m_Errors;
    std::vector<std::string> m_Ignored;
    Log::ListenerId m_Listener;
};

}  // namespace noxa::test
