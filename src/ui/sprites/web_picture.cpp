#include "ui/sprites/web_picture.h"

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/os/web/web_request.h"

namespace noxa {

namespace {

constexpr int kDefaultLargestSide = 4096;

/// Any address may name a picture, so one too large to hold is refused before its pixels are decoded.
int LargestSide() {
    return Settings::Integer("WebPictureMaxSide", kDefaultLargestSide);
}

/// A file that is no picture, or one too large, is removed, so that it cannot spoil its address for good.
std::optional<Picture> ReadCached(const std::string& path, int largestSide) {
    try {
        if (FileExists(path)) return Picture::Decode(ReadFile(path), largestSide);
    } catch (const Error&) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return std::nullopt;
}

Picture DecodeAndCache(const Bytes& file, const std::string& path, int largestSide) {
    Picture picture = Picture::Decode(file, largestSide);
    RunLogged([&] { WriteFileAtomically(path, file); });
    return picture;
}

}  // namespace

Task<std::optional<Picture>> FetchWebPicture(std::string url, std::string cacheFolder) {
    const std::string path = Format("{0}/{1}{2:X4}.img", cacheFolder, StableHash128(url), text::Length(url));
    const int largestSide = LargestSide();
    const auto reading = RunOnPool([path, largestSide] { return ReadCached(path, largestSide); });
    if (std::optional<Picture> cached = co_await reading; cached) co_return cached;

    try {
        WebRequest request = WebRequest::Get(url);
        co_await request.Send();
        if (!request.Succeeded()) throw Error(request.ErrorMessage());
        const auto decoding = RunOnPool(
            [file = request.TakeData(), path, largestSide] { return DecodeAndCache(file, path, largestSide); });
        co_return co_await decoding;
    } catch (const Error& error) {
        Log::Error("Download texture failed. Uri = {0} Error = {1}", url, error.what());
    }
    co_return std::nullopt;
}

}  // namespace noxa
