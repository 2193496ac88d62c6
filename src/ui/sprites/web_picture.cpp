#include "ui/sprites/web_picture.h"

#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/web/web_request.h"

namespace noxa {

namespace {

/// A file that is no picture is removed, so that it cannot spoil its address for good.
std::optional<Picture> ReadCached(const std::string& path) {
    try {
        if (FileExists(path)) return Picture::Decode(ReadFile(path));
    } catch (const Error&) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return std::nullopt;
}

Picture DecodeAndCache(const Bytes& file, const std::string& path) {
    Picture picture = Picture::Decode(file);
    RunLogged([&] { WriteFileAtomically(path, file); });
    return picture;
}

}  // namespace

Task<std::optional<Picture>> FetchWebPicture(std::string url, std::string cacheFolder) {
    const std::string path = Format("{0}/{1}{2:X4}.img", cacheFolder, StableHash128(url), text::Length(url));
    const auto reading = RunOnPool([path] { return ReadCached(path); });
    if (std::optional<Picture> cached = co_await reading; cached) co_return cached;

    try {
        WebRequest request = WebRequest::Get(url);
        co_await request.Send();
        if (!request.Succeeded()) throw Error(request.ErrorMessage());
        const auto decoding = RunOnPool([file = request.TakeData(), path] { return DecodeAndCache(file, path); });
        co_return co_await decoding;
    } catch (const Error& error) {
        Log::Error("Download texture failed. Uri = {0} Error = {1}", url, error.what());
    }
    co_return std::nullopt;
}

}  // namespace noxa
