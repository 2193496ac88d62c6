#pragma once

#include <memory>
#include <vector>

#include "engine/assets/importer.h"
#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/resources/mesh.h"
#include "engine/gfx/resources/picture.h"

namespace tinygltf {
class Model;
struct Primitive;
}  // namespace tinygltf

namespace noxa {

/// A parsed ".gltf" or ".glb" file of glTF 2.0. Every reference in it is checked as it is followed: a bad one throws
/// `Error`, as does a file that breaks the format or requires an extension that is not read. Strips and fans of
/// triangles become lists; points and lines are refused.
///
/// The format's space is right-handed, and becomes ours by turning x round.
class GltfFile {
public:
    static Vector3 ToOurSpace(Vector3 v) { return {-v.x, v.y, v.z}; }
    static Quaternion ToOurSpace(Quaternion q) { return {q.w, q.x, -q.y, -q.z}; }
    static Matrix4 ToOurSpace(const Matrix4& matrix);

    /// An element of one of the model's lists.
    template <class T>
    static const T& At(const std::vector<T>& list, int index, std::string_view what) {
        if (static_cast<size_t>(index) >= list.size()) throw Error(Format("The model has no {0} {1}", what, index));
        return list[index];
    }

    explicit GltfFile(const AssetFile& file);
    ~GltfFile();

    const tinygltf::Model& Model() const { return *m_Model; }
    /// What the file holds that is not drawn, and the reader's own remarks, one a line.
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

    /// An accessor's elements as they are stored, filled up with (0, 0, 0, 1); a matrix gives four.
    std::vector<Vector4> ReadVectors(int accessor) const;
    /// In our space, with a sub-mesh for each primitive, and the bind poses of the skin that it is used with.
    MeshData ReadMesh(int mesh) const;
    Picture ReadPicture(int image) const;

private:
    std::vector<double> ReadNumbers(int accessor) const;
    std::vector<Matrix4> ReadBindPoses(int mesh) const;
    std::vector<double> ReadCorners(const tinygltf::Primitive& primitive, size_t vertices) const;
    void FindWhatIsLeftOut();
    /// For messages: its name, or its index.
    std::string MeshName(size_t mesh) const;

    std::unique_ptr<tinygltf::Model> m_Model;
    std::vector<std::string> m_Warnings;
};

}  // namespace noxa
