/*
 * Turns a sprite, or a plain colour, into quads: one simple or cropped quad, up to nine slices, or
 * a linear or radial fill. `OnPopulateMesh` chooses the shape, and sizes, texture and mesh all go
 * by `OverrideSprite`. The fills work in shares of a unit square and apply the same shares to the
 * rectangle and to the texture coordinates, so the picture is uncovered rather than squeezed. A
 * new sprite marks layout, material and vertices, while the shape settings mark only the vertices.
 */
#include "engine/gui/graphics/image.h"

#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/gui/canvas/canvas.h"

namespace noxa {

namespace {

// A filled image below this amount adds no geometry at all.
constexpr float kLeastFill = 0.001f;

/// The part of a rectangle that lies between two shares of its size.
Rect PartOf(const Rect& whole, Vector2 from, Vector2 to) {
    // Shares count from the lower corner: for a rectangle that starts at 10 and is 200 wide, 0.25
    // to 0.5 gives 60 to 110.
    return Rect::MinMax(whole.Min() + whole.Size() * from, whole.Min() + whole.Size() * to);
}

/// A radial fill in the unit square: angles are degrees, anticlockwise from the right.
struct Sweep {
    // `clockwiseStart` is the angle at which a clockwise fill begins. Radial90 with origin 1 has
    // its centre at the top left and starts at 0 degrees, along the top edge, then turns down to
    // -90.
    static Sweep Of(FillMethod method, int origin) {
        static constexpr std::array<Vector2, 4> kCorners{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
        static constexpr std::array<Vector2, 4> kEdges{{{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}};
        // Keeps the table index in range for any stored origin: 5 acts as 1, and -1 as 3.
        origin &= 3;
        if (method == FillMethod::Radial90) return {kCorners[origin], 90.f - 90 * origin, 90};
        if (method == FillMethod::Radial180) return {kEdges[origin], 180.f - 90 * origin, 180};
        return {Vector2(0.5f), 90.f * origin - 90, 360};
    }

    /// Where the ray of an angle leaves the square. The corners lie at multiples of 45 degrees.
    Vector2 Rim(float degrees) const {
        const Vector2 direction(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
        // The distance to the farther side along each axis: 0.5 from the middle of the square, 1
        // from a corner.
        const Vector2 reach = glm::max(centre, 1.f - centre);
        // Dividing by the larger component puts the point on the border. From the bottom edge's
        // middle, (0.5, 0), the reach is (0.5, 1), so 45 degrees lands on the corner (1, 1).
        // Angles are thus stretched with the square's sides, not measured true.
        return centre + reach * direction / std::max(std::abs(direction.x), std::abs(direction.y));
    }

    Vector2 centre;
    float clockwiseStart;
    float span;
};

}  // namespace

void Describe(TypeBuilder<ImageType>& type) {
    type.Constant("Simple", ImageType::Simple).Constant("Sliced", ImageType::Sliced).Constant("Filled", ImageType::Filled);
}

void Describe(TypeBuilder<FillMethod>& type) {
    type.Constant("Horizontal", FillMethod::Horizontal)
        .Constant("Vertical", FillMethod::Vertical)
        .Constant("Radial90", FillMethod::Radial90)
        .Constant("Radial180", FillMethod::Radial180)
        .Constant("Radial360", FillMethod::Radial360);
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Property("sprite", &Image::GetSprite, &Image::SetSprite, Stored | Scripted)
        .Property("overrideSprite", &Image::OverrideSprite, &Image::SetOverrideSprite, Scripted)
        .Property("imageType", &Image::GetImageType, &Image::SetImageType, Stored | Scripted)
        .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect, Stored | Scripted)
        .Property("cropToFill", &Image::CropToFill, &Image::SetCropToFill, Stored | Scripted)
        .Property("fillCenter", &Image::FillCenter, &Image::SetFillCenter, Stored | Scripted)
        .Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod, Stored | Scripted)
        .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount, Stored | Scripted)
        .Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise, Stored | Scripted)
        .Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin, Stored | Scripted)
        .Property("pixelsPerUnit", &Image::PixelsPerUnit, Scripted);
}

Sprite* Image::GetSprite() const {
    return m_Sprite.Get();
}

void Image::SetSprite(Ref<Sprite> sprite) {
    if (Assign(m_Sprite, std::move(sprite))) SetAllDirty();
}

Sprite* Image::OverrideSprite() const {
    return m_OverrideSprite ? m_OverrideSprite.Get() : m_Sprite.Get();
}

void Image::SetOverrideSprite(Ref<Sprite> sprite) {
    if (Assign(m_OverrideSprite, std::move(sprite))) SetAllDirty();
}

