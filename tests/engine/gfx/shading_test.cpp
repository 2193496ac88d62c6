/*
 * Checks which value a draw takes for each shader input, from its property block, its material,
 * the globals or the engine's own values, and which variant, state and fallback it uses. The
 * rendering tests set up quads, let Draw step a frame and read one pixel, then read more pixels of
 * that same frame with Seen, so Draw has to come first after a change. Several draw a second frame
 * with nothing changed, so that whatever was kept from the first has to give the same picture. The
 * other tests parse shader text or look at blocks and materials without drawing.
 */
#include <set>
#include <thread>

#include "engine/gfx/lighting/scene_lighting.h"
#include "stage.h"

namespace noxa::test {
namespace {

using Shading = StageTest;
using ShadingData = EngineTest;
using testing::HasSubstr;

// Blocks may be filled on any thread, as content loads on the pool: a revision says which state of which block it is,
// so no two changes anywhere get the same one.
TEST(PropertyBlockRevisions, ChangesOnSeveralThreadsAtOnceGetRevisionsOfTheirOwn) {
    constexpr int kThreads = 4, kChanges = 50000;
    // Sized before the threads start and not resized while they run, so each thread can append to
    // its own inner vector through a stable reference without a lock.
    std::vector<std::vector<uint64_t>> seen(kThreads);
    {
        // A jthread joins when it is destroyed, so the end of this scope waits for all four
        // threads, and the revisions are complete before they are read below.
        std::vector<std::jthread> threads;
        for (auto& revisions : seen) {
            threads.emplace_back([&revisions] {
                PropertyBlock block;
                for (int change = 0; change < kChanges; ++change) {
                    // Each value differs from the one before, because setting an equal value would
                    // keep the revision and the same number would be recorded twice.
                    block.SetFloat("_Value", float(change));
                    revisions.push_back(block.Revision());
                }
            });
        }
    }
    std::set<uint64_t> all;
    for (const auto& revisions : seen) all.insert(revisions.begin(), revisions.end());
    // The set drops duplicates, so a single revision shared by two changes would bring the size
    // below 4 * 50000 = 200000.
    EXPECT_EQ(all.size(), size_t(kThreads) * kChanges);
}

TEST_F(Shading, ValuesComeFromTheBlockThenTheMaterialThenTheGlobals) {
    Material& material = MaterialWith("uniform vec4 _Tint;", "_Tint");
    MeshRenderer& quad = AddQuad(material);
    Shader::Globals().SetColor("_Tint", kBlue);
    EXPECT_THAT(Draw(), IsColor(0, 0, 255));
    material.SetColor("_Tint", kGreen);
    EXPECT_THAT(Draw(), IsColor(0, 255, 0));

    PropertyBlock block;
    block.SetColor("_Tint", kRed);
    quad.SetPropertyBlock(block);
    // Changes only the caller's block. The quad must still come out red, so the renderer has to
    // hold the values as they were at SetPropertyBlock.
    block.SetColor("_Tint", Color::white);
    AddQuad(material, {0.75f, 0, 0}, 0.25f);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    EXPECT_THAT(Seen({0.75f, 0}), IsColor(0, 255, 0)) << "A block must not leak into the next draw";
    // Given with index 0, the block takes effect over the one given without an index, and the quad
    // turns to the white set above.
    quad.SetPropertyBlock(block, 0);
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
}

// Draws of one material in a row keep its program and state, but each takes its own block, as it is now.
TEST_F(Shading, DrawsOfOneMaterialInARowEachSeeTheirOwnBlock) {
    Material& material = MaterialWith("uniform vec4 _Tint;\nuniform sampler2D _Tex;", "_Tint + texture(_Tex, vUv)");
    material.SetColor("_Tint", kGreen);
    PropertyBlock red, textured;
    red.SetColor("_Tint", kRed);
    // Gives a texture but no tint, so the second quad adds it to the material's green: (0, 255, 0)
    // + (0, 0, 128) = (0, 255, 128).
    textured.SetTexture("_Tex", Create<Texture2D>(Picture(1, 1, {0, 0, 128})));
    MeshRenderer& first = AddQuad(material, {-0.75f, 0, 0}, 0.25f);
    MeshRenderer& second = AddQuad(material, {-0.25f, 0, 0}, 0.25f);
    // Has no block and stands between quads that have one, so a tint or texture left over from a
    // neighbour would show here.
    AddQuad(material, {0.25f, 0, 0}, 0.25f);
    MeshRenderer& fourth = AddQuad(material, {0.75f, 0, 0}, 0.25f);
    const auto give = [&] {
        first.SetPropertyBlock(red);
        second.SetPropertyBlock(textured);
        fourth.SetPropertyBlock(red);
    };
    give();
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(Draw({-0.75f, 0}), IsColor(255, 0, 0)) << frame;
        EXPECT_THAT(Seen({-0.25f, 0}), IsColor(0, 255, 128)) << frame;
        EXPECT_THAT(Seen({0.25f, 0}), IsColor(0, 255, 0)) << frame;
        EXPECT_THAT(Seen({0.75f, 0}), IsColor(255, 0, 0)) << frame;
    }
    red.SetColor("_Tint", kBlue);
    textured.SetTexture("_Tex", nullptr);
    give();
    EXPECT_THAT(Draw({-0.75f, 0}), IsColor(0, 0, 255));
    EXPECT_THAT(Seen({-0.25f, 0}), IsColor(0, 255, 0)) << "A texture taken out of a block gives way";
    EXPECT_THAT(Seen({0.25f, 0}), IsColor(0, 255, 0));
    EXPECT_THAT(Seen({0.75f, 0}), IsColor(0, 0, 255));
}

TEST_F(Shading, EachDrawSeesItsOwnTextureAndItsSizeUntilTheTextureIsDestroyed) {
    // Red is the material's texture, green the block's, yellow the global one; the blue channel shows the width.
    Material& material = MaterialWith("uniform sampler2D _Tex;\nuniform vec4 _Tex_TexelSize;",
                                      "vec4(texture(_Tex, vUv).rg, _Tex_TexelSize.z / 4.0, 1)");
    // The widths tell the textures apart in the blue channel: 2 / 4 gives 128, the block's 4 / 4
    // gives 255 and the global 1 / 4 gives 64. The test sets no _Tex_TexelSize itself, so it has
    // to follow the texture that the draw ends up with.
    Texture2D& red = Create<Texture2D>(Picture(2, 1, {255, 0, 0}));
    material.SetTexture("_Tex", red);
    Shader::Globals().SetTexture("_Tex", Create<Texture2D>(Picture(1, 1, {255, 255, 0})));
    AddQuad(material);
    PropertyBlock block;
    block.SetTexture("_Tex", Create<Texture2D>(Picture(4, 1, {0, 255, 0})));
    AddQuad(material, {0.75f, 0, 0}, 0.25f).SetPropertyBlock(block);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(Draw(), IsColor(255, 0, 128));
        EXPECT_THAT(Seen({0.75f, 0}), IsColor(0, 255, 255));
    }

