#include <cstdio>
#include <string_view>

#include "app/types.h"
#include "engine/scene/application.h"
#include "reference/content_reference.h"
#include "script/interface_reference.h"

/// Prints, as Markdown, what scripts can use, or with "--content" what content files may hold.
int main(int argc, char** argv) {
    using namespace noxa;
    const bool content = argc > 1 && std::string_view(argv[1]) == "--content";
    if (argc > 2 || (argc == 2 && !content)) {
        std::fputs("Usage: noxa-reference [--content]\n", stderr);
        return 2;
    }
    const Application application({.fixedStep = true});
    RegisterAllTypes(TypeRegistry::Get());
    const TypeRegistry& registry = TypeRegistry::Get();
    std::fputs((content ? ContentReference(registry) : LuaInterfaceReference(registry)).c_str(), stdout);
}
