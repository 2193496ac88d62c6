/*
 * Drives the render pipeline through cameras, overlays, events, custom passes and post-processing,
 * and checks pixels, draw calls and borrowed textures. A feature whose behaviour is a lambda
 * enqueues passes whose recording and drawing are lambdas too, so each test writes its part of the
 * frame in place. The pipeline calls the feature while it renders a camera, and then runs the
 * enqueued passes by their event. Features and passes are held by reference or capture locals, so
 * these must live as long as frames are drawn with them. The view spans -1 to 1 over 64 pixels,
 * which makes a pixel 1/32 wide.
 */
#include "engine/gfx/pipeline/forward_renderer.h"
#include "engine/gfx/pipeline/render_pipeline.h"
#include "engine/gfx/post/volume.h"
#include "stage.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

// Runs record first and executes its commands, then calls draw, so a target that record sets is in
// place when draw issues its objects.
struct ScriptedPass final : RenderPass {
    void OnCameraSetup(CommandBuffer&, RenderingData&) override { onSetUp(); }
    void Execute(RenderContext& context, RenderingData&) override {
        const CommandBuffer::Pooled commands = CommandBuffer::Get("Test");
        {
            // The inner block ends the scope before the commands are executed, so that the scope's
            // end falls within the recording.
            const ProfilingScope scope(*commands, "Test");
            record(*commands);
        }
        context.Execute(*commands);
        draw(context);
    }

    Callback<> onSetUp;
    // Do-nothing defaults, because calling an empty std::function throws and many tests set just
    // one of the two.
    std::function<void(CommandBuffer&)> record = [](CommandBuffer&) {};
    std::function<void(RenderContext&)> draw = [](RenderContext&) {};
};

class ScriptedFeature final : public RendererFeature {
public:
    // Has no default and is called for each camera that is rendered, so it must be set before the
    // feature is listed; AddFeature does that.
    std::function<void(ForwardRenderer&, RenderingData&)> addPasses;
    // Names of the lifecycle calls in the order in which they arrive.
    std::vector<std::string> life;

private:
    void OnEnable() override { life.push_back("enable"); }
    void Create() override { life.push_back("create"); }
    void OnDisable() override { life.push_back("disable"); }
    void OnDestroy() override { life.push_back("destroy"); }
    void AddRenderPasses(ForwardRenderer& renderer, RenderingData& data) override { addPasses(renderer, data); }
};

class Pipeline : public StageTest {
protected:
    ScriptedFeature& AddFeature(std::function<void(ForwardRenderer&, RenderingData&)> addPasses) {
        ScriptedFeature& feature = Create<ScriptedFeature>();
        feature.addPasses = std::move(addPasses);
        settings.renderer->features.emplace_back(feature);
        return feature;
    }

    /// It sees only layer 5, which the base camera then does not.
    Camera& AddOverlay() {
        Camera& overlay = AddFlatCamera();
        overlay.cullingMask = LayerMask::OfLayer(5);
        overlay.Data().renderType = CameraRenderType::Overlay;
        // Mask 1 is layer 0 alone.
        camera.cullingMask = 1;
        camera.Data().cameraStack.emplace_back(overlay);
        return overlay;
    }

    // Post-processing is switched on for the base camera here, since a volume by itself would not
    // show.
    VolumeProfile& AddVolume() {
        camera.Data().renderPostProcessing = true;
        return SceneObject::Create().AddComponent<Volume>().OwnProfile();
    }

    PipelineSettings& settings = RenderPipeline::Settings();
    // A member, so that it outlives the lambdas that enqueue it by reference.
    ScriptedPass pass;
};

TEST_F(Pipeline, AnOverlayDrawsOverItsBaseWhateverTheDepth) {
    AddOverlay();
    AddQuad(MaterialOf("Unlit", kRed), {}, 2);
    // Five units behind the red quad, yet it must win at the centre. It ends at x = 0.5, so the
    // point at 0.9 still shows the base.
    AddQuad(MaterialOf("Unlit", kGreen), {0, 0, 5}).Owner().SetLayer(5);
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.9f, 0}), IsColor(255, 0, 0));
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);
}

