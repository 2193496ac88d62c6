// The framework reaches a few classes of the layers above it by their registered names. A rename up there must fail
// here, not silently switch off the click sound, the throw motion or the start-up's receivers.
#include "framework/seams/upper_types.h"
#include "app/types.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

class UpperTypesTest : public test::EngineTest {};

TEST_F(UpperTypesTest, EveryClassThatTheFrameworkNamesIsRegisteredWithTheMembersItUses) {
    RegisterAllTypes(TypeRegistry::Get());
    const std::pair<const char*, std::vector<std::string_view>> uses[] = {
        {UpperTypes::kPanelManager, {}},
        {UpperTypes::kClickSound, {"pointerDownSound"}},
        {UpperTypes::kGravity, {"DoStart", "SetABC"}},
        {UpperTypes::kNativeReceiver, {"Create"}},
        {UpperTypes::kAnimatorControllers, {"Create"}},
    };
    for (const auto& [name, members] : uses) {
        const Type* type = UpperTypes::Find(name);
        ASSERT_NE(type, nullptr) << name;
        for (const std::string_view member : members) {
            EXPECT_NE(type->Find(member), nullptr) << name << "." << member;
        }
    }
}

}  // namespace
}  // namespace noxa
