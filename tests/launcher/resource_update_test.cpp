#include "engine/assets/asset.h"
#include "engine/assets/bundle_cache.h"
#include "engine/core/hash.h"
#include "framework/data/file_package.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher_test.h"
#include "pack/signing.h"
#include "pack/table_database.h"
#include "resources/download/http_connection.h"
#include "resources/loader/assets.h"
#include "support/content.h"
#include "support/nginx.h"
#include "support/unruly_server.h"

namespace noxa::test {
namespace {

using enum GP_CODE;
using testing::Each, testing::ElementsAre, testing::UnorderedElementsAre;

class ResourceUpdate : public LauncherTest {
protected:
    /// Version 1.0.1 changes a bundle, a file, a table and two scripts, and removes a table and a script.
    Release Version(int minor, const Files& fields = {}, const std::string& extraSql = {}) {
        const std::string tag = Format("v{0}", minor);
        FileSet tables{
            {"item.txt", ToBytes(Format("CREATE TABLE item(name);\nINSERT INTO item VALUES('{0}');\n", tag))},
            {"kept.txt", ToBytes("CREATE TABLE kept(a);")}};
        std::vector<std::pair<std::string, Bytes>> scripts{{"ui/main.lua", ToBytes(tag)}, {"packed.lua", ToBytes(tag)}};
        if (minor == 0) {
            tables["retired.txt"] = ToBytes("CREATE TABLE retired(a);");
            scripts.emplace_back("retired.lua", ToBytes("old"));
        }

        Release game = Game(Format("1.0.{0}", minor), fields);
        AddBundle(game, "notes", {{"note.txt", tag}});
        game.AddFile("game/data.bin", {.content = ToBytes(std::string(5000, 'x') + tag), .compressed = true});
        game.AddFile("game/dbconfig.txt", {.content = MakeTableDatabase(tables), .updated = false});
        game.AddFile("game/l64.pak", {.content = FilePackage::Build(scripts), .updated = false});
        for (const auto& [name, sql] : tables) {
            const std::string content = std::string(AsText(sql)) + (name == "item.txt" ? extraSql : "");
            game.AddFile("cfg/" + name, {ToBytes(content), Delivery::Patch, true});
        }
        for (const auto& [id, body] : scripts) {
            game.AddFile(id == "ui/main.lua" ? "l64/UI/Main.lua" : "l64/" + id,
                         {body, Delivery::Patch, id == "packed.lua"});
        }
        return game;
    }

    /// The tables, and the one row.
    std::string Database() {
        return Output({"sqlite3", home / "data/game/dbconfig.txt",
                       "select name from sqlite_master order by 1; select * from item"});
    }

    std::string Script(const std::string& id) {
        return std::string(AsText(FilePackage(home / "data/game/l64.pak", FileAccess::Read).ReadFile(id).value()));
    }

    void ExpectUpdated() {
        EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.1");
        EXPECT_EQ(Database(), "item\nkept\nv1\n");
        EXPECT_EQ(Script("ui/main.lua"), "v1");
        EXPECT_EQ(Script("packed.lua"), "v1");
        EXPECT_EQ(Script("retired.lua"), "");
        EXPECT_TRUE(Installed("game/data.bin").ends_with("xv1"));
        for (const char* folder : {"DCache", "cfg", "l64"}) EXPECT_FALSE(IsInstalled(folder)) << folder;
    }
};

TEST_F(ResourceUpdate, FetchesEachChangeOnceAndAppliesIt) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1, {{"ResPatchCDNs", UnusedUrl() + ";" + server.Url()}}));
    const Bytes downloaded = PackBundle("downloaded", {{"note.txt", "v0"}});
    ASSERT_TRUE(BundleCache::Keep(server.Url("downloaded.bundle"), Crc32(downloaded), downloaded));
    const auto list = Launch().CacheFileList();
    int mostAtOnce = 0;
    StepUntil([&] {
        mostAtOnce = std::max(mostAtOnce, HttpConnection::curConnection());
        return GP_Launcher::IsInGame();
    });
    AwaitHandOver();

    ExpectUpdated();
    EXPECT_LE(mostAtOnce, 2);
    EXPECT_THAT(Fetched(), UnorderedElementsAre("/1.0.1/cfg/item.txt", "/1.0.1/game/data.bin",
                                                "/1.0.1/game/manifest.ini", "/1.0.1/l64/UI/Main.lua",
                                                "/1.0.1/l64/packed.lua", testing::StartsWith("/1.0.1/res/")));
    EXPECT_THAT(progressValues,
                testing::AllOf(testing::Not(testing::IsEmpty()), Each(testing::AllOf(testing::Ge(0), testing::Le(1)))));
    EXPECT_EQ(list->Find("cfg/item.txt")->V, "1.0.1");
    EXPECT_EQ(Installed("filelist.json"), AsText(list->SaveToBytes()));
    EXPECT_EQ(GP_Assets::Doload<TextAsset>("note@notes", false)->GetAsset<TextAsset>()->Text(), "v1");
    EXPECT_FALSE(std::filesystem::exists(BundleCache::Folder()));
}

