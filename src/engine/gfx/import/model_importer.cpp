/*
 * Turns a glTF file into scene objects in two stages. `DecodedModel` parses and checks what needs
 * no engine objects; the closure from `Import` then runs `ModelBuilder`, which makes textures,
 * materials, meshes and nodes in that order, because materials look up textures and meshes look up
 * materials by the file's indexes. Registered extensions run once the nodes exist and before the
 * default renderers are added, so that a renderer of theirs is kept. `ReadGeometry` works on the
 * decoded data alone and multiplies the node transforms itself. The lists of extensions and
 * settings keys are shared by all imports.
 */
#include "engine/gfx/import/model_importer.h"

#include <tiny_gltf.h>

#include "engine/core/text.h"
#include "engine/gfx/renderers/mesh_renderer.h"
#include "engine/gfx/shading/built_in_shaders.h"
#include "engine/scene/template.h"

namespace noxa {
namespace {

// Built at the first call, so a registration that runs during another file's static initialisation
// already finds a live list.
std::vector<ModelImporter::Extension>& Extensions() {
    static std::vector<ModelImporter::Extension> extensions;
    return extensions;
}

// Starts with the one key that the importer reads itself; `AddExtension` appends those of the
// extensions.
std::vector<std::string>& SettingsKeys() {
    static std::vector<std::string> keys{"materials"};
    return keys;
}

// Indexes count from zero, so an unnamed third material is "Material2". Settings address materials
// by this result, which is why checking and making must both use it.
std::string NameOr(const std::string& name, std::string_view kind, size_t index) {
    return name.empty() ? Format("{0}{1}", kind, index) : name;
}

/// A misspelt key or name would otherwise be passed over without a word.
void CheckSettings(const Json& settings, const tinygltf::Model& model) {
    // No settings at all is valid, and leaves nothing to check.
    if (settings.IsNull()) return;
    if (!settings.IsObject()) throw Error("The import settings are not a JSON object");
    for (const auto& [key, value] : settings.GetMembers())
        ModelImporter::CheckName("import setting", key, SettingsKeys());
    std::vector<std::string> materials;
    for (size_t index = 0; index < model.materials.size(); ++index)
        materials.push_back(NameOr(model.materials[index].name, "Material", index));
    if (const Json* replacements = settings.Find("materials")) {
        for (const auto& [name, replacement] : replacements->GetMembers())
            ModelImporter::CheckName("material", name, materials);
    }
}

/// All that can be done away from the main thread.
struct DecodedModel {
    // Members are initialised in the order of their declaration, so the file is parsed first. The
    // settings are checked before the meshes and pictures are read, so a misspelt key fails
    // without that work.
    explicit DecodedModel(const AssetFile& source) : file(source), name(source.name), settings(source.settings) {
        CheckSettings(settings, file.Model());
        for (size_t mesh = 0; mesh < file.Model().meshes.size(); ++mesh) meshes.push_back(file.ReadMesh(mesh));
        for (size_t image = 0; image < file.Model().images.size(); ++image) pictures.push_back(file.ReadPicture(image));
        FindParents();
    }

    // Turns the nodes' child lists into one parent index per node; -1 marks a root.
    void FindParents() {
        constexpr int kDeepest = 256;
        const auto& nodes = file.Model().nodes;
        parents.assign(nodes.size(), -1);
        for (size_t node = 0; node < nodes.size(); ++node) {
            for (const int child : nodes[node].children) {
                // `At` refuses a child index outside the list, a negative one included, since the
                // cast makes it huge. A child listed twice by the same node also counts as having
                // two parents.
                if (GltfFile::At(parents, child, "node") >= 0) throw Error("A node of the model has two parents");
                parents[child] = node;
            }
        }
        // Climbs from each node towards its root. A ring has no root to end the climb, so the
        // limit does: 256 ancestors pass, the 257th throws. `ReadGeometry` relies on this for its
        // own climb to end, and `MakeNode` for the depth of its recursion.
        for (int ancestor : parents) {
            for (int depth = 0; ancestor >= 0; ancestor = parents[ancestor]) {
                if (++depth > kDeepest) throw Error("The nodes of the model form a ring, or nest too deep");
            }
        }
    }

