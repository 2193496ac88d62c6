#include "engine/core/waits.h"

#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/core/time.h"

namespace noxa {

/// The coroutines that wait for one phase of the frame, resumed in the order in which they began to wait.
class WaitList {
public:
    static WaitList& For(Wait::Kind kind) {
        static WaitList afterUpdates, endOfFrame;
        return kind == Wait::Kind::EndOfFrame ? endOfFrame : afterUpdates;
    }

    void Add(Wait wait, Continuation next) { m_Entries.push_back({std::move(wait), std::move(next), Time::FrameCount()}); }

    void ResumeDue() {
        m_Polling.swap(m_Entries);
        size_t kept = 0;
        for (Entry& entry : m_Polling) {
            if (entry.next.IsAbandoned() || IsDue(entry)) {
                entry.next();
            } else if (Entry& place = m_Polling[kept++]; &place != &entry) {
                place = std::move(entry);
            }
        }
        m_Polling.erase(m_Polling.begin() + kept, m_Polling.end());
        std::ranges::move(m_Entries, std::back_inserter(m_Polling));
        m_Entries.clear();
        m_Polling.swap(m_Entries);
    }

    void Clear() { std::exchange(m_Entries, {}); }

private:
    struct Entry {
        Wait wait;
        Continuation next;
        int frame;
    };

    static bool IsDue(const Entry& entry) {
        const Wait& wait = entry.wait;
        if (wait.m_Kind == Wait::Kind::EndOfFrame) return true;
        if (entry.frame == Time::FrameCount()) return false;
        switch (wait.m_Kind) {
            case Wait::Kind::Frame: return Time::FrameCount() >= wait.m_Target;
            case Wait::Kind::GameTime: return Time::Now() >= wait.m_Target;
            case Wait::Kind::RealTime: return Time::RealTime() >= wait.m_Target;
            default: break;
        }
        // A condition that throws would do so every frame: it is logged once and ends the wait.
        bool holds = true;
        RunLogged([&] { holds = wait.m_Condition(); });
        return holds;
    }

    std::vector<Entry> m_Entries;
    std::vector<Entry> m_Polling;  // Kept for its capacity.
};

namespace {

// The clocks are sums of floats; without this a wait of exactly n frames' time could take one more.
constexpr double kSlack = 1e-5;

}  // namespace

void Wait::await_suspend(Continuation next) {
    if (!MainThread::IsCurrent()) throw Error("Frames can only be awaited on the main thread");
    WaitList::For(m_Kind).Add(std::move(*this), std::move(next));
}

Wait NextFrame(int count) {
    return {Wait::Kind::Frame, static_cast<double>(Time::FrameCount()) + count};
}

Wait GameSeconds(float seconds) {
    return {Wait::Kind::GameTime, Time::Now() + seconds - kSlack};
}

Wait RealSeconds(float seconds) {
    return {Wait::Kind::RealTime, Time::RealTime() + seconds - kSlack};
}

Wait EndOfFrame() {
    return {Wait::Kind::EndOfFrame, 0};
}

Wait Until(std::function<bool()> condition) {
    return {Wait::Kind::Condition, 0, std::move(condition)};
}

void detail::ResumeDueWaits() {
    WaitList::For(Wait::Kind::Frame).ResumeDue();
}

void detail::ResumeEndOfFrameWaits() {
    WaitList::For(Wait::Kind::EndOfFrame).ResumeDue();
}

void detail::DropWaits() {
    WaitList::For(Wait::Kind::Frame).Clear();
    WaitList::For(Wait::Kind::EndOfFrame).Clear();
}

}  // namespace noxa