    // The material was given this texture and nothing in its place, so the lookup has to notice
    // that it is gone and go on to the globals, for the size as well as the colour.
    red.DestroyImmediate();
    EXPECT_THAT(Draw(), IsColor(255, 255, 64)) << "A destroyed texture gives way to the next that is given";
    EXPECT_THAT(Seen({0.75f, 0}), IsColor(0, 255, 255));
    Shader::Globals().SetTexture("_Tex", nullptr);
}

// A program keeps what it found for each material, and follows the globals in what the material leaves to them,
// however many changes came between two draws.
TEST_F(Shading, DrawsFollowTheGlobalsInWhatTheirMaterialLeavesToThem) {
    Material& own = MaterialWith("uniform vec4 _Tint;\nuniform sampler2D _Glow;", "_Tint + texture(_Glow, vUv)");
    Material& left = Create<Material>(own.GetShader());
    own.SetColor("_Tint", kRed);
    AddQuad(own, {-0.5f, 0, 0}, 0.25f);
    AddQuad(left, {0.5f, 0, 0}, 0.25f);
    const struct {
        Color tint;
        int otherChanges;
        Color32 seen;
    } rounds[] = {{kBlue, 0, {0, 0, 255, 255}},
                  {kGreen, 300, {0, 255, 0, 255}},
                  {Color(1, 1, 0), 120, {255, 255, 0, 255}},
                  {Color::black, 1, {0, 0, 0, 255}}};
    for (const auto& round : rounds) {
        Shader::Globals().SetColor("_Tint", round.tint);
        // The tint is set first, so the change that matters lies under up to 300 later ones. They
        // go round 40 names, so in the round of 300 each name is set seven or eight times.
        for (int change = 0; change < round.otherChanges; ++change)
            Shader::Globals().SetFloat(PropertyId(Format("_Other{0}", change % 40)), float(change));
        EXPECT_THAT(Draw({0.5f, 0}), IsColor(round.seen.r, round.seen.g, round.seen.b)) << round.otherChanges;
        EXPECT_THAT(Seen({-0.5f, 0}), IsColor(255, 0, 0));
    }
    Shader::Globals().SetTexture("_Glow", Create<Texture2D>(Picture(1, 1, {0, 0, 255})));
    // The last round left the global tint black, so the right quad shows the glow alone, while the
    // left one adds it to its red: (255, 0, 255).
    EXPECT_THAT(Draw({0.5f, 0}), IsColor(0, 0, 255));
    EXPECT_THAT(Seen({-0.5f, 0}), IsColor(255, 0, 255));
    Shader::Globals().SetTexture("_Glow", nullptr);
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(255, 0, 0));
}

