/*
 * Loads, edits and saves the map editor's tables from small files written under home, and checks
 * both the values and the messages that faulty input leaves. A template says which cells make up a
 * field, and it is a static member of the table's class, so it has to be set before LoadFile and
 * stays until replaced. Reported problems end up in table.Error or in the log, and taking the
 * log's errors empties it.
 */
#include "engine/os/files.h"
#include "support/engine_test.h"
#include "world/mapeditor/editor_texts.h"
#include "world/mapeditor/editor_util.h"
#include "world/mapeditor/map_tables.h"

namespace noxa {
namespace {

using testing::AllOf, testing::ElementsAre, testing::HasSubstr;

class TablesTest : public test::EngineTest {
protected:
    std::string Write(const std::string& name, std::string_view content) {
        WriteFileAtomically(home / name, content);
        return home / name;
    }

    // The template file is always unit.json, so a later call overwrites it, but templates already
    // loaded are objects of their own. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    std::shared_ptr<ME_ConfigTemplate> LoadTemplate(std::string_view json) {
        auto layout = std::make_shared<ME_ConfigTemplate>();
        EXPECT_TRUE(layout->LoadFile(Write("unit.json", json)));
        return layout;
    }
};

TEST_F(TablesTest, ATableSurvivesAnEditThroughACombinedView) {
    // Cell 1 and the cells after 5 belong to no field, yet they have to survive saving.
    ME_NPCUnitConfig::Template = LoadTemplate(R"json({"HeaderLine": 2, "KeyIndexes": [0], "Extension": "txt",
        "FileNameRegex": "unit(\\d+)", "Items": [{"Indexes": [0], "Name": "Id", "Type": "Int32"},
        {"Indexes": [2], "Name": "Rotation", "Type": "Single"}, {"Indexes": [3, 4, 5], "Name": "Patrols", "Type": "Vector3[]"}]})json");
    // The header is a Chinese word in GB2312.
    const std::string path = Write("unit9.txt",
                                   "\xB1\xE0\xBA\xC5\r\n\r\n"
                                   "999\t\"old man\"\t2.50\t1\t2\t3\r\n"
                                   "1001\t\"\"\"\"\"\"\t7\t1\t5\t3\r\n\r\n"
                                   "1002\tcat and dog\tnorth\t1\t2\t3\t\tnote\r\n"
                                   "999\ttwin\t0\t0\t0\t0\r\n");
    ME_NPCUnitConfig table;
    ASSERT_TRUE(table.LoadFile(path));
    EXPECT_EQ(table.HeaderStr, "编号\n");  // The empty header line is not kept.
    // The second 999 has six lines before it, blank ones included. It is dropped, and the first
    // row with that key stays.
    EXPECT_THAT(table.Error, AllOf(HasSubstr("LineNum = 6\tKey = 999"),
                                   HasSubstr("配置字段north转换失败，请核对配置和模板unit.json中字段Rotation")));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("主键冲突")));

    ME_SingleConfigProperty &first = table.Find("999")->Properties["Patrols"],
                            &second = table.Find("1001")->Properties["Patrols"];
    ME_SingleConfigProperty view = first.Clone();
    view.Combine(second);
    // The cells are 1 2 3 and 1 5 3, so the middle one, where they differ, becomes a dash.
    EXPECT_THAT(view.Strings, ElementsAre("1", "—", "3"));
    // Sets the first cell. Writing back skips the dash, so the rows keep their own 2 and 5 and
    // both get 8.13, rounded to two decimals.
    view.SetValue(8.126f);
    first.WriteBack(view);
    second.WriteBack(view);
    // The field has only three cells, so the first point is written and the second is left out;
    // the note further along is untouched.
    table.Find("1002")->SetPatrols({{4, 5, 6}, {7, 8, 9}});

    ASSERT_TRUE(table.SaveFile(path));
    // The header is padded to its lines, so that the next load does not take a row for it.
    EXPECT_EQ(AsText(ReadFile(path)),
              "\xB1\xE0\xBA\xC5\n\n"
              "1001\t\"\"\t7\t8.13\t5\t3\n"
              "1002\tcat\tnorth\t4\t5\t6\t\tnote\n"
              "999\t\"old man\"\t2.5\t8.13\t2\t3\n");
    ASSERT_TRUE(table.LoadFile(path));
    EXPECT_EQ(table.HeaderStr, "编号\n");
    // Loading again replaces the rows instead of adding to them.
    EXPECT_EQ(table.Items.size(), 3u);
    EXPECT_EQ(table.Find("999")->Rotation(), 2.5f);
    // The template has no such field, so the value is 0.
    EXPECT_EQ(table.Find("999")->MapId(), 0);
    // File names compare by the number in them, 10 after 9, but a key such as 10a compares as text
    // and comes before 9.
    EXPECT_GT(ME_NPCUnitConfig::Compare("unit10.txt", "unit9.txt"), 0);
    EXPECT_LT(ME_SingleConfigItem::Compare("10a", "9"), 0);
}