float Image::PixelsPerUnit() const {
    constexpr float kUsual = 100;
    const Sprite* sprite = OverrideSprite();
    const Canvas* canvas = GetCanvas();
    // A sprite of 200 pixels per unit on a canvas with a reference of 100 gives 2, so 64 pixels
    // take 32 local units. A missing sprite or canvas, or a sprite value that is not positive,
    // counts as 100.
    return (sprite && sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kUsual) /
           (canvas ? canvas->ReferencePixelsPerUnit() : kUsual);
}

Texture* Image::MainTexture() const {
    const Sprite* sprite = OverrideSprite();
    return sprite ? sprite->texture.Get() : nullptr;
}

void Image::SetNativeSize() {
    if (const Sprite* sprite = OverrideSprite()) SetFixedSize(sprite->FullSize() / PixelsPerUnit());
}

LayoutSize Image::MeasureLayout(Axis axis) {
    const Sprite* sprite = OverrideSprite();
    if (!sprite) return {0, 0, -1};
    const int i = IndexOf(axis);
    // A sliced image asks only for its two borders on this axis, since its middle can shrink to
    // nothing. Elements `i` and `i + 2` are the low and high side.
    const float pixels = m_Type == ImageType::Sliced ? sprite->border[i] + sprite->border[i + 2] : sprite->FullSize()[i];
    return {0, pixels / PixelsPerUnit(), -1};
}

Rect Image::DrawingRect(bool preserveAspect) const {
    Rect rect = PixelAdjustedRect();
    const Sprite* sprite = OverrideSprite();
    const Vector2 full = sprite ? sprite->FullSize() : Vector2(0);
    // Also guards the divisions by `full` below, and the use of `sprite` after them.
    if (full.x <= 0 || full.y <= 0) return rect;

    if (preserveAspect) {
        const Vector2 size = full * std::min(rect.width / full.x, rect.height / full.y);
        // The pivot shares out the space left over. A square sprite in a 200 by 100 rectangle
        // becomes 100 by 100, and a pivot of 0.5 puts it 50 from the left, a pivot of 0 at the
        // left edge.
        const Vector2 min = rect.Min() + (rect.Size() - size) * GetRectTransform().Pivot();
        rect = Rect::MinMax(min, min + size);
    }
    const Vector4& padding = sprite->padding;
    return PartOf(rect, Vector2(padding.x, padding.y) / full, 1.f - Vector2(padding.z, padding.w) / full);
}

Rect Image::OuterUv() const {
    const Sprite* sprite = OverrideSprite();
    return sprite ? sprite->Uv() : Rect{0, 0, 1, 1};
}

void Image::OnPopulateMesh(VertexBuilder& mesh) {
    const Sprite* sprite = OverrideSprite();
    // A full fill falls through to the single quad at the end, which looks the same.
    if (m_Type == ImageType::Filled && m_FillAmount < 1) {
        if (m_FillAmount < kLeastFill) return;
        const bool linear = m_FillMethod == FillMethod::Horizontal || m_FillMethod == FillMethod::Vertical;
        return linear ? AddLinearFill(mesh) : AddRadialFill(mesh);
    }
    // Without a texture or borders there is nothing to slice by, and the image is drawn as one
    // stretched quad.
    if (m_Type == ImageType::Sliced && sprite && sprite->texture && sprite->border != Vector4(0)) {
        return AddSlices(mesh, *sprite);
    }
    if (m_CropToFill && m_Type == ImageType::Simple && sprite) return AddCropped(mesh, *sprite);
    mesh.AddRect(DrawingRect(m_PreserveAspect && m_Type != ImageType::Sliced), Color32::From(GetColor()), OuterUv());
}

void Image::AddCropped(VertexBuilder& mesh, const Sprite& sprite) const {
    const Rect rect = PixelAdjustedRect();
    const Vector2 full = sprite.FullSize();
    Rect uv = OuterUv();
    if (rect.width > 0 && rect.height > 0 && full.x > 0 && full.y > 0) {
        // The share of the sprite that shows along each axis: all of it along one, less along the other.
        const float scale = std::max(rect.width / full.x, rect.height / full.y);
        // For a 100 by 100 sprite in a 200 by 100 rectangle the scale is 2 and `shown` is (1,
        // 0.5): the full width, and the height from 0.25 to 0.75.
        const Vector2 shown = rect.Size() / (full * scale);
        uv = PartOf(uv, (1.f - shown) * 0.5f, (1.f + shown) * 0.5f);
    }
    mesh.AddRect(rect, Color32::From(GetColor()), uv);
}

