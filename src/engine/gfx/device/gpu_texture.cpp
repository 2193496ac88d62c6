/*
 * Owns GLES textures together with the framebuffers and renderbuffers that let them be drawn into,
 * and moves pixels in and out of them. The makers rely on the constructor leaving the new texture
 * bound at the upload unit. Binding for draws goes through a table of what the units hold, so that
 * a repeated bind costs no driver call. A multisampled target is drawn into a separate buffer and
 * resolved into its texture when it is next read; `BindAsTarget` raises the flag for this and
 * `Resolved` lowers it.
 */
#include "engine/gfx/device/gpu_texture.h"

#include <GLES3/gl3.h>

#include "engine/gfx/device/gpu_program.h"
#include "engine/gfx/device/graphics_info.h"

namespace noxa {
namespace {

/// Uploads go through a unit that no draw uses.
constexpr GLenum kUploadUnit = GL_TEXTURE31;

/// The textures that each unit that draws read from holds, for each kind, as `GpuTexture::Bind` left them: a run of
/// draws binds the same few again and again. The instance data's unit and the one for uploads lie beyond them.
struct UnitHolds {
    // A unit has a separate binding for each target in GL, so a flat texture and a cube can be
    // held at once. Zero is no texture's name and stands for nothing known.
    GLuint flat = 0;
    GLuint cube = 0;
};
std::array<UnitHolds, 30> s_Units;

// The unit must lie within the table; `TakeUnit` checks that before it asks.
GLuint& HeldBy(int unit, GLenum kind) {
    return kind == GL_TEXTURE_CUBE_MAP ? s_Units[unit].cube : s_Units[unit].flat;
}

// Puts back the draw framebuffer at the end of its scope, so a copy or a new target can come in
// the middle of drawing. The read framebuffer is not restored.
class KeepDrawTarget {
public:
    KeepDrawTarget() { CallDriver(glGetIntegerv, GL_DRAW_FRAMEBUFFER_BINDING, &m_Framebuffer); }
    ~KeepDrawTarget() { CallDriver(glBindFramebuffer, GL_DRAW_FRAMEBUFFER, GLuint(m_Framebuffer)); }

private:
    GLint m_Framebuffer = 0;
};

// Leaves the new framebuffer bound, which the attachments made right after it depend on.
GLuint NewFramebuffer() {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
    return name;
}

GLuint NewRenderbuffer(GLenum format, const TargetDescription& description) {
    GLint mostSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &mostSamples);
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    // Zero asks for plain storage. A wish for 8 samples on a device that offers 4 gives 4, and
    // color and depth come out alike since both are made here; a framebuffer with unequal counts
    // is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER,
                                     description.samples > 1 ? std::min(description.samples, mostSamples) : 0, format,
                                     description.width, description.height);
    return name;
}

GLenum StorageOf(RenderFormat format) {
    switch (format) {
        case RenderFormat::Color: return GL_RGBA8;
        case RenderFormat::HalfFloat: return GL_RGBA16F;
        default: return GL_DEPTH24_STENCIL8;
    }
}

void Copy(GLuint from, GLuint to, int width, int height, GLbitfield buffers) {
    const KeepDrawTarget keep;
    const DriverTime driver;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Both rectangles are the same, as resolving samples requires, and GL accepts only the nearest
    // filter when depth or stencil is copied.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, buffers, GL_NEAREST);
}

}  // namespace

// A full chain goes down to one texel: 256 by 64 has 9 levels, from 256 to 1 along the longer
// side.
GpuTexture::GpuTexture(unsigned kind, int width, int height, bool mipmaps)
    : m_Kind(kind),
      m_Width(width),
      m_Height(height),
      m_Levels(mipmaps ? std::bit_width(unsigned(std::max(width, height))) : 1) {
    glGenTextures(1, &m_Texture);
    Select();
    ++DeviceResources::live;
}

GpuTexture::~GpuTexture() {
    --DeviceResources::live;
    GpuProgram::CheckTextureFreed();
    const GLuint framebuffers[] = {m_Framebuffer, m_ResolveFramebuffer, m_BorrowingFramebuffer};
    const GLuint renderbuffers[] = {m_DepthBuffer, m_SampleBuffer};
    // Names that were never made are 0, which GL ignores when deleting.
    glDeleteFramebuffers(3, framebuffers);
    glDeleteRenderbuffers(2, renderbuffers);
    glDeleteTextures(1, &m_Texture);
    // Deleting unbinds it, and its name may come again for another.
    for (UnitHolds& unit : s_Units) {
        if (unit.flat == m_Texture) unit.flat = 0;
        if (unit.cube == m_Texture) unit.cube = 0;
    }
}

// With the table at zero the next bind at each of its units reaches the driver, whatever is bound
// there.
void GpuTexture::ForgetBindings() {
    s_Units.fill({});
}

