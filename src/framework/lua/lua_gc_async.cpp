/*
 * Lets a worker thread collect Lua's garbage while a camera is being drawn. The start of a camera
 * requests one step, and its end waits until that step is over. m_StepDue carries the request and,
 * once cleared, the answer.
 */
#include "framework/lua/lua_gc_async.h"

#include <condition_variable>
#include <thread>

#include "engine/core/log.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "framework/lua/lua_script_mgr.h"
#include "script/lua_state.h"

namespace noxa {
namespace {

/// The one worker of all the components.
class CollectorThread {
public:
    void Request() {
        const std::scoped_lock lock(m_Mutex);
        m_StepDue = true;
        m_Changed.notify_all();
    }

    void AwaitIdle() {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [this] { return !m_StepDue; });
    }

private:
    void Run(const std::stop_token& stop) {
        std::unique_lock lock(m_Mutex);
        while (m_Changed.wait(lock, stop, [this] { return m_StepDue; })) {
            // The lock is released during the step, but m_StepDue stays true until it is over;
            // clearing it earlier would let AwaitIdle return too soon.
            lock.unlock();
            RunLogged([this] { m_Host.StepGC(); }, "LuaGCAsync");
            lock.lock();
            m_StepDue = false;
            m_Changed.notify_all();
        }
    }

    LuaScriptMgr& m_Host = LuaScriptMgr::Instance();
    std::mutex m_Mutex;
    std::condition_variable_any m_Changed;
    bool m_StepDue = false;
    // Declared last, so it starts when the other members exist and is joined before they are
    // destroyed.
    std::jthread m_Thread{[this](const std::stop_token& stop) { Run(stop); }};
};

}  // namespace

void LuaGCAsync::OnEnable() {
    RenderPipeline::BeginCamera().Connect(this, [this](RenderContext&, Camera&) { BeginStep(); });
    RenderPipeline::EndCamera().Connect(this, [this](RenderContext&, Camera&) { FinishStep(); });
}

void LuaGCAsync::OnDisable() {
    RenderPipeline::BeginCamera().Disconnect(this);
    RenderPipeline::EndCamera().Disconnect(this);
    // The end of the camera can no longer be heard, so a step under way is awaited here.
    FinishStep();
}

void LuaGCAsync::BeginStep() {
    LuaState* state = LuaScriptMgr::Instance().GetLuaState();
    if (!state || !state->AllowCollectorThread()) return;
    Service<CollectorThread>().Request();
    needWait = true;
}

void LuaGCAsync::FinishStep() {
    if (std::exchange(needWait, false)) Service<CollectorThread>().AwaitIdle();
}

}  // namespace noxa
