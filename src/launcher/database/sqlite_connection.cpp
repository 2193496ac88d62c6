#include "launcher/database/sqlite_connection.h"

#include <sqlite3.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/paths.h"

namespace noxa {
namespace {

constexpr size_t kQuotedCharacters = 200;

// Those that choose a folder for files, or change how the database's own file and the files beside it are journalled,
// locked, mapped or written back.
constexpr std::array kFilePragmas{"data_store_directory", "journal_mode",  "journal_size_limit",
                                  "locking_mode",         "mmap_size",     "temp_store_directory",
                                  "wal_autocheckpoint",   "wal_checkpoint"};

/// A statement works on the tables of its database and reaches no other file: it may not open one, detach one, set
/// how files are kept, nor load code. VACUUM INTO opens its target as an attached database, so it is refused with
/// ATTACH, whether a transaction is open or not.
int KeepToTheDatabase(void*, int action, const char* subject, const char* detail, const char*, const char*) {
    const auto is = [](const char* name, std::string_view wanted) {
        return name && text::EqualsIgnoringCase(name, wanted);
    };
    switch (action) {
        case SQLITE_ATTACH:
        case SQLITE_DETACH: return SQLITE_DENY;
        case SQLITE_PRAGMA:
            return std::ranges::any_of(kFilePragmas, std::bind_front(is, subject)) ? SQLITE_DENY : SQLITE_OK;
        case SQLITE_FUNCTION: return is(detail, "load_extension") ? SQLITE_DENY : SQLITE_OK;
        default: return SQLITE_OK;
    }
}

std::vector<SqliteConnection::Cell> CellsOf(sqlite3_stmt* row) {
    std::vector<SqliteConnection::Cell> cells(sqlite3_column_count(row));
    for (int column = 0; auto& cell : cells) {
        cell.isText = sqlite3_column_type(row, column) == SQLITE_TEXT;
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column))) {
            cell.text = std::string_view(text, sqlite3_column_bytes(row, column));
        }
        ++column;
    }
    return cells;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, Access access) : m_Database(nullptr, sqlite3_close) {
    const int mode = access == Access::Read ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(AbsolutePath(path).c_str(), &database, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    m_Database.reset(database);
    if (result != SQLITE_OK) Fail(path);
    if (sqlite3_set_authorizer(database, &KeepToTheDatabase, nullptr) != SQLITE_OK) Fail(path);
}

void SqliteConnection::Execute(std::string_view sql, const RowReader& onRow) {
    while (!sql.empty()) {
        sqlite3_stmt* prepared = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(m_Database.get(), sql.data(), static_cast<int>(sql.size()), &prepared, &rest)) Fail(sql);
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
        if (rest == sql.data()) throw Error("A statement cannot hold a NUL character");

        // There is none for white space or a comment.
        int result = statement ? sqlite3_step(prepared) : SQLITE_DONE;
        for (; result == SQLITE_ROW; result = sqlite3_step(prepared)) {
            if (onRow) onRow(CellsOf(prepared));
        }
        if (result != SQLITE_DONE) Fail(sql);
        sql.remove_prefix(rest - sql.data());
    }
}

std::string SqliteConnection::Quote(std::string_view text) { return "'" + text::Replace(text, "'", "''") + "'"; }

void SqliteConnection::Fail(std::string_view subject) const {
    throw Error(Format("{0}: {1}", sqlite3_errmsg(m_Database.get()), text::Substring(subject, 0, kQuotedCharacters)));
}

}  // namespace noxa
