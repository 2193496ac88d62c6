/*
 * Builds small releases, writes them to a package folder and a server folder, and checks what
 * lands in each. Content has to be added and the release signed before Write, which refuses an
 * unsigned release or an unknown dependency. A later version writes just its changed files into
 * its own folder on the server, and its file list points back to the earlier folder for the rest.
 * Signatures, hashes and compression are checked with command-line tools, so the packer's own code
 * does not vouch for itself.
 */
#include "pack/release.h"

#include "engine/core/hash.h"
#include "engine/os/paths.h"
#include "resources/data/manifest.h"
#include "support/engine_test.h"
#include "support/programs.h"
#include "support/resources/packed_content.h"

namespace noxa {
namespace {

using namespace testing;

class Releases : public test::EngineTest {
protected:
    // Apart from the version, two releases made here differ in the content of town alone, so that
    // is the one bundle a following version has to publish again.
    static Release Make(const std::string& version, const std::string& townContent) {
        Release release(R"({"ResVersion": ")" + version + R"("})");
        release.AddBundle({"UI", "chs", ToBytes("ui"), {"panels/login"}, {"shared"}});
        // Refers back to ui, which itself needs shared, so the dependencies form a circle that the
        // packer has to cope with. The bundle was added as "UI", so the letter case of names does
        // not matter.
        release.AddBundle({"shared", "chs", ToBytes("shared"), {}, {"town", "ui"}});
        // Delivered apart from the package: the package's list names this bundle, but its file
        // lies on the server alone.
        release.AddBundle({"town", "chs", ToBytes(townContent), {"house"}, {}, Delivery::BaseResource});
        release.AddFile("game/table.txt", {ToBytes("rows"), Delivery::Released, /*compressed=*/true});
        release.AddDownloadPackage("city", {"town"});
        release.SignWith(test::TestSigningKey());
        return release;
    }
    // Loads the package's manifest afresh on each call. The reference points into the shared
    // manifest, so take what you need from it before calling again.
    const GP_Manifest::BundleItem& Shipped(const char* bundle, const char* asset) {
        manifest.LoadFromBytes(AsBytes(package.Read("game/manifest.ini")));
        manifest.SetVariants("chs", "chs");
        return manifest.Find(bundle, asset);
    }

    test::TempFolder server;
    GP_Manifest manifest;
};

TEST_F(Releases, APartialPackageListsWhatOnlyTheServerHolds) {
    Make("1", "town").Write(package.Path(), server.Path());
    // shared and, through it, town. The way back to ui itself is not counted.
    EXPECT_THAT(Shipped("ui", "login").Dependences, SizeIs(2));
    EXPECT_EQ(package.Read("res/" + Shipped("ui", "panels/login").BundlePath()), "ui");
    EXPECT_EQ(package.Read("game/microcfg.txt"), Format("city|{0}\n", Shipped("town", "house").BundleId));

    const std::string town = "res/" + Shipped("town", "house").BundlePath();
    const GP_FileListHandle list(package / "filelist.json", false);
    EXPECT_EQ(list.Find(town)->S, 0x38);
    EXPECT_FALSE(package.Has(town));
    EXPECT_EQ(server.Read("1/" + town), "town");

    const auto table = list.Find("game/table.txt");
    // L is the size of the file as stored, while C is the checksum of the content before
    // compression.
    EXPECT_THAT(std::tuple(table->P, table->L, table->C),
                FieldsAre(65535, package.Read(table->R).size(), Crc32(AsBytes("rows"))));
    EXPECT_EQ(test::Output({"xz", "--format=lzma", "-dc", package / table->R}), "rows");
}

TEST_F(Releases, AFollowingVersionAddsOnlyWhatChanged) {
    Make("1", "town").Write(package.Path(), server.Path());
    // An empty package path writes the server's side alone.
    Make("2", "bigger town").Write({}, server.Path());
    EXPECT_THAT(FindFiles(server / "2", "*", SearchDepth::AllFolders),
                ElementsAre(server / "2/filelist.json", server / "2/filelist.json.sig", server / "2/filelist.sha256",
                            server / "2/filelist.sha256.sig", server / "2/game/manifest.ini",
                            server / "2/res/" + Shipped("town", "house").BundlePath()));
    // V names the version whose folder holds the file, here still 1 because the table did not
    // change.
    EXPECT_EQ(GP_FileListHandle(server / "2/filelist.json", false).Find("game/table.txt")->V, "1");
    EXPECT_EQ(Json::Parse(server.Read("version.json"))["ResVersion"].AsString(), "2");
}

TEST_F(Releases, WhatIsPublishedIsSignedAndEveryFileOfTheVersionIsHashed) {
    Release first = Make("1", "town");
    first.Write(package.Path(), server.Path());
    Release second = Make("2", "bigger town");
    second.AddApplicationPackage("noxa.apk", ToBytes("application"));
    second.Write({}, server.Path());

    // Checked by tools of their own, against the public key that the package holds.
    const std::string key = package / "update_key.pem";
    for (const std::string signed_ : {"version.json", "2/filelist.json", "2/filelist.sha256"}) {
        EXPECT_THAT(test::Output({"openssl", "pkeyutl", "-verify", "-pubin", "-inkey", key, "-rawin", "-in",
                                  server / signed_, "-sigfile", server / (signed_ + ".sig")}),
                    HasSubstr("Signature Verified Successfully"))
            << signed_;
    }
    const std::string hashes = server.Read("2/filelist.sha256");
    EXPECT_THAT(hashes, HasSubstr("1/game/table.txt\n"));  // Unchanged, so served from the first version's folder.
    EXPECT_THAT(hashes,
                HasSubstr(test::Output({"sh", "-c", "printf application | sha256sum | cut -c1-64"}).substr(0, 64) +
                          "  noxa.apk\n"));
    // The list also names the application package, and sha256sum looks for every listed file below
    // the server folder, so it has to lie there before the check.
    server.Write("noxa.apk", "application");
    EXPECT_THAT(test::Output({"sha256sum", "--check", "--strict", "2/filelist.sha256"}, server.Path()),
                Not(HasSubstr("FAILED")));
    // The package's own list names the files by their paths on a mirror too.
    const std::string stored = test::Output({"sha256sum", package / "game/table.txt"}).substr(0, 64);
    EXPECT_THAT(package.Read("filelist.sha256"), HasSubstr(stored + "  1/game/table.txt\n"));

    Release unsigned_(R"({"ResVersion": "3"})");
    EXPECT_THAT([&] { unsigned_.Write({}, server.Path()); }, ThrowsMessage<Error>(HasSubstr("give a signing key")));
}

TEST_F(Releases, AnUnknownDependencyIsNamedAndNothingIsWritten) {
    Release release = Make("1", "town");
    release.AddBundle({.name = "field", .dependencies = {"nowhere"}});
    // The dependencies are checked before the first file is written, so a failed Write leaves the
    // package folder empty.
    EXPECT_THAT([&] { release.Write(package.Path(), {}); }, ThrowsMessage<Error>(HasSubstr("field needs the bundle \"nowhere\"")));
    EXPECT_THAT(FindFiles(package.Path(), "*", SearchDepth::AllFolders), IsEmpty());
}

}  // namespace
}  // namespace noxa
