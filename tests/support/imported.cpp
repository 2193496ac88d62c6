/*
 * Imports files on demand. Find imports the files whose stem is the part of the name before the
 * first "/", and what the importers hand back is kept as "file" or "file/part". References resolve
 * through Find again, so one import can start another in its midst. The stack m_Importing tracks
 * this: its top is the file to which new objects and warnings are credited.
 */
#include "support/imported.h"

#include "engine/core/format.h"
#include "engine/core/scope_exit.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene_object.h"

namespace noxa::test {

Imported::Imported(Files files) : m_Files(std::move(files)) {
    m_Loader.resolve = [this](const Json& name, const Type& type) { return &Find(name.AsString(), type); };
}

Object& Imported::Find(const std::string& name, const Type& type) {
    // "hero/body" gives "hero"; without a "/", find returns npos and the whole name is taken.
    const std::string file = name.substr(0, name.find('/'));
    for (const auto& [path, content] : m_Files) {
        if (std::filesystem::path(path).stem() == file && !m_Objects.contains(file)) Import(file, path);
    }
    // One key can hold several objects, since the map is a multimap, so the type decides between
    // them.
    for (const auto& [key, object] : m_Objects) {
        if (key == name && object->GetType().Is(type)) return *object;
    }
    throw Error(Format("There is no {0} \"{1}\"", type.Name(), name));
}

void Imported::Import(const std::string& name, const std::string& path) {
    m_Importing.push_back(name);
    // The name is popped when an import throws too, so that later objects are not credited to the
    // wrong file.
    const ScopeExit done([this] { m_Importing.pop_back(); });
    if (path.ends_with(".asset")) {
        const Json json = Json::Parse(m_Files.at(path));
        Object& asset = TypeRegistry::Get().Require(json["type"].AsString()).NewObject();
        // Added before its fields are loaded, so that a reference back to this asset finds it
        // instead of importing it again without end.
        Add(asset);
        return m_Loader.Load(json, ToValue(asset));
    }

    const auto read = [this](std::string_view sibling) { return ToBytes(m_Files.at(std::string(sibling))); };
    const Json settings = m_Files.contains(path + ".json") ? Json::Parse(m_Files.at(path + ".json")) : Json();
    const Importer* importer = Importers::Find(std::filesystem::path(path).extension().string());
    if (importer) (*importer)({name, read(path), settings, read})(*this);
}

void Imported::AddPart(std::string_view part, Object& object) {
    m_Objects.emplace(Format("{0}/{1}", m_Importing.back(), part), object);
}

void Imported::Warn(std::string_view message) {
    m_Warnings.push_back(Format("{0}: {1}", m_Importing.back(), message));
}

}  // namespace noxa::test