TEST_F(ResourceUpdate, DropsATableEvenIfNothingElseChanges) {
    Ship(Version(0));
    Publish(Version(0, {{"ResVersion", "1.0.1"}}));
    GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
    list.Content.erase("cfg/retired.txt");
    list.SaveToFile();
    SignServer();
    Launch();
    AwaitHandOver();
    EXPECT_EQ(Database(), "item\nkept\nv0\n");
    EXPECT_THAT(Fetched(), ElementsAre());
}

/// Changes the last four bytes so that the CRC-32 becomes `wanted`. A CRC is affine in the bits, so the change that
/// makes any difference is a sum of the changes that single bits make.
void ForgeCrc(std::string& data, uint32_t wanted) {
    const size_t end = data.size() - 4;
    const std::string zero(data.size(), '\0');
    const uint32_t base = Crc32(AsBytes(zero));
    std::array<std::pair<uint32_t, uint32_t>, 32> basis{};  // By leading bit: an effect on the CRC, and its flips.
    for (uint32_t bit = 0; bit < 32; ++bit) {
        std::string one = zero;
        one[end + bit / 8] = static_cast<char>(1 << (bit % 8));
        std::pair<uint32_t, uint32_t> row{Crc32(AsBytes(one)) ^ base, 1u << bit};
        for (int lead = 31; lead >= 0 && row.first; --lead) {
            if (!(row.first >> lead & 1)) continue;
            if (!basis[lead].first) {
                basis[lead] = row;
                break;
            }
            row = {row.first ^ basis[lead].first, row.second ^ basis[lead].second};
        }
    }
    uint32_t need = Crc32(AsBytes(data)) ^ wanted;
    uint32_t flips = 0;
    for (int lead = 31; lead >= 0; --lead) {
        if (!(need >> lead & 1)) continue;
        need ^= basis[lead].first;
        flips ^= basis[lead].second;
    }
    for (int byte = 0; byte < 4; ++byte) data[end + byte] ^= static_cast<char>(flips >> (8 * byte));
}

/// A first mirror that serves a copy of the genuine tree, in which a test forges what it likes.
class ForgingMirror : public ResourceUpdate {
protected:
    void PublishBoth() {
        Ship(Version(0));
        Publish(Version(1, {{"ResPatchCDNs", forger.Url() + ";" + server.Url()}}));
        std::filesystem::copy(server.files.Path(), forger.files.Path(), std::filesystem::copy_options::recursive);
    }
    bool AskedOfTheForger(const std::string& path) const {
        return std::ranges::count(forger.Requests(), path, &Nginx::Request::path) > 0;
    }

    Nginx forger;
};

TEST_F(ForgingMirror, AListThatIsNotTheSignedOneIsRefusedAndTheNextMirrorAsked) {
    ExpectErrors();
    PublishBoth();
    const std::string forged = "forged bytes, listed with their own length and CRC";
    GP_FileListHandle list(forger.files / "1.0.1/filelist.json", false);
    const auto item = list.Find("game/data.bin");
    item->SetCompressed(false);
    item->L = static_cast<uint32_t>(forged.size());
    item->C = Crc32(AsBytes(forged));
    list.SaveToFile();
    forger.files.Write("1.0.1/game/data.bin", forged);
    Launch();
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_TRUE(log.Contains(forger.Url("1.0.1/filelist.json") + " is not signed by the publisher's key"));
}

TEST_F(ForgingMirror, AFileWithTheListedLengthAndCrcButOtherBytesIsRefusedAndTheNextMirrorAsked) {
    ExpectErrors();
    PublishBoth();
    const GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
    const auto bundle = std::ranges::find_if(list.Content, [](const auto& entry) {
        return entry.first.starts_with("res/") && !entry.second->Compressed() && entry.second->V == "1.0.1";
    });
    ASSERT_NE(bundle, list.Content.end());
    const std::string path = "1.0.1/" + bundle->first;
    const std::string genuine = server.files.Read(path);
    std::string forged = genuine;
    forged[forged.size() / 2] ^= 0x20;
    ForgeCrc(forged, bundle->second->C);
    ASSERT_EQ(Crc32(AsBytes(forged)), bundle->second->C);
    forger.files.Write(path, forged);
    Launch();
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_EQ(Installed(bundle->first), genuine);
    EXPECT_TRUE(AskedOfTheForger("/" + path));
    EXPECT_TRUE(log.Contains(path + " does not have the SHA-256 of the signed hash list"));
}

