#pragma once

#include "ui/text/styles/text_style_info.h"

namespace noxa {

/// Holds the numbered text styles, which it reads from templates with a `TextStyleList`.
class TextStyleManager final : public Component {
public:
    static void Describe(TypeBuilder<TextStyleManager>& type);

    /// The first one that was created, for as long as it lives; else null.
    static TextStyleManager* Instance();
    /// A new default style for an unknown number, and while there is no manager.
    static std::shared_ptr<TextStyleInfo> GetTextStyleInfo(int id);

    /// Where content tools keep the styles. Asking makes the file's folder.
    static std::string TextStyleCfgFilePath();
    static std::string TextStyleCfgExcelFilePath();

    /// Adds a template's styles once it has loaded. The first style of a number stays, across loads too.
    void LoadTextStyleInfos(std::string bundle, std::string asset);

    std::string assetBundle;  ///< These two name the template that was last asked for.
    std::string assetName;

private:
    void OnCreate() override;
    void OnTaskLoaded(const SceneObject* styles);

    std::unordered_map<int, std::shared_ptr<TextStyleInfo>> m_TextStyleDic;
};

}  // namespace noxa
