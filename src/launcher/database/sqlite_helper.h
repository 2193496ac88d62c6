#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "launcher/database/sqlite_connection.h"

namespace noxa {

class GP_FileListItem;

/// Patches the configuration database, and describes how two databases differ. It keeps no state, and runs on the
/// caller's thread.
struct GP_SqliteHelper {
    using Items = std::vector<std::shared_ptr<GP_FileListItem>>;
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;

    /// Drops the table and the index named after each file of both lists, then runs the added files, which lie in the
    /// data folder and hold one escaped statement a line. It is one transaction: a failure is logged and thrown, and
    /// leaves the database as it was. `onProcess` gets the number of files applied so far.
    static void UpdateSqlite(const std::string& sourceDB, const Items& addList, const Items& delList,
                             const std::function<void(int)>& onProcess = {});

    /// What turns the source into the target, table by table. It is a report, and not SQL that can be run.
    static std::string CompareSqliteDB(const std::string& sourceDB, const std::string& targetDB);
    /// The deleted, updated and inserted rows of one table, from `lines1` to `lines2`.
    static std::string CompareSqliteTable(const Rows& lines1, const Rows& lines2, const std::string& tableName,
                                          const std::string& tableSql);

    /// Creation statements by table name.
    static OrderedMap<std::string, std::string> GetAllTablesInDB(SqliteConnection& connection);
    static Rows GetAllLinesInTable(SqliteConnection& connection, const std::string& tableName);
    /// A text as a quoted literal on one line; any other value as it stands.
    static std::string GetTableValue(std::string_view value, bool isText);

    /// Understands statements of the form `CREATE TABLE t('a','b',PRIMARY KEY('a'))`: no types and no blanks. A key
    /// that is not a column gets the index -1.
    static void TableSqlToColumnNames(const std::string& tableSql, std::vector<int>& keyIndexes, Row& columnNames);
    /// These two throw for an index outside a row.
    static Row SubArrayByIndexes(const Row& array, const std::vector<int>& indexes);
    static bool CompareTableKeys(const Row& values1, const Row& values2, const std::vector<int>& indexes);
    static bool CompareTableValues(const Row& values1, const Row& values2) { return values1 == values2; }
};

}  // namespace noxa