TEST_F(ForgingMirror, AForgedVersionFarAheadCannotPinThePlayer) {
    ExpectErrors();
    Ship(Version(0, {{"DeployUrls", forger.Url() + ";" + server.Url()}}));
    Publish(Version(1));
    // Its own scripts, and a key of its own: what a network that answers first would serve.
    const std::string key = forger.files.Write("forger.pem", "");
    Output({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key});
    Release forged = Version(9, {{"ResVersion", "991.0.0"}, {"ResPatchCDNs", forger.Url()}});
    forged.SignWith(ReadSigningKey(key));
    forged.Write({}, forger.files.Path());

    // The genuine mirror is out of reach at first.
    std::filesystem::rename(server.files / "version.json", server.files / "later");
    Launch();
    AwaitPrompt(Prompt_LoadServerVersionFailed);
    EXPECT_TRUE(log.Contains(forger.Url("version.json") + " is not signed by the publisher's key"));
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    std::filesystem::rename(server.files / "later", server.files / "version.json");
    Answer(Prompt_LoadServerVersionFailed, true);
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_FALSE(AskedOfTheForger("/991.0.0/filelist.json"));
}

TEST_F(ResourceUpdate, AnUnsignedUpdateIsRefused) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1));
    const std::string signature = server.files.Read("1.0.1/filelist.sha256.sig");
    std::filesystem::remove(server.files / "1.0.1/filelist.sha256.sig");
    Launch();
    AwaitPrompt(Prompt_UpdateResFailed);
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    server.files.Write("1.0.1/filelist.sha256.sig", signature);
    Answer(Prompt_UpdateResFailed, true);
    AwaitHandOver();
    ExpectUpdated();
}

enum class Fault { Missing, Outage, WrongBytes, UnsafePath };

class BadServer : public ResourceUpdate, public testing::WithParamInterface<Fault> {
protected:
    void Break() {
        const std::string file = "1.0.1/game/data.bin";
        GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
        switch (GetParam()) {
            case Fault::Missing: std::filesystem::remove(server.files / file); break;
            case Fault::Outage: server.files.Write(kOutageFlag, ""); break;
            case Fault::WrongBytes: server.files.Write(file, server.files.Read("1.0.0/game/data.bin")); break;
            case Fault::UnsafePath:
                list.Content["../escaped"] =
                    std::make_shared<GP_FileListItem>("../escaped", "1.0.1", 16, true, false, false, true, true);
                list.SaveToFile();
                server.files.Write("escaped", "");
                // Signed as it stands, so that it is the path that the client refuses.
                SignFile(TestKey(), server.files / "1.0.1/filelist.json");
        }
    }
};
INSTANTIATE_TEST_SUITE_P(, BadServer,
                         testing::Values(Fault::Missing, Fault::Outage, Fault::WrongBytes, Fault::UnsafePath));

TEST_P(BadServer, ChangesNothingUntilARetryFindsItMended) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1));
    Break();
    Launch();
    AwaitPrompt(Prompt_UpdateResFailed);
    // The line under the prompt still tells of the step that failed.
    EXPECT_THAT(GP_LauncherUI::ProgressData().MessageFormat, testing::Not(testing::HasSubstr("Unpacking")));
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    EXPECT_EQ(Database(), "item\nkept\nretired\nv0\n");
    EXPECT_TRUE(Installed("game/data.bin").ends_with("xv0"));
    EXPECT_FALSE(home.Has("escaped"));

    for (const char* file : {kOutageFlag, "version.json"}) std::filesystem::remove(server.files / file);
    Publish(Version(0));
    Publish(Version(1));
    Answer(Prompt_UpdateResFailed, true);
    AwaitHandOver();
    ExpectUpdated();
}

TEST_F(ResourceUpdate, ABadStatementLeavesTheDatabaseAndTheFirstButtonQuits) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1, {}, "INSERT INTO nowhere VALUES(1);"));
    const std::weak_ptr<GP_FileListHandle> list = Launch().CacheFileList();
    Answer(Prompt_UpdateResFailed, false);
    EXPECT_TRUE(Application::QuitRequested());
    ShutDown();
    // Nothing keeps the list, not even the attempt that the quit cut short.
    EXPECT_TRUE(list.expired());
    EXPECT_EQ(Database(), "item\nkept\nretired\nv0\n");
    EXPECT_THAT(home.Read("prefs.json"), testing::Not(testing::HasSubstr("1.0.1")));
    EXPECT_FALSE(log.Contains("UpdateLocalDB success!"));
}