// One material alone on its program: between two of its draws nothing else tells the device other values, so only
// what the program found for it tells whether a change of the globals matters to it.
TEST_F(Shading, ADrawAloneOnItsProgramSeesTheLatestOfTheGlobalsThatItReads) {
    Material& material = MaterialWith("uniform vec4 _Tint;", "_Tint");
    AddQuad(material);
    const struct {
        // With several tints the last one counts: red then green must show green. An empty list
        // leaves the tint of the round before, so the third round stays green although globals
        // that the shader does not declare are set.
        std::vector<Color> tints;  // Set in this order before the draw.
        int unreadChanges;
        Color32 seen;
    } rounds[] = {{{kBlue}, 0, {0, 0, 255, 255}},
                  {{kRed, kGreen}, 0, {0, 255, 0, 255}},
                  {{}, 5, {0, 255, 0, 255}},
                  {{kGreen, kBlue, kRed}, 3, {255, 0, 0, 255}},
                  {{kBlue}, 0, {0, 0, 255, 255}}};
    for (int index = 0; const auto& round : rounds) {
        for (int change = 0; change < round.unreadChanges; ++change)
            Shader::Globals().SetFloat(PropertyId(Format("_Unread{0}", change)), float(index));
        for (const Color tint : round.tints) Shader::Globals().SetColor("_Tint", tint);
        EXPECT_THAT(Draw(), IsColor(round.seen.r, round.seen.g, round.seen.b)) << "round " << index++;
    }
}

// Draws of one program with another program's draws between them: the second of the two with nothing changed takes
// back its own texture from the unit that the other took, and one with other values sees its own.
TEST_F(Shading, AProgramThatDrawsAgainAfterAnotherSeesItsOwnValuesAndTextures) {
    Material& first = MaterialWith("uniform vec4 _Tint;\nuniform sampler2D _Tex;", "_Tint + texture(_Tex, vUv)");
    // Has no values of its own, like the first, so both must show the global red plus the global
    // texture: (255, 0, 0) + (0, 128, 0) = (255, 128, 0).
    Material& again = Create<Material>(first.GetShader());
    Material& other = Create<Material>(first.GetShader());
    Material& between = MaterialWith("uniform sampler2D _Tex;", "texture(_Tex, vUv)");
    other.SetColor("_Tint", kGreen);
    between.SetTexture("_Tex", Create<Texture2D>(Picture(1, 1, {0, 0, 255})));
    Shader::Globals().SetColor("_Tint", kRed);
    Shader::Globals().SetTexture("_Tex", Create<Texture2D>(Picture(1, 1, {0, 128, 0})));
    // The queues put them in this order, left to right.
    const std::pair<Material*, float> quads[] = {
        {&first, -0.75f}, {&between, -0.25f}, {&again, 0.25f}, {&other, 0.75f}};
    // Consecutive queue numbers fix the order of drawing. Otherwise the three draws of the shared
    // program could come one after another, with nothing between them.
    for (int queue = 2000; const auto& [material, x] : quads) {
        material->SetRenderQueue(queue++);
        AddQuad(*material, {x, 0, 0}, 0.25f);
    }
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(Draw({-0.75f, 0}), IsColor(255, 128, 0)) << frame;
        EXPECT_THAT(Seen({-0.25f, 0}), IsColor(0, 0, 255)) << frame;
        EXPECT_THAT(Seen({0.25f, 0}), IsColor(255, 128, 0)) << frame;
        EXPECT_THAT(Seen({0.75f, 0}), IsColor(0, 255, 0)) << frame;
    }
    Shader::Globals().SetTexture("_Tex", nullptr);
}

