#pragma once

#include "engine/gfx/resources/texture.h"

namespace noxa {

enum class RenderFormat {
    Color,      ///< Eight bits each of red, green, blue and alpha.
    Depth,      ///< No colour; shaders sample the depth.
    HalfFloat,  ///< Colours beyond 1.
    ShadowMap,  ///< Like `Depth`, for a comparing sampler.
};
void Describe(TypeBuilder<RenderFormat>& type);

struct TargetDescription {
    static void Describe(TypeBuilder<TargetDescription>& type);

    bool HasColor() const { return format == RenderFormat::Color || format == RenderFormat::HalfFloat; }
    bool HasDepth() const { return depthBits > 0 || !HasColor(); }
    TargetDescription WithoutDepth() const { return {width, height, 0, format, samples}; }

    bool operator==(const TargetDescription&) const = default;

    int width = 1;
    int height = 1;
    int depthBits = 0;  ///< Any positive number gives 24 bits of depth and 8 of stencil.
    RenderFormat format = RenderFormat::Color;
    int samples = 1;
};

/// A texture that can be drawn into. It starts transparent black.
class RenderTexture final : public Texture {
public:
    static void Describe(TypeBuilder<RenderTexture>& type);

    /// Borrows a clamped, bilinear texture with any content from the pool. One that lies unused for some frames is
    /// destroyed.
    static RenderTexture& GetTemporary(const TargetDescription& description);
    /// Harmless for null, and for a texture that is not on loan.
    static void ReleaseTemporary(RenderTexture* texture);
    static int TemporariesOnLoan();

    /// Throws `Error` for a side outside 1 to `Picture::kMaxSize`.
    explicit RenderTexture(const TargetDescription& description = {});

    const TargetDescription& Description() const { return m_Description; }
    /// Frees its memory on the device; the next use starts afresh.
    void Release();
    /// Waits for what has been drawn. Black while no screen is open.
    Picture ReadPixels();

    GpuTexture& Realize() override;

private:
    void Redescribe(const TargetDescription& description);

    TargetDescription m_Description;
};

}  // namespace noxa