void Image::AddSlices(VertexBuilder& mesh, const Sprite& sprite) const {
    const Rect rect = PixelAdjustedRect(), uv = sprite.Uv();
    std::array<Vector2, 4> edges, uvEdges;
    for (int i = 0; i < 2; ++i) {
        // The borders count from the edges of the untrimmed picture, and give way if the rectangle is too small.
        const float trimLow = sprite.padding[i], trimHigh = sprite.padding[i + 2];
        // A border narrower than the trimmed strip is raised to it, so no slice gets a negative
        // width.
        const float low = std::max(sprite.border[i], trimLow), high = std::max(sprite.border[i + 2], trimHigh);
        // Local units per sprite pixel, for each axis on its own. Borders of 20 and 20 in a width
        // of 30, at one pixel per unit, give 0.75, so each takes 15 and the middle vanishes.
        // Without borders the infinity leaves the normal scale.
        const float scale = std::min(1 / PixelsPerUnit(), low + high > 0 ? rect.Size()[i] / (low + high) : kInfinity);
        const float texel = sprite.texture->TexelSize()[i];

        edges[0][i] = rect.Min()[i] + trimLow * scale;
        edges[1][i] = rect.Min()[i] + low * scale;
        edges[2][i] = rect.Max()[i] - high * scale;
        edges[3][i] = rect.Max()[i] - trimHigh * scale;
        uvEdges[0][i] = uv.Min()[i];
        // The texture coordinates begin where the trimmed picture does, so the trimmed strip is
        // subtracted from the border.
        uvEdges[1][i] = uv.Min()[i] + (low - trimLow) * texel;
        uvEdges[2][i] = uv.Max()[i] - (high - trimHigh) * texel;
        uvEdges[3][i] = uv.Max()[i];
    }

    const auto cell = [](const std::array<Vector2, 4>& lines, int x, int y) {
        return Rect::MinMax({lines[x].x, lines[y].y}, {lines[x + 1].x, lines[y + 1].y});
    };
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            const Rect slice = cell(edges, x, y);
            // Drops slices of missing borders and a middle that was squeezed out.
            if (slice.width <= 0 || slice.height <= 0 || (x == 1 && y == 1 && !m_FillCenter)) continue;
            mesh.AddRect(slice, Color32::From(GetColor()), cell(uvEdges, x, y));
        }
    }
}

void Image::AddLinearFill(VertexBuilder& mesh) const {
    const int i = m_FillMethod == FillMethod::Horizontal ? 0 : 1;
    Vector2 from(0), to(1);
    // Origin 1 fills from the right or the top: an amount of 0.25 shows 0.75 to 1. Any other
    // origin fills from the left or the bottom.
    if (m_FillOrigin == 1) {
        from[i] = 1 - m_FillAmount;
    } else {
        to[i] = m_FillAmount;
    }
    mesh.AddRect(PartOf(DrawingRect(m_PreserveAspect), from, to), Color32::From(GetColor()), PartOf(OuterUv(), from, to));
}

void Image::AddRadialFill(VertexBuilder& mesh) const {
    // Fills start at multiples of 90 degrees, so wedges of 45 meet exactly at the square's corners
    // and none cuts one off.
    constexpr float kWedge = 45;
    const Rect rect = DrawingRect(m_PreserveAspect), uv = OuterUv();
    const Color32 color = Color32::From(GetColor());
    const auto vertex = [&](Vector2 share) { return UiVertex::Within(rect, uv, share, color); };

    const Sweep sweep = Sweep::Of(m_FillMethod, m_FillOrigin);
    // An anticlockwise fill starts from the other end of the same span and turns back towards
    // `clockwiseStart`.
    const float start = m_FillClockwise ? sweep.clockwiseStart : sweep.clockwiseStart - sweep.span;
    const float turn = m_FillClockwise ? -1 : 1;
    const float filled = sweep.span * m_FillAmount;
    for (float done = 0; done < filled; done += kWedge) {
        // The last wedge is cut short: 0.3 of a full circle is 108 degrees, drawn as 45, 45 and
        // 18.
        Vector2 from = sweep.Rim(start + turn * done), to = sweep.Rim(start + turn * std::min(done + kWedge, filled));
        // Keeps the winding the same for both directions.
        if (!m_FillClockwise) std::swap(from, to);
        // A quad, though it is a triangle, since that is what mesh modifiers count in.
        mesh.AddQuad({vertex(sweep.centre), vertex(from), vertex(to), vertex(sweep.centre)});
    }
}

}  // namespace noxa