TEST_F(Shading, KeywordsOfTheMaterialAndOfTheGlobalsChooseTheVariant) {
    // The line breaks are needed, as a preprocessor directive has to stand on a line of its own.
    // The colour expression grows by one term for each keyword that is defined.
    Material& material =
        MaterialWith("", "vec4(0)\n#ifdef RED\n+ vec4(1,0,0,0)\n#endif\n#if defined(BLUE)\n+ vec4(0,0,1,0)\n#endif\n");
    AddQuad(material);
    material.EnableKeyword("RED");
    Shader::GlobalKeywords().Set("BLUE", true);
    EXPECT_THAT(Draw(), IsColor(255, 0, 255));
    // Clears the material's keywords alone: RED goes, while BLUE was set globally and stays.
    material.ClearKeywords();
    EXPECT_THAT(Draw(), IsColor(0, 0, 255));
    // Main is the shader's only pass, so without it nothing is drawn and the black background
    // shows.
    material.SetPassEnabled("Main", false);
    EXPECT_THAT(Draw(), IsColor(0, 0, 0));
}

TEST_F(Shading, PropertiesDecideTheState) {
    // A blue background makes the destination factor visible: half red over it gives 255 * 0.5 =
    // 128 of each, while a factor of One keeps the full 255 of blue.
    camera.backgroundColor = kBlue;
    Material& material = MaterialOf("Particle", kRed.WithAlpha(0.5f));
    AddQuad(material);
    EXPECT_THAT(Draw(), IsColor(128, 0, 128));
    material.SetInt("_DstBlend", static_cast<int>(BlendFactor::One));
    EXPECT_THAT(Draw(), IsColor(128, 0, 255));
    material.SetInt("_DstBlend", 1000);
    EXPECT_THAT(Draw(), IsColor(128, 0, 128)) << "A number out of range is clamped";
}

TEST_F(Shading, DrawsOfOneShaderTakeTheStateOfTheirOwnValues) {
    camera.backgroundColor = kBlue;
    Material& blended = MaterialOf("Particle", kRed.WithAlpha(0.5f));
    Material& added = MaterialOf("Particle", kRed.WithAlpha(0.5f));
    added.SetInt("_DstBlend", static_cast<int>(BlendFactor::One));
    AddQuad(blended, {-0.5f, 0, 0}, 0.5f);
    AddQuad(added, {0.5f, 0, 0}, 0.5f);
    // A block can change the state too: its quad uses the blended material but has to look like
    // the added one.
    PropertyBlock block;
    block.SetInt("_DstBlend", static_cast<int>(BlendFactor::One));
    AddQuad(blended, {0, 0.5f, 0}, 0.25f).SetPropertyBlock(block);
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(128, 0, 128));
    EXPECT_THAT(Seen({0.5f, 0}), IsColor(128, 0, 255));
    EXPECT_THAT(Seen({0, 0.5f}), IsColor(128, 0, 255));
}

