/*
 * Keeps importers by file extension and getters of built-in objects by name in one shared service.
 * A later registration under the same key replaces the earlier one, and an unknown key gives null.
 */
#include "engine/assets/importer.h"

#include "engine/core/service.h"

namespace noxa {
namespace {

struct ImporterTables {
    TextMap<Importer> byExtension;
    TextMap<std::function<Object&()>> builtIns;
};

}  // namespace

void Importers::Add(std::string extension, Importer importer) {
    Service<ImporterTables>().byExtension[std::move(extension)] = std::move(importer);
}

const Importer* Importers::Find(std::string_view extension) {
    const auto& importers = Service<ImporterTables>().byExtension;
    const auto found = importers.find(extension);
    // The pointer leads into the table, so adding the same extension again replaces the importer
    // behind it.
    return found == importers.end() ? nullptr : &found->second;
}

void Importers::AddBuiltIn(std::string name, std::function<Object&()> get) {
    Service<ImporterTables>().builtIns[std::move(name)] = std::move(get);
}

Object* Importers::FindBuiltIn(std::string_view name) {
    const auto& builtIns = Service<ImporterTables>().builtIns;
    const auto found = builtIns.find(name);
    return found == builtIns.end() ? nullptr : &found->second();
}

}  // namespace noxa
