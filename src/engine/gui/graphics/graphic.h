#pragma once

#include "engine/gui/graphics/vertex_builder.h"
#include "engine/gui/ui_component.h"

namespace noxa {

class Canvas;
class Material;
class Texture;

/// Something that a canvas draws in a rectangle and that pointers can hit. By itself it is a block of colour.
///
/// Its mesh is rebuilt before the frame is drawn if it was marked, by `OnPopulateMesh` and then the object's
/// `MeshModifier`s. Setters do nothing for an equal value. A class that overrides a life-cycle handler calls the
/// base's.
class Graphic : public UiComponent {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color GetColor() const { return m_Color; }
    void SetColor(Color color);

    /// Multiplies the finished mesh without a rebuild; controls show their state by it.
    Color Tint() const { return m_Tint; }
    void SetTint(Color tint);
    /// Moves the tint to a colour over time. A later fade or `SetTint` ends it; disabling completes it.
    void CrossFadeColor(Color tint, float seconds, bool ignoreTimeScale = true);
    void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale = true);

    /// The one that was set, or else the default for its kind. It is shared, never copied.
    Material& GetMaterial() const;
    void SetMaterial(Ref<Material> material);
    virtual Material& DefaultMaterial() const;
    /// What the material gets as "_MainTex"; null leaves the material's own.
    virtual Texture* MainTexture() const { return nullptr; }

    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }
    /// Whether the masks above it cut it.
    bool Maskable() const { return m_Maskable; }
    void SetMaskable(bool maskable);

    /// The nearest enabled canvas, or null.
    Canvas* GetCanvas() const;
    /// Its rectangle, with the edges on whole pixels if the canvas is pixel-perfect.
    Rect PixelAdjustedRect() const;
    /// Sizes the rectangle to the picture, for graphics that have one.
    virtual void SetNativeSize() {}

    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual void SetLayoutDirty();
    void SetAllDirty();
    /// Whether a rebuild is pending.
    bool VerticesDirty() const { return m_VerticesDirty; }

    /// Rebuilds the mesh now.
    void ForceMeshUpdate();
    /// The mesh as it was last built.
    const VertexBuilder& Geometry() const { return m_Geometry; }

protected:
    /// Fills the builder, which is empty.
    virtual void OnPopulateMesh(VertexBuilder& mesh);
    /// Fills the empty builder by `OnPopulateMesh` and the modifiers. An override may work on the result.
    virtual void GenerateMesh(VertexBuilder& mesh);
    /// Hands the mesh, when it or the tint is new, to whatever draws it.
    virtual void OnMeshBuilt() { InvalidateCanvas(); }
    virtual bool DrawsOnCanvas() const { return true; }
    /// Gives up stretching, and takes a size.
    void SetFixedSize(Vector2 size);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParentChanged() override;
    void OnRectChanged() override;
    void OnCanvasChanged() override;
    void OnTransformChanged() override;

private:
    friend class CanvasBatcher;

    void InvalidateCanvas();
    void Rehome();
    void ShowTint(Color tint);
    Routine FadeTint(float seconds, bool ignoreTimeScale);

    Color m_Color = Color::white;
    Color m_Tint = Color::white;
    Ref<Material> m_Material;
    bool m_RaycastTarget = true;
    bool m_Maskable = true;

    VertexBuilder m_Geometry;
    bool m_VerticesDirty = false;
    Ref<Canvas> m_DrawnBy;  // Spares the search when it changes. Empty until it is batched.
    bool m_OnWholePixels = false;
    Routine m_Fade;
    std::optional<Color> m_FadeTarget;
};

/// Changes the mesh of the graphic on its object after each rebuild. Those that are enabled run, in component order.
class MeshModifier : public UiComponent {
public:
    static void Describe(TypeBuilder<MeshModifier>& type);

    virtual void ModifyMesh(VertexBuilder& mesh) = 0;

    Graphic* GetGraphic() const { return Owner().GetComponent<Graphic>(); }

protected:
    /// Has the graphic rebuilt, if there is one.
    void SetVerticesDirty() const;

    void OnEnable() override { SetVerticesDirty(); }
    void OnDisable() override { SetVerticesDirty(); }
};

}  // namespace noxa
