#pragma once

#include <memory>
#include <span>

#include "engine/assets/asset.h"
#include "engine/gfx/resources/picture.h"
#include "engine/math/geometry.h"

namespace noxa {

class GpuTexture;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp, Mirror };
/// Shaders see `Alpha8` as white with that opacity, and `RGB24` as opaque.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };
void Describe(TypeBuilder<FilterMode>& type);
void Describe(TypeBuilder<TextureWrap>& type);
void Describe(TypeBuilder<TextureFormat>& type);

/// Anything that a shader can sample. It goes to the graphics device when it is first drawn with.
class Texture : public Asset {
public:
    static void Describe(TypeBuilder<Texture>& type);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    Vector2 Size() const { return {m_Width, m_Height}; }
    Vector2 TexelSize() const { return 1.f / Size(); }

    /// Its counterpart on the device, brought up to date. Only the device calls it.
    virtual GpuTexture& Realize() = 0;

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrap wrapMode = TextureWrap::Repeat;

protected:
    Texture(int width, int height);
    ~Texture() override;
    void Dispose() override;

    /// Also drops what is on the device.
    void SetSize(int width, int height);

    int m_Width = 1;
    int m_Height = 1;
    std::unique_ptr<GpuTexture> m_Gpu;
};

/// A texture of pixels that the processor supplies. Row 0 is at the bottom; changes show at the next draw.
class Texture2D final : public Texture {
public:
    static void Describe(TypeBuilder<Texture2D>& type);

    /// Shared, of one opaque colour. `FlatNormal` is the normal map of a smooth surface.
    static Texture2D& White();
    static Texture2D& Black();
    static Texture2D& FlatNormal();

    /// Transparent black. Throws `Error` for a side outside 1 to `Picture::kMaxSize`.
    explicit Texture2D(int width = 1, int height = 1, TextureFormat format = TextureFormat::RGBA32,
                       bool mipmaps = false);
    explicit Texture2D(const Picture& picture, bool mipmaps = false);

    TextureFormat Format() const { return m_Format; }
    /// Everything that touches pixels throws `Error` once this is false.
    bool IsReadable() const { return m_Readable; }
    /// Ends a series of changes. With `dropCopy` the pixels are then kept on the device only.
    void Apply(bool dropCopy = false);

    /// Coordinates outside the texture follow its wrap mode.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color color);
    /// All of them, row by row; throws `Error` for another count.
    void SetPixels(std::span<const Color32> pixels);
    /// The bytes of some rows, to be changed in place: one a pixel for `Alpha8`, else four. Only those rows are
    /// uploaded again.
    std::span<uint8_t> EditRows(int first, int count);

    Picture ToPicture() const;
    /// Takes the picture's size too.
    void SetPicture(const Picture& picture);
    /// Makes it transparent black at another size.
    void Resize(int width, int height);
    /// Takes a PNG or JPEG file. For a bad one it answers false and stays as it was.
    bool LoadImage(ByteSpan file);
    Bytes EncodeToPng() const { return ToPicture().EncodePng(); }
    Bytes EncodeToJpeg(int quality = 75) const { return ToPicture().EncodeJpeg(quality); }
    /// Copies an area of the screen's last picture to (x, y).
    void ReadScreen(Rect area, int x = 0, int y = 0);

    Asset& Clone() const override;
    GpuTexture& Realize() override;

private:
    size_t PixelBytes() const { return m_Format == TextureFormat::Alpha8 ? 1 : 4; }
    void RequireReadable() const;
    Color32 Read(size_t index) const;
    void Write(size_t index, Color32 color);

    TextureFormat m_Format;
    bool m_Mipmaps;
    bool m_Readable = true;
    Bytes m_Bytes;
    int m_FirstChangedRow = 0;
    int m_ChangedRowsEnd = 0;
};

/// Six square faces around a point.
class Cubemap final : public Texture {
public:
    /// A shared one.
    static Cubemap& Black();

    /// The faces +x, -x, +y, -y, +z and -z, side by side. Throws `Error` unless it is six times as wide as high.
    explicit Cubemap(Picture strip);

    GpuTexture& Realize() override;

private:
    Picture m_Strip;  // Until it is uploaded.
};

}  // namespace noxa
