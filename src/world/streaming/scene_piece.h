#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/streaming/lightmaps.h"
#include "world/streaming/modifications.h"
#include "world/streaming/virtual_asset.h"

namespace noxa {

class DS_SceneManager;
class DS_ScenePiece;

/// Where a piece's object hangs: inside another piece, or else below a transform of the scene.
struct DS_VirtualParent {
    static void Describe(TypeBuilder<DS_VirtualParent>& type);

    void DoInit(const DS_SceneManager& manager);
    /// The object keeps its local placement.
    void BindChild(SceneObject* instance) const;

    int16_t pieceIndex = -1;  ///< Out of range: no parent piece.
    std::string pathInParent;
    Ref<Transform> parentTrans;

    std::shared_ptr<DS_ScenePiece> parentLink;
};

/// One object of a streamed scene, which is present while one of its spheres asks for it.
///
/// It loads its parent piece, its asset, its modifications and its lightmaps, in that order, and only then becomes
/// active. A piece whose asset failed counts as loaded, without an object. Hiding it deactivates the object, unless
/// one of its children is present; with `AutoUnloadInstances` it also unloads, unless it is shown again within three
/// seconds.
class DS_ScenePiece final : public DS_AsyncOperation<DS_ScenePiece> {
public:
    static void Describe(TypeBuilder<DS_ScenePiece>& type);
    static const Rules kRules;

    /// `baseIndex` is the number of its first sphere among the manager's.
    void DoInit(DS_SceneManager& manager, int baseIndex);
    void UnInit();

    /// Takes the manager's verdict on one of its spheres, and answers whether that is news.
    bool UpdateVisibleState(const DS_SceneManager& manager, int sphereIndex, int band, bool visible);

    SceneObject* GetObject() const { return virtualAsset ? virtualAsset->GetAsset<SceneObject>() : nullptr; }
    /// The number of the sphere after its last.
    int SphereEnd() const { return m_BaseIndex + static_cast<int>(spheres.size()); }
    std::string ToString() const { return "Piece>> " + (virtualAsset ? virtualAsset->ToString() : ""); }

    int16_t pieceIndex = 0;
    int16_t layerIndex = 0;
    std::vector<Vector4> spheres;  ///< Centre and radius.
    std::shared_ptr<DS_VirtualAsset> virtualAsset = std::make_shared<DS_VirtualAsset>();
    DS_LightmapData lightMapData;
    DS_VirtualParent virtualParent;
    DS_Modifications modifications;

private:
    enum Step : int8_t { kRequestParent, kAwaitParent, kAwaitAsset, kAwaitModifications, kAwaitLightmaps };
    static const OperationStep kLoadSteps[];
    static const OperationStep kUnloadSteps[];

    int8_t RequestParent();
    int8_t AwaitParent();
    int8_t AwaitAsset();
    int8_t AwaitModifications();
    int8_t AwaitLightmaps();
    int8_t Release();

    void SetVisible(bool visible, const DS_SceneManager& manager);
    void ReportFailedAsset() const;
    bool IsWanted() const { return m_CurrentVisible || m_VisibleChildren > 0; }

    Ref<DS_SceneManager> m_SceneManager;  // For the line that names a piece whose asset failed.
    int m_BaseIndex = 0;
    int m_VisibleReference = 0;
    int m_VisibleChildren = 0;
    bool m_CurrentVisible = false;
    std::vector<bool> m_VisibleStates;
};

}  // namespace noxa
