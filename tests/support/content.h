#pragma once

#include <map>
#include <string>

#include "engine/assets/bundle.h"
#include "engine/scene/scene_object.h"

namespace noxa::test {

/// Source files by their path in a bundle's folder.
using Files = std::map<std::string, std::string>;

/// Reads a folder of the checkout, such as "sample/resources".
Files SourceFiles(const std::string& folder);

/// Packs files with the packer's own writer.
Bytes PackBundle(const std::string& name, const Files& files);
Bundle& OpenBundle(const std::string& name, const Files& files);
/// Makes the files the package's built-in resources. Call it before anything looks for one.
void InstallResources(const Files& files);

/// Builds an object from content text and brings it to life. Its asset references resolve through the open bundles.
SceneObject& Spawn(std::string_view json);

}  // namespace noxa::test
