/*
 * Feeds table files to `GP_SqliteHelper` and looks at the resulting database with the `sqlite3`
 * program, so the checks do not lean on the code under test. The updates must happen completely or
 * not at all, and must touch no file besides the database. The comparison of two databases is
 * checked against its exact text.
 */
#include "launcher/database/sqlite_helper.h"
#include "resources/data/file_list.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

class Database : public EngineTest {
protected:
    // Runs in a process of its own and so sees just what has been committed.
    std::string Sql(const std::string& statements, const std::string& file = "db") { return Output({"sqlite3", home / file, statements}); }

    // Stores the files below `data/` but lists them without that prefix. The lists of removed
    // files are made here too.
    GP_SqliteHelper::Items Write(const Files& files) {
        GP_SqliteHelper::Items items;
        for (const auto& [path, content] : files) {
            home.Write("data/" + path, content);
            items.emplace_back(std::make_shared<GP_FileListItem>())->R = path;
        }
        return items;
    }
};

TEST_F(Database, DropsEverythingFirstAndThenRunsEachLine) {
    // `gone` is an index and not a table, and `it's` needs quoting; both have to disappear by
    // their file names.
    Sql("create table item(old); create table \"it's\"(a); create table other(a); create index gone on other(a)");
    // The literal is split after the byte order mark because the c of `create` is a hex digit and
    // would join the last escape. Both files belong to the table `item`, so a drop just before the
    // second would lose the first one's row.
    const auto added = Write({{"cfg/a/item.txt", "\xEF\xBB\xBF" "create table item(a)\r\n\r\ninsert into item values('x\\ny\\u4E2D')\r"},
                              {"cfg/b/item.sql", "insert into item values('\\\\'); -- a remark\n  \n"}});
    std::vector<int> counts;
    GP_SqliteHelper::UpdateSqlite(home / "db", added, Write({{"cfg/it's.txt", ""}, {"cfg/gone.txt", ""}}),
                                  [&](int count) { counts.push_back(count); });
    // Two names, then two rows: x, a line break and y中 from the escapes, and a single backslash
    // from the doubled one.
    EXPECT_EQ(Sql("select name from sqlite_master order by 1; select * from item"), "item\nother\nx\ny中\n\\\n");
    // One call for each of the two added files; the two removed ones are not counted.
    EXPECT_THAT(counts, testing::ElementsAre(1, 2));
}

TEST_F(Database, AnyFailureRollsTheDropsBackToo) {
    Sql("create table item(a); insert into item values(1); create table retired(a)");
    // Four kinds of failure: an unknown escape, no SQL, an escaped zero byte, and a duplicate in a
    // unique column. Each follows a valid `create`, so the drops and the new table are already in
    // place when it strikes.
    for (const std::string line : {"select '\\q'", "nonsense", "select 1;\\x00select 2", "insert into item values(2),(2)"}) {
        const auto added = Write({{"cfg/item.txt", "create table item(a unique)\n" + line}});
        EXPECT_THROW(GP_SqliteHelper::UpdateSqlite(home / "db", added, Write({{"cfg/retired.txt", ""}})), Error) << line;
        EXPECT_EQ(log.TakeErrors().size(), 1u);
        // The old row and the empty `retired` are back. The next pass starts from this same
        // database.
        EXPECT_EQ(Sql("select * from item; select count(*) from retired"), "1\n0\n");
    }
}

TEST_F(Database, ATableFileReachesNoFileButTheDatabase) {
    const std::string outside = home / "outside";
    fs::create_directories(outside);
    for (const std::string& line : std::vector<std::string>{
             "ATTACH DATABASE '" + outside + "/attached.db' AS x; CREATE TABLE x.t(a)", "DETACH DATABASE temp",
             "PRAGMA temp_store_directory = '" + outside + "'", "PRAGMA journal_mode = WAL",
             "VACUUM INTO '" + outside + "/copy.db'", "SELECT load_extension('libm.so.6')"}) {
        Sql("DROP TABLE IF EXISTS item; CREATE TABLE item(a); INSERT INTO item VALUES(1)");
        const auto added = Write({{"cfg/item.txt", "CREATE TABLE item(b)\n" + line}});
        EXPECT_THROW(GP_SqliteHelper::UpdateSqlite(home / "db", added, {}), Error) << line;
        EXPECT_EQ(log.TakeErrors().size(), 1u) << line;
        // Row 1 sits in the table with column a, so the replacement with column b was undone.
        EXPECT_EQ(Sql("SELECT * FROM item"), "1\n") << line;
        EXPECT_TRUE(fs::is_empty(outside)) << line;
    }

    // Outside a transaction too, where nothing else stands in the way.
    SqliteConnection database(home / "db", SqliteConnection::Access::ReadWriteCreate);
    EXPECT_THROW(database.Execute("VACUUM INTO '" + outside + "/copy.db'"), Error);
    EXPECT_THROW(database.Execute("ATTACH '" + outside + "/attached.db' AS x"), Error);
    EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(Database, DescribesHowTwoDiffer) {
    const std::string tables = "CREATE TABLE k('id','a','b',PRIMARY KEY('id')); CREATE TABLE n('a','b');";
    Sql(tables + "insert into k values(1,'x',1),(2,'y',2),(3,'z',3); insert into n values(1,2); CREATE TABLE c('a'); CREATE TABLE g('a')");
    // Against the first database, k keeps row 1, changes a in row 2, loses row 3 and gains row 4.
    // The line break in row 2 must come out as an escape, which keeps the statement on one line.
    Sql(tables + "insert into k values(1,'x',1),(2,'it''s'||char(10),2),(4,'w',4); insert into n values(1,3);"
                 "CREATE TABLE c('b'); CREATE TABLE f('a')", "new");
    EXPECT_EQ(GP_SqliteHelper::CompareSqliteDB(home / "db", home / "db"), "");
    // Table n has no primary key, so its rows are matched by all columns, and the change from 1,2
    // to 1,3 becomes a delete and an insert. Table c has a new definition and is made anew.
    EXPECT_EQ(GP_SqliteHelper::CompareSqliteDB(home / "db", home / "new"),
              "DELETE FROM k WHERE id={0}\n1\n3\n"
              "UPDATE k SET \n1\na='it''s\\n' WHERE id=2\n"
              "INSERT INTO k VALUES \n1\n(4,'w',4)\n\n"
              "DELETE FROM n WHERE a={0} AND b={1}\n1\n1|2\n"
              "INSERT INTO n VALUES \n1\n(1,3)\n\n"
              "DROP TABLE c\nCREATE TABLE c('b')\n"
              "CREATE TABLE f('a')\n");
    // The key names a column that the table does not define.
    EXPECT_THROW(GP_SqliteHelper::CompareSqliteTable({}, {}, "t", "CREATE TABLE t('a',PRIMARY KEY('b'))"), Error);
}

}  // namespace
}  // namespace noxa::test
