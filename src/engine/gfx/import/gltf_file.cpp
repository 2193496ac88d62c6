/*
 * Loads a glTF model with tinygltf and turns its meshes, skins and pictures into the engine's own
 * types. The constructor checks the JSON first, lets the library load the model, and gathers
 * warnings about what will be left out; the Read methods then convert one part at a time from the
 * loaded model. Numbers all take one path: ReadNumbers flattens an accessor into doubles,
 * ReadVectors groups them, and PrimitiveReader appends them to the streams of a mesh. The x axis
 * is mirrored on the way, and the tangents, the order of corners and the bind poses must all
 * follow that mirror together.
 */
#include "engine/gfx/import/gltf_file.h"

#include <tiny_gltf.h>

#include <numeric>

#include "engine/core/text.h"
#include "engine/gfx/import/gltf_document.h"

namespace noxa {
namespace {

/// Files beside the model come from its bundle, and never from the disk.
tinygltf::FsCallbacks SiblingsOf(const AssetFile& file) {
    // The callbacks get the asset through user_data as a bare pointer, so it must outlive the
    // load. Every file is reported as existing, which leaves it to readSibling to deal with a
    // missing one.
    return {
        .FileExists = [](const std::string&, void*) { return true; },
        .ExpandFilePath = [](const std::string& path, void*) { return path; },
        .ReadWholeFile =
            [](std::vector<unsigned char>* bytes, std::string*, const std::string& path, void* source) {
                *bytes = static_cast<const AssetFile*>(source)->readSibling(path);
                return true;
            },
        .WriteWholeFile = nullptr,
        .user_data = const_cast<AssetFile*>(&file),
    };
}

/// Pictures stay encoded until they are asked for. Those inside a buffer are not even looked at here, since the
/// library does not check that their view lies within it.
bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    // A negative view marks a picture that came from a file of its own or from a data URI. Its
    // bytes are copied, as they are the library's; ReadPicture makes the same test to know where
    // to look.
    if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
    return true;
}

ByteSpan BytesOf(const tinygltf::Model& model, const tinygltf::BufferView& view) {
    ByteReader buffer(GltfFile::At(model.buffers, view.buffer, "buffer").data);
    buffer.Skip(view.byteOffset);
    return buffer.ReadBytes(view.byteLength);
}

// Normalized integers are divided by the largest value of their type: for a byte without sign 255
// gives 1 and 51 gives 0.2. A signed type reaches one step further down, so -128 / 127 would fall
// just below -1 and is held there.
template <class T>
double ReadWhole(ByteReader& reader, bool normalized) {
    const double value = reader.Read<T>();
    return normalized ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
}

// A double holds every 32-bit integer exactly, so indices pass through the same path as positions
// without loss.
double ReadComponent(ByteReader& reader, const tinygltf::Accessor& accessor) {
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return ReadWhole<int8_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadWhole<uint8_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return ReadWhole<int16_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadWhole<uint16_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadWhole<uint32_t>(reader, accessor.normalized);
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return reader.Read<float>();
        default: throw Error("An accessor has an unknown component type");
    }
}

/// The name of a mode that is not made of triangles; empty for those that are.
std::string_view ModeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS: return "points";
        case TINYGLTF_MODE_LINE: return "lines";
        case TINYGLTF_MODE_LINE_LOOP: return "a line loop";
        case TINYGLTF_MODE_LINE_STRIP: return "a line strip";
        case -1:  // Left out, which means triangles.
        case TINYGLTF_MODE_TRIANGLES:
        case TINYGLTF_MODE_TRIANGLE_STRIP:
        case TINYGLTF_MODE_TRIANGLE_FAN: return "";
        default: return "an unknown kind of primitive";
    }
}

// The library answers -1 for a type it does not know. The lower bound turns that into 1, so that
// ReadVectors never divides by zero; the upper bound is a 4 by 4 matrix.
size_t WidthOf(const tinygltf::Accessor& accessor) {
    return Clamp(tinygltf::GetNumComponentsInType(accessor.type), 1, 16);
}

/// Appends the streams of one primitive to those of its mesh, which may have come with other streams so far.
class PrimitiveReader {
public:
    // Notes how many vertices the mesh already has, so it must be constructed before the
    // primitive's positions are added.
    PrimitiveReader(const GltfFile& file, const tinygltf::Primitive& primitive, MeshData& mesh)
        : m_File(file), m_Primitive(primitive), m_Mesh(mesh), m_First(mesh.positions.size()) {}

