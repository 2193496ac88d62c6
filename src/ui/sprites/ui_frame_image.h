#pragma once

#include "ui/sprites/as_image.h"

namespace noxa {

/// Plays its sprite as a sheet of frames, left to right and from the top row down.
class UIFrameImage final : public AS_Image {
public:
    static void Describe(TypeBuilder<UIFrameImage>& type);

    float FrameTime() const { return m_FrameTime; }
    int Column() const { return std::max(m_Column, 1); }
    int Row() const { return std::max(m_Row, 1); }
    /// Each of these goes back to the first frame.
    void SetFrameTime(float seconds);
    void SetColumn(int columns);
    void SetRow(int rows);

    /// To the size of one frame.
    void SetNativeSize() override;

private:
    void Update() override;
    void OnPopulateMesh(VertexBuilder& mesh) override;
    void ShowFrame(int64_t frame);

    float m_FrameTime = 0.5f;
    int m_Column = 1;
    int m_Row = 1;
    int64_t m_CurFrame = 0;
    float m_CurFrameTime = 0;
};

}  // namespace noxa