// The engine's values for a view lie in one buffer for all programs; a draw whose own block, material or extras give
// one of them sees its own, and the draws after it the shared one again.
TEST_F(Shading, TheEnginesValuesComeFromTheirBufferUnlessADrawGivesItsOwn) {
    SceneLighting::Current().fogColor = kBlue;
    Material& shared = MaterialWith("", "noxa_FogColor");
    Material& ownMaterial = Create<Material>(shared.GetShader());
    ownMaterial.SetColor("noxa_FogColor", kRed);
    AddQuad(shared, {-0.5f, 0, 0}, 0.25f);
    AddQuad(ownMaterial, {0, 0, 0}, 0.25f);
    PropertyBlock green;
    green.SetColor("noxa_FogColor", kGreen);
    AddQuad(shared, {0.5f, 0, 0}, 0.25f).SetPropertyBlock(green);
    AddQuad(shared, {0, 0.5f, 0}, 0.25f);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_THAT(Draw({-0.5f, 0}), IsColor(0, 0, 255)) << frame;
        EXPECT_THAT(Seen({0, 0}), IsColor(255, 0, 0)) << frame;
        EXPECT_THAT(Seen({0.5f, 0}), IsColor(0, 255, 0)) << frame;
        EXPECT_THAT(Seen({0, 0.5f}), IsColor(0, 0, 255)) << frame;
    }
    // The shared buffer has to be filled again for the next frame, while the material with a fog
    // colour of its own stays red.
    SceneLighting::Current().fogColor = Color(1, 1, 0);
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(255, 255, 0));
    EXPECT_THAT(Seen({0, 0}), IsColor(255, 0, 0));
}

// A shader's own block is filled from the globals like the engine's; one name laid out two ways is refused.
TEST_F(Shading, AShadersOwnUniformBlockTakesTheGlobalsAndOneNameHasOneLayout) {
    // In std140 a vec4 starts at a multiple of 16 bytes, so _Tint lies at offset 16 here, after
    // the float. In the Tints block of the last shader below it lies at 0, so one buffer could not
    // serve both.
    Material& material = MaterialWith("layout(std140) uniform Tints { float _Unread; vec4 _Tint; };", "_Tint");
    Material& red = Create<Material>(material.GetShader());
    red.SetColor("_Tint", kRed);
    AddQuad(material, {-0.5f, 0, 0}, 0.25f);
    AddQuad(red, {0.5f, 0, 0}, 0.25f);
    Shader::Globals().SetColor("_Tint", kBlue);
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(0, 0, 255));
    EXPECT_THAT(Seen({0.5f, 0}), IsColor(255, 0, 0));
    Shader::Globals().SetColor("_Tint", kGreen);
    EXPECT_THAT(Draw({-0.5f, 0}), IsColor(0, 255, 0));

    AddQuad(MaterialWith("layout(std140) uniform Tints { vec4 _Tint; };", "_Tint"), {0, 0.5f, 0}, 0.25f);
    EXPECT_THAT(Draw({0, 0.5f}), IsColor(255, 0, 255));
    EXPECT_THAT(log.TakeErrors(), testing::ElementsAre(HasSubstr("Tints")));
    // The shader that came first with the name keeps working; only the later one is refused and
    // drawn in magenta.
    EXPECT_THAT(Seen({-0.5f, 0}), IsColor(0, 255, 0));
}

TEST_F(Shading, ABrokenShaderLogsOnceAndDrawsInMagenta) {
    AddQuad(MaterialWith("", "nonsense"), {-0.5f, 0, 0});
    // A material without a shader is drawn in magenta too, but adds no error, as just one is
    // expected below.
    AddQuad(Create<Material>(), {0.5f, 0, 0});
    // Three frames, so an error logged again at every draw would turn up more than once.
    Step(3);
    EXPECT_THAT(Seen({-0.5f, 0}), IsColor(255, 0, 255));
    EXPECT_THAT(Seen({0.5f, 0}), IsColor(255, 0, 255));
    EXPECT_THAT(log.TakeErrors(), testing::ElementsAre(HasSubstr("nonsense")));
}

TEST_F(Shading, AShaderTooDetailedGivesWayToItsFallback) {
    Material& material = MaterialWith("#detail 300\n#fallback \"Builtin/Unlit\"", "vec4(1, 0, 0, 1)");
    AddQuad(material);
    EXPECT_THAT(Draw(), IsColor(255, 0, 0));
    // 200 is below the shader's detail of 300, so the fallback is drawn. The material sets no
    // colour, and white is what shows.
    material.GetShader()->maximumDetail = 200;
    EXPECT_THAT(Draw(), IsColor(255, 255, 255));
}

