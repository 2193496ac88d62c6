/*
 * Runs Lua snippets in a script state and checks the modules scripts can load: bit, cjson,
 * lsqlite3 and protobuf_c, as well as the absence of ffi. Results that should succeed are asserted
 * in Lua itself, while refusals go through LuaError and are matched by a piece of their message.
 * The protobuf tests share a fixture in which protoc compiles the schemas and encodes a sample
 * message, so the Lua module is held against an independent encoder. Globals set from C++ carry
 * paths, bytes and lent addresses into the snippets, and they last from one snippet to the next
 * within a test.
 */
#include <cstdlib>

#include "script/raw_address.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using testing::HasSubstr;

using ModulesTest = test::LuaTest;

// Looks in package.loaded and package.preload as well as calling require, because an entry in
// either table would give a script the module by another way.
TEST_F(ModulesTest, ScriptsHaveNoForeignFunctionInterface) {
    EXPECT_THAT(LuaError("require('ffi')"), HasSubstr("module 'ffi' not found"));
    RunLua("assert(package.loaded.ffi == nil and package.preload.ffi == nil)");
}

// 5 xor 3 is 101 xor 011, which gives 110, or 6. The null must survive the round trip as a value
// of its own, since a plain nil would drop off the end of the Lua array. For broken text cjson
// raises an error, while cjson.safe returns nil.
TEST_F(ModulesTest, BitAndJsonAreLoaded) {
    RunLua(R"(
        assert(require("bit").bxor(5, 3) == 6)
        assert(require("cjson").encode(require("cjson").decode('{"a":[1,null]}')) == '{"a":[1,null]}')
        assert(not pcall(require("cjson").decode, "{") and require("cjson.safe").decode("{") == nil))");
}

TEST_F(ModulesTest, SqliteStoresAndReadsEveryKindOfValue) {
    // Writing the file also makes the data folder, which SQLite does not do by itself. SQLite
    // takes a file of no bytes for an empty database.
    home.Write("data/items.db", "");
    SetGlobal("path", home / "data/items.db");
    // The parameters are :id as 1, $name as 2 and ? as 3. Row 2 gives no value for the third,
    // which must then read as nil and not keep the 1.5 of row 1, and its number 7 becomes "7"
    // through the TEXT column. The id 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // it travels as an Int64. Stepping again with the same id breaks the primary key. Closing the
    // database must also close the statement that is still open, and the second half reads
    // everything back from the file.
    RunLua(R"lua(
        local sqlite = require "lsqlite3"
        local db = sqlite.open(path)
        assert(db:exec("CREATE TABLE item(id INTEGER PRIMARY KEY, name TEXT, data)") == sqlite.OK)
        local insert = db:prepare("INSERT INTO item VALUES(:id, $name, ?)")
        local function Run() assert(insert:step() == sqlite.DONE and insert:reset() == sqlite.OK) end
        insert:bind_values(1, "sword", 1.5); Run()
        insert:bind_names{id = 2, name = 7}; Run()
        local wide = Engine.Int64.New("9007199254740993")
        insert:bind(1, wide); insert:bind_blob(3, "a\0b"); Run()
        assert(db:changes() == 1 and db:last_insert_rowid() == wide)
        assert(insert:step() == sqlite.CONSTRAINT and db:errmsg():find("UNIQUE"))
        assert(db:close() == sqlite.OK and not db:isopen() and not insert:isopen())

        db = sqlite.open(path, sqlite.OPEN_READONLY)
        local rows = {}
        for row in db:nrows("SELECT * FROM item") do rows[row.id] = row end
        assert(rows[1].data == 1.5 and rows[2].name == "7" and rows[2].data == nil and rows[wide].data == "a\0b")
        for row in db:rows("SELECT count(*) FROM item") do assert(row[1] == 3) end

        local query = db:prepare("SELECT id, name FROM item WHERE id = ?")
        for _, wanted in ipairs{1, 2} do
            local found
            query:bind_values(wanted)
            for id, name in query:urows() do found = id end
            assert(found == wanted)
        end
        assert(query:step() == sqlite.ROW and query:get_value(0) == 2 and query:get_name(1) == "name")
        assert(query:get_named_values().id == 2 and query:get_names()[1] == "id" and query:finalize() == sqlite.OK))lua");
}

