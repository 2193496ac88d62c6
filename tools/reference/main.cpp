#include <cstdio>

#include "app/types.h"
#include "engine/scene/application.h"
#include "script/interface_reference.h"

/// Prints what scripts can use, as Markdown.
int main() {
    using namespace noxa;
    const Application application({.fixedStep = true});
    RegisterAllTypes(TypeRegistry::Get());
    std::fputs(LuaInterfaceReference(TypeRegistry::Get()).c_str(), stdout);
}