    GltfFile file;
    std::string name;
    Json settings;
    std::vector<MeshData> meshes;
    std::vector<Picture> pictures;
    std::vector<int> parents;
};

// Numbers that are missing keep the fallback's value: an emissive factor of three numbers over {0,
// 0, 0, 1} keeps the alpha of 1.
Vector4 VectorOr(const std::vector<double>& numbers, Vector4 fallback) {
    for (size_t index = 0; index < std::min<size_t>(numbers.size(), 4); ++index) fallback[index] = numbers[index];
    return fallback;
}

struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Gives a node's local transform in our space, whether the file states it as separate values or as
// a matrix.
Placement PlacementOf(const tinygltf::Node& node) {
    Vector3 position = VectorOr(node.translation, {}), scale = VectorOr(node.scale, Vector4(1));
    const Vector4 turn = VectorOr(node.rotation, {0, 0, 0, 1});
    // The file stores x, y, z, w, whereas this constructor takes w first.
    Quaternion rotation(turn.w, turn.x, turn.y, turn.z);
    if (node.matrix.size() == 16) {
        Matrix4 matrix;
        // The file lists a matrix column by column and the first subscript picks the column, so
        // number 13 goes to matrix[3][1], the y of the translation.
        for (int index = 0; index < 16; ++index) matrix[index / 4][index % 4] = node.matrix[index];
        const glm::mat3 axes(matrix);
        position = matrix[3];
        // The lengths of the axes are the scales. A mirroring matrix has a negative determinant,
        // and x takes the sign, as the rotation is built from the z and y axes only: axes (-2, 0,
        // 0), (0, 1, 0), (0, 0, 1) give the scale (-2, 1, 1).
        scale = {std::copysign(glm::length(axes[0]), glm::determinant(axes)), glm::length(axes[1]),
                 glm::length(axes[2])};
        rotation = LookRotation(axes[2], axes[1]);
    }
    // Scale needs no conversion, because turning x round leaves a scaling along the axes as it
    // was.
    return {GltfFile::ToOurSpace(position), GltfFile::ToOurSpace(rotation), scale};
}

void Place(Transform& transform, const tinygltf::Node& node) {
    const auto [position, rotation, scale] = PlacementOf(node);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(scale);
}

// Holds references to the decoded model and the sink, so both must outlive it; `Import` uses it as
// a temporary within one call.
class ModelBuilder {
public:
    ModelBuilder(const DecodedModel& decoded, ImportSink& sink)
        : m_Decoded(decoded),
          m_Gltf(decoded.file.Model()),
          m_Sink(sink),
          m_Model{decoded.file, decoded.settings, Template::Load(Json::MakeObject(), decoded.name)} {}

    void Build() {
        for (const std::string& warning : m_Decoded.file.Warnings()) m_Sink.Warn(warning);
        m_Sink.Add(m_Model.root);
        MakeTextures();
        MakeMaterials();
        MakeMeshes();
        // Sized up front because `MakeNode` fills the entries in the order of the tree, not of the
        // indexes.
        m_Model.nodes.resize(m_Gltf.nodes.size());
        for (size_t node = 0; node < m_Gltf.nodes.size(); ++node) {
            // Only roots are started here; the recursion reaches their children.
            if (m_Decoded.parents[node] < 0) MakeNode(node, m_Model.root);
        }
        for (const ModelImporter::Extension extend : Extensions()) extend(m_Model, m_Sink);
        AddRenderers();
    }

private:
    void MakeTextures() {
        for (size_t index = 0; index < m_Decoded.pictures.size(); ++index) {
            m_Textures.push_back(&Create<Texture2D>(m_Decoded.pictures[index], true));
            m_Sink.AddPart(NameOr(m_Gltf.images[index].name, "Image", index), *m_Textures.back());
        }
    }

