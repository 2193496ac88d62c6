/*
 * Packs source files into a release in memory, signs it with the test key, writes it into the
 * engine's package folder and brings the loader up on it. `InstallContent` runs this whole path; a
 * test that needs deliveries or another version calls the halves itself and must write the release
 * before it starts the loader.
 */
#include "support/resources/packed_content.h"

#include "engine/assets/bundle_archive.h"
#include "engine/core/format.h"
#include "pack/signing.h"
#include "resources/base/patcher_log.h"
#include "resources/data/update_signature.h"
#include "resources/loader/resource_manager.h"
#include "resources/scheduling/task_ex.h"
#include "resources/types.h"

namespace noxa::test {
namespace {

Release::BundleFile PackVariant(const std::string& key, const Files& files) {
    Release::BundleFile packed;
    // The last dot starts the variant: "ui/login.eng" gives the name "ui/login" and the variant
    // "eng". Without a dot, `rfind` gives npos and the whole key is the name.
    const size_t dot = key.rfind('.');
    packed.name = key.substr(0, dot);
    if (dot != std::string::npos) packed.variant = key.substr(dot + 1);
    packed.content = PackBundle(packed.name, files);

    // Names and dependencies are read back from the packed bytes, so the release lists what the
    // archive really holds.
    const BundleArchive archive(packed.content, 0);
    packed.assetNames = archive.AssetNames();
    packed.dependencies = archive.Dependencies();
    return packed;
}

}  // namespace

void InstallContent(TestEngine& engine, const BundleSources& bundles) {
    PackRelease(bundles).Write(engine.package.Path(), {});
    StartLoader(engine);
}

Release PackRelease(const BundleSources& bundles, const std::map<std::string, Delivery>& deliveries,
                    const std::string& resVersion) {
    Release release(Json::MakeObject({{"AppVersion", "1.0.0"}, {"ResVersion", resVersion}}).Dump());
    for (const auto& [key, files] : bundles) {
        Release::BundleFile packed = PackVariant(key, files);
        // The lookup uses the name without its variant, so one delivery covers all variants of a
        // bundle.
        if (deliveries.contains(packed.name)) packed.delivery = deliveries.at(packed.name);
        release.AddBundle(std::move(packed));
    }
    release.SignWith(TestSigningKey());
    return release;
}

void StartLoader(TestEngine& engine) {
    RegisterResourceTypes(TypeRegistry::Get());
    MonoHandle::Instance().UpdateActions.Connect([] {
        GP_ResourceManager::Update();
        GP_Debug::Update();
    });
    engine.Await(GP_ResourceManager::Init());
}

SigningKey TestSigningKey() {
    return ReadSigningKey(SourcePath("sample/keys/test_signing_key.pem"));
}

void TrustTestKey(TestEngine& engine) {
    engine.package.Write(UpdateSignature::KeyFileName, TestSigningKey().PublicPem());
}

void WriteSigned(const TempFolder& folder, const std::string& path, std::string_view content) {
    folder.Write(path, content);
    const auto signature = TestSigningKey().Sign(AsBytes(content));
    folder.Write(path + UpdateSignature::Extension, AsText(signature));
}

}  // namespace noxa::test
