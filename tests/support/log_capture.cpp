/*
 * Listens to the engine log and keeps two lists: every message, and those whose type is neither
 * Log nor Warning. Claiming an error removes it from the second list only, so Lines and Count
 * still find it. A mutex guards both lists, so one thread may log while another reads.
 */
#include "support/log_capture.h"

#include "engine/core/text.h"

namespace noxa::test {

// The listener is the last member, so the mutex and the lists exist before the first entry can
// arrive.
LogCapture::LogCapture()
    : m_Listener(Log::AddListener([this](const LogEntry& entry) {
          const std::scoped_lock lock(m_Mutex);
          m_Lines.push_back(entry.message);
          if (entry.type != LogType::Log && entry.type != LogType::Warning) m_Errors.push_back(entry.message);
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveListener(m_Listener);
}

std::vector<std::string> LogCapture::Lines() const {
    const std::scoped_lock lock(m_Mutex);
    return m_Lines;
}

int LogCapture::Count(std::string_view part) const {
    const std::scoped_lock lock(m_Mutex);
    return std::ranges::count_if(m_Lines, [&](const std::string& line) { return text::Contains(line, part); });
}

bool LogCapture::TakeError(std::string_view part) {
    const std::scoped_lock lock(m_Mutex);
    return std::erase_if(m_Errors, [&](const std::string& line) { return text::Contains(line, part); }) > 0;
}

std::vector<std::string> LogCapture::TakeErrors() {
    // TakeError locks the mutex itself, and std::mutex is not recursive, so the lock below has to
    // wait until this loop is done.
    for (const std::string& part : m_Ignored) TakeError(part);
    const std::scoped_lock lock(m_Mutex);
    return std::exchange(m_Errors, {});
}

// Only stored here and applied in TakeErrors, so it also covers matching lines that were logged
// earlier.
void LogCapture::IgnoreErrors(std::string part) {
    m_Ignored.push_back(std::move(part));
}

}  // namespace noxa::test
