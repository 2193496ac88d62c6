/*
 * Packs small file sets into bundles, opens them, and checks what loading, unloading, scene
 * changes and damage do to the objects that come out. The shared content is a chain: a template in
 * one bundle holds a component whose text lives in another, so loading the template shows whether
 * a reference crosses bundles. Asynchronous cases count frames while the worker pool is kept idle
 * between them, or run the real loop at a fixed rate. Bundles must be opened before a reference
 * into them is resolved.
 */
#include "engine/assets/importer.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/hash.h"
#include "engine/core/time.h"
#include "engine/os/settings.h"
#include "engine/reflect/registry.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/programs.h"

namespace noxa::test {
namespace {

struct Sign final : Component {
    static void Describe(TypeBuilder<Sign>& type) { type.Field("words", &Sign::words, Stored); }
    Ref<TextAsset> words;
};

struct Bundles : EngineTest {
    Bundles() { TypeRegistry::Get().Add<Sign>(); }

    const Files texts{{"Signs/Hello.txt", "hello"}};
    // A reference reads as file name without extension, then the bundle after the @, so
    // hello@texts finds Signs/Hello.txt in texts.
    const Files props{{"Post.template", R"({"components": [{"type": "Sign", "words": "hello@texts"}]})"}};
};

TEST_F(Bundles, ReferencesResolveThroughOpenBundlesAndUnloadsDifferInWhatTheyKeep) {
    Bundle& first = OpenBundle("texts", texts);
    Bundle& second = OpenBundle("props", props);
    EXPECT_THAT(second.Dependencies(), testing::ElementsAre("texts"));
    EXPECT_THROW(OpenBundle("props", props), Error);
    // Asking for the wrong type or for an unknown name gives null, whereas opening the same bundle
    // twice throws.
    EXPECT_FALSE(second.Load<TextAsset>("post"));
    EXPECT_FALSE(second.Load("nothing"));

    const Ref<SceneObject> post = second.Load<SceneObject>("POST");
    const Ref<TextAsset> words = post->GetComponent<Sign>()->words;
    EXPECT_EQ(words->Text(), "hello");
    // Both paths must lead to one object: names ignore case, and a repeated load returns the asset
    // that the reference already made.
    EXPECT_TRUE(words == first.Load<TextAsset>("signs/hello"));

    // Unload(false) closes the bundle but leaves its loaded objects alive, while Unload(true)
    // destroys them. So words survives and post does not.
    first.Unload(false);
    second.Unload(true);
    EXPECT_TRUE(words && !post);
    // The reopened bundle has no link to the surviving text and makes a second object for the same
    // file.
    EXPECT_TRUE(words != OpenBundle("texts", texts).Load<TextAsset>("hello"));
}

TEST_F(Bundles, UnusedAssetsGoLayerByLayer) {
    const size_t before = ObjectTable::LiveCount();
    OpenBundle("texts", texts);
    Ref<Object> post = OpenBundle("props", props).Load("post");
    // Closing the bundles first leaves post as the one thing that keeps the text alive, through
    // its Sign.
    for (const Ref<Bundle>& bundle : Bundle::AllOpen()) bundle->Unload(false);
    Asset::UnloadUnused();
    Step(3);
    EXPECT_TRUE(post.As<SceneObject>()->GetComponent<Sign>()->words);

    // With the last reference gone, both the template and the text it held must go, which brings
    // the live count back to where it began.
    post = nullptr;
    Asset::UnloadUnused();
    Step(3);
    EXPECT_EQ(ObjectTable::LiveCount(), before);
}

TEST_F(Bundles, AnAsynchronousLoadDecodesWhatItNeedsOffTheMainThread) {
    Importers::Add(".txt", [](const AssetFile&) {
        // The outer function is the decoding half and must run on a worker. The function it
        // returns creates the object through the sink.
        EXPECT_FALSE(MainThread::IsCurrent());
        return [](ImportSink& sink) { sink.Add(Create<TextAsset>()); };
    });
    OpenBundle("texts", texts);
    const Bytes file = PackBundle("props", props);
    const Ref<Bundle> bundle = Await(Bundle::OpenAsync(home.Write("props", AsText(file)), Crc32(file)));
    EXPECT_TRUE(Await(bundle->LoadAsync("post", TypeOf<Sign>())).As<Sign>()->words);
}

// Each file names the next, in another bundle, so that only a decoded file tells what comes after it.
TEST_F(Bundles, AnAsynchronousLoadEndsInTheFrameAfterThePoolHasDecodedItAllHoweverDeepItsReferencesGo) {
    OpenBundle("texts", texts);
    OpenBundle("props", props);
    OpenBundle("gates", {{"Gate.template", R"({"children": [{"template": "post@props"}]})"}});
    OpenBundle("scene/town", {{"Town.scene", R"({"objects": [{"name": "B", "template": "gate@gates"}]})"}});
    const auto framesUntil = [&](const std::function<bool()>& done) {
        // Waiting for the pool before each step takes decoding time out of the count. The limit of
        // 10 turns a load that never ends into a wrong number instead of a hang.
        int frames = 0;
        for (; !done() && frames < 10; ++frames) {
            detail::AwaitIdlePool(std::chrono::seconds(10));
            Step();
        }
        return frames;
    };

    const Task<Ref<Object>> gate = Bundle::Find("gates")->LoadAsync("gate", TypeOf<SceneObject>());
    // Exactly 1 also rules out a load that was finished before any step, which would count 0.
    EXPECT_EQ(framesUntil([&] { return gate.IsDone(); }), 1);
    EXPECT_TRUE(gate.Result().As<SceneObject>()->GetComponentInChildren<Sign>(Inactive::Include)->words);

    const auto town = SceneLoader::LoadAsync("town", LoadSceneMode::Additive);
    EXPECT_EQ(framesUntil([&] { return town->isDone; }), 1);
    EXPECT_TRUE(SceneObject::Find("B")->GetComponentInChildren<Sign>(Inactive::Include)->words);
}

// A loop that keeps the rate, as the client's does, at a frame a second: the load is asked for while the loop waits
// after the first frame, as the launch asks for its first scene once the server has answered.
struct BundlesInALoopThatKeepsTheRate : testing::Test, TestEngine {
    BundlesInALoopThatKeepsTheRate() : TestEngine(Application::Options{}) { TypeRegistry::Get().Add<Sign>(); }
    ~BundlesInALoopThatKeepsTheRate() override { ShutDown(); }
};

TEST_F(BundlesInALoopThatKeepsTheRate, ASceneAskedForBetweenFramesIsBuiltBeforeTheNextFrameBegins) {
    OpenBundle("texts", {{"Signs/Hello.txt", "hello"}});
    OpenBundle("props", {{"Post.template", R"({"components": [{"type": "Sign", "words": "hello@texts"}]})"}});
    OpenBundle("scene/town", {{"Town.scene", R"({"objects": [{"name": "B", "template": "post@props"}]})"}});
    Application::SetTargetFrameRate(1);
    std::shared_ptr<SceneOperation> town;
    std::optional<bool> doneInTheCall;
    int builtBy = 0;
    Application::On(Phase::Present).Connect([&] {
        // Acts after the first frame alone, so one load is requested however many frames run.
        if (Time::FrameCount() != 1) return;
        // Going through the pool makes the request reach the main thread as posted work, outside
        // this handler and while the loop waits.
        ThreadPool().Post([&] {
            MainThread::Post([&] {
                town = SceneLoader::LoadAsync("town", LoadSceneMode::Additive);
                doneInTheCall = town->isDone;
            });
        });
    });
    Application::Woken().Connect([&] {
        // Keeps the number of the frame after which the scene was first seen complete. It stays 1
        // if the build happened in the wait, and would be 2 if the second frame had to do it.
        if (town && town->isDone && !builtBy) builtBy = Time::FrameCount();
    });

    RunFrames(2);
    // The optional tells a request that never ran, which is empty, from one that returned
    // unfinished, which is false.
    EXPECT_EQ(doneInTheCall, false);
    EXPECT_EQ(builtBy, 1);
    EXPECT_TRUE(SceneObject::Find("B"));
}

TEST_F(Bundles, ABundleIsAPlainZipAndNoDamageGetsPastIt) {
    const Bytes file = PackBundle("texts", texts);
    EXPECT_EQ(Output({"unzip", "-p", home.Write("texts", AsText(file)), "Signs/Hello.txt"}), "hello");
    // Flipping one bit of the expected checksum must be enough to refuse an intact file.
    EXPECT_THROW(Await(Bundle::OpenAsync(file, Crc32(file) ^ 1)), Error);

    log.IgnoreErrors("texts/");
    for (size_t i = 0; i < file.size(); ++i) {
        // Covers each proper prefix, from the empty file to one that lacks just its last byte.
        EXPECT_THROW(Bundle::Open(Bytes(file.begin(), file.begin() + i)), Error);
        Bytes damaged = file;
        damaged[i] ^= 0x55;
        try {
            Bundle& bundle = Bundle::Open(damaged);
            const TextAsset* words = bundle.Load<TextAsset>("hello");
            // Damage may go unnoticed at opening, but then the text must be either refused or
            // whole, never altered.
            EXPECT_TRUE(!words || words->Text() == "hello") << i;
            // A bundle left open would make later opens of that name throw, and the catch below
            // would hide that nothing was tested.
            bundle.Unload(true);
        } catch (const Error&) {
        }
    }
}

TEST_F(Bundles, ScenesLoadSinglyOrAdditivelyAndADamagedOneChangesNothing) {
    Settings::Set("Scenes", "first");
    InstallResources({{"first.scene", R"({"objects": [{"name": "A"}]})"}, {"broken.scene", "{"}});
    OpenBundle("texts", texts);
    OpenBundle("props", props);
    OpenBundle("scene/town", {{"Town.scene", R"({"objects": [{"name": "B", "template": "post@props"}]})"}});
    // The index is the scene's place in the Scenes setting, counted from 0.
    EXPECT_EQ(SceneLoader::LoadNow("first")->BuildIndex(), 0);

    const auto loading = SceneLoader::LoadAsync("town", LoadSceneMode::Additive);
    StepUntil([&] { return loading->isDone; });
    EXPECT_TRUE(SceneObject::Find("A") && SceneObject::Find("B")->GetComponent<Sign>()->words);

    EXPECT_FALSE(SceneLoader::LoadNow("broken"));
    EXPECT_TRUE(log.TakeError("resources/broken.scene: Bad JSON"));
    EXPECT_FALSE(SceneLoader::Load("nowhere"));
    EXPECT_TRUE(log.TakeError("nowhere"));

    SceneLoader::UnloadAsync(loading->scene);
    Step();
    // A is still there after the two failed loads and the unloading of town, which takes away just
    // its own object.
    EXPECT_TRUE(SceneObject::Find("A") && !SceneObject::Find("B"));
}

}  // namespace
}  // namespace noxa::test
