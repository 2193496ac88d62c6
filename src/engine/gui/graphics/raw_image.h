#pragma once

#include "engine/gui/graphics/graphic.h"

namespace noxa {

/// Shows any texture, or a part of it: a camera's target, a video, a download.
class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    Texture* GetTexture() const;
    void SetTexture(Ref<Texture> texture);
    Rect UvRect() const { return m_UvRect; }
    void SetUvRect(Rect uv);

    Texture* MainTexture() const override { return GetTexture(); }
    void SetNativeSize() override;

protected:
    void OnPopulateMesh(VertexBuilder& mesh) override;

private:
    Ref<Texture> m_Texture;
    Rect m_UvRect{0, 0, 1, 1};
};

}  // namespace noxa
