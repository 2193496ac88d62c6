#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/format.h"
#include "resources/data/base_file.h"

namespace noxa {

/// "launcheri18n.json": the launcher's texts by code, with a column for each language. The lookups are static, serve
/// any thread, use the file that was loaded last, and never fail.
class GP_Localization final : public GP_JsonFile {
public:
    struct Item {
        GP_CODE Code = GP_CODE::Unknow;
        /// Of a prompt, the codes of its two buttons, two digits each. Of a progress line, whether it shows sizes.
        int PromptId = 0;
        std::string Word;  ///< The text in the chosen language.
        std::vector<std::string> words;
    };

    /// Chooses the column of the launcher's language, or else the first. Throws for an item without a word there and
    /// for a code that is listed twice. It drops the built-in text of `Inner_Common`, so a file must have its own.
    static void UpdateDicByNation();
    static std::optional<Item> FindItem(GP_CODE code);

    /// A code without a text reads as its number, and a prompt has its number in brackets in front.
    static std::string I18N(GP_CODE code, int& promptId);
    static std::string I18N(GP_CODE code);
    /// Without arguments the placeholders stay.
    static std::string I18NFormat(GP_CODE code, int& promptId, const GP_IErrorData::Arguments& args);
    static std::string I18NFormat(GP_CODE code, const GP_IErrorData::Arguments& args);
    static std::string I18NFormat(const GP_IErrorData& error, int& promptId);
    /// Formats a text that came from the file. One that does not suit its arguments is shown as it stands.
    static std::string Fill(const std::string& pattern, std::span<const FormatArg> args);

    /// Words are unescaped once more after the JSON's own escapes. A failure leaves the texts in use as they were.
    bool LoadFromString(std::string_view text) override;
    std::string SaveToString() override;

    std::vector<std::string> nations;
    std::vector<Item> items;
};

}  // namespace noxa
