#pragma once

#include "engine/core/bytes.h"
#include "engine/math/color.h"

namespace noxa {

/// Pixels in memory, row 0 at the bottom. Any thread may use one.
struct Picture {
    /// No side of a picture or a texture is longer.
    static constexpr int kMaxSize = 16384;

    /// Throws `Error` unless both sides are 1 to `kMaxSize`.
    static void CheckSize(int width, int height);
    /// Reads PNG or JPEG. Throws `Error` for anything else, and for a damaged file.
    static Picture Decode(ByteSpan file);
    /// The same, and throws `Error` for a picture with a side longer than `largestSide`, before decoding its pixels.
    static Picture Decode(ByteSpan file, int largestSide);

    Picture() = default;
    Picture(int pictureWidth, int pictureHeight, Color32 fill = {0, 0, 0, 0});

    /// Coordinates outside the picture mean its nearest edge.
    Color32& At(int x, int y) { return pixels[Clamp(y, 0, height - 1) * size_t(width) + Clamp(x, 0, width - 1)]; }
    Color32 At(int x, int y) const { return const_cast<Picture&>(*this).At(x, y); }

    Bytes EncodePng() const;
    /// `quality` is 1 to 100.
    Bytes EncodeJpeg(int quality = 75) const;

    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

}  // namespace noxa
