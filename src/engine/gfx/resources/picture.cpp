#include "engine/gfx/resources/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>

#include "engine/core/error.h"
#include "engine/core/format.h"

namespace noxa {
namespace {

/// Files run from the top row to the bottom one, and pictures the other way.
std::vector<Color32> Flipped(const Color32* pixels, int width, int height) {
    std::vector<Color32> flipped;
    flipped.reserve(size_t(width) * height);
    for (size_t row = height; row-- > 0;)
        flipped.insert(flipped.end(), pixels + row * width, pixels + (row + 1) * width);
    return flipped;
}

void AppendTo(void* file, void* data, int size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    static_cast<Bytes*>(file)->insert(static_cast<Bytes*>(file)->end(), bytes, bytes + size);
}

}  // namespace

void Picture::CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw Error(Format("A picture or a texture cannot be {0} by {1} pixels", width, height));
    }
}

Picture::Picture(int pictureWidth, int pictureHeight, Color32 fill) : width(pictureWidth), height(pictureHeight) {
    CheckSize(width, height);
    pixels.assign(size_t(width) * height, fill);
}

Picture Picture::Decode(ByteSpan file) {
    // The decoder knows more formats, some without a signature; outside bytes should not reach those.
    const bool isKnown = AsText(file).starts_with("\x89PNG") || AsText(file).starts_with("\xFF\xD8");
    if (!isKnown || file.size() > INT_MAX) throw Error("The picture is neither PNG nor JPEG");

    Picture picture;
    const int size = static_cast<int>(file.size());
    if (stbi_info_from_memory(file.data(), size, &picture.width, &picture.height, nullptr)) {
        CheckSize(picture.width, picture.height);
    }
    const std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(file.data(), size, &picture.width, &picture.height, nullptr, 4), stbi_image_free);
    if (!decoded) throw Error(Format("The picture is damaged ({0})", stbi_failure_reason()));
    picture.pixels = Flipped(reinterpret_cast<const Color32*>(decoded.get()), picture.width, picture.height);
    return picture;
}

Bytes Picture::EncodePng() const {
    CheckSize(width, height);
    Bytes file;
    stbi_write_png_to_func(AppendTo, &file, width, height, 4, Flipped(pixels.data(), width, height).data(), 0);
    return file;
}

Bytes Picture::EncodeJpeg(int quality) const {
    CheckSize(width, height);
    Bytes file;
    stbi_write_jpg_to_func(AppendTo, &file, width, height, 4, Flipped(pixels.data(), width, height).data(),
                           Clamp(quality, 1, 100));
    return file;
}

}  // namespace noxa
