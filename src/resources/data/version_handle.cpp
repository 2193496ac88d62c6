#include "resources/data/version_handle.h"

#include "engine/core/text.h"
#include "engine/reflect/type_builder.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/data/update_signature.h"

namespace noxa {
namespace {

/// A number or a flag counts as its text.
TextFields ParseFields(std::string_view text) {
    TextFields fields;
    GP_Util::DecodeJson(text, [&](const Json& object) {
        for (const auto& [key, value] : object.GetMembers()) {
            if (value.IsArray() || value.IsObject()) throw Error(Format("\"{0}\" must be a text", key));
            fields[key] = value.IsString() ? value.AsString() : value.IsNull() ? "" : value.Dump();
        }
    });
    return fields;
}

}  // namespace

std::string& FieldOf(TextFields& fields, const std::string& key, std::string_view owner) {
    if (!fields.contains(key)) GP_Debug::LogWarning("{0}>>Read unknow field. Key = {1}", owner, key);
    return fields[key];
}

void GP_VersionHandle::Describe(TypeBuilder<GP_VersionHandle>& type) {
    using Self = GP_VersionHandle;
    type.Constructor<>()
        .Indexer(&Self::GetValue, &Self::SetValue)
        .Method("GetValue", &Self::GetValue, Scripted)
        .Method("SetValue", &Self::SetValue, Scripted)
        .Field("OverrideVersions", &Self::OverrideVersions, Scripted)
        .Property("AppVersion", &Self::AppVersion, &Self::SetAppVersion, Scripted)
        .Property("ResVersion", &Self::ResVersion, &Self::SetResVersion, Scripted)
        .Property("AlphaVersion", &Self::AlphaVersion, &Self::SetAlphaVersion, Scripted)
        .Property("SubmitVersion", &Self::SubmitVersion, &Self::SetSubmitVersion, Scripted)
        .Property("LogUploadUri", &Self::LogUploadUri, &Self::SetLogUploadUri, Scripted)
        .Property("DefaultLangs", &Self::DefaultLangs, &Self::SetDefaultLangs, Scripted)
        .Property("UpdateAppByBrowser", &Self::UpdateAppByBrowser, &Self::SetUpdateAppByBrowser, Scripted)
        .Property("BuildType", &Self::BuildType, &Self::SetBuildType, Scripted)
        .Property("LogLevel", &Self::LogLevel, &Self::SetLogLevel, Scripted)
        .Property("ChannelId", &Self::ChannelId, &Self::SetChannelId, Scripted)
        .Property("MarketUrl", &Self::MarketUrl, &Self::SetMarketUrl, Scripted)
        .Property("ReportUrl", &Self::ReportUrl, &Self::SetReportUrl, Scripted)
        .Property("AddModule", &Self::AddModule, &Self::SetAddModule, Scripted)
        .Property("ExchangeBuild", &Self::ExchangeBuild, &Self::SetExchangeBuild, Scripted)
        .Property("LangsCodes", &Self::LangsCodes, &Self::SetLangsCodes, Scripted)
        .Property("DeployUrls", &Self::DeployUrls, &Self::SetDeployUrls, Scripted)
        .Property("AppPatchCDNs", &Self::AppPatchCDNs, &Self::SetAppPatchCDNs, Scripted)
        .Property("ResPatchCDNs", &Self::ResPatchCDNs, &Self::SetResPatchCDNs, Scripted)
        .Property("IsMicro", &Self::IsMicro, Scripted)
        .Property("IsValidChannel", &Self::IsValidChannel, Scripted);
}

bool GP_VersionHandle::LoadFromString(std::string_view text) {
    m_KeyValues = ParseFields(text);
    m_Lists.clear();
    return true;
}

std::string GP_VersionHandle::SaveToString() {
    return Json::MakeObject({m_KeyValues.begin(), m_KeyValues.end()}).Dump(GP_Util::kJsonIndent);
}

void GP_VersionHandle::CleanContent() {
    m_KeyValues.clear();
    m_Lists.clear();
}

void GP_VersionHandle::Override(const GP_VersionHandle& serverVersion) {
    const auto& overrides = serverVersion.OverrideVersions;
    if (!overrides) return;
    const auto found = overrides->find(ChannelId());
    if (found == overrides->end()) return;
    for (const auto& [key, value] : ParseFields(found->second)) m_KeyValues[key] = value;
}

std::string GP_VersionHandle::GetValue(const std::string& key) { return FieldOf(m_KeyValues, key, "GP_VersionHandle"); }

void GP_VersionHandle::SetValue(const std::string& key, const std::string& value) {
    if (GetValue(key) == value) return;
    m_KeyValues[key] = value;
    IsDirty = true;
}

bool GP_VersionHandle::IsMicro() {
    const std::string type = BuildType();
    return type == "MicroApp" || type == "MicroRes";
}

bool GP_VersionHandle::IsValidChannel() {
    const std::string channel = ChannelId();
    return !channel.empty() && channel != "0";
}

GP_VersionHandle::List GP_VersionHandle::GetList(const std::string& key) {
    if (!m_Lists.contains(key)) m_Lists.emplace(key, GP_Util::StringSplit(GetValue(key), ';'));
    return m_Lists[key];
}

void GP_VersionHandle::SetList(const std::string& key, const List& items) {
    m_Lists[key] = items;
    SetValue(key, text::Join(items, ";"));
}

Task<> GP_VersionHandle::CheckDownload(std::string url, Bytes content) {
    co_await UpdateSignature::CheckRemote(std::move(url), std::move(content));
}

}  // namespace noxa
