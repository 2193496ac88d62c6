#include "engine/core/routine.h"

#include "engine/core/log.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

/// A routine and those that it awaits form a chain, of which only the innermost waits for something else.
class detail::RoutineState final : public Coroutine, public std::enable_shared_from_this<RoutineState> {
public:
    enum class Status { New, Running, Ended, Stopped };

    ~RoutineState() override { DestroyFrame(); }

    void Resume() override {
        const auto self = shared_from_this();
        const auto keptOuter = outer ? outer->shared_from_this() : nullptr;
        Run();
        if (status == Status::Stopped) {
            Root().Reap();
        } else if (status == Status::Ended && outer) {
            Detach().Resume();
        } else if (status == Status::Ended && error) {
            const Object* object = subject.GetObject();
            Log::Exception(std::exchange(error, nullptr),
                           object ? Format("Routine of {0} on {1}", object->GetType().Name(), object->Name()) : "Routine");
        }
    }

    /// Runs this routine alone, to its next wait or its end.
    void Run() {
        if (subject.IsDestroyed()) Stop();
        if (status != Status::Running) return;
        ++m_Executing;
        frame.resume();
        --m_Executing;
        if (status == Status::Running && m_Executing == 0 && frame.done()) {
            status = Status::Ended;
            DestroyFrame();
        }
    }

    void Stop() {
        if (status == Status::Ended) return;
        RoutineState& root = Root();
        for (RoutineState* link = &root; link; link = link->inner.get()) link->status = Status::Stopped;
        root.Reap();
    }

    /// Leaves the chain, and returns the routine that awaited this one.
    RoutineState& Detach() {
        outer->inner.reset();
        return *std::exchange(outer, nullptr);
    }

    Status status = Status::New;
    RoutineState* outer = nullptr;
    std::shared_ptr<RoutineState> inner;
    std::exception_ptr error;

private:
    RoutineState& Root() { return outer ? outer->Root() : *this; }
    bool IsExecuting() const { return m_Executing > 0 || (inner && inner->IsExecuting()); }

    /// Destroys a stopped chain from the inside out, unless some of it is still on the stack.
    void Reap() {
        if (IsExecuting()) return;
        const auto self = shared_from_this();
        if (const auto awaited = inner) {
            awaited->Reap();
            awaited->Detach();
        }
        DestroyFrame();
    }

    void DestroyFrame() {
        if (const auto handle = std::exchange(frame, nullptr)) handle.destroy();
    }

    int m_Executing = 0;
};

namespace {

using Status = detail::RoutineState::Status;

/// Keeps the outermost routines in being while they run.
std::vector<std::shared_ptr<detail::RoutineState>>& Started() {
    static std::vector<std::shared_ptr<detail::RoutineState>> routines;
    return routines;
}

}  // namespace

void detail::StopAllRoutines() {
    while (!Started().empty()) {
        for (const auto& routine : std::exchange(Started(), {})) routine->Stop();
    }
}

void Routine::Describe(TypeBuilder<Routine>& type) {
    type.Method("Start", &Routine::Start, Scripted)
        .Method("Stop", &Routine::Stop, Scripted)
        .Property("isRunning", &Routine::IsRunning, Scripted);
}

void Routine::Start() const {
    const auto state = m_State;
    if (!state || state->status != Status::New) return;
    if (Started().size() == Started().capacity()) std::erase_if(Started(), [](const auto& each) { return !each->frame; });
    Started().push_back(state);
    state->status = Status::Running;
    state->Resume();
}

void Routine::Stop() const {
    if (const auto state = m_State) state->Stop();
}

bool Routine::IsRunning() const {
    return m_State && m_State->status == Status::Running;
}

Routine::Awaiter Routine::operator co_await() const {
    return Awaiter(*this);
}

Routine Routine::promise_type::get_return_object() {
    Routine routine;
    routine.m_State = std::make_shared<detail::RoutineState>();
    m_State = routine.m_State.get();
    m_State->frame = std::coroutine_handle<promise_type>::from_promise(*this);
    m_State->subject = std::move(m_Subject);
    return routine;
}

void Routine::promise_type::unhandled_exception() {
    m_State->error = std::current_exception();
}

std::shared_ptr<detail::Coroutine> Routine::promise_type::Self() const {
    return m_State->shared_from_this();
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> handle) {
    detail::RoutineState& outer = *handle.promise().m_State;
    detail::RoutineState& inner = *m_Inner.m_State;
    if (outer.status == Status::Stopped) return true;

    if (inner.status != Status::New) {
        // It runs on its own account: wait for it without owning it.
        if (!m_Inner.IsRunning()) return false;
        Until([routine = m_Inner] { return !routine.IsRunning(); }).await_suspend(handle);
        return true;
    }

    outer.inner = m_Inner.m_State;
    inner.outer = &outer;
    inner.status = Status::Running;
    inner.Run();
    if (inner.status != Status::Ended) return true;
    inner.Detach();
    return false;
}

void Routine::Awaiter::await_resume() const {
    if (m_Inner && m_Inner.m_State->error) std::rethrow_exception(std::exchange(m_Inner.m_State->error, nullptr));
}

}  // namespace noxa
