#include "engine/core/format.h"
#include "engine/os/device.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/java/desktop_java.h"
#include "engine/os/java/platform_classes.h"
#include "engine/os/paths.h"
#include "engine/os/zip_directory.h"

namespace noxa {

namespace {

constexpr std::string_view kFile = "java.io.File";
constexpr std::string_view kAssetDescriptor = "android.content.res.AssetFileDescriptor";

std::string PathOf(const JavaObject& file) {
    return file.Get("path").AsString().value_or("");
}

/// The phone's own folders are always there.
JavaRef Folder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return Java::New(kFile, {path});
}

void DefineFile(DesktopJava& java) {
    java.Define(kFile)
        .Field("path", "")
        .Constructor([](JavaObject& self, const std::string& path) { self.Set("path", path); })
        .Method("getPath", [](JavaObject& self) { return PathOf(self); })
        .Method("getAbsolutePath", [](JavaObject& self) { return AbsolutePath(PathOf(self)); })
        .Method("exists", [](JavaObject& self) { return FileExists(PathOf(self)) || FolderExists(PathOf(self)); });
}

void DefineEnvironment(DesktopJava& java) {
    java.Define("android.os.Environment")
        .Constant("DIRECTORY_DCIM", "DCIM")
        .Static("getDataDirectory", [] { return Folder(Environment::Get().homeFolder); })
        .Static("getExternalStoragePublicDirectory", [](const std::string& kind) {
            return Folder(JoinPath(Environment::Get().homeFolder, "public", kind));
        });

    java.Define("android.os.StatFs")
        .Constructor([](JavaObject&, const std::string& path) {
            if (!FolderExists(path)) throw JavaError("java.lang.IllegalArgumentException: Invalid path: " + path);
        })
        .Method("getAvailableBytes", [](JavaObject&) { return Device::FreeStorageBytes(); });
}

/// As on a phone, only an asset that is stored as it stands can be opened in place.
JavaRef OpenAsset(JavaObject&, const std::string& name) {
    try {
        const ZipDirectory archive(Device::ApplicationArchive());
        const ZipDirectory::Entry* entry = archive.Find("assets/" + name);
        if (!entry || entry->isCompressed) throw Error(entry ? "it is compressed" : "there is no such asset");
        return DesktopJava::Get()
            .Require(kAssetDescriptor)
            .Make({{"startOffset", archive.DataOffset(*entry)}, {"length", entry->storedLength}});
    } catch (const Error& error) {
        throw JavaError(Format("java.io.FileNotFoundException: {0}: {1}", name, error.what()));
    }
}

void DefineAssets(DesktopJava& java) {
    java.Define("android.content.res.AssetManager").Method("openFd", OpenAsset);
    java.Define(kAssetDescriptor)
        .Field("startOffset")
        .Field("length")
        .Method("getStartOffset", [](JavaObject& self) { return self.Get("startOffset"); })
        .Method("getLength", [](JavaObject& self) { return self.Get("length"); })
        .Method("close", [](JavaObject&) {});  // It holds no file open.
}

}  // namespace

void DefineStorageClasses(DesktopJava& java) {
    DefineFile(java);
    DefineEnvironment(java);
    DefineAssets(java);
}

}  // namespace noxa