    // Takes two lookups: the index picks one of the file's textures, whose `source` picks the
    // image. If texture 2 has source 0, index 2 gives m_Textures[0]. A negative index means that
    // the material has no such texture.
    Texture* TextureAt(int index) const {
        return index < 0 ? nullptr
                         : GltfFile::At(m_Textures, GltfFile::At(m_Gltf.textures, index, "texture").source, "image");
    }

    // Both branches append exactly one entry, so that `m_Materials` keeps the file's indexes. A
    // replacement is not added as a part, since it is not this model's own.
    void MakeMaterials() {
        for (size_t index = 0; index < m_Gltf.materials.size(); ++index) {
            const std::string name = NameOr(m_Gltf.materials[index].name, "Material", index);
            if (const Json* replacement = m_Decoded.settings["materials"].Find(name)) {
                m_Materials.push_back(FromValue<Ref<Material>>(
                    m_Sink.Loader().Read(*replacement, SlotOf<Ref<Material>>(), "materials." + name)));
                continue;
            }
            Material& material = *m_Materials.emplace_back(Create<Material>(&BuiltInShaders::Get("Builtin/Lit")));
            m_Sink.AddPart(name, material);
            Imitate(m_Gltf.materials[index], material);
        }
    }

    void Imitate(const tinygltf::Material& given, Material& material) const {
        const tinygltf::PbrMetallicRoughness& surface = given.pbrMetallicRoughness;
        // The file's colour factors are linear, hence the conversion here and for the emission.
        material.SetMainColor(Color::FromVector(VectorOr(surface.baseColorFactor, Vector4(1))).Gamma());
        material.SetMainTexture(TextureAt(surface.baseColorTexture.index));
        // Smoothness is the opposite of roughness: 0.3 gives 0.7, and a roughness above 1 gives 0.
        material.SetFloat("_Smoothness", Clamp01(1 - surface.roughnessFactor));
        material.SetColor("_EmissionColor", Color::FromVector(VectorOr(given.emissiveFactor, {0, 0, 0, 1})).Gamma());
        material.SetTexture("_EmissionMap", TextureAt(given.emissiveTexture.index));
        material.SetKeyword("_EMISSION", given.emissiveTexture.index >= 0);
        material.SetTexture("_BumpMap", TextureAt(given.normalTexture.index));
        material.SetKeyword("_NORMALMAP", given.normalTexture.index >= 0);
        if (given.doubleSided) material.SetInt("_Cull", static_cast<int>(CullMode::Off));
        // An opaque material matches neither branch and keeps the shader's own blending, depth
        // writing and queue.
        if (given.alphaMode == "MASK") {
            material.EnableKeyword("_ALPHATEST_ON");
            material.SetFloat("_Cutoff", given.alphaCutoff);
            material.SetRenderQueue(render_queue::kAlphaTest);
        } else if (given.alphaMode == "BLEND") {
            material.SetInt("_SrcBlend", static_cast<int>(BlendFactor::SrcAlpha));
            for (const char* factor : {"_DstBlend", "_DstBlendAlpha"})
                material.SetInt(factor, static_cast<int>(BlendFactor::OneMinusSrcAlpha));
            material.SetInt("_ZWrite", 0);
            material.SetRenderQueue(render_queue::kTransparent);
        }
    }

    void MakeMeshes() {
        for (size_t index = 0; index < m_Gltf.meshes.size(); ++index) {
            Mesh& mesh = *m_Model.meshes.emplace_back(&Create<Mesh>(m_Decoded.meshes[index]));
            if (index == 0) m_Sink.Add(mesh);
            m_Sink.AddPart(NameOr(m_Gltf.meshes[index].name, "Mesh", index), mesh);
            // One entry for each primitive, in their order, to match the sub-meshes that
            // `ReadMesh` makes.
            auto& materials = m_Model.materials.emplace_back();
            for (const tinygltf::Primitive& primitive : m_Gltf.meshes[index].primitives) {
                materials.push_back(primitive.material < 0 ? Material::Default()
                                                           : GltfFile::At(m_Materials, primitive.material, "material"));
            }
        }
    }

