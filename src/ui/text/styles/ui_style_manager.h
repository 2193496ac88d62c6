#pragma once

#include "engine/core/ordered_map.h"
#include "engine/math/color.h"
#include "framework/startup/singleton.h"

namespace noxa {

class Json;

struct UIStyle_ColorInfo {
    std::string id;
    std::string key;
    std::string name;
    Color color = Color::white;
    std::string fontSize = "20";
};

/// The colour table "Config/ui_color_setting.json" of the data folder, which styles texts until the scripts can.
class UIStyleManager final : public Singleton<UIStyleManager> {
public:
    /// Null for an unknown key; valid until the next reload. Until a file with content has been read, each lookup
    /// looks for it again, since it may arrive after the first.
    const UIStyle_ColorInfo* GetStyleSettingByKey(std::string_view key);
    /// A fault is logged, and the entries before it stay. A missing or empty file changes nothing.
    void ReloadSetting();

private:
    void Init() override { ReloadSetting(); }
    void Add(const Json& entry);

    TextMap<UIStyle_ColorInfo> m_TextStyleDic;
    bool m_Read = false;  // A file with content was found, whatever its entries gave.
};

}  // namespace noxa
