#pragma once

#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "pack/release.h"
#include "support/content.h"
#include "support/nginx.h"
#include "support/test_engine.h"

namespace noxa::test {

/// A small game around the sample's launcher screen, a content server for it, and a player who answers prompts.
///
///     Ship(Game("1.0.0"));
///     Publish(Game("1.0.1"));
///     Launch();
///     AwaitHandOver();
class LauncherRig {
public:
    /// The server answers 500 for the files of "game" while its tree holds a file of this name.
    static constexpr const char* kOutageFlag = "outage";

    explicit LauncherRig(TestEngine& engine);

    /// The launcher screen, its texts and an empty scene "login", signed with the sample's test key. `fields` go into
    /// the version file.
    Release Game(const std::string& resVersion, const Files& fields = {}) const;
    /// The sample's test key, which the packages of `Game` trust.
    static SigningKey TestKey();
    /// Signs again what the server's tree offers, after a test has changed it as a publisher would.
    void SignServer(const std::map<std::string, Bytes>& applicationPackages = {}) const;
    static void AddBundle(Release& release, const std::string& name, const Files& files, Delivery delivery = Delivery::Shipped);
    /// Makes it the installed package, and the server's version.
    void Ship(Release release);
    void Publish(Release release);

    /// Makes the objects of the first scene, and records the report points from then on.
    GP_Launcher& Launch();
    /// Until the scene "login" is loaded.
    void AwaitHandOver();
    /// Steps until the prompt is on the screen, and returns its text.
    std::string AwaitPrompt(GP_CODE code);
    /// Waits for the prompt, and clicks its second button for a yes, or else its first.
    void Answer(GP_CODE code, bool yes);

    /// A file of the data folder.
    std::string Installed(const std::string& path) const { return m_Engine.home.Read("data/" + path); }
    bool IsInstalled(const std::string& path) const { return m_Engine.home.Has("data/" + path); }
    /// The paths that the server has been asked for, without those of version files, file lists, hash lists and
    /// signatures.
    std::vector<std::string> Fetched() const;

    Nginx server;
    /// Without `UpdateResProgress`, whose values go to `progressValues`.
    std::vector<int> points;
    std::vector<float> progressValues;

private:
    TestEngine& m_Engine;
};

}  // namespace noxa::test
