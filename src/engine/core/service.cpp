#include "engine/core/service.h"

namespace noxa::detail {
namespace {

struct Services {
    struct Entry {
        std::atomic<void*>* slot;
        void (*destroy)(void*);
    };

    std::recursive_mutex mutex;
    std::vector<Entry> entries;
};

Services& All() {
    static Services& services = *new Services;
    return services;
}

}  // namespace

void* CreateService(std::atomic<void*>& slot, void* (*create)(), void (*destroy)(void*)) {
    const std::scoped_lock lock(All().mutex);
    if (!slot) {
        slot = create();
        All().entries.push_back({&slot, destroy});
    }
    return slot;
}

void DestroyServices() {
    std::unique_lock lock(All().mutex);
    while (!All().entries.empty()) {
        const Services::Entry entry = All().entries.back();
        All().entries.pop_back();
        // Unlocked, and still findable: a destructor may join a thread that is using this service or another.
        lock.unlock();
        entry.destroy(*entry.slot);
        *entry.slot = nullptr;
        lock.lock();
    }
}

}  // namespace noxa::detail
