#pragma once

#include <string>

namespace noxa {

/// Which bundles have language variants, from "abi18ninfo.txt" in the data folder. A main file ends in "assetbundle"
/// and a variant in "lang_<code>". These codes are not the launcher's: the main language is "zhcn".
struct I18NManager {
    /// Takes the code from "LangCode" in "config.ini" and reads the table; a missing one is empty.
    static void LoadAbI18NInfo();
    static void SetLangCode(std::string langCode);

    /// The current language's file of a main bundle, which is the main one unless the table lists a variant.
    static std::string GetABI18NPath(const std::string& abpath);
    static std::string GetMainAssetBundle(const std::string& path);

    /// The codes that are installed, separated by ",".
    static void SetLangCodes(std::string_view all);
    static bool HaveLangCode(const std::string& langCode);
    /// Whether a bundle's main file is of use with those codes.
    static bool NeedOriginAB(const std::string& originAbFuulPath);
};

}  // namespace noxa