std::unique_ptr<GpuTexture> GpuTexture::ForPixels(int width, int height, TextureFormat format, bool mipmaps) {
    auto texture = std::make_unique<GpuTexture>(GL_TEXTURE_2D, width, height, mipmaps);
    texture->m_OneChannel = format == TextureFormat::Alpha8;
    glTexStorage2D(GL_TEXTURE_2D, texture->m_Levels, texture->m_OneChannel ? GL_R8 : GL_RGBA8, width, height);
    // The storage has four channels all the same; reading alpha as one hides whatever the uploaded
    // fourth byte holds.
    if (format == TextureFormat::RGB24) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    if (texture->m_OneChannel) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        }
        // The single stored channel is red, but shaders see it as alpha over white: a stored 0.5
        // reads as (1, 1, 1, 0.5).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    return texture;
}

// The strip holds six square faces side by side, in GL's order of +X, -X, +Y, -Y, +Z, -Z, so it
// must be six times as wide as it is high.
std::unique_ptr<GpuTexture> GpuTexture::ForCube(const Picture& strip) {
    const int size = strip.height;
    auto texture = std::make_unique<GpuTexture>(GL_TEXTURE_CUBE_MAP, size, size, true);
    glTexStorage2D(GL_TEXTURE_CUBE_MAP, texture->m_Levels, GL_RGBA8, size, size);
    for (int face = 0; face < 6; ++face) {
        // Unlike those of flat textures, the rows of a face run from the top.
        for (int row = 0; row < size; ++row) {
            // With faces of 64 the strip is 384 wide: row 1 of face 2 starts at pixel 384 + 128 =
            // 512 and lands at y = 62.
            glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 0, size - 1 - row, size, 1, GL_RGBA,
                            GL_UNSIGNED_BYTE, &strip.pixels[size_t(row) * strip.width + face * size]);
        }
    }
    // Waits until all six faces are filled, since the smaller levels are computed from them.
    glGenerateMipmap(GL_TEXTURE_CUBE_MAP);
    ++DrawStats::Current().textureUploads;
    return texture;
}

std::unique_ptr<GpuTexture> GpuTexture::ForTarget(const TargetDescription& description) {
    auto texture = std::make_unique<GpuTexture>(GL_TEXTURE_2D, description.width, description.height, false);
    texture->m_IsDepth = !description.HasColor();
    texture->m_IsFloat = description.format == RenderFormat::HalfFloat;
    // Storage that is given its content, because a clear would depend on the masks of the draw under way.
    if (description.format == RenderFormat::Color) {
        const Picture blank(description.width, description.height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, blank.width, blank.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     blank.pixels.data());
    } else {
        glTexStorage2D(GL_TEXTURE_2D, 1, StorageOf(description.format), description.width, description.height);
    }
    if (description.format == RenderFormat::ShadowMap) {
        // A `sampler2DShadow` lookup is defined only for a depth texture with comparison switched
        // on.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
    texture->MakeBuffers(description);
    return texture;
}

void GpuTexture::MakeBuffers(const TargetDescription& description) {
    const KeepDrawTarget keep;
    m_Framebuffer = NewFramebuffer();
    if (!m_IsDepth) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        if (description.HasDepth()) m_DepthBuffer = NewRenderbuffer(GL_DEPTH24_STENCIL8, description);
        if (description.samples > 1) {
            // The framebuffer that holds the texture becomes the one to resolve into, and a new
            // one takes its place for drawing. The new one is bound by now, so the sample buffer
            // and the depth below are attached to it.
            m_ResolveFramebuffer = std::exchange(m_Framebuffer, NewFramebuffer());
            m_SampleBuffer = NewRenderbuffer(StorageOf(description.format), description);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_SampleBuffer);
        }
    }
    AttachDepth();
}

// Works on whichever draw framebuffer is bound, so it serves both the target's own and one that
// borrows its depth. A depth buffer of 0 detaches what was there.
void GpuTexture::AttachDepth() const {
    const DriverTime driver;
    if (m_IsDepth) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, m_Texture, 0);
    } else {
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    }
}

void GpuTexture::Select() const {
    glActiveTexture(kUploadUnit);
    glBindTexture(m_Kind, m_Texture);
}

