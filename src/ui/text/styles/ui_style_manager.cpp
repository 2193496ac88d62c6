/*
 * Reads a JSON table of colours and looks its entries up by key. The first lookup triggers the
 * reading if it has not happened yet, and a reload empties the map before filling it again.
 */
#include "ui/text/styles/ui_style_manager.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

/// Whatever kind of value it is.
std::string TextOf(const Json& entry, std::string_view member) {
    // A missing member throws, while a null one gives an empty text. A number such as 20 comes
    // back as its JSON text.
    const Json* value = entry.Find(member);
    if (!value) throw Error(Format("An entry has no \"{0}\"", member));
    return value->IsString() ? value->AsString() : value->IsNull() ? "" : value->Dump();
}

}  // namespace

const UIStyle_ColorInfo* UIStyleManager::GetStyleSettingByKey(std::string_view key) {
    if (!m_Read) ReloadSetting();
    const auto found = m_TextStyleDic.find(key);
    return found != m_TextStyleDic.end() ? &found->second : nullptr;
}

void UIStyleManager::ReloadSetting() {
    const std::string path = text::Replace(Util::DataPath(), "\\", "/") + "/Config/ui_color_setting.json";
    RunLogged(
        [&] {
            const std::string content = FileExists(path) ? ReadTextFile(path) : "";
            if (content.empty()) return;
            // Set before parsing, so a file with a fault is not parsed again at every lookup.
            m_Read = true;
            m_TextStyleDic.clear();
            const Json sheets = Json::Parse(content);
            if (sheets.Items().empty()) throw Error("The table is empty");
            for (const Json& entry : sheets.Items().front().Items()) Add(entry);
        },
        path);
}

void UIStyleManager::Add(const Json& entry) {
    const std::string key = TextOf(entry, "key");
    // The first entry of a key wins.
    if (key.empty() || m_TextStyleDic.contains(key)) return;
    const Color color = Color::FromHtml(TextOf(entry, "colorCode")).value_or(Color::white);
    // Read before the map is touched, so an entry that lacks a member throws without leaving a
    // half-filled one behind.
    const std::string id = TextOf(entry, "id"), name = TextOf(entry, "name"), fontSize = TextOf(entry, "fontSize");
    m_TextStyleDic[key] = {id, key, name, color, fontSize};
}

}  // namespace noxa
