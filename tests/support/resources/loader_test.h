#pragma once

#include "support/engine_test.h"
#include "support/resources/packed_content.h"

namespace noxa::test {

/// An `EngineTest` that loads content through the loader.
class LoaderTest : public EngineTest {
protected:
    void Install(const BundleSources& bundles) { InstallContent(*this, bundles); }

    /// Steps frames until a request, an asset or an instance is done, and returns it.
    template <class T>
    std::shared_ptr<T> Finish(std::shared_ptr<T> pending) {
        StepUntil([&] { return pending->IsDone(); });
        return pending;
    }
};

}  // namespace noxa::test