    // The object must exist before its children, which take it as their parent. Child indexes need
    // no check here, as `FindParents` has refused bad ones.
    void MakeNode(size_t index, SceneObject& parent) {
        const tinygltf::Node& node = m_Gltf.nodes[index];
        SceneObject& object = SceneObject::Create(NameOr(node.name, "Node", index), &parent.GetTransform());
        m_Model.nodes[index] = &object;
        Place(object.GetTransform(), node);
        for (const int child : node.children) MakeNode(child, object);
    }

    void AddRenderers() {
        for (size_t index = 0; index < m_Gltf.nodes.size(); ++index) {
            SceneObject& object = *m_Model.nodes[index];
            const int mesh = m_Gltf.nodes[index].mesh;
            if (mesh < 0 || object.GetComponent<Renderer>()) continue;
            // `At` checks the index for the next line too: `materials` has one list for each mesh.
            object.AddComponent<MeshFilter>().sharedMesh = GltfFile::At(m_Model.meshes, mesh, "mesh");
            object.AddComponent<MeshRenderer>().SetSharedMaterials(m_Model.materials[mesh]);
        }
    }

    const DecodedModel& m_Decoded;
    const tinygltf::Model& m_Gltf;
    ImportSink& m_Sink;
    ImportedModel m_Model;
    std::vector<Texture*> m_Textures;
    std::vector<Ref<Material>> m_Materials;
};

}  // namespace

// Decoding happens during this call, so its errors are thrown here and not from the closure. The
// model is held by a shared pointer because a `std::function` must be copyable, which
// `DecodedModel` is not.
std::function<void(ImportSink&)> ModelImporter::Import(const AssetFile& file) {
    return [decoded = std::make_shared<const DecodedModel>(file)](ImportSink& sink) {
        ModelBuilder(*decoded, sink).Build();
    };
}

std::vector<ModelImporter::PlacedMesh> ModelImporter::ReadGeometry(const AssetFile& file) {
    const DecodedModel decoded(file);
    const auto& nodes = decoded.file.Model().nodes;
    std::vector<PlacedMesh> placed;
    for (size_t index = 0; index < nodes.size(); ++index) {
        if (nodes[index].mesh < 0) continue;
        Matrix4 toModel;
        // Each ancestor is multiplied in on the left: for C under B under A the result is A * B *
        // C. Nodes that share a mesh get an entry each.
        for (int node = index; node >= 0; node = decoded.parents[node]) {
            const auto [position, rotation, scale] = PlacementOf(nodes[node]);
            toModel = Trs(position, rotation, scale) * toModel;
        }
        placed.push_back({GltfFile::At(decoded.meshes, nodes[index].mesh, "mesh"), toModel});
    }
    return placed;
}

// The function and its key are checked for repeats separately, so several extensions may read the
// same key.
void ModelImporter::AddExtension(Extension extension, std::string_view settingsKey) {
    if (std::ranges::count(Extensions(), extension) == 0) Extensions().push_back(extension);
    if (!settingsKey.empty() && std::ranges::count(SettingsKeys(), settingsKey) == 0)
        SettingsKeys().emplace_back(settingsKey);
}

void ModelImporter::CheckName(std::string_view what, const std::string& name, std::span<const std::string> names) {
    if (std::ranges::count(names, name) > 0) return;
    const auto nearest = text::Nearest(name, names);
    throw Error(Format("The model has no {0} \"{1}\"{2}", what, name,
                       nearest ? Format(" (did you mean `{0}`?)", *nearest) : ""));
}

}  // namespace noxa
