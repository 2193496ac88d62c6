/*
 * Builds a Markdown document from the registered type descriptions. ContentReference sorts
 * components and assets into maps and lets Reached follow their stored fields, which collects the
 * records and enumerations in use. Only when every type has been followed are the sections
 * written, and the table of property paths closes the document. The maps order each part by type
 * name, so the order of registration does not show.
 */
#include "reference/content_reference.h"

#include <map>
#include <set>

#include "engine/assets/asset.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/scene/component.h"
#include "world/streaming/property_setters.h"

namespace noxa {
namespace {

using TypesByName = std::map<std::string, const Type*>;

/// The records and enumerations that stored fields hold, found by following the fields from the registered types.
class Reached {
public:
    void Follow(const Type& type) {
        // Stops at a type already seen; without this, types whose fields lead back to themselves
        // would recurse without end.
        if (!m_Seen.insert(&type).second) return;
        if (type.GetKind() == Type::Kind::Enum) {
            enums[type.Name()] = &type;
            return;
        }
        // A record without stored fields gets no section. Components and assets come through here
        // as well, for the sake of their fields.
        if (type.GetKind() == Type::Kind::Record && !type.StoredMembers().empty()) records[type.Name()] = &type;
        for (const Member* member : type.StoredMembers()) Follow(member->GetSlot());
    }

    TypesByName records, enums;

private:
    void Follow(const Slot& slot) {
        // A slot without a type leads nowhere.
        if (!slot.type) return;
        const Type& held = slot.type();
        // Containers are looked through, not listed: for a map from names to lists of a record,
        // this follows the key, then the list, then the record.
        if (const ListOps* list = held.GetTraits().list) return Follow(*list->element);
        if (const MapOps* map = held.GetTraits().map) return Follow(*map->key), Follow(*map->element);
        // A reference to an object is written as its name, so the object's own fields are not followed from here.
        if (slot.kind == Slot::Kind::Record || slot.kind == Slot::Kind::Shared || slot.kind == Slot::Kind::Enum) {
            Follow(held);
        }
    }

    std::set<const Type*> m_Seen;
};

std::string FieldLines(const Type& type) {
    std::string lines;
    for (const Member& member : type.Members()) {
        if (member.Has(Stored)) lines += Format("- `{0}`: {1}\n", member.name, member.GetSlot().Name());
    }
    return lines;
}

std::string TypeSection(const Type& type) {
    std::string section = Format("\n### {0}\n", type.Name());
    if (type.Base()) section += Format("\nDerives from `{0}`.\n", type.Base()->Name());
    // The heading stays even for a type without stored fields, so that a "Derives from" line
    // elsewhere has something to point to.
    if (const std::string fields = FieldLines(type); !fields.empty()) section += "\n" + fields;
    return section;
}

std::string EnumSection(const Type& type) {
    std::vector<std::string> names;
    // An enumeration's value belongs to no object, so an empty one is passed. A line reads like "-
    // `Side`: `Left` = 0, `Right` = 1".
    for (const Member& member : type.Members()) names.push_back(Format("`{0}` = {1}", member.name, member.Get({}).ToString()));
    return Format("- `{0}`: {1}\n", type.Name(), text::Join(names, ", "));
}

std::string PathSection() {
    std::string section =
        "\n## Property modifications of streamed pieces\n\n"
        "A modification whose path is listed here goes through a setter of its own, and applies only to an object or "
        "component of the kind named; the values come from `ModificationValues` and the assets from "
        "`ModificationAssets`. Any other path is a dotted path of fields, such as `_lightColor.r`, of whatever "
        "component the key names.\n\n"
        "| path | applies to | table |\n|---|---|---|\n";
    for (const ModifiablePath& path : PathsWithSetters()) {
        section += Format("| `{0}` | {1} | {2} |\n", path.path, path.target->Name(),
                          path.takesAsset ? "assets" : "values");
    }
    return section;
}

}  // namespace

std::string ContentReference(const TypeRegistry& registry) {
    TypesByName components, assets;
    Reached reached;
    for (const auto& [name, entry] : registry.Entries()) {
        // The bases too, since a base that is not registered itself is described nowhere else.
        for (const Type* type = entry.type; type; type = type->Base()) {
            // Climbing ends at the first type that is neither a component nor an asset. A base
            // shared by several types is simply entered again under the same name.
            if (type->Is(TypeOf<Component>())) components[type->Name()] = type;
            else if (type->Is(TypeOf<Asset>())) assets[type->Name()] = type;
            else break;
            reached.Follow(*type);
        }
    }

    std::string document =
        "# Content reference\n\n"
        "Generated from the type descriptions: the stored fields that content files may give each component, asset "
        "and record, with their types. A field that is left out keeps its default, and a type's fields include those "
        "of the type it derives from. [content.md](content.md) says how each type is written.\n";
    // Appends to `document`, so the order of the calls is the order of the sections.
    const auto part = [&](const char* title, const TypesByName& types) {
        document += Format("\n## {0}\n", title);
        for (const auto& [name, type] : types) document += TypeSection(*type);
    };
    part("Components", components);
    part("Assets", assets);
    part("Records", reached.records);
    document += "\n## Enumerations\n\nWritten as a name or a number.\n\n";
    for (const auto& [name, type] : reached.enums) document += EnumSection(*type);
    return document + PathSection();
}

}  // namespace noxa
