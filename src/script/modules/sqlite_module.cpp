#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/text.h"
#include "script/binding/lua_api.h"
#include "script/binding/wide_integer.h"
#include "script/modules/modules.h"
#include "script/script_files.h"

namespace noxa {
namespace {

constexpr std::string_view kInMemory = ":memory:";

/// Why scripts may not open that database file so, or none. A name in the form of an address could name any file, and
/// SQLite reads such names whatever the flags say.
std::optional<std::string> Refusal(std::string_view path, bool writing) {
    if (path == kInMemory) return std::nullopt;
    if (text::ToLower(path.substr(0, 5)) == "file:") return "scripts may not open a database by its address";
    return script_files::Refusal(path, writing);
}

/// Keeps what a script's statements open to the folders that scripts may use: a database that is attached or
/// written by "VACUUM INTO", and the folder of temporary files, which belongs to the whole process.
int Authorize(void*, int action, const char* first, const char*, const char*, const char*) {
    if (action == SQLITE_ATTACH) return first && !Refusal(first, true) ? SQLITE_OK : SQLITE_DENY;
    if (action == SQLITE_PRAGMA && first) {
        const std::string pragma = text::ToLower(first);
        if (pragma == "temp_store_directory" || pragma == "data_store_directory") return SQLITE_DENY;
    }
    return SQLITE_OK;
}

/// Its environment table keeps its database from being collected.
struct Statement {
    static constexpr const char* kMetatable = "sqlite statement";

    int Finalize();

    sqlite3_stmt* handle = nullptr;
    Statement* next = nullptr;  // The open statements of a database form a list, so that closing can end them.
    Statement** link = nullptr;
    bool hasRow = false;
    bool temporary = false;  // Made for one loop, and finalised when that ends.
};

struct Database {
    static constexpr const char* kMetatable = "sqlite database";

    void Adopt(Statement& statement) {
        statement.next = std::exchange(statements, &statement);
        statement.link = &statements;
        if (statement.next) statement.next->link = &statement.next;
    }
    int Close() {
        if (runningCallbacks > 0) return SQLITE_BUSY;
        while (statements) statements->Finalize();
        return sqlite3_close_v2(std::exchange(handle, nullptr));
    }

    sqlite3* handle = nullptr;
    Statement* statements = nullptr;
    int runningCallbacks = 0;
};

int Statement::Finalize() {
    if (!handle) return SQLITE_OK;
    *link = next;
    if (next) next->link = link;
    return sqlite3_finalize(std::exchange(handle, nullptr));
}

template <class T>
T& CheckOpen(lua_State* lua) {
    T& self = CheckUserValue<T>(lua, 1);
    if (!self.handle) luaL_error(lua, "attempt to use a closed %s", T::kMetatable);
    return self;
}

int Give(lua_State* lua, int64_t number) {
    PushInteger(lua, WideInteger::Signed(number));
    return 1;
}

template <class T>
int IsOpen(lua_State* lua) {
    lua_pushboolean(lua, CheckUserValue<T>(lua, 1).handle != nullptr);
    return 1;
}

/// A method that hands the handle to a function of the library, and returns its number.
template <class T, auto Query>
int Ask(lua_State* lua) {
    return Give(lua, Query(CheckOpen<T>(lua).handle));
}

// Columns

using ColumnPusher = void (*)(lua_State*, const Statement&, int column);

void PushColumnName(lua_State* lua, const Statement& statement, int column) {
    lua_pushstring(lua, sqlite3_column_name(statement.handle, column));
}

void PushColumnType(lua_State* lua, const Statement& statement, int column) {
    lua_pushstring(lua, sqlite3_column_decltype(statement.handle, column));
}

void PushColumnValue(lua_State* lua, const Statement& statement, int column) {
    if (!statement.hasRow) luaL_error(lua, "misuse of function: the statement is on no row");
    sqlite3_stmt* handle = statement.handle;
    switch (sqlite3_column_type(handle, column)) {
        case SQLITE_NULL: return lua_pushnil(lua);
        case SQLITE_INTEGER: return PushInteger(lua, WideInteger::Signed(sqlite3_column_int64(handle, column)));
        case SQLITE_FLOAT: return lua_pushnumber(lua, sqlite3_column_double(handle, column));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(handle, column));
            return lua_pushlstring(lua, text, sqlite3_column_bytes(handle, column));
        }
        default: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle, column));
            return lua_pushlstring(lua, bytes ? bytes : "", sqlite3_column_bytes(handle, column));
        }
    }
}