TEST_F(ModulesTest, SqliteReportsMisuse) {
    // SQLite creates a missing file but not the folders above it, so opening this path fails.
    SetGlobal("missing", home / "data/no/such/folder/x.db");
    // The db variable is global on purpose, as the cases below go on using it. The exec callback
    // gets its values as text, so 4 arrives as "4". Closing inside the callback is refused as busy
    // because the statement is still running, and the returned 1 makes exec stop with ABORT.
    RunLua(R"(
        db = sqlite3.open_memory()
        local none, code = db:prepare("SELEC")
        assert(none == nil and code == sqlite3.ERROR and db:errcode() == code)
        assert(select(2, sqlite3.open(missing)) == sqlite3.CANTOPEN)
        assert(db:exec("SELECT 4 AS n", function(tag, count, values, names)
            assert(tag == "tag" and values[1] == "4" and names[1] == "n" and db:close() == sqlite3.BUSY)
            return 1
        end, "tag") == sqlite3.ABORT))");
    // The order matters at the end: the last but one case closes db inside its loop, and the last
    // relies on finding it closed. The UNION yields two rows so that the loop asks for another
    // after the close. The abs case prepares without trouble and fails only when stepped, because
    // the smallest 64-bit integer has no positive counterpart.
    const std::pair<const char*, const char*> cases[] = {
        {"db:exec('SELECT 1', function() error('inside') end)", "inside"},
        {"db:nrows('SELECT * FROM absent')", "no such table"},
        {"for _ in db:rows('SELECT abs(-9223372036854775808)') do end", "overflow"},
        {"db:prepare('SELECT 1'):get_value(0)", "no row"},
        {"db:prepare('SELECT ?'):bind(2, 0)", "out of range"},
        {"db:prepare('SELECT ?'):bind_values({})", "cannot bind a table"},
        {"for _ in db:rows('SELECT 1 UNION SELECT 2') do db:close() end", "closed sqlite statement"},
        {"db:exec('SELECT 1')", "closed sqlite database"},
    };
    for (const auto& [code, message] : cases) EXPECT_THAT(LuaError(code), HasSubstr(message)) << code;
}

// Gives each test the loaded module as the global pb, the message bytes as the global expected,
// and the same bytes in C++ as encoded.
class ProtobufTest : public test::LuaTest {
protected:
    ProtobufTest() {
        // This file is proto2, so a missing required id is an error, an unset count reads as 5,
        // and plain is not packed. Item contains itself through inner, which the tests use for
        // nesting and for a cycle.
        home.Write("item.proto", R"(syntax = "proto2"; package game;
            enum Rank { COMMON = 1; RARE = 2; }
            message Item { required int32 id = 1; optional Rank rank = 2; optional int32 count = 3 [default = 5];
                           optional Item inner = 4; repeated sint32 plain = 5; })");
        // In proto3 the numbers of packed are packed by default and an unset level reads as 0, so
        // one message covers both syntaxes.
        home.Write("hero.proto", R"(syntax = "proto3"; package game; import "item.proto";
            message Hero { int64 id = 1; uint64 mask = 2; string name = 3; repeated int32 packed = 4;
                           repeated Item items = 5; map<string, float> speeds = 6; bytes data = 7; bool alive = 8;
                           sfixed64 time = 9; double exact = 10; uint32 level = 11; })");
        // The id is -(2^53 + 1) and the mask is 2^64 - 1, neither of which a double can hold. The
        // map has a single entry because the order of map entries in encoded bytes is not fixed,
        // and the tests compare bytes.
        home.Write("hero.txt", R"(id: -9007199254740993 mask: 18446744073709551615 name: "Ann" packed: [1, -2, 300]
            items { id: 1 rank: RARE inner { id: 2 } plain: [-1, 1] } items { id: 3 }
            speeds { key: "run" value: 1.5 } data: "a\0b" alive: true time: 12 exact: 0.1)");
        // Without --include_imports the set would lack item.proto, which hero.proto needs.
        SetGlobal("descriptors", Protoc("--include_imports -o /dev/stdout hero.proto"));
        // The inner assignment keeps the bytes in the fixture as well, so that tests can lend out
        // their address.
        SetGlobal("expected", encoded = Protoc("--encode=game.Hero hero.proto < hero.txt"));
        // Registering the same set a second time must be accepted.
        RunLua("pb = require 'protobuf_c'; pb.register(descriptors); pb.register(descriptors)");
    }

    // Runs in the home folder, where the schemas lie, and collects the standard output in the file
    // out, which each call overwrites. A failing command marks the test as failed but does not end
    // it.
    std::string Protoc(std::string_view arguments) {
        EXPECT_EQ(std::system(Format("cd '{0}' && protoc {1} > out", home.Path(), arguments).c_str()), 0);
        return home.Read("out");
    }

