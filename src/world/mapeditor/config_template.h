#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/os/regex.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

/// A record of the map editor that lives in a file. A failure is logged, kept in `Error`, and answered with false.
class ME_ConfigBase {
public:
    virtual ~ME_ConfigBase() = default;

    /// Here they only note the path, and answer whether a file can be there.
    virtual bool LoadFile(std::string_view path);
    virtual bool SaveFile(std::string_view path);

    bool IsError() const { return !Error.empty(); }
    std::string FileName() const;

    std::string Error;
    std::string FullPath;

protected:
    /// Runs `work`. Its exception becomes the error, as the text of `failureKey`.
    bool Attempt(std::string_view failureKey, const std::function<void()>& work);
};

/// One named value of a row.
struct ME_ConfigTemplateItem {
    static void Describe(TypeBuilder<ME_ConfigTemplateItem>& type);

    std::vector<int> Indexes;  ///< Its cells.
    std::string Name;
    std::string Type;      ///< "Int32", "Single", "String", "Vector3" or "Vector3[]".
    std::string RegexStr;  ///< Finds it in a "lua" table.

    std::optional<noxa::Regex> Regex = {};
};

/// Says, for one kind of table, which cells form which values and which form the key. It is kept as JSON.
class ME_ConfigTemplate final : public ME_ConfigBase {
public:
    static void Describe(TypeBuilder<ME_ConfigTemplate>& type);

    /// What the file leaves out stays as it is.
    bool LoadFile(std::string_view path) override;
    bool SaveFile(std::string_view path) override;

    /// An item's cells; none for an unknown name.
    std::vector<int> GetNameIndex(const std::string& name) const;
    /// Orders two table files by the number that `FileNameRegex` captures, or else as texts.
    int CompareFileNames(std::string_view x, std::string_view y) const;

    auto begin() const { return Items.begin(); }
    auto end() const { return Items.end(); }

    std::string FileNameRegex;
    int HeaderLine = 0;  ///< How many lines of a "txt" table are not rows.
    std::vector<int> KeyIndexes;
    std::string Extension;                    ///< "txt" or "lua".
    std::vector<std::string> CreateTemplate;  ///< The editor's cells for a new row.
    std::vector<ME_ConfigTemplateItem> Items;

private:
    void Compile();

    std::optional<Regex> m_FileNamePattern;
    std::map<std::string, std::vector<int>> m_NameToIndex;
};

/// Negative, zero or positive. None unless both are integers.
std::optional<int> CompareAsIntegers(std::string_view x, std::string_view y);

}  // namespace noxa