TEST_F(Pipeline, CamerasDrawIntoTexturesFirstAndIntoTheirPartOfTheScreen) {
    Camera& monitor = AddFlatCamera();
    // A higher depth than the base camera, so ordering by depth alone would draw the monitor too
    // late for the wall that shows its texture.
    monitor.depth = 5;
    monitor.backgroundColor = kGreen;
    // Sees no object, which leaves its green background as the whole picture.
    monitor.cullingMask = 0;
    monitor.targetTexture = Create<RenderTexture>(TargetDescription{8, 8});
    AddQuad(MaterialOf("Unlit"), {}, 2).SharedMaterial()->SetMainTexture(monitor.targetTexture);
    camera.rect = {0.5f, 0.5f, 0.5f, 0.5f};
    Step();
    // The upper right quarter starts at pixel 32: 33 lies inside it and 30 outside.
    EXPECT_THAT(PixelAt(33, 33), IsColor(0, 255, 0));
    EXPECT_THAT(PixelAt(30, 33), IsColor(0, 0, 0));
}

TEST_F(Pipeline, EventsSurroundEachCameraAndMayDrawAnotherWithoutRecursion) {
    camera.SetName("base");
    AddOverlay().SetName("overlay");
    Camera& mirror = AddFlatCamera();
    // Disabled, so it is drawn only by the explicit call below and is not among the "2 cameras".
    mirror.SetEnabled(false);
    mirror.targetTexture = RenderTexture::GetTemporary({8, 8, 16});
    // Turned away from the cameras, so it is culled unless culling is inverted. That is how the
    // mirror's picture differs from the base's.
    AddQuad(MaterialOf("Unlit", kRed)).GetTransform().SetEulerAngles({0, 180, 0});

    std::vector<std::string> heard;
    RenderPipeline::BeginFrame().Connect(
        [&](RenderContext&, auto cameras) { heard.push_back(Format("{0} cameras", cameras.size())); });
    // Both nested renderings run inside the event, and neither adds an entry to heard: they do not
    // raise the events again.
    RenderPipeline::BeginCamera().Connect([&](RenderContext& context, Camera& drawing) {
        heard.push_back(drawing.Name());
        context.invertCulling = true;
        RenderPipeline::RenderSingleCamera(mirror);
        // Without this the base camera would show the back of the quad, and the centre would be
        // red instead of black.
        context.invertCulling = false;
        camera.Render();
    });
    RenderPipeline::EndCamera().Connect([&](RenderContext&, Camera&) { heard.push_back("end"); });
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
    EXPECT_THAT(heard, ElementsAre("2 cameras", "base", "end", "overlay", "end"));
    EXPECT_THAT(mirror.targetTexture->ReadPixels().At(4, 4), IsColor(255, 0, 0));
}

