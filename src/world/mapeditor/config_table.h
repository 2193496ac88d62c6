#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "world/mapeditor/config_property.h"

namespace noxa {

/// One row of a table: its cells, and the typed values that its template makes of them.
class ME_SingleConfigItem {
public:
    virtual ~ME_SingleConfigItem() = default;

    /// Orders two keys: by value if both are integers, else as texts.
    static int Compare(std::string_view x, std::string_view y) { return CompareAsIntegers(x, y).value_or(x.compare(y)); }

    /// Its key cells as they would be saved, joined by "_"; "Content" without any. Throws if the row lacks one.
    std::string GetKey();
    /// Cells to values, and back. The first answers whether all could be read.
    bool LoadProperties();
    void SaveProperties();

    /// A value that the template does not have reads as `fallback`, and is not written.
    template <class T>
    T GetValue(const std::string& name, T fallback = {}) const {
        const auto found = Properties.find(name);
        return found == Properties.end() ? fallback : found->second.GetValue<T>();
    }

    template <class T>
    void SetValue(const std::string& name, const T& value) {
        if (const auto found = Properties.find(name); found != Properties.end()) found->second.SetValue(value);
    }

    std::shared_ptr<const ME_ConfigTemplate> Template = std::make_shared<ME_ConfigTemplate>();
    std::string Error;
    int LineIndex = 0;  ///< In its file, from 0.
    std::vector<std::string> SourceWords;
    std::map<std::string, ME_SingleConfigProperty> Properties;
};

/// A table file of any kind. A "txt" table is GB2312, with a header and then a row of tab-separated cells a line; a
/// "lua" table is one row that the template's patterns pick out of a script, and cannot be saved.
class ME_ConfigTable : public ME_ConfigBase {
public:
    /// A row whose key is taken is dropped, and a cell may be unreadable; both show in `Error`, and the load succeeds.
    bool LoadFile(std::string_view path) override;
    /// The rows go in the order of their keys as texts.
    bool SaveFile(std::string_view path) override;

    /// For all rows; `Error` becomes theirs.
    bool LoadProperties();
    void SaveProperties();

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    std::string HeaderStr;  ///< Each line ends with a line feed.
    std::map<std::string, std::shared_ptr<ME_SingleConfigItem>> Items;

private:
    virtual std::shared_ptr<const ME_ConfigTemplate> GetTemplate() const = 0;
    virtual std::shared_ptr<ME_SingleConfigItem> MakeRow() const = 0;

    bool HasSoundTemplate() const { return GetTemplate() && !GetTemplate()->IsError(); }
    void ReadRows();
    void AddRow(int line, std::vector<std::string> cells);
    std::string TableText();
};

/// The tables whose rows are `Row`s. They share one template, which the editor sets.
template <class Row>
class ME_SingleConfig final : public ME_ConfigTable {
public:
    static inline std::shared_ptr<ME_ConfigTemplate> Template;

    /// Orders the names of two table files.
    static int Compare(std::string_view x, std::string_view y) { return Template ? Template->CompareFileNames(x, y) : x.compare(y); }

    /// Null for an unknown key.
    std::shared_ptr<Row> Find(const std::string& key) const {
        const auto found = Items.find(key);
        return found == Items.end() ? nullptr : std::dynamic_pointer_cast<Row>(found->second);
    }

private:
    std::shared_ptr<const ME_ConfigTemplate> GetTemplate() const override { return Template; }
    std::shared_ptr<ME_SingleConfigItem> MakeRow() const override { return std::make_shared<Row>(); }
};

}  // namespace noxa
