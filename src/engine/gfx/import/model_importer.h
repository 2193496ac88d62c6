#pragma once

#include "engine/gfx/import/gltf_file.h"
#include "engine/gfx/shading/material.h"

namespace noxa {

class SceneObject;

/// A model whose objects have been made, for other modules to add to.
struct ImportedModel {
    const GltfFile& file;
    const Json& settings;
    SceneObject& root;
    /// These two go by the file's own indexes.
    std::vector<SceneObject*> nodes;
    std::vector<Mesh*> meshes;
    /// For each mesh, those of its sub-meshes.
    std::vector<std::vector<Ref<Material>>> materials;
};

/// A glTF file gives a template of its nodes and its first mesh, and its meshes and materials as parts.
class ModelImporter {
public:
    using Extension = void (*)(const ImportedModel& model, ImportSink& sink);

    struct PlacedMesh {
        MeshData mesh;
        Matrix4 toModel;
    };

    static std::function<void(ImportSink&)> Import(const AssetFile& file);

    /// The mesh of each node that has one, without making any object. Any thread may call it.
    static std::vector<PlacedMesh> ReadGeometry(const AssetFile& file);

    /// Runs for every model, on the main thread. A node with a mesh that has no renderer after the extensions gets
    /// a `MeshRenderer`. Adding one twice is harmless. `settingsKey` is the key of the import settings that it reads,
    /// if any: a key that neither the importer nor an extension reads is refused.
    static void AddExtension(Extension extension, std::string_view settingsKey = {});

    /// Throws `Error` unless `name` is among `names`, saying which of them it may have meant.
    static void CheckName(std::string_view what, const std::string& name, std::span<const std::string> names);
};

}  // namespace noxa
