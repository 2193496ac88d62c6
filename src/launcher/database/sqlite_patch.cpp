/*
 * Applies a patch to the configuration database in a single transaction. The tables and indexes
 * named after the listed files are dropped first, then the files of the add list are run line by
 * line over the same connection. An exception on the way skips the commit, and closing the
 * connection undoes the work.
 */
#include "engine/core/log.h"
#include "engine/core/threads.h"
#include "engine/os/encoding.h"
#include "engine/os/files.h"
#include "engine/os/regex.h"
#include "launcher/database/sqlite_helper.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"
#include "resources/data/file_list.h"

namespace noxa {
namespace {

void DropTables(SqliteConnection& database, const GP_SqliteHelper::Items& files) {
    for (const auto& file : files) {
        // The name is the file's without folder and extension: "cfg/item.txt" drops 'item'. IF
        // EXISTS lets a name be missing or occur in both lists.
        const std::string name = SqliteConnection::Quote(std::filesystem::path(file->R).stem().native());
        database.Execute("DROP TABLE IF EXISTS " + name);
        database.Execute("DROP INDEX IF EXISTS " + name);
    }
}

void RunChangeFile(SqliteConnection& database, const std::string& path) {
    const std::string content = DecodeFileText(ReadFile(path), Encoding::Utf8);
    const CancelToken shutdown = ShutdownToken();
    for (auto start = content.begin(); start != content.end();) {
        // Either character ends a line, so "\r\n" gives an extra empty line, for which `Execute`
        // does nothing.
        const auto end = std::find_if(start, content.end(), [](char c) { return c == '\n' || c == '\r'; });
        const std::string_view line(start, end);
        start = end == content.end() ? end : end + 1;

        ThrowIfCancelled(shutdown);
        if (line.find('\\') == std::string_view::npos) {
            database.Execute(line);
        } else {
            // Unescaping after the split keeps an escaped line break inside its statement.
            database.Execute(Regex::Unescape(line));
        }
    }
}

}  // namespace

void GP_SqliteHelper::UpdateSqlite(const std::string& sourceDB, const Items& addList, const Items& delList,
                                   const std::function<void(int)>& onProcess) {
    const Stopwatch watch;
    SqliteConnection database(sourceDB, SqliteConnection::Access::ReadWriteCreate);
    // IMMEDIATE takes the write lock now, so a locked database fails before anything is dropped.
    database.Execute("BEGIN IMMEDIATE");
    try {
        DropTables(database, delList);
        DropTables(database, addList);
        for (int applied = 0; const auto& file : addList) {
            RunChangeFile(database, GP_Util::CombinePath(GP_Util::PersistentDataPath(), file->R));
            // This comes before COMMIT: a full count does not yet mean that the patch is stored.
            if (onProcess) onProcess(++applied);
        }
        database.Execute("COMMIT");
    } catch (const std::exception& error) {
        Log::Error(ErrorText::Of(error).ToString());
        throw;  // The connection closes, which rolls back.
    }
    GP_Debug::Log("UpdateSqlite {0}ms", watch.Milliseconds());
}

}  // namespace noxa