    // Positions go first, because Append sizes every other stream by their count. The weights must
    // come before the joints, which are written into the entries that the weights have made.
    void Read() {
        for (const Vector4& position : Stream("POSITION")) {
            if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
                throw Error("A position of the model is not a finite number");
            m_Mesh.positions.push_back(GltfFile::ToOurSpace(Vector3(position)));
        }
        Append(m_Mesh.normals, "NORMAL", [](Vector4 v) { return GltfFile::ToOurSpace(Vector3(v)); });
        // Mirroring x also swaps left and right handedness, so the sign in w, which gives the
        // direction of the bitangent, flips with it.
        Append(m_Mesh.tangents, "TANGENT", [](Vector4 v) { return Vector4(-v.x, v.y, v.z, -v.w); });
        // The format stores vertex colors as linear values, hence the conversion. A primitive
        // without colors gets white beside others that have them, and colors of three components
        // arrive with an alpha of 1 from ReadVectors.
        Append(
            m_Mesh.colors, "COLOR_0", [](Vector4 v) { return Color32::From(Color::FromVector(v).Gamma()); },
            Color32{255, 255, 255});
        for (size_t set = 0; set < m_Mesh.uvs.size(); ++set) {
            // The format counts v from the top of the picture, so 0.25 becomes 0.75 here.
            Append(m_Mesh.uvs[set], Format("TEXCOORD_{0}", set), [](Vector4 v) { return Vector4(v.x, 1 - v.y, 0, 0); });
        }
        Append(m_Mesh.boneWeights, "WEIGHTS_0", [](Vector4 v) { return BoneWeights{{}, v}; });
        ReadJoints();
    }

private:
    std::vector<Vector4> Stream(const std::string& name) const {
        const auto found = m_Primitive.attributes.find(name);
        return found == m_Primitive.attributes.end() ? std::vector<Vector4>() : m_File.ReadVectors(found->second);
    }

    // Keeps a stream as long as the positions once any primitive has supplied it. If a first
    // primitive of 4 vertices has no such attribute and a second of 3 has, the stream grows from 0
    // to 7, the first 4 entries take the filler and the values go in from entry 4.
    template <class T, class Convert>
    void Append(std::vector<T>& stream, const std::string& name, Convert convert, T filler = {}) {
        const std::vector<Vector4> values = Stream(name);
        // While no primitive has supplied the attribute the stream stays empty, which is how
        // ReadMesh later knows that normals must be computed.
        if (values.empty() && stream.empty()) return;
        if (!values.empty() && m_First + values.size() != m_Mesh.positions.size())
            throw Error(Format("{0} does not match the positions", name));
        stream.resize(m_Mesh.positions.size(), filler);
        std::ranges::transform(values, stream.begin() + m_First, convert);
    }

    void ReadJoints() {
        const std::vector<Vector4> joints = Stream("JOINTS_0");
        // Stops at the end of the weights, so joints in a mesh that has no weights so far are
        // ignored.
        for (size_t index = 0; index < joints.size() && m_First + index < m_Mesh.boneWeights.size(); ++index) {
            for (int slot = 0; slot < 4; ++slot)
                m_Mesh.boneWeights[m_First + index].bones[slot] = Clamp(TruncateToInt(joints[index][slot]), 0, 0xFFFF);
        }
    }

    const GltfFile& m_File;
    const tinygltf::Primitive& m_Primitive;
    MeshData& m_Mesh;
    size_t m_First;
};

}  // namespace

// The mirror is its own inverse. The right one takes a point from our space to the file's, the
// matrix acts there, and the left one brings the result back; a translation of 2 along x becomes
// -2.
Matrix4 GltfFile::ToOurSpace(const Matrix4& matrix) {
    const Matrix4 mirror = Trs({}, {}, {-1, 1, 1});
    return mirror * matrix * mirror;
}

GltfFile::GltfFile(const AssetFile& file) : m_Model(std::make_unique<tinygltf::Model>()) {
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(SiblingsOf(file));
    loader.SetImageLoader(KeepEncoded, nullptr);
    const std::string_view content = AsText(file.bytes);
    const auto size = static_cast<unsigned>(content.size());
    // Comes before the library sees the file, so that a fault is reported with the path of the
    // member.
    gltf::Check(gltf::DocumentOf(file.bytes));
    std::string fault, warning;
    // The same four bytes that DocumentOf goes by choose the loader, so both read the file in the
    // same form.
    const bool loaded = content.starts_with("glTF")
                            ? loader.LoadBinaryFromMemory(m_Model.get(), &fault, &warning, file.bytes.data(), size)
                            : loader.LoadASCIIFromString(m_Model.get(), &fault, &warning, content.data(), size, "");
    if (!loaded) throw Error(Format("The model is damaged: {0}", text::Trim(fault)));
    // Such a file would give an empty prop, which nobody means to make.
    if (m_Model->meshes.empty() && m_Model->animations.empty())
        throw Error("The model holds no mesh and no animation, so there is nothing in it to use");
    // Must come before FindWhatIsLeftOut, which adds to this list; assigning it afterwards would
    // drop those warnings.
    m_Warnings = text::SplitNonEmpty(text::Trim(warning), '\n');
    FindWhatIsLeftOut();
}

