#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "resources/data/base_file.h"

namespace noxa {

enum class GP_BuildType { FullApp, FullRes, MicroApp, MicroRes };

using TextFields = OrderedMap<std::string, std::string>;
/// The value of a key. One that is missing is logged as a warning of `owner`, and added with an empty value.
std::string& FieldOf(TextFields& fields, const std::string& key, std::string_view owner);

/// "version.json": a flat map of texts that describes one build and its content. Members that nothing here knows
/// survive a load and a save.
///
/// Reading changes the record: a missing key is logged, reads as empty, and is part of the next save. A download is
/// taken only with the publisher's signature (`UpdateSignature`).
class GP_VersionHandle final : public GP_JsonFile {
public:
    using List = std::vector<std::string>;

    static void Describe(TypeBuilder<GP_VersionHandle>& type);

    /// Replaces the whole content; a text that cannot be parsed leaves it as it was.
    bool LoadFromString(std::string_view text) override;
    std::string SaveToString() override;
    void CleanContent();
    /// Merges in what the server's record holds for this record's channel in its `OverrideVersions`.
    void Override(const GP_VersionHandle& serverVersion);

    std::string GetValue(const std::string& key);
    /// Marks the record dirty, but never saves it.
    void SetValue(const std::string& key, const std::string& value);

    std::string AppVersion() { return GetValue("AppVersion"); }
    std::string ResVersion() { return GetValue("ResVersion"); }
    std::string AlphaVersion() { return GetValue("AlphaVersion"); }
    std::string SubmitVersion() { return GetValue("SubmitMode"); }
    std::string LogUploadUri() { return GetValue("LogUploadUri"); }
    std::string DefaultLangs() { return GetValue("DefaultLangs"); }
    std::string UpdateAppByBrowser() { return GetValue("UpdateAppByBrowser"); }
    std::string BuildType() { return GetValue("BuildType"); }
    std::string LogLevel() { return GetValue("LogLevel"); }
    std::string ChannelId() { return GetValue("ChannelId"); }
    std::string MarketUrl() { return GetValue("MarketUrl"); }
    std::string ReportUrl() { return GetValue("ReportUrl"); }
    std::string AddModule() { return GetValue("AddModule"); }
    bool ExchangeBuild() { return GetValue("ExchangeBuild") == "true"; }

    void SetAppVersion(const std::string& value) { SetValue("AppVersion", value); }
    void SetResVersion(const std::string& value) { SetValue("ResVersion", value); }
    void SetAlphaVersion(const std::string& value) { SetValue("AlphaVersion", value); }
    void SetSubmitVersion(const std::string& value) { SetValue("SubmitMode", value); }
    void SetLogUploadUri(const std::string& value) { SetValue("LogUploadUri", value); }
    void SetDefaultLangs(const std::string& value) { SetValue("DefaultLangs", value); }
    void SetUpdateAppByBrowser(const std::string& value) { SetValue("UpdateAppByBrowser", value); }
    void SetBuildType(const std::string& value) { SetValue("BuildType", value); }
    void SetLogLevel(const std::string& value) { SetValue("LogLevel", value); }
    void SetChannelId(const std::string& value) { SetValue("ChannelId", value); }
    void SetMarketUrl(const std::string& value) { SetValue("MarketUrl", value); }
    void SetReportUrl(const std::string& value) { SetValue("ReportUrl", value); }
    void SetAddModule(const std::string& value) { SetValue("AddModule", value); }
    void SetExchangeBuild(bool on) { SetValue("ExchangeBuild", on ? "true" : "false"); }

    /// A list is stored joined by ";". It is split once, and kept until the next load.
    List LangsCodes() { return GetList("LangsCodes"); }
    List DeployUrls() { return GetList("DeployUrls"); }
    List AppPatchCDNs() { return GetList("AppPatchCDNs"); }
    List ResPatchCDNs() { return GetList("ResPatchCDNs"); }

    void SetLangsCodes(const List& items) { SetList("LangsCodes", items); }
    void SetDeployUrls(const List& items) { SetList("DeployUrls", items); }
    void SetAppPatchCDNs(const List& items) { SetList("AppPatchCDNs", items); }
    void SetResPatchCDNs(const List& items) { SetList("ResPatchCDNs", items); }

    /// Whether the build ships only part of its content.
    bool IsMicro();
    bool IsValidChannel();

    /// JSON objects by channel id. Only scripts set it.
    std::optional<TextFields> OverrideVersions;

protected:
    Task<> CheckDownload(std::string url, Bytes content) override;

private:
    List GetList(const std::string& key);
    void SetList(const std::string& key, const List& items);

    TextFields m_KeyValues;
    TextMap<List> m_Lists;
};

}  // namespace noxa
