/*
 * Checks how tables, settings and user data are read from disk and written back. Table tests write
 * a small file, load it through ConfigManager and compare the rows as one string; the settings
 * test compares the saved file byte for byte. The last test starts two engines one after the other
 * over the same folder, so that what the second finds can only have come from the files.
 */
#include "engine/core/text.h"
#include "engine/os/environment.h"
#include "framework/data/config_manager.h"
#include "framework/data/simple_game_config.h"
#include "framework/types.h"
#include "support/framework/framework_test.h"

namespace noxa::test {
namespace {

using DataFilesTest = FrameworkTest;

/// "key=cell|cell;" for each row.
std::string Dump(const SingleConfig& table) {
    std::string rows;
    for (const auto& [key, row] : table.LineDatas) rows += key + "=" + text::Join(row, "|") + ";";
    return rows;
}

TEST_F(DataFilesTest, TablesAreSplitAndFilteredByTheirHeader) {
    // A table starts with a line that is skipped, followed by the header. Only [C] columns are
    // kept, [K] columns are joined with "_" into the key, as in 1_2, and without them the line
    // number serves, starting at 2 for the first row since blank lines do not count. Rows that are
    // too short or whose quote is left open are missing from the result. The order of the cases
    // matters: the last one drops "y,0" because the table still remembers its second column as the
    // validity column from the case before.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"client columns", "about\n[K][C]id,note,[S][C]name\n1,x,Sword\n2,short", "1=1|Sword;"},
        {"joined key, first row wins", "\n[K][C]a,[K][C]b,[C]c\n1,2,x\n1,2,y\n", "1_2=1|2|x;"},
        {"line numbers without a key", "about\r\n[C]a\r\n\r\n\r\nx\ry", "2=x;3=y;"},
        {"quotes", "about\n[C]a,[C]b\n\"1,\n\"\"2\"\"\",\n", "2=1,\n\"2\"|;"},
        {"a quote inside a field", "about\n[C]a,[C]b\n5\",6\",7\nopen,\"x\ny,z", "2=5\",6\"|7;"},
        {"escapes and a byte-order mark", "\xEF\xBB\xBF\n[C]a\nx\\ty\\nz", "2=x\ty\nz;"},
        {"validity", "about\n[C]a,[C]valid\nx,1\ny,0\nz", "2=x;"},
        {"validity column kept by a reload without one", "about\n[C]a,[C]b\nx,1\ny,0\n", "2=x|1;"},
    };
    for (const auto& [name, content, rows] : cases) {
        home.Write("data/table.csv", content);
        // Every case reuses one file, so the table has to be reloaded rather than fetched. The
        // capitals in the name show that case does not matter.
        EXPECT_EQ(Dump(*ConfigManager::ReloadConfig("Table.CSV")), rows) << name;
    }
}

TEST_F(DataFilesTest, AFaultyTableKeepsTheRowsBeforeTheFault) {
    // The key column lacks [C], so its value names the row without being among the cells. The
    // second row has no key cell; reading stops there, and "z,3" is lost although it is well
    // formed.
    home.Write("data/table.csv", "about\n[C]a,[K]id\nx,1\ny\nz,3");
    const auto table = ConfigManager::GetConfig("table.csv");
    EXPECT_EQ(Dump(*table), "1=x;");
    EXPECT_TRUE(log.TakeError("Key is not a client field") && log.TakeError("table.csv失败!"));
    EXPECT_THROW(table->GetKeyNames(), Error);
    // The faulty table is cached like a good one, and a missing file gives an empty table rather
    // than null.
    EXPECT_EQ(ConfigManager::GetConfig("table.csv"), table);
    EXPECT_EQ(Dump(*ConfigManager::GetConfig("missing.csv")), "");
}

TEST_F(DataFilesTest, SettingsKeepTheirOrderAndCannotBeCleared) {
    // A repeated key keeps its first place and takes its last value, so "a" becomes "c". A line is
    // split at its first "=", which turns "k==v" into "k = =v". Lines without a key, a value or a
    // "=" are dropped, while the comment survives.
    const std::string path = home.Write("config.ini", "a=b\r# x = y\r\nk==v\n=v\nempty = \nplain\n a = c ");
    SimpleGameConfig readOnly(path, true);
    SimpleGameConfig config(path, false);
    config.SetValue("a", " ");
    config.SetValue("music", "1");
    config.Save();
    // This copy was read before "music" was set and is saved last, so the key would be missing
    // from the file if a read-only configuration wrote anything.
    readOnly.Save();
    EXPECT_EQ(home.Read("config.ini"), "a = c\n# x = y\nk = =v\nmusic = 1\n");
}

TEST(TwoRunsTest, ScriptsReadTablesAndFindTheirSettingsAgainUnderAFolderWithCapitals) {
    const TempFolder folder;
    folder.Write("My Game/data/items.csv", "about\n[K][C]id,[C][Log(a(b))]name\n7,\"Sword, long\"");
    folder.Write("My Game/data/names.txt", "about\n[K][C]id\t[C]name\n1\t\xB1\xA6\xBD\xA3");
    // Each run builds and destroys its own engine, so nothing kept in memory passes from one to
    // the next.
    const auto run = [&](std::string_view script) {
        TestEngine engine;
        Environment::Get().homeFolder = folder / "My Game";
        RegisterFrameworkTypes(TypeRegistry::Get());
        LuaState().DoString(script);
    };
    // Indices count from 0, so [1] is the second column. The .txt table is split at tabs, and its
    // bytes, which are not valid UTF-8, must come out as the two characters compared.
    run(R"(
        local items = ConfigManager.GetConfig("Items.csv")
        assert(items:GetLine("7")[1] == "Sword, long" and items:GetLine("8") == nil)
        assert(items:GetFieldNames()[1] == "name" and items:GetKeyNames()[0] == "id")
        local walk = ConfigManager.GetConfig("names.txt"):GetEnumerator()
        assert(walk:MoveNext() and walk.Current.Key == "1" and walk.Current.Value[1] == "宝剑" and not walk:MoveNext())

        assert(Util.GetKey("music") == "game__music")
        Util.SetSystemConfig("Quality", "high")
        Util.SetInt("music", 3)
        Util.SetAppPersistData("ann", "seen", "G_")
        Util.WriteUserDataFile("/lastusername.t", "ann")
    )");
    EXPECT_EQ(folder.Read("My Game/data/game/config.ini"), "Quality = high\n");
    // Changing AppConst.UserId at the end hides "music", because the stored keys depend on the
    // user.
    run(R"(
        assert(Util.GetSystemConfig("Quality") == "high" and Util.GetInt("music") == 3)
        assert(Util.GetAppPersistData("ann", "G_") == "seen" and Util.GetAppPersistData("bob", "G_") == nil)
        assert(Util.ReadUserDataFile("/lastusername.t") == "ann")
        Util.DeleteUserDataFile("/lastusername.t")
        assert(Util.ReadUserDataFile("/lastusername.t") == nil)
        AppConst.UserId = "ann"
        assert(not Util.HasKey("music"))
    )");
}

}  // namespace
}  // namespace noxa::test
