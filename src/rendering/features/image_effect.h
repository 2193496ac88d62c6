#pragma once

#include "engine/gfx/shading/material.h"
#include "engine/gui/graphics/image.h"
#include "engine/gfx/resources/texture.h"

namespace noxa {

/// An effect that a keyword of an image's material switches on.
///
/// Its values reach the material only after a setter has changed one, or `SetDirty`: those that content gives do
/// not show by themselves.
class ImageEffectCommon {
public:
    static void Describe(TypeBuilder<ImageEffectCommon>& type);

    virtual ~ImageEffectCommon() = default;
    virtual PropertyId Keyword() const = 0;
    virtual void Update(Material& material) { material.SetKeyword(Keyword(), m_Enabled); }

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { SetProperty(m_Enabled, enabled); }
    void SetDirty() { m_IsDirty = true; }

protected:
    template <class T>
    void SetProperty(T& field, T value) {
        m_IsDirty |= Assign(field, std::move(value));
    }

    bool m_IsDirty = false;

private:
    bool m_Enabled = false;
};

/// Burns an image away along a guide texture.
class ImageDissolveEffect final : public ImageEffectCommon {
public:
    static void Describe(TypeBuilder<ImageDissolveEffect>& type);

    PropertyId Keyword() const override { return "CUSTOM_UI_DISSOLVE"; }
    void Update(Material& material) override;

    /// From 0, all there, to 1.
    float Amount() const { return m_Amount; }
    Texture2D* GuideTex() const { return m_GuideTex.Get(); }
    Texture2D* EdgeTex() const { return m_EdgeTex.Get(); }
    Color EdgeColor() const { return m_EdgeColor; }
    /// From 1 to 10; the larger, the thinner the edge.
    float EdgeArea() const { return m_EdgeArea; }
    void SetAmount(float amount) { SetProperty(m_Amount, amount); }
    void SetGuideTex(Ref<Texture2D> texture) { SetProperty(m_GuideTex, std::move(texture)); }
    void SetEdgeTex(Ref<Texture2D> texture) { SetProperty(m_EdgeTex, std::move(texture)); }
    void SetEdgeColor(Color color) { SetProperty(m_EdgeColor, color); }
    void SetEdgeArea(float area) { SetProperty(m_EdgeArea, area); }

private:
    float m_Amount = 0;
    Ref<Texture2D> m_GuideTex;
    Ref<Texture2D> m_EdgeTex;
    Color m_EdgeColor = Color::white;
    float m_EdgeArea = 4;
};

/// Gives its object's image a material of its own, which shows the effects.
class ImageEffect final : public UiComponent {
public:
    static void Describe(TypeBuilder<ImageEffect>& type);

    ImageDissolveEffect dissolve;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Ref<Image> m_Image;
    Ref<Material> m_Material;
};

}  // namespace noxa
