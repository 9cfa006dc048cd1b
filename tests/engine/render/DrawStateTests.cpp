/*
 * Checks how the state of a draw is described, written as text and turned into a key, and how the
 * lists of two starts are joined. CanvasLikeDraw supplies a sample draw, and its State and Key
 * describe it from the same arguments, so text and key can be compared. The tests take a state
 * through ToText and FromText, change one trait at a time, and feed FromText lines that it has to
 * refuse. The last two cover StartStates: joining a new list with an earlier one, and reading the
 * shipped list against the shaders on disk.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/device/DrawState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <numeric>
#include <sstream>

namespace Corvel {
namespace {

/// A canvas's draw of a page and its glyphs, blended and stencilled, into a target of four samples.
struct CanvasLikeDraw {
    Ref<Material> material = Material::Create("canvas");
    // Only the width of 64 is a power of two, so a description that mixed up the two sides would
    // show.
    Ref<Texture> page = MakeRef<Texture>(64, 24);
    Ref<Texture> glyphs = MakeRef<Texture>(16, 16, TextureFormat::R8);
    PipelineState pipeline;
    RenderTexture target{32, 32, 24, 4};

    CanvasLikeDraw() {
        material->EnableKeyword("NO_GLYPHS");
        page->SetFilter(TextureFilter::Trilinear);
        pipeline.blend = BlendMode::Alpha;
        pipeline.depth = {.test = CompareFunction::Disabled, .write = false};
        pipeline.stencil = {.reference = 3, .test = CompareFunction::Equal, .readMask = 7};
    }

    // Points into the two Refs as they are at the call, so a test that replaces page or glyphs
    // gets the new texture in its next State or Key.
    std::array<const Texture*, 2> Sampled() const { return {page.Get(), glyphs.Get()}; }
    DrawState State() const {
        return DrawState::Of(*material, /*textured=*/true, Sampled(), pipeline, *Mesh::Quad(), target);
    }
    std::string Key() const {
        // The string starts filled: WriteKey has to replace what it holds, or the key would never
        // equal one written into an empty string.
        std::string key = "what the last draw left";
        DrawState::WriteKey(key, *material, /*textured=*/true, Sampled(), pipeline, *Mesh::Quad(), target);
        return key;
    }
};

DrawState CanvasLikeState() {
    // The draw is a temporary that dies with this statement, so the returned state has to stand
    // without its material, textures and target.
    return CanvasLikeDraw().State();
}

TEST(DrawState, ReadsBackWhatItWritesAndTellsTexturesApartOnlyByKind) {
    const DrawState state = CanvasLikeState();
    EXPECT_EQ(state.keywords, std::vector<std::string>{"NO_GLYPHS"});
    ASSERT_EQ(state.textures.size(), 2);
    EXPECT_TRUE(state.textures[0].powerOfTwoWidth);
    EXPECT_FALSE(state.textures[0].powerOfTwoHeight);
    EXPECT_EQ(state.samples, 4);

    const std::optional<DrawState> read = DrawState::FromText(state.ToText());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ToText(), state.ToText());
    EXPECT_EQ(read->pipeline.stencil.readMask, 7);
    EXPECT_EQ(read->KeywordBits(*Material::Create("canvas")->GetShader()),
              Material::Create("canvas")->GetShader()->KeywordBit("NO_GLYPHS"));

    // Another page of the same kind, at another size, is the same state; the stencil's reference is no part of it.
    DrawState other = state;
    other.pipeline.stencil.reference = 9;
    EXPECT_EQ(other.ToText(), state.ToText());
    for (const DrawState::Sampled& sampled : state.textures) {
        const Ref<Texture> standIn = sampled.MakeStandIn();
        const DrawState::Sampled again = DrawState::Sampled::Of(*standIn);
        // Each description is wrapped in a DrawState that is otherwise default, so that ToText can
        // compare the two.
        EXPECT_EQ(DrawState{.textures = {again}}.ToText(), DrawState{.textures = {sampled}}.ToText());
    }
}

// What the last start drew comes back as text, and is given to the helpers by its key: a frame that draws it must find
// it by the key of its draw, and tell apart by it what the text tells apart.
TEST(DrawState, ADrawHasTheKeyOfItsStateReadBackFromItsText) {
    CanvasLikeDraw draw;
    const std::optional<DrawState> read = DrawState::FromText(draw.State().ToText());
    ASSERT_TRUE(read.has_value());
    // This key starts empty while Key starts from leftover text; they match only if both forms of
    // WriteKey begin afresh.
    std::string key;
    read->WriteKey(key, *draw.material->GetShader());
    EXPECT_EQ(key, draw.Key());

    const std::string known = draw.Key();
    // 128 by 40 again pairs a power of two with another number, as 64 by 24 does. The filter is
    // set again because it belonged to the texture that was replaced.
    draw.page = MakeRef<Texture>(128, 40);
    draw.page->SetFilter(TextureFilter::Trilinear);
    draw.pipeline.stencil.reference = 9;
    EXPECT_EQ(draw.Key(), known) << "another page of the same kind, and another reference";

    // Applies one change to a fresh draw, so changes never add up, and checks that the text
    // differs as well as the key.
    const auto differs = [&](const auto& change) {
        CanvasLikeDraw other;
        change(other);
        EXPECT_NE(other.State().ToText(), CanvasLikeState().ToText());
        return other.Key() != known;
    };
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.material->DisableKeyword("NO_GLYPHS"); }));
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.glyphs->SetWrap(TextureWrap::Repeat); }));
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.page = MakeRef<Texture>(60, 24); }));
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.pipeline.stencil.readMask = 3; }));
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.target.SetSamples(1); }));
    EXPECT_TRUE(differs([](CanvasLikeDraw& other) { other.material = Material::Create("sprite"); }));
}