// Only reports and changes nothing in the model. Each text is added once, so a mesh with three
// primitives that have morph targets gives one warning.
void GltfFile::FindWhatIsLeftOut() {
    const auto leaveOut = [&](std::string what) {
        if (std::ranges::count(m_Warnings, what) == 0) m_Warnings.push_back(std::move(what));
    };
    for (size_t mesh = 0; mesh < m_Model->meshes.size(); ++mesh) {
        for (const tinygltf::Primitive& primitive : m_Model->meshes[mesh].primitives) {
            if (!primitive.targets.empty())
                leaveOut(Format("the morph targets of the {0} are left out", MeshName(mesh)));
        }
    }
    for (const tinygltf::Animation& animation : m_Model->animations) {
        if (std::ranges::any_of(animation.channels,
                                [](const auto& channel) { return channel.target_path == "weights"; }))
            leaveOut("the animation of morph target weights is left out");
    }
    if (!m_Model->cameras.empty()) leaveOut("its cameras are left out");
    if (!m_Model->lights.empty()) leaveOut("its lights are left out");
    // Extensions that the file requires have already passed Check, so those named here are
    // optional ones.
    for (const std::string& extension : m_Model->extensionsUsed) {
        if (!gltf::IsSupported(extension)) leaveOut(Format("what the extension {0} adds is left out", extension));
    }
}

std::string GltfFile::MeshName(size_t mesh) const {
    const std::string& name = At(m_Model->meshes, mesh, "mesh").name;
    return name.empty() ? Format("mesh {0}", mesh) : Format("mesh \"{0}\"", name);
}

// Defined here because the unique_ptr needs the complete tinygltf::Model to delete it.
GltfFile::~GltfFile() = default;

// Gives the components of all elements in one flat list: four elements of three components make
// twelve numbers.
std::vector<double> GltfFile::ReadNumbers(int index) const {
    const tinygltf::Accessor& accessor = At(m_Model->accessors, index, "accessor");
    if (accessor.sparse.isSparse) throw Error("Sparse accessors are not supported");
    const tinygltf::BufferView& view = At(m_Model->bufferViews, accessor.bufferView, "buffer view");
    ByteReader reader(BytesOf(*m_Model, view));
    reader.Skip(accessor.byteOffset);

    std::vector<double> numbers;
    for (size_t element = 0, count = reader.CheckedCount(accessor.count); element < count; ++element) {
        // Interleaved data leaves gaps between elements, so each is sought from the start of the
        // view: with an offset of 12 and a stride of 32, element 2 begins at byte 76. A stride of
        // 0 means that they lie close together, and the reader simply goes on.
        if (view.byteStride > 0) reader.Seek(accessor.byteOffset + element * view.byteStride);
        for (size_t component = 0; component < WidthOf(accessor); ++component)
            numbers.push_back(ReadComponent(reader, accessor));
    }
    return numbers;
}

// Missing components keep 0, 0, 0, 1, so a position gets a w of 1. Wider elements are cut into
// fours, and a 4 by 4 matrix thus gives four vectors, one for each column. ReadNumbers runs first
// and looks the accessor up through At, which the plain index after it depends on.
std::vector<Vector4> GltfFile::ReadVectors(int accessor) const {
    const std::vector<double> numbers = ReadNumbers(accessor);
    const size_t width = std::min<size_t>(WidthOf(m_Model->accessors[accessor]), 4);
    std::vector<Vector4> vectors(numbers.size() / width, Vector4(0, 0, 0, 1));
    for (size_t index = 0; index < vectors.size() * width; ++index)
        vectors[index / width][index % width] = numbers[index];
    return vectors;
}

