#pragma once

#include <memory>
#include <optional>

#include "engine/gfx/resources/render_texture.h"

namespace noxa {

/// A texture on the device; for a render target also its buffers. Nothing here but `Bind` and `BindAsTarget` changes
/// what is bound for drawing.
class GpuTexture {
public:
    static std::unique_ptr<GpuTexture> ForPixels(int width, int height, TextureFormat format, bool mipmaps);
    static std::unique_ptr<GpuTexture> ForCube(const Picture& strip);
    static std::unique_ptr<GpuTexture> ForTarget(const TargetDescription& description);

    GpuTexture(unsigned kind, int width, int height, bool mipmaps);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    void UploadRows(int first, int count, const uint8_t* bytes);
    void SetSampling(FilterMode filter, TextureWrap wrap, int droppedLevels);
    /// Tells the device only if the unit holds another texture of its kind.
    void Bind(int unit);
    /// `Bind` in two halves, for a draw that tells the device all that it needs in one stay in the driver: whether the
    /// device must be told, counting the unit as this texture's from now on; and the telling, which must follow before
    /// anything else binds there, inside a `DriverTime`.
    bool TakeUnit(int unit);
    void BindNow(int unit) const;
    /// A new context has nothing bound.
    static void ForgetBindings();

    /// Draws go here from now on, tested against the depth buffer of `depth`, which may be this.
    void BindAsTarget(GpuTexture& depth);
    /// Both take a target of the same size; `to` must not be multisampled.
    void CopyColorTo(GpuTexture& to);
    void CopyDepthTo(GpuTexture& to);
    /// Stretches it over the window.
    void Present(int windowWidth, int windowHeight);
    Picture ReadPixels();

private:
    struct Sampling {
        bool operator==(const Sampling&) const = default;

        FilterMode filter;
        TextureWrap wrap;
        int droppedLevels;
    };

    void Select() const;
    void MakeBuffers(const TargetDescription& description);
    void AttachDepth() const;
    /// The framebuffer that holds the finished colours.
    unsigned Resolved();

    unsigned m_Kind;
    int m_Width;
    int m_Height;
    int m_Levels;
    bool m_OneChannel = false;
    bool m_IsDepth = false;
    bool m_IsFloat = false;
    bool m_Unresolved = false;
    std::optional<Sampling> m_Sampling;

    unsigned m_Texture = 0;
    unsigned m_DepthBuffer = 0;
    unsigned m_SampleBuffer = 0;
    unsigned m_Framebuffer = 0;
    unsigned m_ResolveFramebuffer = 0;
    unsigned m_BorrowingFramebuffer = 0;  // For drawing with another target's depth.
};

}  // namespace noxa
