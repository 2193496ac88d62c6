#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "launcher/database/sqlite_helper.h"

namespace noxa {
namespace {

using Row = GP_SqliteHelper::Row;
using Rows = GP_SqliteHelper::Rows;

constexpr std::string_view kKeyPrefix = "PRIMARY KEY(";

std::string WithoutQuotes(std::string_view name) {
    const size_t first = name.find_first_not_of('\'');
    if (first == std::string_view::npos) return {};
    return std::string(name.substr(first, name.find_last_not_of('\'') - first + 1));
}

/// "a=1", "b=2" and so on, joined.
std::string Assignments(const Row& names, const Row& values, std::string_view separator) {
    Row pairs;
    for (size_t i = 0; i < names.size(); ++i) pairs.push_back(names[i] + "=" + values[i]);
    return text::Join(pairs, separator);
}

std::string Block(const std::string& header, const Row& lines) {
    return lines.empty() ? std::string() : Format("{0}\n{1}\n{2}\n", header, lines.size(), text::Join(lines, "\n"));
}

/// The difference of two versions of a table.
class TableDifference {
public:
    TableDifference(const Rows& before, const Rows& after, const std::string& tableSql) : m_Inserted(after) {
        GP_SqliteHelper::TableSqlToColumnNames(tableSql, m_Keys, m_Columns);
        for (const Row& row : before) {
            const auto same = std::ranges::find_if(m_Inserted, std::bind_front(GP_SqliteHelper::CompareTableValues, row));
            if (same == m_Inserted.end()) {
                m_Deleted.push_back(row);
            } else {
                m_Inserted.erase(same);
            }
        }
        if (!m_Keys.empty()) PairRowsByKey();
    }

    std::string Text(const std::string& table) const {
        Row deleted, inserted;
        for (const Row& row : m_Deleted) deleted.push_back(text::Join(Identity(row), "|"));
        for (const Row& row : m_Inserted) inserted.push_back("(" + text::Join(row, ",") + ")");

        const Row names = Identity(m_Columns);
        Row placeholders;
        for (size_t i = 0; i < names.size(); ++i) placeholders.push_back("{" + ToText(i) + "}");

        return Block(Format("DELETE FROM {0} WHERE {1}", table, Assignments(names, placeholders, " AND ")), deleted) +
               Block(Format("UPDATE {0} SET ", table), m_Updates) +
               Block(Format("INSERT INTO {0} VALUES ", table), inserted);
    }

private:
    /// The values that tell a row from the others.
    Row Identity(const Row& row) const { return m_Keys.empty() ? row : GP_SqliteHelper::SubArrayByIndexes(row, m_Keys); }

    /// A deletion and an insertion of one key are an update.
    void PairRowsByKey() {
        for (size_t i = m_Inserted.size(); i-- > 0;) {
            const auto old = std::ranges::find_if(
                m_Deleted, [&](const Row& row) { return GP_SqliteHelper::CompareTableKeys(row, m_Inserted[i], m_Keys); });
            if (old == m_Deleted.end()) continue;
            m_Updates.push_back(UpdateLine(*old, m_Inserted[i]));
            m_Deleted.erase(old);
            m_Inserted.erase(m_Inserted.begin() + i);
        }
    }

    std::string UpdateLine(const Row& before, const Row& after) const {
        Row changes;
        for (size_t i = 0; i < m_Columns.size(); ++i) {
            if (before.at(i) != after.at(i)) changes.push_back(m_Columns[i] + "=" + after[i]);
        }
        return text::Join(changes, ",") + " WHERE " + Assignments(Identity(m_Columns), Identity(after), " AND ");
    }

    std::vector<int> m_Keys;
    Row m_Columns;
    Rows m_Deleted;
    Rows m_Inserted;
    Row m_Updates;
};

}  // namespace

std::string GP_SqliteHelper::CompareSqliteDB(const std::string& sourceDB, const std::string& targetDB) {
    SqliteConnection source(sourceDB, SqliteConnection::Access::Read);
    SqliteConnection target(targetDB, SqliteConnection::Access::Read);
    const auto sourceTables = GetAllTablesInDB(source);

    std::string script;
    for (const auto& [name, sql] : GetAllTablesInDB(target)) {
        Rows before;
        if (const auto old = sourceTables.find(name); old == sourceTables.end()) {
            script += sql + "\n";
        } else if (old->second != sql) {
            script += "DROP TABLE " + name + "\n" + sql + "\n";
        } else {
            before = GetAllLinesInTable(source, name);
        }
        const std::string rows = CompareSqliteTable(before, GetAllLinesInTable(target, name), name, sql);
        if (!rows.empty()) script += rows + "\n";
    }
    return script;
}

std::string GP_SqliteHelper::CompareSqliteTable(const Rows& lines1, const Rows& lines2, const std::string& tableName,
                                                const std::string& tableSql) {
    return TableDifference(lines1, lines2, tableSql).Text(tableName);
}

OrderedMap<std::string, std::string> GP_SqliteHelper::GetAllTablesInDB(SqliteConnection& connection) {
    OrderedMap<std::string, std::string> tables;
    connection.Execute("select * from sqlite_master where type='table'",
                       [&](auto cells) { tables[std::string(cells[1].text)] = cells[4].text; });
    return tables;
}

Rows GP_SqliteHelper::GetAllLinesInTable(SqliteConnection& connection, const std::string& tableName) {
    Rows rows;
    connection.Execute("select * from " + SqliteConnection::Quote(tableName), [&](auto cells) {
        Row& row = rows.emplace_back();
        for (const auto& cell : cells) row.push_back(GetTableValue(cell.text, cell.isText));
    });
    return rows;
}

std::string GP_SqliteHelper::GetTableValue(std::string_view value, bool isText) {
    return isText ? SqliteConnection::Quote(text::Replace(value, "\n", "\\n")) : std::string(value);
}

void GP_SqliteHelper::TableSqlToColumnNames(const std::string& tableSql, std::vector<int>& keyIndexes,
                                            Row& columnNames) {
    const size_t open = tableSql.find('(');
    if (open == std::string::npos || open + 1 == tableSql.size()) throw Error("There are no columns in " + tableSql);
    keyIndexes.clear();
    columnNames.clear();

    for (const std::string& piece : text::Split(tableSql.substr(open + 1, tableSql.size() - open - 2), ',')) {
        if (keyIndexes.empty() && !piece.starts_with(kKeyPrefix)) {
            columnNames.push_back(WithoutQuotes(piece));
            continue;
        }
        const std::string key = WithoutQuotes(text::Replace(text::Replace(piece, kKeyPrefix, ""), ")", ""));
        const auto column = std::ranges::find(columnNames, key);
        keyIndexes.push_back(column == columnNames.end() ? -1 : static_cast<int>(column - columnNames.begin()));
    }
}

Row GP_SqliteHelper::SubArrayByIndexes(const Row& array, const std::vector<int>& indexes) {
    Row picked;
    for (const int index : indexes) {
        if (index < 0 || index >= std::ssize(array)) throw Error(Format("The table has no column {0}", index));
        picked.push_back(array[index]);
    }
    return picked;
}

bool GP_SqliteHelper::CompareTableKeys(const Row& values1, const Row& values2, const std::vector<int>& indexes) {
    return SubArrayByIndexes(values1, indexes) == SubArrayByIndexes(values2, indexes);
}

}  // namespace noxa
