#pragma once

#include <gmock/gmock.h>

#include "support/test_engine.h"

namespace noxa::test {

/// The fixture of most tests: a `TestEngine` that fails the test for every error line that it did not expect.
class EngineTest : public testing::Test, public TestEngine {
protected:
    ~EngineTest() override {
        ShutDown();
        EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
    }
};

}  // namespace noxa::test