    std::string encoded;
};

TEST_F(ProtobufTest, AgreesWithProtoc) {
    LentBytes lent;
    // The bytes belong to the fixture, so they outlive both the lending and the snippet.
    SetGlobal("address", lent.Lend(AsBytes(encoded)));
    // The comparison is byte for byte. The id goes in as a string and the mask as an unsigned
    // 64-bit literal, and rank goes in by name but comes back as the number 2. The second item
    // reads count as 5 only by default, yet encoding the decoded message must give the same bytes,
    // so defaults that were read may not be written out as set fields.
    RunLua(R"(
        assert(expected == pb.encode("game.Hero", {
            id = "-9007199254740993", mask = 18446744073709551615ULL, name = "Ann", packed = {1, -2, 300},
            items = {{id = 1, rank = "RARE", inner = {id = 2}, plain = {-1, 1}}, {id = 3}},
            speeds = {run = 1.5}, data = "a\0b", alive = true, time = 12, exact = 0.1}))

        local hero = pb.decode("game.Hero", expected)
        assert(tostring(hero.id) == "-9007199254740993" and tostring(hero.mask) == "18446744073709551615")
        assert(hero.packed[2] == -2 and hero.speeds.run == 1.5 and hero.data == "a\0b" and hero.level == 0)
        local first, second = unpack(hero.items)
        assert(first.rank == 2 and first.inner.id == 2 and second.count == 5 and not second.inner and #second.plain == 0)
        assert(pb.encode("game.Hero", hero) == expected)
        assert(pb.decode("game.Hero", address, #expected).name == "Ann"))");
}

TEST_F(ProtobufTest, RefusesBadInput) {
    // The first call cuts off the last byte. No bytes at all are well-formed for protobuf, but the
    // required id of an Item is then missing.
    RunLua("assert(pb.decode('game.Hero', expected:sub(1, -2)) == nil and pb.decode('game.Item', '') == nil)");
    // 2^31 is 2147483648, one above the largest int32. The last case would recurse without end if
    // the encoder did not notice the cycle.
    const std::pair<const char*, const char*> cases[] = {
        {"pb.register('junk')", "no descriptor set"},
        {"pb.encode('game.Ghost', {})", "game.Ghost is not registered"},
        {"pb.encode('game.Item', {})", "required fields are missing: id"},
        {"pb.encode('game.Item', {id = 2^31})", "game.Item.id"},
        {"pb.encode('game.Item', {id = 1, rank = 'EPIC'})", "game.Item.rank"},
        {"pb.encode('game.Hero', {items = {1}})", "game.Hero.items"},
        {"local item = {id = 1}; item.inner = item; pb.encode('game.Item', item)", "contains itself"},
    };
    for (const auto& [code, message] : cases) EXPECT_THAT(LuaError(code), HasSubstr(message)) << code;
}

TEST_F(ProtobufTest, ReadsByAddressOnlyWhatTheHostLendsAndStillLends) {
    const std::string longer = encoded + "tail";
    LentBytes lent;
    SetGlobal("stale", lent.Lend(AsBytes(longer)));
    // The second Lend replaces the first: the stale address is refused below with the full length
    // of longer, although that string is still alive.
    SetGlobal("address", lent.Lend(AsBytes(encoded)));
    RunLua("assert(pb.decode('game.Hero', address, #expected).name == 'Ann')");
    // 2^40 would become 0 if cut to 32 bits, -1 would become huge as an unsigned number, and 0/0
    // is NaN, for which a plain "greater than" test is false. The null address is refused even for
    // a length of 0.
    const char* refused[] = {
        "pb.decode('game.Hero', address, #expected + 1)",
        "pb.decode('game.Hero', address, 2^40)",
        "pb.decode('game.Hero', address, -1)",
        "pb.decode('game.Hero', address, 0/0)",
        "pb.decode('game.Hero', stale, #expected + 4)",
        "pb.decode('game.Hero', require('cjson').null, 0)",
    };
    for (const char* code : refused) EXPECT_THAT(LuaError(code), HasSubstr("no bytes that the host lent out")) << code;
    // The bytes still exist after this, so the same call that succeeded above now fails only
    // because the lending has ended.
    lent.Withdraw();
    EXPECT_THAT(LuaError("pb.decode('game.Hero', address, #expected)"), HasSubstr("no bytes that the host lent out"));
}

}  // namespace
}  // namespace noxa
