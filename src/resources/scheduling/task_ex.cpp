#include "resources/scheduling/task_ex.h"

#include "engine/core/log.h"
#include "engine/core/service.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "resources/base/list_extensions.h"

namespace noxa {
namespace {

struct Pump {
    Ref<MonoHandle> instance;
    Ref<MonoHandle> driver;  // The handle that calls the pump; a new instance has to be asked again.
    std::vector<std::shared_ptr<IAwaiter>> awaiters;
    bool pollsWhenWoken = false;
};

}  // namespace

MonoHandle& MonoHandle::Instance() {
    Ref<MonoHandle>& instance = Service<Pump>().instance;
    if (!instance) {
        SceneObject& object = SceneObject::Create("MonoHandle");
        object.KeepAcrossScenes();
        instance = object.AddComponent<MonoHandle>();
    }
    return *instance;
}

void TaskEx::Add(std::shared_ptr<IAwaiter> awaiter) {
    Pump& pump = Service<Pump>();
    pump.awaiters.push_back(std::move(awaiter));
    if (pump.driver || !Application::IsPlaying()) return;
    pump.driver = MonoHandle::Instance();
    pump.driver->UpdateActions.Connect(&TaskEx::Update);
    // Between frames too, so that what completes while the loop waits goes on before the next frame.
    if (!pump.pollsWhenWoken) Application::Woken().Connect(&TaskEx::Update);
    pump.pollsWhenWoken = true;
}

void TaskEx::Update() {
    auto& awaiters = Service<Pump>().awaiters;
    for (size_t i = awaiters.size(); i-- > 0;) {
        // A copy, because continuations make the list grow.
        const auto awaiter = awaiters[i];
        bool pending = false;
        RunLogged([&] {
            pending = !awaiter->IsCompleted();
            if (!pending) awaiter->Continue();
        });
        if (!pending) ListExtensions::RemoveAtSwapBack(awaiters, i);
    }
}

void TaskEx::CreateLimitedTaskFactory(TaskFactory& taskFactory, CancelSource& tokenSource, int n) {
    if (n <= 0) n = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    tokenSource = CancelSource();
    taskFactory = {std::make_shared<LimitedConcurrencyLevelTaskScheduler>(n), tokenSource.get_token()};
}

}  // namespace noxa
