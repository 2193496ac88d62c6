#pragma once

#include "engine/reflect/serializer.h"
#include "engine/reflect/type_builder.h"
#include "resources/base/patcher_util.h"
#include "resources/data/file_handle.h"
#include "resources/data/version_handle.h"

namespace noxa {

/// A file handle whose content is the stored members of a described record `T`.
template <class T>
class GP_JsonFileHandle : public GP_ContentFileHandle<T> {
public:
    GP_JsonFileHandle() = default;
    explicit GP_JsonFileHandle(const std::string& path) { this->LoadFromFile(path); }

    FileContent::EnumDataType DataType() const override { return FileContent::EnumDataType::String; }
    /// Fills the present content, which does not count as a change.
    bool LoadFromString(std::string_view text) override {
        GP_Util::DecodeJson(text, ViewOf(this->m_Content));
        return true;
    }
    std::string SaveToString() override { return GP_Util::EncodeJson(ViewOf(this->m_Content), true); }

    std::string ClassName() const { return ReadableTypeName(typeid(*this)); }

    /// For a map that is part of the content. A missing key is logged and added with an empty value.
    std::string GetValue(TextFields& map, const std::string& key) const { return FieldOf(map, key, ClassName()); }
    void SetValue(TextFields& map, const std::string& key, const std::string& value) {
        if (GetValue(map, key) == value) return;
        map[key] = value;
        this->ContentChanged();
    }
};

}  // namespace noxa