TEST_F(Pipeline, PassesRunByEventAndOneThatThrowsStopsNothing) {
    std::vector<int> order;
    std::array<ScriptedPass, 3> passes;
    // The events are given out of order so that enqueueing order cannot pass for event order. The
    // index moves on in the last statement of the body.
    for (int index = 0; const int event : {500, 0, 300}) {
        passes[index].renderPassEvent = RenderPassEvent(event);
        passes[index++].draw = [&, event](RenderContext&) {
            order.push_back(event);
            // The entry is stored before the nested rendering fails, so 300 appears in the order,
            // and 500 after it proves that the frame went on.
            if (event == 300) camera.Render();
        };
    }
    ScriptedFeature& feature = AddFeature([&](ForwardRenderer& renderer, RenderingData&) {
        for (ScriptedPass& each : passes) renderer.EnqueuePass(each);
    });
    Step();
    EXPECT_THAT(order, ElementsAre(0, 300, 500));
    EXPECT_TRUE(log.TakeError("from inside"));
    feature.DestroyImmediate();
    EXPECT_THAT(feature.life, ElementsAre("enable", "create", "disable", "destroy"));
    Step();
    // The count stays at three: the destroyed feature enqueued nothing in the second frame.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(Pipeline, APassDrawsTaggedObjectsIntoATemporaryAgainstTheCamerasDepth) {
    AddQuad(MaterialOf("Unlit", kRed), {-0.5f, 0, 0});
    AddQuad(MaterialWith("#tag Marked", "vec4(0, 1, 0, 1)"), {0, 0, 1}, 1.5f);
    Material& compose = MaterialWith("uniform sampler2D _Marks;\n#blend One One", "texture(_Marks, vUv)");
    // Local, which is enough because the frames of this test are drawn before it returns.
    ScriptedPass second;
    pass.record = [](CommandBuffer& commands) {
        commands.GetTemporary("_Marks", {64, 64});
        // Borrows the depth of the camera, so the marked quad at z = 1 is hidden where the red one
        // at z = 0 stands before it.
        commands.SetTarget(PropertyId("_Marks"), RenderPipeline::Renderer().CameraDepthTarget());
        // Clears the colour and keeps the depth; clearing that as well would let the marked quad
        // show through the red one.
        commands.ClearTarget(false, true, kBlue);
    };
    pass.draw = [](RenderContext& context) { context.DrawRenderers({.tags = {"Marked"}}, DrawOrder::FarToNear); };
    second.record = [&](CommandBuffer& commands) {
        // Adds the marks to the picture. On the right, black plus green is green; on the left, red
        // plus the blue of the clear is (255, 0, 255).
        commands.Blit(Texture2D::White(), RenderPipeline::Renderer().CameraColorTarget(), &compose, 0);
        // Giving back a name that was never taken must do no harm. Nothing here gives back _Marks,
        // and yet no texture may stay on loan at the end.
        commands.ReleaseTemporary("_NeverTaken");
    };
    AddFeature(
        [&](ForwardRenderer& renderer, RenderingData&) { renderer.EnqueuePass(pass), renderer.EnqueuePass(second); });
    EXPECT_THAT(Draw({0.5f, 0}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({-0.5f, 0}), IsColor(255, 0, 255));
    EXPECT_EQ(RenderTexture::TemporariesOnLoan(), 0);
}

// From far to near: a marked quad, a plain one over part of it, and a marked one over part of that. The pass draws
// only the marked ones, which the plain one does not come between: they share one draw, and the depth still tells.
TEST_F(Pipeline, APassJoinsTheObjectsThatItDrawsAcrossThoseThatItDoesNot) {
    Material& marked = MaterialWith("#tag Marked", "vec4(0, 1, 0, 1)");
    AddQuad(marked, {-0.4f, 0, 3}, 0.5f);
    AddQuad(MaterialOf("Unlit", kRed), {0, 0, 2}, 0.5f);
    AddQuad(marked, {0.4f, 0, 1}, 0.5f);
    pass.draw = [](RenderContext& context) { context.DrawRenderers({.tags = {"Marked"}}, DrawOrder::FarToNear); };
    AddFeature([&](ForwardRenderer& renderer, RenderingData&) { renderer.EnqueuePass(pass); });
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(0, 255, 0));
    // One for the plain quad and one for both marked ones.
    EXPECT_EQ(DrawCalls(), 2);
    // The first two quads overlap from -0.25 to -0.15, where the nearer plain one wins; from 0.15
    // to 0.25 the last marked one covers the plain one.
    EXPECT_THAT(Seen({-0.2f, 0}), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.2f, 0}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.8f, 0}), IsColor(0, 0, 0));
}

// From far to near, two quads of a material that the pass draws once and two of one that it draws twice, or the other
// way round, apart on the screen: those drawn once share a draw, the others are drawn alone, pass by pass.
TEST_F(Pipeline, OnlyObjectsThatThePassDrawsOnceShareADraw) {
    Material& once = MaterialWith("#tag Marked", "vec4(0, 1, 0, 1)");
    const std::string_view twiceSource = R"(#shader "Twice"
        #include "noxa/core.glsl"
        #pass First
        #tag Marked
        #vertex
        void main() { gl_Position = ObjectToClip(aPosition); }
        #fragment
        void main() { fragColor = vec4(1, 0, 0, 1); }
        #pass Second
        #tag Marked
        #vertex
        void main() { gl_Position = ObjectToClip(aPosition); }
        #fragment
        void main() { fragColor = vec4(0, 0, 1, 1); }
        )";
    // Both of its passes carry the tag and write the same depth, so the second one's blue remains
    // if they run in order.
    Material& twice = Create<Material>(&Shader::FromText(twiceSource));
    pass.draw = [](RenderContext& context) { context.DrawRenderers({.tags = {"Marked"}}, DrawOrder::FarToNear); };
    AddFeature([&](ForwardRenderer& renderer, RenderingData&) { renderer.EnqueuePass(pass); });
    for (const bool onceFirst : {true, false}) {
        SCOPED_TRACE(onceFirst);
        std::vector<MeshRenderer*> quads;
        for (int index = 0; index < 4; ++index) {
            // With onceFirst, indices 0 and 1 take once and 2 and 3 take twice; otherwise the
            // pairs are swapped.
            Material& material = (index < 2) == onceFirst ? once : twice;
            quads.push_back(&AddQuad(material, {index * 0.5f - 0.75f, 0, 4.f - index}, 0.4f));
        }
        EXPECT_THAT(Draw({-0.75f, 0}), onceFirst ? IsColor(0, 255, 0) : IsColor(0, 0, 255));
        // One shared draw for the pair of once, and two quads times two passes for the other pair.
        EXPECT_EQ(DrawCalls(), 5);
        EXPECT_THAT(Seen({0.75f, 0}), onceFirst ? IsColor(0, 0, 255) : IsColor(0, 255, 0));
        for (MeshRenderer* quad : quads) quad->Owner().DestroyImmediate();
    }
}

