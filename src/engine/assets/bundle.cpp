#include "engine/assets/bundle.h"

#include "engine/os/environment.h"

namespace noxa {
namespace {

[[noreturn]] void ThrowUnreadable() {
    throw Error("This build cannot read bundles");
}

}  // namespace

Bundle* Bundle::Resources() {
    if (std::filesystem::exists(Environment::Get().packageFolder + "/resources.bundle")) ThrowUnreadable();
    return nullptr;
}

std::vector<std::string> Bundle::AssetNames(std::string_view) const {
    ThrowUnreadable();
}

Object* Bundle::Load(std::string_view, const Type&) {
    ThrowUnreadable();
}

}  // namespace noxa
