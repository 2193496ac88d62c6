/*
 * Turns a code and its arguments into text in the current language. One table, shared through
 * Service, holds the texts: the built-in English ones until the first load, then those that
 * Publish picks from the language's column. LoadFromString parses a file, publishes it and copies
 * the result into the object, while UpdateDicByNation publishes the held texts again after a
 * change of language. Lookups go through FindItem, then I18N puts the code before prompts and
 * I18NFormat fills in the arguments.
 */
#include "resources/data/localization.h"

#include "engine/os/regex.h"
#include "resources/base/loader_settings.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

using Item = GP_Localization::Item;
using Texts = std::vector<std::string>;

/// What the launcher can say before its texts are read, when reading them or an earlier step fails: the generic
/// error, the buttons and the prompts, in English.
std::map<GP_CODE, Item> BuiltInTexts() {
    using enum GP_CODE;
    constexpr int kOk = 2;  // A prompt's buttons: two digits each, the first button's left, so 302 is Quit and OK.
    // The prompts begin with a space because I18N puts the code in parentheses right before them.
    const std::initializer_list<std::tuple<GP_CODE, int, const char*>> texts{
        {Inner_Common, 0, "{0}"},
        {Short_Cancel, 0, "Cancel"},
        {Short_Ok, 0, "OK"},
        {Short_QuitGame, 0, "Quit"},
        {Short_EnsureUpdate, 0, "Update"},
        {Short_EnsureFix, 0, "Repair"},
        {Short_Notice, 0, "Notice"},
        {Prompt_FixApplication, 105, " Check the game's files, and fetch the damaged ones again?"},
        {Prompt_NeedMoreStorgeSpace, 302, " The game needs {0} of free storage. Make room, then try again."},
        {Prompt_NoNetworkReachable, kOk, " There is no network connection."},
        {Prompt_UpdateWitoutWIFI, 304, " You are not on Wi-Fi. Download over mobile data?"},
        {Prompt_CannotUpdateRes, 3, " No update server is available. Please come back later."},
        {Prompt_AppVersionTooLow, 4, " This version is too old. Please install the latest one."},
        {Prompt_RestartToUpdate, kOk, " A new version is out. Restart the game to get it."},
        {Prompt_CloseInstances, kOk, " The game's other windows will be closed for the update."},
        {Prompt_RestartToApplyUpdate, kOk, " Restart the game to finish the update."},
        {Prompt_UpdateResEnsure, 104, " An update is ready. Download it over mobile data?"},
        {Prompt_LoadClientVersionFailed, kOk, " A file of the installed game cannot be read. Try again?"},
        {Prompt_ReleaseFileFailed, kOk, " The game's files cannot be unpacked. Try again?"},
        {Prompt_LoadServerVersionFailed, kOk, " The server cannot be reached. Check your connection, then try again."},
        {Prompt_UpdateAppFailed, 304, " The new application could not be downloaded or installed."},
        {Prompt_UpdateResFailed, 304, " The update failed. Check your connection, then try again."},
        {Prompt_FixApplicationFailed, 305, " A file could not be fetched again."},
        {Prompt_EnterGameFailed, kOk, " The game could not start: its step {1} failed."},
        {Prompt_LoadLauncherSettingFailed, kOk, " The launcher's settings cannot be read."},
    };
    std::map<GP_CODE, Item> items;
    for (const auto& [code, promptId, word] : texts) items[code] = {.Code = code, .PromptId = promptId, .Word = word};
    return items;
}

// Holds the texts in every loaded language and, by code, the ones in the current language. nations
// names the columns of an item's words. Lookups read byCode, so it alone is locked, and calls to
// Publish must not overlap.
struct TextTable {
    /// Changes nothing if it throws.
    void Publish(Texts newNations, std::vector<Item> newItems) {
        const auto nation = std::ranges::find(newNations, LoaderSettings::LangsCode());
        // With nations A, B and C, language C gives column 2. A language that is not listed falls
        // back to column 0.
        const size_t column = nation == newNations.end() ? 0 : nation - newNations.begin();
        std::map<GP_CODE, Item> chosen;
        for (Item& item : newItems) {
            if (column >= item.words.size())
                throw Error(Format("Text {0} has no word in column {1}", item.Code, column));
            item.Word = item.words[column];
            // The copy for byCode is made after Word is set, since lookups use Word and not words.
            if (!chosen.emplace(item.Code, item).second) throw Error(Format("Text {0} is listed twice", item.Code));
        }
        // The parameters are copies, so the moves also work when UpdateDicByNation passes the
        // table's own lists.
        nations = std::move(newNations);
        items = std::move(newItems);
        const std::lock_guard lock(mutex);
        byCode = std::move(chosen);
    }