TEST_F(Pipeline, AFeatureCanSendTheLastOverlayToTheBackBufferAtFullResolution) {
    settings.renderScale = 0.125f;
    camera.backgroundColor = kBlue;
    AddOverlay();
    // Two pixels wide at full size. At an eighth the picture has 8 pixels across, with the nearest
    // centres at 0.125, while the quad ends at 0.031, so none is hit.
    AddQuad(MaterialOf("Unlit", kGreen), {}, 1 / 16.f).Owner().SetLayer(5);
    EXPECT_THAT(Draw(), IsColor(0, 0, 255)) << "It is too small for the scaled picture";

    pass.renderPassEvent = RenderPassEvent::BeforeRendering;
    pass.onSetUp = [] {
        RenderPipeline::Renderer().ConfigureCameraTarget(TargetId::CameraTarget(), TargetId::CameraTarget());
    };
    // Copies what the base has drawn so far to the back buffer, which is why the blue background
    // is still seen beside the quad.
    pass.record = [](CommandBuffer& commands) { commands.Blit(TargetId::Active(), TargetId::CameraTarget()); };
    AddFeature([&](ForwardRenderer& renderer, RenderingData& data) {
        // The exchange comes first in the condition, so the flag is cleared even when the target
        // is already the back buffer and no pass is needed.
        if (std::exchange(data.resolveFinalTarget, false) && renderer.CameraColorTarget() != TargetId::CameraTarget())
            renderer.EnqueuePass(pass);
    });
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.1f, 0}), IsColor(0, 0, 255));
}

TEST_F(Pipeline, InterfaceLayersGoOnAfterPostProcessingAtTheFullSizeWhateverTheWorldsScale) {
    // Two slices of 2 by 2 cells: red changes with the column, green with the row and blue with
    // the slice. Each cell holds the opposite of its place, so the first is white and the last
    // black.
    Picture inverse(4, 2);
    for (int cell = 0; cell < 8; ++cell)
        inverse.At(cell % 4, cell / 4) =
            Color32::From({cell % 2 ? 0.f : 1.f, cell / 4 ? 0.f : 1.f, cell & 2 ? 0.f : 1.f});
    AddVolume().Add<ColorLookup>().texture.Override(Create<Texture2D>(inverse));
    camera.Data().interfaceLayers = LayerMask::OfLayer(6);
    camera.backgroundColor = kBlue;
    AddQuad(MaterialOf("Unlit", kGreen), {0, 0, 1});
    // Far smaller than a pixel of the scaled world, and not graded.
    AddQuad(MaterialOf("UI", kRed), {}, 1 / 16.f).Owner().SetLayer(6);
    // At the small scale the red quad would fall between the pixel centres, so it can only appear
    // if its layer is drawn at full size.
    for (const float scale : {1.f, 0.125f}) {
        settings.renderScale = scale;
        EXPECT_THAT(Draw(), IsColor(255, 0, 0)) << scale;
        EXPECT_THAT(Seen({0.2f, 0}), IsColor(255, 0, 255)) << scale << ": the graded wall";
    }
}

TEST_F(Pipeline, TransparentsCanReadTheDepthAndColourOfTheOpaques) {
    camera.farClipPlane = 20;
    camera.depthTextureMode = DepthTextureMode::Depth;
    camera.Data().opaqueTextureOption = CameraOverride::On;
    // Lies 10 units from the camera, half of the far plane's 20, which the shader below turns into
    // a blue of 128.
    AddQuad(MaterialOf("Unlit", kRed));
    AddQuad(
        MaterialWith(
            "#queue Transparent\nuniform sampler2D _CameraDepthTexture, _CameraOpaqueTexture;",
            "vec4(0, texture(_CameraOpaqueTexture, vUv).r, EyeDepth(texture(_CameraDepthTexture, vUv).r) / 20.0, 1)"),
        {0, 0, -1}, 2);
    // Both sample counts must give the same values, as the shader reads ordinary textures and not
    // multisampled ones.
    for (const int samples : {1, 4}) {
        settings.msaaSamples = samples;
        EXPECT_THAT(Draw(), IsColor(0, 255, 128)) << samples;
        // No opaque object here: the copied colour is black, and the depth is that of the far
        // plane, 20 / 20 = 1.
        EXPECT_THAT(Seen({0.9f, 0}), IsColor(0, 0, 255)) << samples;
    }
}