// All primitives share one set of vertex streams, and each becomes a submesh with its own range of
// indices.
MeshData GltfFile::ReadMesh(int index) const {
    MeshData mesh;
    for (const tinygltf::Primitive& primitive : At(m_Model->meshes, index, "mesh").primitives) {
        if (const std::string_view mode = ModeName(primitive.mode); !mode.empty()) {
            throw Error(Format("The {0} is made of {1}, and only triangles are read (lists, strips or fans)",
                               MeshName(index), mode));
        }
        const size_t first = mesh.positions.size();
        PrimitiveReader(*this, primitive, mesh).Read();

        const size_t vertices = mesh.positions.size() - first;
        const std::vector<double> corners = ReadCorners(primitive, vertices);
        // Recorded before the indices are added, while their count is still the start of this
        // range. Corners that do not complete a triangle are not counted: 8 corners give 6
        // indices, just as the loop below adds them.
        mesh.subMeshes.push_back(
            {static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(corners.size() / 3 * 3)});
        for (size_t triangle = 0; triangle + 2 < corners.size(); triangle += 3) {
            // Its fronts run anticlockwise.
            for (const double corner : {corners[triangle], corners[triangle + 2], corners[triangle + 1]}) {
                // Corners count from the primitive's own first vertex, so they are tested against
                // its own count and then shifted: corner 3 after 10 earlier vertices becomes 13.
                // Written this way round, the test refuses a NaN too, which would pass a plain
                // comparison for being too large.
                if (!(corner >= 0 && corner < vertices)) throw Error("An index of the model exceeds its vertices");
                mesh.indices.push_back(static_cast<uint32_t>(first + static_cast<size_t>(corner)));
            }
        }
    }
    // Waits until every primitive is in, since it needs the complete triangles.
    if (mesh.normals.empty()) mesh.RecalculateNormals();
    mesh.bindPoses = ReadBindPoses(index);
    mesh.Validate();
    return mesh;
}

// Returns the corners as a plain list of triangles, whatever the mode. A primitive without indices
// uses its vertices in order, 0, 1, 2 and so on.
std::vector<double> GltfFile::ReadCorners(const tinygltf::Primitive& primitive, size_t vertices) const {
    std::vector<double> given = primitive.indices >= 0 ? ReadNumbers(primitive.indices) : std::vector<double>(vertices);
    if (primitive.indices < 0) std::iota(given.begin(), given.end(), 0);
    if (primitive.mode == TINYGLTF_MODE_TRIANGLES || primitive.mode < 0) return given;

    // Each triangle of a strip turns the other way from the one before it, which the order of its corners undoes.
    std::vector<double> list;
    // Five corners of a strip give (0, 1, 2), (1, 3, 2) and (2, 3, 4); four of a fan give (1, 2,
    // 0) and (2, 3, 0). Adding to the counter, rather than subtracting from the size, keeps the
    // test right for fewer than two corners.
    for (size_t triangle = 0; triangle + 2 < given.size(); ++triangle) {
        if (primitive.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
            const size_t odd = triangle % 2;
            list.insert(list.end(), {given[triangle], given[triangle + 1 + odd], given[triangle + 2 - odd]});
        } else {
            list.insert(list.end(), {given[triangle + 1], given[triangle + 2], given[0]});
        }
    }
    return list;
}

// The format ties a skin to a node and not to a mesh, so the first node that uses this mesh with a
// skin decides. Without such a node the mesh has no bind poses.
std::vector<Matrix4> GltfFile::ReadBindPoses(int mesh) const {
    const auto user =
        std::ranges::find_if(m_Model->nodes, [&](const auto& node) { return node.mesh == mesh && node.skin >= 0; });
    if (user == m_Model->nodes.end()) return {};
    const tinygltf::Skin& skin = At(m_Model->skins, user->skin, "skin");
    std::vector<Matrix4> poses(skin.joints.size());
    if (skin.inverseBindMatrices < 0) return poses;

    const std::vector<Vector4> columns = ReadVectors(skin.inverseBindMatrices);
    // A matrix takes four vectors, so 3 joints need at least 12. More than that is accepted and
    // the rest ignored.
    if (columns.size() < poses.size() * 4) throw Error("A skin has fewer bind matrices than joints");
    for (size_t joint = 0; joint < poses.size(); ++joint) {
        const Vector4* column = &columns[joint * 4];
        poses[joint] = ToOurSpace(Matrix4(column[0], column[1], column[2], column[3]));
    }
    return poses;
}

// Decodes anew at each call, from the bytes that KeepEncoded stored or straight from the buffer
// that holds the picture.
Picture GltfFile::ReadPicture(int index) const {
    const tinygltf::Image& image = At(m_Model->images, index, "image");
    if (image.bufferView < 0) return Picture::Decode(image.image);
    return Picture::Decode(BytesOf(*m_Model, At(m_Model->bufferViews, image.bufferView, "buffer view")));
}

}  // namespace noxa
