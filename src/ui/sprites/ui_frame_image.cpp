/*
 * Draws one frame at a time out of a sprite sheet by choosing texture coordinates. `Update` adds
 * up time and moves the frame number on, `ShowFrame` marks the vertices dirty, and
 * `OnPopulateMesh` draws that frame. Changing the grid returns to frame 0, which keeps the number
 * inside the new grid.
 */
#include "ui/sprites/ui_frame_image.h"

#include "engine/core/time.h"
#include "engine/gfx/resources/sprite.h"

namespace noxa {

void UIFrameImage::Describe(TypeBuilder<UIFrameImage>& type) {
    using Self = UIFrameImage;
    type.Field("_frameTime", &Self::m_FrameTime, Stored)
        .Field("_column", &Self::m_Column, Stored)
        .Field("_row", &Self::m_Row, Stored)
        .Property("frameTime", &Self::FrameTime, &Self::SetFrameTime, ByName)
        .Property("column", &Self::Column, &Self::SetColumn, ByName)
        .Property("row", &Self::Row, &Self::SetRow, ByName);
}

void UIFrameImage::SetFrameTime(float seconds) {
    m_FrameTime = seconds;
    ShowFrame(0);
}

void UIFrameImage::SetColumn(int columns) {
    m_Column = columns;
    ShowFrame(0);
}

void UIFrameImage::SetRow(int rows) {
    m_Row = rows;
    ShowFrame(0);
}

void UIFrameImage::ShowFrame(int64_t frame) {
    m_CurFrame = frame;
    m_CurFrameTime = 0;
    SetVerticesDirty();
}

void UIFrameImage::Update() {
    // Widened before multiplying, so that large counts cannot overflow an `int`.
    const int64_t frames = int64_t{Column()} * Row();
    if (frames == 1) return;
    m_CurFrameTime += Time::Delta();
    // At most one frame passes per update, and the excess time is dropped: with 0.5 s a frame and
    // steps of 0.3 s, the frame changes at 0.6 and counting restarts at 0.
    if (m_CurFrameTime >= m_FrameTime) ShowFrame((m_CurFrame + 1) % frames);
}

void UIFrameImage::OnPopulateMesh(VertexBuilder& mesh) {
    if (!OverrideSprite()) return AS_Image::OnPopulateMesh(mesh);

    const Rect sheet = OuterUv();
    const Vector2 frame = sheet.Size() / Vector2(Column(), Row());
    const float left = sheet.x + frame.x * static_cast<float>(m_CurFrame % Column());
    // Rows count down from the top edge while v grows upwards. In a 4 by 2 sheet covering 0 to 1,
    // frame 5 is column 1 of row 1: left is 0.25, top is 0.5.
    const float top = sheet.Max().y - frame.y * static_cast<float>(m_CurFrame / Column());
    mesh.AddRect(DrawingRect(PreserveAspect()), Color32::From(GetColor()),
                 Rect::MinMax({left, std::max(top - frame.y, 0.f)}, {left + frame.x, top}));
}

void UIFrameImage::SetNativeSize() {
    const Sprite* sprite = OverrideSprite();
    if (!sprite) return;
    SetFixedSize(sprite->FullSize() / PixelsPerUnit() / Vector2(Column(), Row()));
    SetAllDirty();
}

}  // namespace noxa