TEST_F(Pipeline, MultisamplingSoftensEdges) {
    // The left edge lies at 1/64, the middle of a pixel that is 1/32 wide, so half of its four
    // samples are white.
    AddQuad(MaterialOf("Unlit"), {0.5f + 1 / 64.f, 0, 0});
    settings.msaaSamples = 4;
    EXPECT_THAT(Draw(), IsColor(128, 128, 128));
}

TEST_F(Pipeline, BloomSpreadsWhatIsBrighterThanWhite) {
    settings.supportsHdr = true;
    // Ends at x = 0.25, so any red at 0.4 has been spread there by the bloom.
    AddQuad(MaterialOf("Unlit", {4, 0, 0}), {}, 0.5f);
    Bloom& bloom = AddVolume().Add<Bloom>();
    bloom.threshold.Override(1);
    bloom.intensity.Override(1);
    EXPECT_GT(Draw({0.4f, 0}).r, 40);
    Shader::Globals().SetFloat("_SceneBloomFactor", 0);
    EXPECT_THAT(Draw({0.4f, 0}), IsColor(0, 0, 0));
    // The factor is still 0, so the texture brings the bloom back on its own.
    Shader::Globals().SetTexture("_PostProcessParam", Texture2D::White());
    EXPECT_GT(Draw({0.4f, 0}).r, 40);
    // Without HDR the red of 4 is cut to 1, which does not exceed the threshold.
    camera.allowHdr = false;
    EXPECT_THAT(Draw({0.4f, 0}), IsColor(0, 0, 0));
}

TEST_F(Pipeline, TheLookupGradesTheBaseButNotItsOverlay) {
    Picture inverse(4, 2);
    for (int cell = 0; cell < 8; ++cell)
        inverse.At(cell % 4, cell / 4) =
            Color32::From({cell % 2 ? 0.f : 1.f, cell / 4 ? 0.f : 1.f, cell & 2 ? 0.f : 1.f});
    AddVolume().Add<ColorLookup>().texture.Override(Create<Texture2D>(inverse));
    camera.backgroundColor = {1, 0.25f, 0.6f};
    // The opposite of (1, 0.25, 0.6) is (0, 0.75, 0.4), in bytes 0, 191 and 102.
    EXPECT_THAT(Draw(), IsColor(0, 191, 102));
    AddOverlay();
    AddQuad(MaterialOf("Unlit", kRed)).Owner().SetLayer(5);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.9f, 0}), IsColor(0, 191, 102));
}

TEST_F(Pipeline, VolumesBlendTheirOverridesByPriorityAndWeight) {
    Volume& cave = SceneObject::Create().AddComponent<Volume>();
    cave.priority = 1;
    cave.isGlobal = false;
    cave.size = Vector3(2);
    // The box reaches to x = 1, so a point at 3 is 2 away and gets the weight 1 - 2 / 4 = 0.5.
    // Halfway from the world's 2 to the cave's 6 is 4.
    cave.blendDistance = 4;
    cave.OwnProfile().Add<Bloom>().intensity.Override(6);
    VolumeProfile& world = AddVolume();
    Bloom& general = world.Add<Bloom>();
    general.intensity.Override(2);
    // Set changes the value without overriding, so the stack keeps the default of 0.9.
    general.threshold.Set(5);
    // Above the parameter's range; the stack must report 1.
    general.scatter.Override(7);
    // A profile takes one component of a type, and the next line shows that it takes no type that
    // is not a volume component.
    EXPECT_THROW(world.Add<Bloom>(), Error);
    EXPECT_THROW(world.Add(TypeOf<Material>()), Error);

    VolumeStack& stack = VolumeStack::Current();
    stack.Update({3, 0, 0}, 1);
    EXPECT_FLOAT_EQ(stack.Get<Bloom>().intensity.Get(), 4);
    EXPECT_EQ(stack.Get<Bloom>().threshold.Get(), 0.9f);
    EXPECT_EQ(stack.Get<Bloom>().scatter.Get(), 1);
    general.active = false;
    // The cave ends 29 units away, beyond its blend distance, and the world's bloom is inactive.
    // The stack must return to the defaults and keep nothing of the earlier 4.
    stack.Update({30, 0, 0}, 1);
    EXPECT_FALSE(stack.Get<Bloom>().active);
    EXPECT_EQ(stack.Get<Bloom>().intensity.Get(), 0);
}

}  // namespace
}  // namespace noxa::test
