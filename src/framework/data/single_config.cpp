#include "framework/data/single_config.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/regex.h"
#include "engine/reflect/type_builder.h"

namespace noxa {
namespace {

/// A script's walk over the rows that a table had when the walk began.
struct RowEnumerator {
    struct Pair {
        static void Describe(TypeBuilder<Pair>& type) {
            type.Field("Key", &Pair::Key, Scripted | ReadOnly).Field("Value", &Pair::Cells, Scripted | ReadOnly);
        }

        std::string Key;
        SingleConfig::Row Cells;
    };

    static void Describe(TypeBuilder<RowEnumerator>& type) {
        type.Method(
                "MoveNext", [](RowEnumerator& self) { return ++self.moves <= self.pairs.size(); }, Scripted)
            .Property("Current", &RowEnumerator::Current, Scripted)
            .Method(
                "Dispose", [](RowEnumerator& self) { self.pairs.clear(); }, Scripted);
    }

    static std::shared_ptr<RowEnumerator> Over(const SingleConfig& table) {
        auto walk = std::make_shared<RowEnumerator>();
        for (const auto& [key, row] : table.LineDatas) walk->pairs.push_back({key, row});
        return walk;
    }

    std::optional<Pair> Current() const {
        return moves >= 1 && moves <= pairs.size() ? std::optional(pairs[moves - 1]) : std::nullopt;
    }

    std::vector<Pair> pairs;
    size_t moves = 0;
};

std::string WithoutTags(std::string_view cell) {
    static const Regex Rgx_AttrData(R"(\[K\]|\[C\]|\[S\]|\[Log\(.+\)\])");
    return Rgx_AttrData.Replace(cell, "");
}

}  // namespace

void SingleConfig::Describe(TypeBuilder<SingleConfig>& type) {
    type.Constructor<std::string>()
        .Field("FullPath", &SingleConfig::FullPath, Scripted | ReadOnly)
        .Method("GetLine", &SingleConfig::GetLine, Scripted)
        .Method("GetLineKeys", &SingleConfig::GetLineKeys, Scripted)
        .Method("GetLineVaLues", &SingleConfig::GetLineVaLues, Scripted)
        .Method("GetFieldNames", &SingleConfig::GetFieldNames, Scripted)
        .Method("GetKeyNames", &SingleConfig::GetKeyNames, Scripted)
        .Method("GetEnumerator", &RowEnumerator::Over, Scripted);
}

void SingleConfig::UpdateWords(int index, const Row& words) {
    if (index == 1) TakeHeader(words);
    if (index > 1) TakeRow(index, words);
}

void SingleConfig::TakeHeader(const Row& cells) {
    // A header without a validity column keeps the one of the parse before, which reloaded tables rely on.
    KeyIndexes.clear();
    FieldIndexes.clear();
    FieldNames.clear();
    for (size_t column = 0; column < cells.size(); ++column) {
        std::string name = WithoutTags(cells[column]);
        if (name == "valid") {
            ValidIndex = column;
            continue;
        }
        const bool isKey = text::Contains(cells[column], "[K]");
        if (isKey) KeyIndexes.push_back(column);
        if (text::Contains(cells[column], "[C]")) {
            FieldIndexes.push_back(column);
            FieldNames.push_back(std::move(name));
        } else if (isKey) {
            Log::Error("Config Error! Key is not a client field.");
        }
    }
}

void SingleConfig::TakeRow(int index, const Row& cells) {
    if (ValidIndex && (*ValidIndex >= cells.size() || cells[*ValidIndex] != "1")) return;
    if (FieldIndexes.empty() || FieldIndexes.back() >= cells.size()) return;

    const auto [entry, isFirst] = LineDatas.try_emplace(KeyOf(index, cells));
    if (!isFirst) return;
    entry->second.reserve(FieldIndexes.size());
    for (const size_t column : FieldIndexes) {
        entry->second.push_back(text::Replace(text::Replace(cells[column], "\\t", "\t"), "\\n", "\n"));
    }
}

std::string SingleConfig::KeyOf(int index, const Row& cells) const {
    if (KeyIndexes.empty()) return ToText(index);
    if (KeyIndexes.back() >= cells.size()) throw Error(Format("Line {0} ends before its key", index));
    std::string key = cells[KeyIndexes.front()];
    for (const size_t column : std::span(KeyIndexes).subspan(1)) key.append("_").append(cells[column]);
    return key;
}

std::optional<SingleConfig::Row> SingleConfig::GetLine(std::string_view key) const {
    const auto found = LineDatas.find(key);
    return found == LineDatas.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::string> SingleConfig::GetLineKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, row] : LineDatas) keys.push_back(key);
    return keys;
}

std::vector<SingleConfig::Row> SingleConfig::GetLineVaLues() const {
    std::vector<Row> rows;
    for (const auto& [key, row] : LineDatas) rows.push_back(row);
    return rows;
}

std::vector<std::string> SingleConfig::GetKeyNames() const {
    std::vector<std::string> names;
    for (const size_t column : KeyIndexes) {
        const auto field = std::ranges::find(FieldIndexes, column);
        if (field == FieldIndexes.end())
            throw Error(Format("Key column {0} of {1} is no client field", column, FullPath));
        names.push_back(FieldNames[field - FieldIndexes.begin()]);
    }
    return names;
}

}  // namespace noxa
