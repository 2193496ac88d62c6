#pragma once

#include <initializer_list>
#include <string_view>

#include "support/world/world_test.h"

namespace noxa::test {

/// The sample's scripts with bundles of its world, on a screen of a given size. The scripts start no further than
/// their frame functions, since the rest of the start-up needs the launcher's files.
class SampleWorld : public WorldTest {
protected:
    SampleWorld(int width, int height, std::initializer_list<std::string_view> bundleNames);
};

}  // namespace noxa::test
