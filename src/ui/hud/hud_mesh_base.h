#pragma once

#include "engine/math/color.h"
#include "ui/hud/hud_layout.h"

namespace noxa {

class Mesh;
class MeshFilter;
class MeshRenderer;
struct MeshData;

/// A sorting order on the layer "UICover".
// clang-format off
enum class HudImageRenderOrder {
    Back, Normal, Front,
    Bubble1, Bubble2, Bubble3, Bubble4, Bubble5, Bubble6, Bubble7, Bubble8, Bubble9, Bubble10, Bubble11,
};
// clang-format on
void Describe(TypeBuilder<HudImageRenderOrder>& type);

/// An element that the mesh renderer of its object draws. Its mesh is rebuilt, after the updates, only when it is
/// dirty.
class HudMeshBase : public HudLayoutElement {
public:
    static void Describe(TypeBuilder<HudMeshBase>& type);

    /// Rebuilds the mesh if it is dirty.
    void UpdateSelfLayoutDirty() override;
    /// Rebuilds it.
    virtual void UpdateDirty() {}

    void SetColor(Color color) { Change(m_Color, color); }
    HudImageRenderOrder RenderOrder() const { return m_RenderOrder; }
    void SetRenderOrder(HudImageRenderOrder order);
    void UpdateRendererSortOrder();

    /// Null until it is created.
    Mesh* GetMesh() const;
    MeshRenderer* GetMeshRenderer() const;
    MeshFilter* GetMeshFilter() const;

    bool dirty = true;

protected:
    template <class T>
    void Change(T& field, std::type_identity_t<T> value) {
        field = std::move(value);
        dirty = true;
    }
    /// Describes a field whose change makes the element dirty.
    template <auto Field, class T>
    static void DescribeShape(TypeBuilder<T>& type, std::string_view name) {
        using Content = std::remove_reference_t<decltype(std::declval<T&>().*Field)>;
        type.Property(
            name, [](T& self) { return self.*Field; }, [](T& self, Content value) { self.Change(self.*Field, value); },
            Stored | Scripted);
    }
    /// From the top left, clockwise. `cornerUvs` are the third and fourth texture coordinates.
    static void AddQuad(MeshData& mesh, Rect place, Rect uv, Rect cornerUvs, Color color);

    void OnCreate() override;
    void OnDestroy() override;

    Color m_Color = Color::white;
    /// Only a text has a shadow.
    bool m_ShowShadow = true;
    Color m_ShadowColor{0.3f, 0.3f, 0.3f};
    float m_ShadowDistance = 0.8f;

private:
    void LateUpdate() override { UpdateSelfLayoutDirty(); }

    Ref<Mesh> m_Mesh;
    HudImageRenderOrder m_RenderOrder = HudImageRenderOrder::Normal;
};

}  // namespace noxa
