/*
 * Keeps text styles by number and answers lookups through one shared manager. A load instances a
 * template, and once that has arrived its styles go into the dictionary that GetTextStyleInfo
 * searches. The template's list and the dictionary share the style objects, so a change made to a
 * style that was found shows up for whoever asks for that number next.
 */
#include "ui/text/styles/text_style_manager.h"

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "framework/assets/resource_manager.h"
#include "framework/lua/lua_helper.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

struct FirstManager {
    Ref<TextStyleManager> manager;
};

std::string ToolFile(std::string_view relativePath) {
    std::string path = text::Replace(Util::ProjectAssetPath(), "\\", "/").append(relativePath);
    MakeParentFolders(path);
    return path;
}

}  // namespace

void TextStyleManager::Describe(TypeBuilder<TextStyleManager>& type) {
    using Self = TextStyleManager;
    type.Field("assetBundle", &Self::assetBundle, Stored)
        .Field("assetName", &Self::assetName, Stored)
        .Static("Instance", &Instance, Scripted)
        .Static("GetTextStyleInfo", &GetTextStyleInfo, Scripted)
        .StaticProperty("TextStyleCfgFilePath", &TextStyleCfgFilePath, Scripted)
        .StaticProperty("TextStyleCfgExcelFilePath", &TextStyleCfgExcelFilePath, Scripted)
        .Method("LoadTextStyleInfos", &Self::LoadTextStyleInfos, Scripted);
}

TextStyleManager* TextStyleManager::Instance() {
    return Service<FirstManager>().manager.Get();
}

void TextStyleManager::OnCreate() {
    // A second manager created while the first lives leaves the slot alone. Once the first is
    // gone, the next one created takes it.
    if (!Instance()) Service<FirstManager>().manager = this;
}

std::shared_ptr<TextStyleInfo> TextStyleManager::GetTextStyleInfo(int id) {
    if (const TextStyleManager* manager = Instance()) {
        if (const auto found = manager->m_TextStyleDic.find(id); found != manager->m_TextStyleDic.end())
            return found->second;
    }
    // Its id is -1, not the number asked for, and changes to it reach no other caller.
    return std::make_shared<TextStyleInfo>();
}

std::string TextStyleManager::TextStyleCfgFilePath() {
    return ToolFile("/Config/text_style_cfg.json");
}

std::string TextStyleManager::TextStyleCfgExcelFilePath() {
    return ToolFile("/Arts_velmor/UIRes/TextStyle/text_style_cfg.xlsx");
}

void TextStyleManager::LoadTextStyleInfos(std::string bundle, std::string asset) {
    assetBundle = std::move(bundle);
    assetName = std::move(asset);
    ResourceManager* assets = LuaHelper::GetResManager();
    if (!assets) return;
    // The load can finish after this manager is gone, so the callback holds a Ref and tests it
    // instead of capturing a bare this.
    assets->InstanceAsset(assetBundle, assetName, [self = Ref(this)](SceneObject* styles, const Value&) {
        if (self) self->OnTaskLoaded(styles);
    });
}

void TextStyleManager::OnTaskLoaded(const SceneObject* styles) {
    const auto* list = styles ? styles->GetComponent<TextStyleList>() : nullptr;
    if (!list) return;
    for (const auto& style : list->GetAllTextStyleInfos()) {
        // An existing number is left as it is: of styles numbered 3, 5 and 3, the second 3 is
        // dropped.
        if (style) m_TextStyleDic.try_emplace(style->id, style);
    }
}

}  // namespace noxa
