#include "resources/data/base_file.h"

#include "engine/reflect/type_builder.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/download/request.h"

namespace noxa {

void GP_BaseFile::Describe(TypeBuilder<GP_BaseFile>& type) {
    type.Constructor<>()
        .Method("LoadFromFile", &GP_BaseFile::LoadFromFile, Scripted)
        .Method("LoadFromBytes", &GP_BaseFile::LoadFromBytes, Scripted)
        .Method("LoadFromString", &GP_BaseFile::LoadFromString, Scripted)
        .Method("SaveToFile", &GP_BaseFile::SaveToFile, Scripted)
        .Defaults(nullptr, false)
        .Method(
            "SaveToBytes", [](GP_BaseFile& file) { return std::string(AsText(file.SaveToBytes())); }, Scripted)
        .Method("SaveToString", &GP_BaseFile::SaveToString, Scripted)
        .Method("SetAutoSaveState", &GP_BaseFile::SetAutoSaveState, Scripted)
        .Field("IsDirty", &GP_BaseFile::IsDirty, Scripted)
        .Field("AutoSave", &GP_BaseFile::AutoSave, Scripted)
        .Property("SavePath", &GP_BaseFile::SavePath, Scripted);
}

void GP_JsonFile::Describe(TypeBuilder<GP_JsonFile>& type) { type.Constructor<>(); }

bool GP_BaseFile::LoadFromString(std::string_view text) {
    GP_Util::DecodeJson(text, [this](const Json& object) { ReadBaseMembers(object); });
    return true;
}

std::string GP_BaseFile::SaveToString() { return GP_Util::JsonRecord(BaseMembers()).Dump(GP_Util::kJsonIndent); }

Task<GP_ErrorData> GP_BaseFile::LoadAsync(std::string localPath, std::string cachePath, std::string remoteUri) {
    const auto keepAlive = weak_from_this().lock();
    const auto request = GP_Request::Create(cachePath, localPath, remoteUri);
    co_await request->RequestFile(/*ignoreCache=*/false, /*autoCacheFile=*/true);

    GP_ErrorData result;
    result.SetError(*request);
    try {
        if (result) LoadFrom(*request);
    } catch (const std::exception& error) {
        result.SetError(error);
        GP_Debug::LogError(result);
    }
    if (!cachePath.empty()) SetAutoSaveState(true, cachePath);
    co_return result;
}

Task<GP_ErrorData> GP_BaseFile::DownloadAsync(std::vector<std::string> baseUrls, std::string ralePath,
                                              std::string cachePath) {
    const auto keepAlive = weak_from_this().lock();
    GP_ErrorData result;
    for (const std::string& baseUrl : baseUrls) {
        const std::string url = GP_Util::CombinePath(baseUrl, ralePath);
        const auto request = GP_Request::Create(cachePath, {}, url);
        co_await request->RequestFile(/*ignoreCache=*/true, /*autoCacheFile=*/false);
        if (!result.SetError(*request)) continue;
        try {
            co_await CheckDownload(url, request->GetBytes().value());
            LoadFrom(*request);
            AcceptDownload();
            break;
        } catch (const std::exception& error) {
            // A mirror that answers with something else (a portal's page, a cut body, a forgery) fails like one that
            // is down.
            result.SetError(error);
            GP_Debug::LogError("{0} is not a usable {1}: {2}", url, ralePath, result.GetErrorStr());
        }
    }
    if (!result) GP_Debug::LogError(result);
    co_return result;
}

Json::Members GP_BaseFile::BaseMembers() const {
    return {{"IsDirty", IsDirty}, {"AutoSave", AutoSave}, {"SavePath", SavePath().empty() ? Json() : Json(SavePath())}};
}

void GP_BaseFile::ReadBaseMembers(const Json& object) {
    // Never "SavePath": a file does not get to say where it is written.
    if (const Json* dirty = object.Find("IsDirty")) IsDirty = dirty->AsBool();
    if (const Json* autoSave = object.Find("AutoSave")) AutoSave = autoSave->AsBool();
}

}  // namespace noxa
