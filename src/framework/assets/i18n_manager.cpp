/*
 * Picks the language variant of an asset bundle. One shared LanguageTable holds the current
 * language, the variants listed for each bundle and the codes given to SetLangCodes.
 * LoadAbI18NInfo fills the first two, and the path functions then only read them.
 */
#include "framework/assets/i18n_manager.h"

#include <set>

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

constexpr const char* kMainLanguage = "zhcn";
constexpr const char* kMainExtension = "assetbundle";
/// The manifest's bundle, which has no extension.
constexpr const char* kManifestBundle = "StreamingAssets";

struct LanguageTable {
    std::string currLangCode = kMainLanguage;
    std::string currLangCodeAbExt = kMainExtension;
    TextMap<std::set<std::string>> abI18NInfo;
    std::set<std::string> allOtherLangCode;
};

LanguageTable& Table() {
    return Service<LanguageTable>();
}

std::string WithExtension(const std::string& path, std::string_view extension) {
    if (path.empty() || path == kManifestBundle) return path;
    // Finds whichever comes last, a dot or a slash, so a dot in a folder's name is no extension:
    // "a.b/icon" becomes "a.b/icon.lang_en", and "ui/icon.assetbundle" becomes "ui/icon.lang_en".
    const size_t last = path.find_last_of("./");
    const bool hasExtension = last != std::string::npos && path[last] == '.';
    return Util::StringConcat(hasExtension ? path.substr(0, last) : path, ".", extension);
}

}  // namespace

void I18NManager::LoadAbI18NInfo() {
    SetLangCode(Util::GetSystemConfig("LangCode"));
    Table().abI18NInfo.clear();
    try {
        for (const std::string& line : text::Lines(ReadTextFile(JoinPath(Util::DataPath(), "abi18ninfo.txt")))) {
            const auto fields = text::Split(line, '|');
            // The line "ui/icon.assetbundle|en|jp" lists two variants. A line without a code is
            // skipped, and repeated bundles are merged.
            if (fields.size() >= 2) Table().abI18NInfo[fields.front()].insert(fields.begin() + 1, fields.end());
        }
    } catch (const Error&) {
        // A game in one language has no table.
    }
}

void I18NManager::SetLangCode(std::string langCode) {
    // Must come before the next line, which moves the code away.
    Table().currLangCodeAbExt = langCode == kMainLanguage ? kMainExtension : "lang_" + langCode;
    Table().currLangCode = std::move(langCode);
}

std::string I18NManager::GetABI18NPath(const std::string& abpath) {
    const LanguageTable& table = Table();
    const auto codes = table.abI18NInfo.find(abpath);
    const bool hasVariant = codes != table.abI18NInfo.end() && codes->second.contains(table.currLangCode);
    return hasVariant ? WithExtension(abpath, table.currLangCodeAbExt) : abpath;
}

std::string I18NManager::GetMainAssetBundle(const std::string& path) {
    return WithExtension(path, kMainExtension);
}

void I18NManager::SetLangCodes(std::string_view all) {
    // Empty text leaves the set empty, which NeedOriginAB takes as needing every original.
    const auto codes = all.empty() ? std::vector<std::string>() : text::Split(all, ',');
    Table().allOtherLangCode = {codes.begin(), codes.end()};
}

bool I18NManager::HaveLangCode(const std::string& langCode) {
    return Table().allOtherLangCode.contains(langCode);
}

// The original can be left out only when codes are set, the main language is not among them and
// the table lists the bundle.
bool I18NManager::NeedOriginAB(const std::string& originAbFuulPath) {
    return Table().allOtherLangCode.empty() || HaveLangCode(kMainLanguage) ||
           !Table().abI18NInfo.contains(originAbFuulPath);
}

}  // namespace noxa
