#pragma once

#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

namespace noxa {

/// One table of game data: the client's columns of each row, by the row's key. docs/framework.md gives the format.
class SingleConfig {
public:
    using Row = std::vector<std::string>;

    static void Describe(TypeBuilder<SingleConfig>& type);

    explicit SingleConfig(std::string fullPath) : FullPath(std::move(fullPath)) {}

    /// Takes the cells of a file's line: line 0 is a comment, line 1 the header, and the rest are rows.
    void UpdateWords(int index, const Row& words);

    std::optional<Row> GetLine(std::string_view key) const;
    /// These two are in the order of the file.
    std::vector<std::string> GetLineKeys() const;
    std::vector<Row> GetLineVaLues() const;
    std::vector<std::string> GetFieldNames() const { return FieldNames; }
    /// Throws if a key column is not one of the client's.
    std::vector<std::string> GetKeyNames() const;

    std::string FullPath;
    OrderedMap<std::string, Row> LineDatas;

private:
    void TakeHeader(const Row& cells);
    void TakeRow(int index, const Row& cells);
    std::string KeyOf(int index, const Row& cells) const;

    std::optional<size_t> ValidIndex;
    std::vector<size_t> KeyIndexes;
    std::vector<size_t> FieldIndexes;
    std::vector<std::string> FieldNames;
};

}  // namespace noxa
