#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace noxa {

class DS_VirtualAsset;

/// Gives a property of an object or a component a value that was baked into the scene.
///
/// The common property paths have setters of their own, which pass over a target of another kind and throw `Error`
/// for a malformed text. Any other path is a dotted field name: one that names nothing is passed over, and a value
/// that does not suit the field is logged.
void ApplyModifiedValue(Object& target, std::string_view propertyPath, std::string_view text);
void ApplyModifiedAsset(Object& target, std::string_view propertyPath, const DS_VirtualAsset& asset);

/// A property path with a setter of its own, for the reference of content.
struct ModifiablePath {
    std::string path;
    const Type* target;  ///< The object or component that it applies to; any other is passed over.
    bool takesAsset;     ///< From the table of assets, rather than the table of values.
};
std::vector<ModifiablePath> PathsWithSetters();

}  // namespace noxa