TEST_F(ResourceUpdate, AFileThatCannotBeDecodedReplacesNothing) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1));
    const std::string junk = "as listed, but no container";
    server.files.Write("1.0.1/game/data.bin", junk);
    GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
    list.Find("game/data.bin")->L = static_cast<uint32_t>(junk.size());
    list.Find("game/data.bin")->C = Crc32(AsBytes(junk));
    list.SaveToFile();
    SignServer();
    Launch();
    AwaitPrompt(Prompt_UpdateResFailed);
    EXPECT_TRUE(log.Contains("Decompress Exception, File: game/data.bin"));
    EXPECT_TRUE(Installed("game/data.bin").ends_with("xv0"));
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
}

TEST_F(ResourceUpdate, AManifestThatCannotBeReadIsNotInstalled) {
    ExpectErrors();
    Ship(Version(0));
    Publish(Version(1));
    const std::string manifest = server.files.Read("1.0.1/game/manifest.ini");
    const std::string half = manifest.substr(0, manifest.size() / 2);
    server.files.Write("1.0.1/game/manifest.ini", half);
    GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
    const auto item = list.Find("game/manifest.ini");
    item->SetCompressed(false);
    item->L = static_cast<uint32_t>(half.size());
    item->C = Crc32(AsBytes(half));
    list.SaveToFile();
    SignServer();
    Launch();
    AwaitPrompt(Prompt_UpdateResFailed);
    EXPECT_TRUE(log.Contains("1.0.1/game/manifest.ini matches its listing but cannot be read"));
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
    EXPECT_NE(Installed("game/manifest.ini"), half);
}

TEST_F(ResourceUpdate, AStartGetsOverAManifestThatCannotBeReadAndUpdates) {
    ExpectErrors();
    Version(0).Write(home / "data", {});
    Ship(Version(0));
    const std::string manifest = home.Read("data/game/manifest.ini");
    home.Write("data/game/manifest.ini", manifest.substr(0, manifest.size() / 2));
    GP_Prefs::SetAppVersion("1.0.0");
    GP_Prefs::SetResVersion("1.0.0");
    Publish(Version(1));
    Launch();
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_TRUE(log.Contains("The data folder's manifest.ini cannot be read, so the package's is used"));
    EXPECT_EQ(Installed("game/manifest.ini"), server.files.Read("1.0.1/game/manifest.ini"));
}

TEST_F(ResourceUpdate, AMirrorWithWrongBytesIsPassedOver) {
    ExpectErrors();
    UnrulyServer stale;
    Ship(Version(0));
    Publish(Version(1, {{"ResPatchCDNs", stale.Url() + ";" + server.Url()}}));
    stale.Serve("1.0.1/l64/UI/Main.lua", {.body = "v9"});
    Launch();
    AwaitHandOver();
    ExpectUpdated();
}

TEST_F(ResourceUpdate, ALeftoverIsReusedOnlyIfItIsSound) {
    Ship(Version(0));
    Publish(Version(1));
    GP_FileListHandle list(server.files / "1.0.1/filelist.json", false);
    for (const std::string path : {"l64/UI/Main.lua", "game/data.bin"}) {
        list.Find(path)->V = "1.0.0";
        server.files.Write("1.0.0/" + path, server.files.Read("1.0.1/" + path));
    }
    list.SaveToFile();
    SignServer();
    home.Write("data/DCache/game/data.bin", server.files.Read("1.0.1/game/data.bin"));
    home.Write("data/DCache/l64/UI/Main.lua", "v7");
    Launch();
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_THAT(Fetched(), testing::Not(testing::Contains("/1.0.0/game/data.bin")));
}

TEST_F(ResourceUpdate, FinishesAfterBeingKilledBetweenTheManifestAndTheScreensBundle) {
    ExpectErrors();
    Release old = Version(0);
    old.Write(home / "data", {});
    Ship(Version(0));
    Release next = Version(1);
    Files screen = SourceFiles("sample/bundles/launcher");
    screen["extra.txt"] = "new";
    AddBundle(next, "launcher", screen);
    Publish(std::move(next));
    home.Write("data/game/manifest.ini", server.files.Read("1.0.1/game/manifest.ini"));
    home.Write("data/DCache/game/manifest.ini", "");
    GP_Prefs::SetAppVersion("1.0.0");
    GP_Prefs::SetResVersion("1.0.0");
    Launch();
    AwaitHandOver();
    ExpectUpdated();
    EXPECT_NE(SceneObject::Find("LauncherPanel"), nullptr);
}

TEST_F(ResourceUpdate, WithoutAMirrorItQuits) {
    Ship(Version(0));
    Publish(Version(1, {{"ResPatchCDNs", ""}}));
    Launch();
    Answer(Prompt_CannotUpdateRes, true);
    AwaitQuit();
    EXPECT_EQ(GP_Prefs::ResVersion(), "1.0.0");
}

}  // namespace
}  // namespace noxa::test