    Texts nations;
    std::vector<Item> items;
    std::mutex mutex;                                 // Guards `byCode`.
    std::map<GP_CODE, Item> byCode = BuiltInTexts();  // Until the first load.
};

Texts ReadTexts(const Json& array) {
    Texts texts;
    if (array.IsNull()) return texts;
    for (const Json& text : array.Items()) texts.push_back(text.AsString());
    return texts;
}

Json WriteTexts(const Texts& texts) {
    return Json::MakeArray({texts.begin(), texts.end()});
}

Item ReadItem(const Json& object) {
    const auto number = [&](const char* key) { return object[key].IsNull() ? 0 : object[key].AsInteger(); };
    // A "Word" in the file is not read, because Publish sets it from words.
    return {.Code = static_cast<GP_CODE>(number("Code")),
            .PromptId = static_cast<int>(number("PromptId")),
            .words = ReadTexts(object["words"])};
}

}  // namespace

void GP_Localization::UpdateDicByNation() {
    TextTable& table = Service<TextTable>();
    table.Publish(table.nations, table.items);
}

std::optional<Item> GP_Localization::FindItem(GP_CODE code) {
    TextTable& table = Service<TextTable>();
    const std::lock_guard lock(table.mutex);
    const auto found = table.byCode.find(code);
    // Returns a copy, so that the caller holds nothing inside the map once the lock is released.
    return found == table.byCode.end() ? std::nullopt : std::optional(found->second);
}

std::string GP_Localization::I18N(GP_CODE code, int& promptId) {
    const auto item = FindItem(code);
    // Set before the early return, so that it is also defined for Unknow, whose text is empty. A
    // code without an item gets 0.
    promptId = item ? item->PromptId : 0;
    if (code == GP_CODE::Unknow) return {};
    const std::string text = item ? item->Word : ToText(code);
    // Both bounds are exclusive. The arguments are filled in later by I18NFormat, so the text
    // still has its placeholders here.
    return code > GP_CODE::Prompt_Begin && code < GP_CODE::Prompt_End ? Format("({0}){1}", code, text) : text;
}

std::string GP_Localization::I18N(GP_CODE code) {
    int promptId = 0;
    return I18N(code, promptId);
}

std::string GP_Localization::I18NFormat(GP_CODE code, int& promptId, const GP_IErrorData::Arguments& args) {
    const std::string text = I18N(code, promptId);
    // Without arguments the text does not go through the formatter, so a placeholder such as {0}
    // stays in it.
    return args ? Fill(text, std::vector<FormatArg>(args->begin(), args->end())) : text;
}

std::string GP_Localization::I18NFormat(GP_CODE code, const GP_IErrorData::Arguments& args) {
    int promptId = 0;
    return I18NFormat(code, promptId, args);
}

std::string GP_Localization::I18NFormat(const GP_IErrorData& error, int& promptId) {
    return I18NFormat(error.ErrorCode(), promptId, error.ErrorArgs());
}

std::string GP_Localization::Fill(const std::string& pattern, std::span<const FormatArg> args) {
    try {
        return FormatWith(pattern, args);
    } catch (const Error&) {
        // When formatting fails, the pattern itself is shown, so that reporting an error does not
        // raise another.
        return pattern;
    }
}

bool GP_Localization::LoadFromString(std::string_view text) {
    Texts newNations;
    std::vector<Item> newItems;
    GP_Util::DecodeJson(text, [&](const Json& object) {
        newNations = ReadTexts(object["nations"]);
        // A file without "items" gives an empty list, not an error.
        if (const Json* listed = object.Find("items")) {
            std::ranges::transform(listed->Items(), std::back_inserter(newItems), ReadItem);
        }
    });
    for (Item& item : newItems) {
        // Must happen before Publish, which copies one of these words into Word.
        for (std::string& word : item.words) word = Regex::Unescape(word);
    }

    TextTable& table = Service<TextTable>();
    table.Publish(std::move(newNations), std::move(newItems));
    // Read back from the table, because the local lists have been moved away and the table's items
    // have Word set.
    nations = table.nations;
    items = table.items;
    return true;
}

std::string GP_Localization::SaveToString() {
    Json::Array listed;
    for (const Item& item : items) {
        listed.push_back(GP_Util::JsonRecord({{"Code", static_cast<int>(item.Code)},
                                              {"PromptId", item.PromptId},
                                              {"Word", item.Word},
                                              {"words", WriteTexts(item.words)}}));
    }
    Json::Members members{{"nations", WriteTexts(nations)}, {"items", Json::MakeArray(std::move(listed))}};
    // The base's members go into the same object, after nations and items.
    std::ranges::move(BaseMembers(), std::back_inserter(members));
    return GP_Util::JsonRecord(std::move(members)).Dump();
}

}  // namespace noxa