TEST_F(TablesTest, AScriptIsOneRowAndCannotBeSaved) {
    const auto layout = LoadTemplate(R"json({"Extension": "lua", "Items": [
        {"Indexes": [0], "Name": "Id", "Type": "Int32", "RegexStr": "(?<=id = )\\d+"},
        {"Indexes": [1], "Name": "Scene", "Type": "String", "RegexStr": "(?<=scene = ')\\w+"},
        {"Indexes": [0, 1], "Name": "Start", "Type": "Vector3"}, {"Name": "Tint", "Type": "Color"}]})json");
    // The folder new does not exist yet, so saving has to create it. Loading the copy shows that
    // the expressions survive the round trip.
    ASSERT_TRUE(layout->SaveFile(std::string(home / "new/copy.json")));
    ME_MapBaseConfig::Template = LoadTemplate(ReadTextFile(home / "new/copy.json"));

    ME_MapBaseConfig table;
    const std::string path = Write("map.lua", "return {id = 12, scene = 'meadow'}");
    ASSERT_TRUE(table.LoadFile(path));
    // Without key cells, the script's single row goes by the key Content.
    EXPECT_EQ(table.Find("Content")->Id(), 12);
    EXPECT_EQ(table.Find("Content")->SceneName(), "meadow");
    // Start has two cells where a Vector3 needs three, and Color is not supported. Both are
    // reported, but the load still succeeds.
    EXPECT_THAT(table.Error, AllOf(HasSubstr("字段Start的Indexes数量错误"), HasSubstr("不支持的类型Color")));
    EXPECT_FALSE(table.SaveFile(path));
    EXPECT_THAT(log.TakeErrors(), ElementsAre("UnsuppertSaveLuaConfig"));
}

TEST_F(TablesTest, FaultyFilesAreRefusedWithTheirReason) {
    ME_NPCTypeConfig table;
    const std::string path = Write("short.txt", "1\n");
    for (const char* layout : {R"({"Extension": "txt", "KeyIndexes": [2]})", R"({"Extension": "xml"})",
                               R"({"Extension": "txt", "Items": [{"Name": "Id"}, {"Name": "Id"}]})"}) {
        // These templates load without complaint; the refusal comes only when a table uses them.
        ME_NPCTypeConfig::Template = LoadTemplate(layout);
        EXPECT_FALSE(table.LoadFile(path));
    }
    EXPECT_FALSE(ME_ConfigTemplate().LoadFile(Write("broken.json", "{")));
    EXPECT_FALSE(table.LoadFile(""));
    // Five loads fail but only four messages appear, as an empty path is refused silently.
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("no key cell 2"), HasSubstr("UnsuppertConfigExtension"),
                                              "SameNameInTemplate", HasSubstr("加载配置模板失败")));
}

TEST_F(TablesTest, TheHelpersWrapValuesAndShortenPaths) {
    EXPECT_EQ(ME_Util::FixValue(-30, 0, 360), 330);
    EXPECT_EQ(ME_Util::FixValue(725, 0, 360), 5);
    // An empty range has no width to wrap by, so the bound itself is returned.
    EXPECT_EQ(ME_Util::FixValue(-1e30f, 5, 5), 5);
    EXPECT_EQ(ME_Util::RaletivePath("/maps\\north\\hills/1.txt", "/maps"), "north/hills/1.txt");
    EXPECT_TRUE(ME_ProgressData::CreateProgressDataArray(1)[0].IsDone());
}

}  // namespace
}  // namespace noxa