void GpuTexture::UploadRows(int first, int count, const uint8_t* bytes) {
    const DriverTime driver;
    Select();
    glTexSubImage2D(m_Kind, 0, 0, first, m_Width, count, m_OneChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    if (m_Levels > 1) {
        // `SetSampling` may have raised the base level, and mipmaps are generated from that level
        // on. Forgetting the sampling makes the next `SetSampling` apply the dropped levels again.
        glTexParameteri(m_Kind, GL_TEXTURE_BASE_LEVEL, 0);
        glGenerateMipmap(m_Kind);
        m_Sampling.reset();
    }
    ++DrawStats::Current().textureUploads;
}

void GpuTexture::SetSampling(FilterMode filter, TextureWrap wrap, int droppedLevels) {
    // At least one level stays: dropping 12 of 9 levels is taken as 8. Clamping before the
    // comparison lets such requests match the stored one.
    const Sampling wanted{filter, wrap, Clamp(droppedLevels, 0, m_Levels - 1)};
    if (m_Sampling == wanted) return;
    m_Sampling = wanted;

    const GLint near = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint far = filter == FilterMode::Point       ? GL_NEAREST_MIPMAP_NEAREST
                      : filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                        : GL_LINEAR_MIPMAP_NEAREST;
    const GLint edge = wrap == TextureWrap::Clamp    ? GL_CLAMP_TO_EDGE
                       : wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT
                                                     : GL_REPEAT;
    Select();
    glTexParameteri(m_Kind, GL_TEXTURE_MAG_FILTER, near);
    // A texture with one level must not get a mipmap filter: a color target, whose storage is not
    // immutable, would be incomplete and read as black.
    glTexParameteri(m_Kind, GL_TEXTURE_MIN_FILTER, m_Levels > 1 ? far : near);
    glTexParameteri(m_Kind, GL_TEXTURE_WRAP_S, edge);
    glTexParameteri(m_Kind, GL_TEXTURE_WRAP_T, edge);
    glTexParameteri(m_Kind, GL_TEXTURE_BASE_LEVEL, wanted.droppedLevels);
}

void GpuTexture::Bind(int unit) {
    if (!TakeUnit(unit)) return;
    const DriverTime driver;
    BindNow(unit);
}

// True means the table already names this texture and the caller still owes the `BindNow`.
// Resolving comes first, as the texture is about to be read.
bool GpuTexture::TakeUnit(int unit) {
    Resolved();
    // Units beyond the table, such as the one for instance data, are not tracked and are bound
    // each time.
    if (unit >= std::ssize(s_Units)) return true;
    GLuint& held = HeldBy(unit, m_Kind);
    return std::exchange(held, m_Texture) != m_Texture;
}

void GpuTexture::BindNow(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(m_Kind, m_Texture);
}

void GpuTexture::BindAsTarget(GpuTexture& depth) {
    m_Unresolved = m_SampleBuffer != 0;
    if (&depth == this || m_IsDepth) return CallDriver(glBindFramebuffer, GL_DRAW_FRAMEBUFFER, m_Framebuffer);

    // A framebuffer of its own for borrowed depth leaves the attachments of `m_Framebuffer` alone.
    // It is made on first use and attached afresh each time, since the lender may change; the
    // lender needs the same number of samples.
    if (!m_BorrowingFramebuffer) CallDriver(glGenFramebuffers, 1, &m_BorrowingFramebuffer);
    CallDriver(glBindFramebuffer, GL_DRAW_FRAMEBUFFER, m_BorrowingFramebuffer);
    if (m_SampleBuffer) {
        CallDriver(glFramebufferRenderbuffer, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                   m_SampleBuffer);
    } else {
        CallDriver(glFramebufferTexture2D, GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
    }
    depth.AttachDepth();
}

unsigned GpuTexture::Resolved() {
    if (!m_SampleBuffer) return m_Framebuffer;
    // Lowering the flag at once means that several reads after one round of drawing cost a single
    // copy.
    if (std::exchange(m_Unresolved, false))
        Copy(m_Framebuffer, m_ResolveFramebuffer, m_Width, m_Height, GL_COLOR_BUFFER_BIT);
    return m_ResolveFramebuffer;
}

void GpuTexture::CopyColorTo(GpuTexture& to) {
    Copy(Resolved(), to.m_Framebuffer, m_Width, m_Height, GL_COLOR_BUFFER_BIT);
}

void GpuTexture::CopyDepthTo(GpuTexture& to) {
    // Taken from the framebuffer that is drawn into, because the one for resolving has only color
    // attached.
    Copy(m_Framebuffer, to.m_Framebuffer, m_Width, m_Height, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GpuTexture::Present(int windowWidth, int windowHeight) {
    const KeepDrawTarget keep;
    // Has to precede the binding of the read framebuffer, which a resolve would replace.
    const GLuint from = Resolved();
    const DriverTime driver;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

Picture GpuTexture::ReadPixels() {
    if (m_IsFloat) {
        // GLES does not read a float framebuffer as bytes, so the color goes through a temporary
        // target and is read from there.
        const auto bytes = ForTarget({m_Width, m_Height});
        CopyColorTo(*bytes);
        return bytes->ReadPixels();
    }
    Picture picture(m_Width, m_Height);
    const GLuint from = Resolved();
    const DriverTime driver;
    // Rows come back from the bottom up, as GL counts them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

}  // namespace noxa