enum class Shape { Array, Named, Unpacked };

template <ColumnPusher Push, Shape As>
int GetColumns(lua_State* lua) {
    const Statement& statement = CheckOpen<Statement>(lua);
    const int count = sqlite3_column_count(statement.handle);
    if (As == Shape::Unpacked) {
        luaL_checkstack(lua, count, "too many columns");
    } else {
        lua_createtable(lua, As == Shape::Array ? count : 0, As == Shape::Named ? count : 0);
    }
    for (int column = 0; column < count; ++column) {
        if (As == Shape::Named) PushColumnName(lua, statement, column);
        Push(lua, statement, column);
        if (As == Shape::Named) lua_rawset(lua, -3);
        if (As == Shape::Array) lua_rawseti(lua, -2, column + 1);
    }
    return As == Shape::Unpacked ? count : 1;
}

template <ColumnPusher Push>
int GetColumn(lua_State* lua) {
    const Statement& statement = CheckOpen<Statement>(lua);
    const int column = luaL_checkint(lua, 2);
    luaL_argcheck(lua, column >= 0 && column < sqlite3_column_count(statement.handle), 2, "index out of range");
    Push(lua, statement, column);
    return 1;
}

// Parameters

int BindValue(lua_State* lua, sqlite3_stmt* handle, int parameter, int index) {
    const int type = lua_type(lua, index);
    if (type <= LUA_TNIL) return sqlite3_bind_null(handle, parameter);
    if (type == LUA_TBOOLEAN) return sqlite3_bind_int(handle, parameter, lua_toboolean(lua, index));
    if (type == LUA_TSTRING) {
        const std::string_view text = TextAt(lua, index);
        return sqlite3_bind_text64(handle, parameter, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    const std::optional<WideInteger> integer = IntegerAt(lua, index);
    if (type == LUA_TNUMBER && (!integer || integer->isUnsigned)) {
        return sqlite3_bind_double(handle, parameter, lua_tonumber(lua, index));
    }
    if (!integer) return luaL_error(lua, "cannot bind a %s to parameter %d", luaL_typename(lua, index), parameter);
    return sqlite3_bind_int64(handle, parameter, static_cast<int64_t>(integer->bits));
}

int CheckParameter(lua_State* lua, sqlite3_stmt* handle) {
    const int parameter = luaL_checkint(lua, 2);
    luaL_argcheck(lua, parameter >= 1 && parameter <= sqlite3_bind_parameter_count(handle), 2, "index out of range");
    return parameter;
}

int Bind(lua_State* lua) {
    sqlite3_stmt* handle = CheckOpen<Statement>(lua).handle;
    return Give(lua, BindValue(lua, handle, CheckParameter(lua, handle), 3));
}

int BindBlob(lua_State* lua) {
    sqlite3_stmt* handle = CheckOpen<Statement>(lua).handle;
    const int parameter = CheckParameter(lua, handle);
    const std::string_view bytes = CheckText(lua, 3);
    return Give(lua, sqlite3_bind_blob64(handle, parameter, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}

int BindValues(lua_State* lua) {
    sqlite3_stmt* handle = CheckOpen<Statement>(lua).handle;
    const int given = lua_gettop(lua) - 1, count = sqlite3_bind_parameter_count(handle);
    if (given != count) return luaL_error(lua, "incorrect number of parameters (%d given, %d to bind)", given, count);
    int code = SQLITE_OK;
    for (int i = 1; i <= count && code == SQLITE_OK; ++i) code = BindValue(lua, handle, i, i + 1);
    return Give(lua, code);
}

int BindNames(lua_State* lua) {
    const int count = sqlite3_bind_parameter_count(CheckOpen<Statement>(lua).handle);
    luaL_checktype(lua, 2, LUA_TTABLE);
    int code = SQLITE_OK;
    for (int i = 1; i <= count && code == SQLITE_OK; ++i) {
        const char* name = sqlite3_bind_parameter_name(CheckOpen<Statement>(lua).handle, i);
        name && *name != '?' ? lua_pushstring(lua, name + 1) : lua_pushinteger(lua, i);
        lua_gettable(lua, 2);
        // The table's metamethod may have closed the statement.
        code = BindValue(lua, CheckOpen<Statement>(lua).handle, i, -1);
        lua_pop(lua, 1);
    }
    return Give(lua, code);
}

int ParameterName(lua_State* lua) {
    sqlite3_stmt* handle = CheckOpen<Statement>(lua).handle;
    lua_pushstring(lua, sqlite3_bind_parameter_name(handle, CheckParameter(lua, handle)));
    return 1;
}

// Running a statement

int Advance(Statement& statement) {
    const int code = sqlite3_step(statement.handle);
    statement.hasRow = code == SQLITE_ROW;
    return code;
}

int Step(lua_State* lua) {
    return Give(lua, Advance(CheckOpen<Statement>(lua)));
}

int Reset(lua_State* lua) {
    Statement& statement = CheckOpen<Statement>(lua);
    statement.hasRow = false;
    return Give(lua, sqlite3_reset(statement.handle));
}

int Finalize(lua_State* lua) {
    return Give(lua, CheckUserValue<Statement>(lua, 1).Finalize());
}

template <Shape As>
int NextRow(lua_State* lua) {
    Statement& statement = CheckOpen<Statement>(lua);
    const int code = Advance(statement);
    if (code == SQLITE_ROW) return GetColumns<PushColumnValue, As>(lua);

    if (code != SQLITE_DONE) lua_pushstring(lua, sqlite3_errmsg(sqlite3_db_handle(statement.handle)));
    statement.temporary ? statement.Finalize() : sqlite3_reset(statement.handle);
    return code == SQLITE_DONE ? 0 : luaL_error(lua, "%s", lua_tostring(lua, -1));
}

template <Shape As>
int StatementRows(lua_State* lua) {
    CheckOpen<Statement>(lua);
    lua_pushcfunction(lua, NextRow<As>);
    lua_pushvalue(lua, 1);
    return 2;
}

// The database

/// Pushes the first statement of the text at index 2, and the text that follows it. Returns the result code.
int PushStatement(lua_State* lua, Database& database) {
    const std::string_view sql = CheckText(lua, 2);
    Statement& statement = PushUserValue<Statement>(lua);
    lua_createtable(lua, 1, 0);
    lua_pushvalue(lua, 1);
    lua_rawseti(lua, -2, 1);
    lua_setfenv(lua, -2);

    const char* rest = "";
    const int code =
        sqlite3_prepare_v2(database.handle, sql.data(), static_cast<int>(sql.size()), &statement.handle, &rest);
    if (statement.handle) database.Adopt(statement);
    lua_pushstring(lua, rest);
    return code;
}

int Prepare(lua_State* lua) {
    if (const int code = PushStatement(lua, CheckOpen<Database>(lua)); code != SQLITE_OK) {
        lua_pushnil(lua);
        lua_pushinteger(lua, code);
    }
    return 2;
}

template <Shape As>
int DatabaseRows(lua_State* lua) {
    Database& database = CheckOpen<Database>(lua);
    if (PushStatement(lua, database) != SQLITE_OK) return luaL_error(lua, "%s", sqlite3_errmsg(database.handle));
    lua_pop(lua, 1);
    CheckUserValue<Statement>(lua, -1).temporary = true;
    lua_pushcfunction(lua, NextRow<As>);
    lua_insert(lua, -2);
    return 2;
}

/// The stack is (database, sql, callback, its first argument). An error must not unwind through the library, so it
/// is left on top of those.
int ReportRow(void* state, int count, char** values, char** names) {
    auto* lua = static_cast<lua_State*>(state);
    lua_pushvalue(lua, 3);
    lua_pushvalue(lua, 4);
    lua_pushinteger(lua, count);
    for (char** texts : {values, names}) {
        lua_createtable(lua, count, 0);
        for (int i = 0; texts && i < count; ++i) {
            lua_pushstring(lua, texts[i]);
            lua_rawseti(lua, -2, i + 1);
        }
    }
    if (lua_pcall(lua, 4, 1, 0) != 0) return 1;
    const bool stop = lua_tonumber(lua, -1) != 0;
    lua_pop(lua, 1);
    return stop;
}

int Exec(lua_State* lua) {
    Database& database = CheckOpen<Database>(lua);
    const char* sql = luaL_checkstring(lua, 2);
    lua_settop(lua, 4);
    const bool reported = !lua_isnil(lua, 3);
    if (reported) luaL_checktype(lua, 3, LUA_TFUNCTION);

    ++database.runningCallbacks;
    const int code = sqlite3_exec(database.handle, sql, reported ? ReportRow : nullptr, lua, nullptr);
    --database.runningCallbacks;
    return lua_gettop(lua) > 4 ? lua_error(lua) : Give(lua, code);
}

int ErrorMessage(lua_State* lua) {
    lua_pushstring(lua, sqlite3_errmsg(CheckOpen<Database>(lua).handle));
    return 1;
}

int Close(lua_State* lua) {
    return Give(lua, CheckUserValue<Database>(lua, 1).Close());
}

int OpenDatabase(lua_State* lua, const char* path, int flags) {
    flags &= ~SQLITE_OPEN_URI;
    if (auto refusal = Refusal(path, (flags & SQLITE_OPEN_READWRITE) != 0)) {
        lua_pushnil(lua);
        lua_pushinteger(lua, SQLITE_PERM);
        PushText(lua, *refusal);
        return 3;
    }
    Database& database = PushUserValue<Database>(lua);
    int code = sqlite3_open_v2(path, &database.handle, flags, nullptr);
    if (code == SQLITE_OK) code = sqlite3_set_authorizer(database.handle, Authorize, nullptr);
    if (code == SQLITE_OK) return 1;
    lua_pushnil(lua);
    lua_pushinteger(lua, code);
    lua_pushstring(lua, database.handle ? sqlite3_errmsg(database.handle) : sqlite3_errstr(code));
    database.Close();
    return 3;
}

constexpr int kDefaultFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

int Open(lua_State* lua) {
    return OpenDatabase(lua, luaL_checkstring(lua, 1), luaL_optint(lua, 2, kDefaultFlags));
}

int OpenMemory(lua_State* lua) {
    return OpenDatabase(lua, ":memory:", kDefaultFlags);
}

int Version(lua_State* lua) {
    lua_pushstring(lua, sqlite3_libversion());
    return 1;
}

constexpr luaL_Reg kStatementMethods[] = {
    {"isopen", IsOpen<Statement>},
    {"step", Step},
    {"reset", Reset},
    {"finalize", Finalize},
    {"bind", Bind},
    {"bind_blob", BindBlob},
    {"bind_values", BindValues},
    {"bind_names", BindNames},
    {"bind_parameter_count", Ask<Statement, sqlite3_bind_parameter_count>},
    {"bind_parameter_name", ParameterName},
    {"columns", Ask<Statement, sqlite3_column_count>},
    {"get_value", GetColumn<PushColumnValue>},
    {"get_values", GetColumns<PushColumnValue, Shape::Array>},
    {"get_uvalues", GetColumns<PushColumnValue, Shape::Unpacked>},
    {"get_named_values", GetColumns<PushColumnValue, Shape::Named>},
    {"get_name", GetColumn<PushColumnName>},
    {"get_names", GetColumns<PushColumnName, Shape::Array>},
    {"get_unames", GetColumns<PushColumnName, Shape::Unpacked>},
    {"get_type", GetColumn<PushColumnType>},
    {"get_types", GetColumns<PushColumnType, Shape::Array>},
    {"get_utypes", GetColumns<PushColumnType, Shape::Unpacked>},
    {"get_named_types", GetColumns<PushColumnType, Shape::Named>},
    {"rows", StatementRows<Shape::Array>},
    {"nrows", StatementRows<Shape::Named>},
    {"urows", StatementRows<Shape::Unpacked>},
    {},
};

constexpr luaL_Reg kDatabaseMethods[] = {
    {"isopen", IsOpen<Database>},
    {"close", Close},
    {"exec", Exec},
    {"execute", Exec},
    {"prepare", Prepare},
    {"rows", DatabaseRows<Shape::Array>},
    {"nrows", DatabaseRows<Shape::Named>},
    {"urows", DatabaseRows<Shape::Unpacked>},
    {"errcode", Ask<Database, sqlite3_errcode>},
    {"error_code", Ask<Database, sqlite3_errcode>},
    {"errmsg", ErrorMessage},
    {"error_message", ErrorMessage},
    {"changes", Ask<Database, sqlite3_changes>},
    {"total_changes", Ask<Database, sqlite3_total_changes>},
    {"last_insert_rowid", Ask<Database, sqlite3_last_insert_rowid>},
    {},
};

// clang-format off
#define CODE(name) {#name, SQLITE_##name}
constexpr std::pair<const char*, int> kConstants[] = {
    CODE(OK), CODE(ERROR), CODE(INTERNAL), CODE(PERM), CODE(ABORT), CODE(BUSY), CODE(LOCKED), CODE(NOMEM),
    CODE(READONLY), CODE(INTERRUPT), CODE(IOERR), CODE(CORRUPT), CODE(NOTFOUND), CODE(FULL), CODE(CANTOPEN),
    CODE(PROTOCOL), CODE(EMPTY), CODE(SCHEMA), CODE(TOOBIG), CODE(CONSTRAINT), CODE(MISMATCH), CODE(MISUSE),
    CODE(NOLFS), CODE(AUTH), CODE(FORMAT), CODE(RANGE), CODE(NOTADB), CODE(ROW), CODE(DONE),
    CODE(OPEN_READONLY), CODE(OPEN_READWRITE), CODE(OPEN_CREATE), CODE(OPEN_URI), CODE(OPEN_MEMORY)};
#undef CODE
// clang-format on

}  // namespace

int OpenSqliteModule(lua_State* lua) {
    constexpr luaL_Reg kStatementFinaliser[] = {{"__gc", Finalize}, {}};
    constexpr luaL_Reg kDatabaseFinaliser[] = {{"__gc", Close}, {}};
    constexpr luaL_Reg kFunctions[] = {{"open", Open}, {"open_memory", OpenMemory}, {"version", Version}, {}};
    DefineMetatable(lua, Statement::kMetatable, kStatementFinaliser, kStatementMethods);
    DefineMetatable(lua, Database::kMetatable, kDatabaseFinaliser, kDatabaseMethods);

    lua_newtable(lua);
    luaL_setfuncs(lua, kFunctions, 0);
    for (const auto& [name, code] : kConstants) {
        lua_pushinteger(lua, code);
        lua_setfield(lua, -2, name);
    }
    return 1;
}

}  // namespace noxa
