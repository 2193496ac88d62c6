/*
 * Plays a launcher run from end to end: Game builds a signed release, Ship and Publish write it to
 * disk, Launch creates the objects, and the Await methods step frames until the screen or the
 * scene shows what the test expects. The engine belongs to the caller and must outlive the rig.
 * What happened is read back from the recorded report points and from the server's request log.
 */
#include "support/launcher/launcher_rig.h"

#include "engine/assets/bundle_archive.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/os/files.h"
#include "engine/os/settings.h"
#include "engine/reflect/registry.h"
#include "engine/scene/scene.h"
#include "framework/startup/main_root.h"
#include "framework/types.h"
#include "launcher/types.h"
#include "pack/signing.h"
#include "resources/types.h"
#include "support/finger.h"
#include "support/resources/packed_content.h"
#include "ui/types.h"

namespace noxa::test {

// The doubled braces come out of Format as single ones. The server looks for the flag file at each
// request, so a test starts and ends an outage by writing and deleting that file, with no restart.
LauncherRig::LauncherRig(TestEngine& engine)
    : server({}, Format("location ~ /game/ {{ if (-f $document_root/{0}) {{ return 500; }} }}", kOutageFlag)), m_Engine(engine) {
    for (const auto add : {RegisterResourceTypes, RegisterFrameworkTypes, RegisterUiTypes, RegisterLauncherTypes}) {
        add(TypeRegistry::Get());
    }
    Settings::Set("DeviceLanguage", "en_GB");
    // Progress notes that are written at error level.
    engine.log.IgnoreErrors("UpdateLocalDB success!");
    engine.log.IgnoreErrors("GP_BackDownload.InitializeAsync --");
}

Release LauncherRig::Game(const std::string& resVersion, const Files& fields) const {
    Json version = Json::MakeObject({{"AppVersion", "1.0.0"}, {"ResVersion", resVersion}, {"ChannelId", "1"},
                                     {"LangsCodes", "eng;chs"}, {"DefaultLangs", "chs"},
                                     {"DeployUrls", server.Url()}, {"ResPatchCDNs", server.Url()}});
    // Set after the defaults, so a field such as "DefaultLangs" takes the place of the value
    // above.
    for (const auto& [key, value] : fields) version.Set(key, value);

    Release release(version.Dump());
    release.SignWith(TestKey());
    for (const std::string name : {"launcher", "uires/launch"}) AddBundle(release, name, SourceFiles("sample/bundles/" + name));
    // Loading this scene is what AwaitHandOver waits for, so the two names have to agree.
    AddBundle(release, "scene/login", {{"login.scene", R"({"objects": [{"name": "Login"}]})"}});
    release.AddFile("game/launcheri18n.json", {ReadFile(SourcePath("sample/game/launcheri18n.json"))});
    return release;
}

SigningKey LauncherRig::TestKey() {
    return TestSigningKey();
}

void LauncherRig::SignServer(const std::map<std::string, Bytes>& applicationPackages) const {
    SignServerVersion(server.files.Path(), TestKey(), applicationPackages);
}

void LauncherRig::AddBundle(Release& release, const std::string& name, const Files& files, Delivery delivery) {
    const Bytes content = PackBundle(name, files);
    // The asset names are read back from the packed bytes, so the release lists what the bundle
    // really holds.
    release.AddBundle({.name = name, .content = content, .assetNames = BundleArchive(content, 0).AssetNames(), .delivery = delivery});
}

void LauncherRig::Ship(Release release) { release.Write(m_Engine.package.Path(), server.files.Path()); }
// Passes no package folder, so that only the server's tree gets the release and the installed one
// stays behind it.
void LauncherRig::Publish(Release release) { release.Write({}, server.files.Path()); }

GP_Launcher& LauncherRig::Launch() {
    SceneObject::Create("==== Main ====").AddComponent<Main>();
    GP_Launcher& launcher = GP_Launcher::Instance();
    // Connected before Launch returns, and so before the test steps a frame. The handler holds a
    // pointer to the rig, which must therefore stay in place while the launcher can still report.
    launcher.ReportPointEvent.Connect([this](REPORT_POINT point, float value) {
        // Progress values are kept apart, so that a test can compare points as a plain sequence
        // however often progress is reported. For the other points the value is dropped.
        if (point == REPORT_POINT::UpdateResProgress) return progressValues.push_back(value);
        points.push_back(static_cast<int>(point));
    });
    return launcher;
}

void LauncherRig::AwaitHandOver() {
    m_Engine.StepUntil([] { return Scenes::Find("login") != nullptr; });
}

std::string LauncherRig::AwaitPrompt(GP_CODE code) {
    std::string shown;
    m_Engine.StepUntil([&] {
        const SceneObject* content = SceneObject::Find("Content");
        // Without the object the text is empty, which cannot match the "(code)" prefix, so
        // stepping goes on. The text that matched is still in the variable when the loop ends.
        shown = content ? content->GetComponent<TextGraphic>()->GetText() : "";
        return shown.starts_with(Format("({0})", code));
    });
    return shown;
}

void LauncherRig::Answer(GP_CODE code, bool yes) {
    AwaitPrompt(code);
    // Looked up only after the prompt is showing.
    const Ref<SceneObject> button = SceneObject::Find(yes ? "Button2" : "Button1");
    Finger(m_Engine).Click(*button);
    // Gives the click a frame before the caller waits for the next prompt.
    m_Engine.Step();
}

std::vector<std::string> LauncherRig::Fetched() const {
    std::vector<std::string> paths;
    for (const Nginx::Request& request : server.Requests()) {
        // The leading "/" makes the whole file name count: "/game/version.json" is left out, while
        // "/game/oldversion.json" would stay. A path that was requested twice is listed twice.
        const bool list = request.path.ends_with("/version.json") || request.path.ends_with("/filelist.json") ||
                          request.path.ends_with("/filelist.sha256") || request.path.ends_with(".sig");
        if (!list) paths.push_back(request.path);
    }
    return paths;
}

}  // namespace noxa::test