TEST_F(ShadingData, BadDirectivesAreReportedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"#pass A\n#vertex\nx\n#fragment\nx", "no #shader"},
        {"#shader \"A\"", "no #pass"},
        {"#shader \"A\"\n#cull Off", "Line 2"},
        {"#shader \"A\"\n#pass A\n#blend One Sideways", "Line 3: \"Sideways\""},
        {"#shader \"A\"\n#property _A color 1 1", "more values"},
        {"#shader \"A\"\n#instanced _A texture", "Line 2: \"texture\" is not float, vector, color or matrix"},
        {"#shader \"A\"\n#instanced _A matrix\n#instanced _A vector", "Line 3: \"_A\" is instanced already"},
        {"#shader \"A\"\n#pass A\n#vertex\nx", "#fragment"},
        {"#shader \"A\"\n#include \"gone.glsl\"\n#pass A\n#vertex\nx\n#fragment\nx", "gone.glsl"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT([&] { ShaderSource::Parse(each.first); }, testing::ThrowsMessage<Error>(HasSubstr(each.second)));
    }
}

TEST_F(ShadingData, ABlockKeepsItsOtherValuesWhenOneChangesItsSizeOrKind) {
    PropertyBlock block;
    block.SetVectorArray("a", std::array{Vector4(1), Vector4(2)});
    block.SetFloat("b", 7);
    block.SetTexture("c", Texture2D::White());
    block.SetTexture("d", Texture2D::Black());
    // Grows from two vectors to three after the other values were stored, and "c" then turns from
    // a texture into a number. Both "b" and "d" must come through these changes as they were.
    block.SetVectorArray("a", std::array{Vector4(3), Vector4(4), Vector4(5)});
    block.SetFloat("c", 9);
    EXPECT_THAT(block.GetVectorArray("a")[2], Vector4(5));
    EXPECT_EQ(block.GetFloat("b"), 7);
    EXPECT_EQ(block.GetFloat("c"), 9);
    EXPECT_EQ(block.GetTexture("d"), &Texture2D::Black());
    EXPECT_EQ(block.GetColor("unset"), Color::clear);
}

// What draws found for a block is kept by its revision: a value set again as it was keeps it, any other value does not,
// down to the sign of a zero.
TEST_F(ShadingData, ABlocksRevisionChangesWithItsContentAndOnlyThen) {
    PropertyBlock block;
    block.SetVector("v", Vector4(0));
    block.SetTexture("t", Texture2D::White());
    const uint64_t first = block.Revision();
    block.SetVector("v", Vector4(0));
    block.SetTexture("t", Texture2D::White());
    EXPECT_EQ(block.Revision(), first);
    // Run in order, each on what the one before left. The first sets -0 where 0 was, which a
    // comparison with == would miss. The second keeps that -0 and changes only the kind, from a
    // vector to a number.
    const std::function<void()> changes[] = {
        [&] { block.SetVector("v", Vector4(-0.f, 0, 0, 0)); }, [&] { block.SetFloat("v", -0.f); },
        [&] {
            block.SetVectorArray("v", std::array{Vector4(0), Vector4(0)});
        },
        [&] { block.SetTexture("t", Texture2D::Black()); }, [&] { block.SetTexture("t", nullptr); }};
    for (size_t index = 0; index < std::size(changes); ++index) {
        const uint64_t before = block.Revision();
        changes[index]();
        EXPECT_NE(block.Revision(), before) << index;
    }
}

TEST_F(ShadingData, ARenderersOwnCopyIsMadeOnceAndGoesWithIt) {
    Material& shared = MaterialOf("Lit", kRed);
    shared.SetName("Stone");
    MeshRenderer& quad = AddQuad(shared);
    Material* own = quad.OwnMaterial();
    EXPECT_EQ(quad.OwnMaterials()[0], own);
    EXPECT_EQ(own->Name(), "Stone (Instance)");
    // Only the copy changes its shader: it keeps its red but no longer has _Cutoff, while the
    // shared material still gives 0.5 for it.
    own->SetShader(Shader::Find("Builtin/Unlit"));
    EXPECT_EQ(own->MainColor(), kRed);
    EXPECT_FALSE(own->HasProperty("_Cutoff"));
    EXPECT_EQ(shared.GetFloat("_Cutoff"), 0.5f);

    quad.Owner().DestroyImmediate();
    EXPECT_FALSE(own->IsAlive());
    EXPECT_TRUE(shared.IsAlive());
}

}  // namespace
}  // namespace noxa::test
