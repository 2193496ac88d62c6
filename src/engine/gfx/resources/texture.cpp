/*
 * Keeps pixels in main memory and copies them to the device when a texture is next used there.
 * Changes to a `Texture2D` go through `EditRows` or `Resize`, which widen a range of changed rows;
 * `Realize` uploads that range and empties it. A new size drops the device texture, so `Resize`
 * marks all rows as changed. `Apply` can give up the main copy, after which reading and editing
 * throw until the pixels are replaced as a whole. A `Cubemap` hands its pixels over once and keeps
 * none.
 */
#include "engine/gfx/resources/texture.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/gfx/device/gpu_texture.h"
#include "engine/gfx/device/screen.h"
#include "engine/gfx/pipeline/quality.h"
#include "engine/gfx/resources/shared_asset.h"

namespace noxa {
namespace {

// Brings any coordinate into 0 to size - 1. With size 4, -1 becomes 3 when repeated; mirrored, 4
// becomes 3 and -1 becomes 0, so the edge pixel comes twice.
int Wrapped(int coordinate, int size, TextureWrap wrap) {
    if (wrap == TextureWrap::Clamp) return Clamp(coordinate, 0, size - 1);
    const int period = wrap == TextureWrap::Mirror ? size * 2 : size;
    // The remainder of a negative number is negative or zero in C++, hence the added period and
    // second remainder.
    const int place = (coordinate % period + period) % period;
    return place < size ? place : period - 1 - place;
}

}  // namespace

void Describe(TypeBuilder<FilterMode>& type) {
    using enum FilterMode;
    type.Constant("Point", Point).Constant("Bilinear", Bilinear).Constant("Trilinear", Trilinear);
}

void Describe(TypeBuilder<TextureWrap>& type) {
    type.Constant("Repeat", TextureWrap::Repeat)
        .Constant("Clamp", TextureWrap::Clamp)
        .Constant("Mirror", TextureWrap::Mirror);
}

void Describe(TypeBuilder<TextureFormat>& type) {
    using enum TextureFormat;
    type.Constant("Alpha8", Alpha8).Constant("RGB24", RGB24).Constant("RGBA32", RGBA32);
}

void Texture::Describe(TypeBuilder<Texture>& type) {
    type.Property("width", &Texture::Width, Scripted)
        .Property("height", &Texture::Height, Scripted)
        .Property("texelSize", &Texture::TexelSize, Scripted)
        .Field("filterMode", &Texture::filterMode, Stored | Scripted)
        .Field("wrapMode", &Texture::wrapMode, Stored | Scripted);
}

Texture::Texture(int width, int height) {
    SetSize(width, height);
}

// Defined here because the header only declares `GpuTexture`, and the `unique_ptr` needs the full
// type to destroy it.
Texture::~Texture() = default;

void Texture::Dispose() {
    Asset::Dispose();
}

void Texture::SetSize(int width, int height) {
    // Throws before anything changes, so a bad size leaves the texture as it was.
    Picture::CheckSize(width, height);
    m_Width = width;
    m_Height = height;
    m_Gpu.reset();
}

void Texture2D::Describe(TypeBuilder<Texture2D>& type) {
    type.Constructor<int, int, TextureFormat, bool>()
        .Defaults(TextureFormat::RGBA32, false)
        .StaticProperty("whiteTexture", &White, Scripted)
        .StaticProperty("blackTexture", &Black, Scripted)
        .Property("format", &Texture2D::Format, Scripted)
        .Property("isReadable", &Texture2D::IsReadable, Scripted)
        .Method("Apply", &Texture2D::Apply, Scripted)
        .Defaults(false)
        .Method("GetPixel", &Texture2D::GetPixel, Scripted)
        .Method("GetPixelBilinear", &Texture2D::GetPixelBilinear, Scripted)
        .Method("SetPixel", &Texture2D::SetPixel, Scripted)
        .Method("LoadImage", &Texture2D::LoadImage, Scripted)
        .Method("EncodeToPng", &Texture2D::EncodeToPng, Scripted)
        .Method("EncodeToJpeg", &Texture2D::EncodeToJpeg, Scripted)
        .Defaults(75)
        .Method("ReadScreen", &Texture2D::ReadScreen, Scripted)
        .Defaults(0, 0);
}

Texture2D& Texture2D::White() {
    return SharedAsset(
        "White", []() -> auto& {
            return Create<Texture2D>(Picture(4, 4, {255, 255, 255}));
        });
}

Texture2D& Texture2D::Black() {
    return SharedAsset(
        "Black", []() -> auto& {
            return Create<Texture2D>(Picture(4, 4, {0, 0, 0}));
        });
}

Texture2D& Texture2D::FlatNormal() {
    return SharedAsset(
        "FlatNormal", []() -> auto& {
            // A shader's `xyz * 2 - 1` turns this into about (0, 0, 1), a normal that stands
            // straight up from the surface.
            return Create<Texture2D>(Picture(4, 4, {128, 128, 255}));
        });
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipmaps)
    : Texture(width, height), m_Format(format), m_Mipmaps(mipmaps) {
    // Allocates the zeroed pixels and marks them for upload; the base class has only set the size.
    Resize(width, height);
}

// Starts at 1 by 1, and `SetPicture` then takes on the picture's size.
Texture2D::Texture2D(const Picture& picture, bool mipmaps) : Texture2D(1, 1, TextureFormat::RGBA32, mipmaps) {
    SetPicture(picture);
}

void Texture2D::Apply(bool dropCopy) {
    // Nothing to do without `dropCopy`, since `Realize` finds the changed rows by itself.
    if (!dropCopy) return;
    m_Readable = false;
    // The bytes can go now only if the device already has them. Otherwise they wait for `Realize`,
    // which uploads and then drops them.
    if (m_Gpu && m_FirstChangedRow >= m_ChangedRowsEnd) m_Bytes = Bytes();
}

void Texture2D::RequireReadable() const {
    if (!m_Readable) throw Error(noxa::Format("The texture \"{0}\" is not readable", Name()));
}

// `index` counts pixels, not bytes. `RGB24` is stored in four bytes like `RGBA32`, but its fourth
// byte is ignored and read as 255.
Color32 Texture2D::Read(size_t index) const {
    if (m_Format == TextureFormat::Alpha8) return {255, 255, 255, m_Bytes[index]};
    const uint8_t* pixel = &m_Bytes[index * 4];
    return {pixel[0], pixel[1], pixel[2], m_Format == TextureFormat::RGB24 ? uint8_t{255} : pixel[3]};
}

void Texture2D::Write(size_t index, Color32 color) {
    // `Alpha8` keeps the opacity alone; red, green and blue are lost.
    if (m_Format == TextureFormat::Alpha8) {
        m_Bytes[index] = color.a;
    } else {
        std::memcpy(&m_Bytes[index * 4], &color, 4);
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    RequireReadable();
    return Read(size_t(Wrapped(y, m_Height, wrapMode)) * m_Width + Wrapped(x, m_Width, wrapMode)).ToColor();
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Keeps x + 1 and y + 1 within an int for very large coordinates.
    constexpr int kFar = 1 << 30;
    // Pixel centres lie at halves. In a texture 4 wide, u = 0.5 gives 1.5, an even mix of pixels 1
    // and 2; u = 0 gives -0.5, where the wrap mode chooses the left neighbour.
    const Vector2 place = Vector2(u, v) * Size() - 0.5f;
    const int x = Clamp(FloorToInt(place.x), -kFar, kFar), y = Clamp(FloorToInt(place.y), -kFar, kFar);
    const Vector2 weight = glm::fract(place);
    return Lerp(Lerp(GetPixel(x, y), GetPixel(x + 1, y), weight.x),
                Lerp(GetPixel(x, y + 1), GetPixel(x + 1, y + 1), weight.x), weight.y);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    const int row = Wrapped(y, m_Height, wrapMode);
    // Checks that the texture is readable and marks the row before anything is written. The row is
    // wrapped beforehand because `EditRows` refuses rows outside the texture.
    EditRows(row, 1);
    Write(size_t(row) * m_Width + Wrapped(x, m_Width, wrapMode), Color32::From(color));
}

void Texture2D::SetPixels(std::span<const Color32> pixels) {
    if (pixels.size() != size_t(m_Width) * m_Height) {
        throw Error(noxa::Format("{0} pixels do not fill a texture of {1} by {2}", pixels.size(), m_Width, m_Height));
    }
    EditRows(0, m_Height);
    for (size_t index = 0; index < pixels.size(); ++index) Write(index, pixels[index]);
}

// Rows are marked at the call, not when they are written, so finish writing before the next
// `Realize`. The span ends with the bytes it points into, for example at a `Resize`.
std::span<uint8_t> Texture2D::EditRows(int first, int count) {
    RequireReadable();
    // Subtracting avoids the overflow that first + count could cause.
    if (first < 0 || count < 0 || count > m_Height - first) throw Error("The rows lie outside the texture");
    const bool unchanged = m_FirstChangedRow >= m_ChangedRowsEnd;
    // There is a single range, so it also takes in what lies between two edits: rows 2 and 10 make
    // it 2 to 11, end excluded, and nine rows are uploaded.
    m_FirstChangedRow = unchanged ? first : std::min(m_FirstChangedRow, first);
    m_ChangedRowsEnd = unchanged ? first + count : std::max(m_ChangedRowsEnd, first + count);
    const size_t rowBytes = m_Width * PixelBytes();
    return std::span(m_Bytes).subspan(first * rowBytes, count * rowBytes);
}

Picture Texture2D::ToPicture() const {
    RequireReadable();
    Picture picture(m_Width, m_Height);
    for (size_t index = 0; index < picture.pixels.size(); ++index) picture.pixels[index] = Read(index);
    return picture;
}

void Texture2D::SetPicture(const Picture& picture) {
    // Resizing also makes a texture readable again, so a picture can be set after the copy was
    // dropped. The format stays.
    if (picture.width != m_Width || picture.height != m_Height || !m_Readable) Resize(picture.width, picture.height);
    SetPixels(picture.pixels);
}

void Texture2D::Resize(int width, int height) {
    SetSize(width, height);
    m_Bytes.assign(size_t(width) * height * PixelBytes(), 0);
    m_Readable = true;
    // The device texture is gone, so the next one needs all the rows.
    m_FirstChangedRow = 0;
    m_ChangedRowsEnd = height;
}

bool Texture2D::LoadImage(ByteSpan file) {
    Picture picture;
    try {
        // Decoded into a local picture first, so that a file that fails changes nothing.
        picture = Picture::Decode(file);
    } catch (const Error&) {
        return false;
    }
    // Must precede `Resize`, which reckons the bytes for each pixel from the format.
    m_Format = TextureFormat::RGBA32;
    Resize(picture.width, picture.height);
    SetPixels(picture.pixels);
    return true;
}

void Texture2D::ReadScreen(Rect area, int x, int y) {
    // Called for its checks and to mark all rows; the span it returns is not needed.
    EditRows(0, m_Height);
    const Picture screen = Screen::Capture();
    // In 64 bits, so that adding sizes and offsets does not overflow.
    const int64_t left = FloorToInt(area.x), bottom = FloorToInt(area.y);
    const int64_t right = std::min<int64_t>(left + FloorToInt(area.width), screen.width);
    const int64_t top = std::min<int64_t>(bottom + FloorToInt(area.height), screen.height);
    for (int64_t fromY = std::max<int64_t>(bottom, 0); fromY < top; ++fromY) {
        // Skips what lies off the screen without shifting the rest: with `left` at -10 and `x` at
        // 0, screen column 0 lands in column 10.
        for (int64_t fromX = std::max<int64_t>(left, 0); fromX < right; ++fromX) {
            const int64_t toX = fromX - left + x, toY = fromY - bottom + y;
            if (toX < 0 || toX >= m_Width || toY < 0 || toY >= m_Height) continue;
            Write(toY * m_Width + toX, screen.pixels[fromY * screen.width + fromX]);
        }
    }
}

Asset& Texture2D::Clone() const {
    RequireReadable();
    Texture2D& copy = Create<Texture2D>(m_Width, m_Height, m_Format, m_Mipmaps);
    copy.SetName(Name());
    // Needs no `EditRows`, because the new texture still has all its rows marked for upload.
    copy.m_Bytes = m_Bytes;
    copy.filterMode = filterMode;
    copy.wrapMode = wrapMode;
    return copy;
}

GpuTexture& Texture2D::Realize() {
    if (!m_Gpu) m_Gpu = GpuTexture::ForPixels(m_Width, m_Height, m_Format, m_Mipmaps);
    if (m_FirstChangedRow < m_ChangedRowsEnd) {
        m_Gpu->UploadRows(m_FirstChangedRow, m_ChangedRowsEnd - m_FirstChangedRow,
                          &m_Bytes[size_t(m_FirstChangedRow) * m_Width * PixelBytes()]);
        // An end of 0 makes the range empty wherever it starts. This must follow the upload, which
        // reads both limits.
        m_ChangedRowsEnd = 0;
        // Finishes an `Apply` that had to wait for the upload.
        if (!m_Readable) m_Bytes = Bytes();
    }
    m_Gpu->SetSampling(filterMode, wrapMode, Quality::TextureLimit());
    return *m_Gpu;
}

Cubemap& Cubemap::Black() {
    return SharedAsset(
        "Black", []() -> auto& {
            // Six faces of one pixel each. The lambda is a type of its own, so this does not clash
            // with the `Texture2D` that is also named "Black".
            return Create<Cubemap>(Picture(6, 1, {0, 0, 0}));
        });
}

Cubemap::Cubemap(Picture strip) : Texture(strip.height, strip.height), m_Strip(std::move(strip)) {
    // Tests the member, as the parameter has been moved from. The base class took its height
    // earlier, because bases are built before members.
    if (m_Strip.width != m_Strip.height * 6) throw Error("A cube map must be six squares side by side");
    filterMode = FilterMode::Trilinear;
    wrapMode = TextureWrap::Clamp;
}

GpuTexture& Cubemap::Realize() {
    // The pixels are given away here, so `m_Gpu` must not be dropped later: it could not be filled
    // again.
    if (!m_Gpu) m_Gpu = GpuTexture::ForCube(std::exchange(m_Strip, {}));
    m_Gpu->SetSampling(filterMode, wrapMode, 0);
    return *m_Gpu;
}

}  // namespace noxa