TEST(DrawState, ALineThatThisBuildCouldNotHaveWrittenIsRefused) {
    const std::string good = CanvasLikeState().ToText();
    ASSERT_TRUE(DrawState::FromText(good));
    // Swaps the first occurrence only. If the fragment is absent, find gives npos and replace
    // throws std::out_of_range, so a changed text format cannot slip through as an unaltered line.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        std::string line = good;
        line.replace(line.find(from), from.size(), to);
        return line;
    };
    for (const std::string& line : {std::string(), std::string("canvas"), good + " 1", replaced("canvas", "../canvas"),
                                    replaced("NO_GLYPHS", "NO/GLYPHS"), replaced(" 1 0.", " 2 0."),
                                    replaced(" 1 0.", " 1 9."), replaced(" 4 1", " 4 2"), replaced(" 4 1", " x 1"),
                                    replaced("1.15.", "7.15."), replaced(" 0.3.0,", " 0.0.0,"), good + "\r"}) {
        EXPECT_FALSE(DrawState::FromText(line)) << line;
    }
}

// A start that only visits home must not take the first match's states from the next start on an empty cache.
TEST(StartStates, KeepsWhatTheEarlierListHeldThatThisStartDidNotReach) {
    // The stride alone tells these states apart, so a number stands for a state in the cases
    // below.
    const auto state = [](int stride) {
        return DrawState{.shader = "canvas", .strides = {static_cast<std::size_t>(stride), 0}};
    };
    const auto states = [&](std::vector<int> first, std::vector<int> later) {
        StartStates made;
        std::ranges::transform(first, std::back_inserter(made.first), state);
        std::ranges::transform(later, std::back_inserter(made.later), state);
        return made.ToText();
    };
    const auto range = [](int from, int count) {
        std::vector<int> numbers(count);
        std::iota(numbers.begin(), numbers.end(), from);
        return numbers;
    };
    const auto joined = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        std::string now;
        std::string earlier;
        std::string kept;
    };
    // In the second case, 5 and 1 stay in the parts where this start put them, though the earlier
    // list had them the other way round; only the unreached 2 and 6 are appended. In the last, 90
    // states leave room for 6 of the earlier 10 in the first part, and 60 for 4 of 10 in the later
    // one, which gives 96 and 64.
    const std::vector<Case> cases{
        {"home only", states({1, 2}, {}), states({1, 3}, {4, 5}), states({1, 2, 3}, {4, 5})},
        {"this start's part and order hold", states({5}, {1}), states({1, 2}, {5, 6}), states({5, 2}, {1, 6})},
        {"nothing earlier", states({1}, {2}), "", states({1}, {2})},
        {"the oldest fall off", states(range(1, 90), range(100, 60)), states(range(200, 10), range(300, 10)),
         states(joined(range(1, 90), range(200, 6)), joined(range(100, 60), range(300, 4)))},
    };
    for (const Case& each : cases) {
        const StartStates now = StartStates::FromText(each.now);
        EXPECT_EQ(now.KeepingUnreached(StartStates::FromText(each.earlier)).ToText(), each.kept) << each.what;
    }
}

// A start with no list of its own hands its helpers the shipped one: a line that this build no longer reads, or a
// keyword that its shader lost, would leave that state to be compiled as its first frame draws it.
TEST(DrawState, TheShippedListIsReadWholeByThisBuild) {
    const std::string text = Files::Read(Paths::Asset("shaders/drawn-first.txt"));
    const StartStates states = StartStates::FromText(text);
    EXPECT_FALSE(states.first.empty());
    EXPECT_FALSE(states.later.empty());
    std::istringstream lines(text);
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counts the lines that should hold a state, so a refused line would make Count smaller
        // than this.
        count += line.empty() || line == "later" ? 0 : 1;
    }
    EXPECT_EQ(states.Count(), count);
    for (const std::vector<DrawState>* part : {&states.first, &states.later}) {
        for (const DrawState& state : *part) {
            // Asserted before the shader is looked up, so a missing file ends the test here with
            // the state's text.
            ASSERT_TRUE(std::filesystem::exists(Paths::Asset("shaders/" + state.shader + ".glsl"))) << state.ToText();
            const Ref<Shader> shader = Shader::Find(state.shader);
            for (const std::string& keyword : state.keywords) {
                EXPECT_TRUE(std::ranges::find(shader->Keywords(), keyword) != shader->Keywords().end())
                    << state.shader << " has no keyword " << keyword;
            }
        }
    }
}

} // namespace
} // namespace Corvel
