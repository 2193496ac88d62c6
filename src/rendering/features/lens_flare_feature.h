#pragma once

#include "engine/gfx/pipeline/renderer_feature.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "rendering/features/flare_asset.h"
#include "engine/gfx/cameras/camera.h"

namespace noxa {

/// Shows a flare on the main camera while its object is in view and no collider hides it.
class LensFlareForPipeline final : public Component {
public:
    static void Describe(TypeBuilder<LensFlareForPipeline>& type);

    /// How far it has faded in; 0 each time that it is enabled.
    float TempBrightness() const { return m_TempBrightness; }

    Ref<FlareForPipeline> m_Flare;
    Color m_Color = Color::white;
    float m_Brightness = 1;  ///< Only kept.
    float m_FadeSpeed = 0;   ///< With 0 it never shows. It fades out at half the speed.
    LayerMask m_IgnoreLayers;  ///< They do not hide it; on one of them itself, it is not drawn.
    bool m_Directional = false;  ///< It shines along its z axis from beyond everything.
    bool m_MeshDirty = false;    ///< Set it after changing the flare's elements.

private:
    friend class LensFlarePassFeature;

    void OnEnable() override;
    void OnDisable() override;

    bool CanDraw() const;
    bool IsSeenBy(const Camera& camera) const;
    void UpdateBrightness(const Camera& camera);
    Vector3 PlaceInView(const Camera& camera) const;
    Mesh& UpdateMesh();
    void UpdateMaterialPropertyBlock(PropertyBlock& block, Vector3 inView) const;

    Ref<Mesh> m_Mesh;
    float m_TempBrightness = 0;
};

/// Draws the enabled `LensFlareForPipeline`s after the main camera's transparent objects.
class LensFlarePassFeature final : public RendererFeature {
public:
    static void Describe(TypeBuilder<LensFlarePassFeature>& type);

    /// Fills an empty handle from the pool of meshes, and empties a filled one into it.
    static void GetMesh(Ref<Mesh>& mesh);
    static void ReleaseMesh(Ref<Mesh>& mesh);

    std::string passTag = "LensFlarePassFeature";
    Ref<Material> m_Material;

private:
    class LensFlareRenderPass final : public RenderPass {
    public:
        LensFlareRenderPass(std::string tag, Ref<Material> material);

    private:
        void Execute(RenderContext& context, RenderingData& data) override;

        std::string m_Tag;
        Ref<Material> m_Material;
        PropertyBlock m_Block;
    };

    void Create() override { m_Pass.emplace(passTag, m_Material); }
    void AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) override;

    std::optional<LensFlareRenderPass> m_Pass;
};

}  // namespace noxa
