/*
 * Runs the statements of the table files in an SQLite database in memory and returns its
 * serialised image.
 */
#include "pack/table_database.h"

#include <sqlite3.h>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/regex.h"

namespace noxa {

Bytes MakeTableDatabase(const FileSet& tables) {
    sqlite3* database = nullptr;
    const int opened = sqlite3_open(":memory:", &database);
    // Made before the check, since a failed open can still return a handle that has to be closed.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(database, sqlite3_close);
    if (opened != SQLITE_OK) throw Error(sqlite3_errstr(opened));

    // Tables run in the order of their names, and all in the same database.
    for (const auto& [name, content] : tables) {
        for (int number = 1; const std::string& line : text::Lines(AsText(content))) {
            // Gives both a bad escape and a failed statement their file and line.
            try {
                const int result = sqlite3_exec(database, Regex::Unescape(line).c_str(), nullptr, nullptr, nullptr);
                if (result != SQLITE_OK) throw Error(sqlite3_errmsg(database));
            } catch (const Error& error) {
                throw Error(Format("cfg/{0}, line {1}: {2}", name, number, error.what()));
            }
            ++number;
        }
    }

    sqlite3_int64 size = 0;
    const std::unique_ptr<uint8_t, void (*)(void*)> file(sqlite3_serialize(database, "main", &size, 0), sqlite3_free);
    // Copies the image before `file` frees it; a null image gives empty bytes.
    return file ? Bytes(file.get(), file.get() + size) : Bytes();
}

}  // namespace noxa
