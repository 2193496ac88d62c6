#pragma once

#include "engine/gui/graphics/graphic.h"
#include "engine/gui/layout/layout.h"

namespace noxa {

class Sprite;

enum class ImageType {
    Simple = 0,
    Sliced = 1,  ///< The sprite's borders keep their size, and the rest stretches.
    Filled = 3,  ///< Only a share of it shows.
};
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
void Describe(TypeBuilder<ImageType>& type);
void Describe(TypeBuilder<FillMethod>& type);

/// Shows a sprite, or a block of its colour without one.
class Image : public Graphic, public LayoutSource {
public:
    static void Describe(TypeBuilder<Image>& type);

    Sprite* GetSprite() const;
    void SetSprite(Ref<Sprite> sprite);
    /// The sprite that shows: the override if one is set, and else the image's own.
    Sprite* OverrideSprite() const;
    void SetOverrideSprite(Ref<Sprite> sprite);

    ImageType GetImageType() const { return m_Type; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    bool FillCenter() const { return m_FillCenter; }
    void SetImageType(ImageType type) { Reshape(m_Type, type); }
    void SetPreserveAspect(bool preserve) { Reshape(m_PreserveAspect, preserve); }
    /// A simple image that keeps its sprite's aspect and fills its whole rectangle, the sprite cut evenly at the two
    /// sides that reach beyond it: a background for screens of any shape.
    bool CropToFill() const { return m_CropToFill; }
    void SetCropToFill(bool crop) { Reshape(m_CropToFill, crop); }
    void SetFillCenter(bool fill) { Reshape(m_FillCenter, fill); }

    FillMethod GetFillMethod() const { return m_FillMethod; }
    float FillAmount() const { return m_FillAmount; }
    bool FillClockwise() const { return m_FillClockwise; }
    /// Where the fill starts, counted from 0. Horizontal: left, right. Vertical: bottom, top. Radial90: the corners
    /// from the bottom left, clockwise. Radial180: bottom, left, top, right. Radial360: bottom, right, top, left.
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillMethod(FillMethod method) { Reshape(m_FillMethod, method); }
    /// Clamps to 0 to 1.
    void SetFillAmount(float amount) { Reshape(m_FillAmount, amount > 0 ? Clamp01(amount) : 0); }
    void SetFillClockwise(bool clockwise) { Reshape(m_FillClockwise, clockwise); }
    void SetFillOrigin(int origin) { Reshape(m_FillOrigin, origin); }

    /// The sprite's pixels to a local unit.
    float PixelsPerUnit() const;

    Texture* MainTexture() const override;
    void SetNativeSize() override;
    LayoutSize MeasureLayout(Axis axis) override;

protected:
    void OnPopulateMesh(VertexBuilder& mesh) override;

    /// Where a simple image's quad lies: without the sprite's transparent border, and placed by the pivot if it
    /// keeps its aspect.
    Rect DrawingRect(bool preserveAspect) const;
    /// The texture coordinates that go with it.
    Rect OuterUv() const;

private:
    template <class T>
    void Reshape(T& field, std::type_identity_t<T> value) {
        if (Assign(field, value)) SetVerticesDirty();
    }
    void AddSlices(VertexBuilder& mesh, const Sprite& sprite) const;
    void AddCropped(VertexBuilder& mesh, const Sprite& sprite) const;
    void AddLinearFill(VertexBuilder& mesh) const;
    void AddRadialFill(VertexBuilder& mesh) const;

    Ref<Sprite> m_Sprite;
    Ref<Sprite> m_OverrideSprite;
    ImageType m_Type = ImageType::Simple;
    bool m_PreserveAspect = false;
    bool m_CropToFill = false;
    bool m_FillCenter = true;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1;
    bool m_FillClockwise = true;
    int m_FillOrigin = 0;
};

}  // namespace noxa
