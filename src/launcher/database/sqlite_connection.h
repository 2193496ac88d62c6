#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace noxa {

/// An open database. Every failure throws `Error` with SQLite's reason, and closing rolls an open transaction back.
///
/// Its statements reach no file but the database's own: ATTACH, DETACH (and so VACUUM INTO), `load_extension` and the
/// pragmas that choose folders or change how files are journalled, locked or mapped are refused as "not authorized".
class SqliteConnection {
public:
    enum class Access { Read, ReadWriteCreate };

    struct Cell {
        std::string_view text;  ///< Empty for NULL.
        bool isText = false;
    };
    using RowReader = std::function<void(std::span<const Cell>)>;

    SqliteConnection(const std::string& path, Access access);

    /// Runs every statement of the text. The cells that `onRow` gets are only good during that call.
    void Execute(std::string_view sql, const RowReader& onRow = {});

    /// A name or a text between single quotes, whatever it holds.
    static std::string Quote(std::string_view text);

private:
    [[noreturn]] void Fail(std::string_view subject) const;

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_Database;
};

}  // namespace noxa
