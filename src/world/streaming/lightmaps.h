#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/streaming/virtual_asset.h"

namespace noxa {

class DS_SceneManager;

/// One lightmap of a streamed scene. It loads with the first renderer that needs it, and unloads with the last.
class DS_LightPiece final : public DS_AsyncOperation<DS_LightPiece> {
public:
    static void Describe(TypeBuilder<DS_LightPiece>& type);
    static const Rules kRules;
    static constexpr size_t kTextureCount = 3;

    void DoInit(DS_SceneManager& manager, int index);
    /// Releases its textures now.
    void UnInit();

    /// Colour, direction and shadow mask; an entry that names nothing stands for no texture.
    std::vector<std::shared_ptr<DS_VirtualAsset>> lightMaps;

private:
    enum Step : int8_t { kRequestTextures, kAwaitTextures };
    static const OperationStep kLoadSteps[];
    static const OperationStep kUnloadSteps[];

    int8_t RequestTextures();
    int8_t AwaitTextures();
    int8_t Release();

    Ref<DS_SceneManager> m_SceneManager;
    int m_LightMapIndex = 0;
    size_t m_Cursor = 0;
};

/// Where one renderer of a piece lies in the scene's lightmaps.
struct DS_RenderLightData {
    static void Describe(TypeBuilder<DS_RenderLightData>& type);

    int16_t lightmapIndex = 0;  ///< Negative: none.
    std::string pathInPrefab;   ///< Below the piece's object. Empty: the record lights nothing.
    Vector4 lightmapScaleOffset{1, 1, 0, 0};

    std::shared_ptr<DS_LightPiece> lightPiece;
};

/// Lights a piece's object, which is the request object: loads the lightmaps of its renderers, points the renderers
/// at them, and enters the renderers in the empty slots of the nearest level-of-detail group.
class DS_LightmapData final : public DS_AsyncOperation<DS_LightmapData> {
public:
    static void Describe(TypeBuilder<DS_LightmapData>& type);
    static const Rules kRules;

    void DoInit(const DS_SceneManager& manager);

    std::vector<DS_RenderLightData> lightDatas;

private:
    enum Step : int8_t { kAssign, kAwaitLightmaps };
    static const OperationStep kLoadSteps[];
    static const OperationStep kUnloadSteps[];

    int8_t Assign();
    int8_t AwaitLightmaps();
    int8_t Release();

    size_t m_Cursor = 0;
};

}  // namespace noxa
