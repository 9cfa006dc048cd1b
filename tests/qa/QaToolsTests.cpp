/*
 * Covers the tools used for capturing, for drawing test shapes and for scripted sessions, each
 * through its public calls. Small inputs are built in code, while the recorder settings and the
 * session templates are also loaded as shipped, so edits to those assets can fail here. The
 * session tests follow a template from being found in its container, through the description of
 * its steps, to the scrolling that a step asks for.
 */
#include "engine/data/JsonSerializer.h"
#include "engine/scene/Node.h"
#include "qa/autorun/sessions/AutoRunSessionScreenInteractor.h"
#include "qa/autorun/sessions/AutoRunSessionTemplate.h"
#include "qa/capture/ASOVideoRecorderSettings.h"
#include "qa/capture/UserAcquisitionController.h"
#include "qa/fixtures/TestShapesHandler.h"
#include "support/EngineTest.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

using QaToolsTest = EngineTest;
using Step = AutoRunSessionStep;
using StepType = AutoRunSessionStepType;

TEST_F(QaToolsTest, TheCaptureToolChangesTheMatchOnlyWhileItIsThere) {
    EXPECT_EQ(UserAcquisitionController::CameraSizeMultiplier(), 100.f);
    EXPECT_EQ(UserAcquisitionController::PlayerSpeedMultiplier(), 1.f);

    const auto tool = MakeRef<UserAcquisitionController>();
    tool->SetPlayerSpeed(2.f);
    tool->SetCameraMultiplier(0.f);
    EXPECT_EQ(UserAcquisitionController::PlayerSpeedMultiplier(), 1.f) << "a tool that is no service changes nothing";

    // Reads the shipped asset: it must keep two crop outputs, the second 1920 high.
    const auto settings = JsonSerializer::LoadAsset<ASOVideoRecorderSettings>("config/store-video-recorder.json");
    EXPECT_EQ(settings.activeUIElements, ActiveUIElements::All);
    ASSERT_EQ(settings.cropOutputs.size(), 2u);
    EXPECT_EQ(settings.cropOutputs[1].height, 1920);
}

TEST_F(QaToolsTest, AShapeOutlinesItselfAndSpawningReplacesTheLastSet) {
    // Lines is the number of outline segments expected for the given points.
    struct Case {
        int Points;
        bool IsClosed;
        std::size_t Lines;
    };
    // An open shape of n points has n - 1 lines and a closed one has n, the last leading back to
    // the start. Zero points must give 0 and not -1, and a single closed point still gives one
    // line.
    for (const Case test :
         {Case{0, true, 0}, Case{1, false, 0}, Case{1, true, 1}, Case{3, false, 2}, Case{3, true, 3}}) {
        TestShape shape;
        // Data is optional and starts empty, so it has to be created before its fields are set.
        shape.Data.emplace();
        shape.Data->IsClosed = test.IsClosed;
        shape.Data->Points.resize(test.Points);
        EXPECT_EQ(shape.OutlineLines().size(), test.Lines) << test.Points << " closed " << test.IsClosed;
    }

    Node& container = Node::Create("Fixtures");
    auto& handler = container.Add<TestShapesHandler>();
    // "Trail" leaves out its colour, points and closed flag, which the import must accept.
    handler.ImportShapes(R"({"Shapes": [
        {"Name": "Zone", "Color": {"r": 1, "g": 0, "b": 0, "a": 1}, "IsClosed": true,
         "Points": [{"x": 0, "y": 0, "z": 0}, {"x": 4, "y": 0, "z": 0}, {"x": 0, "y": 4, "z": 0}]},
        {"Name": "Trail", "Icon": "sv_icon_dot15_pix16_gizmo"}], "Notes": ["a trail that misses its zone"]})");
    handler.SpawnShapes();
    handler.SpawnShapes();
    // Two shapes spawned twice leave two children, not four. No frame runs in between, so the old
    // set has to leave the container at once.
    ASSERT_EQ(container.ChildCount(), 2);
    EXPECT_EQ(container.Child(0).Name(), "Zone");
    const Handle<TestShape> zone = container.Child(0).Get<TestShape>();
    ASSERT_TRUE(zone && zone->Data);
    EXPECT_EQ(zone->OutlineLines().size(), 3u);
    EXPECT_EQ(zone->Data->Color.r, 1.f);
    EXPECT_EQ(handler.Data().Notes.size(), 1u);
}

TEST_F(QaToolsTest, ASessionDescribesItselfFromItsSteps) {
    // The first step names no screen, so its default, the character shop, is described. The bonus
    // game likewise has none chosen and reads "(none)", and the repeat count is added at the end.
    const AutoRunSessionTemplate tour{
        .RepeatCount = 3,
        .Steps = {Step{.StepType = StepType::OpenScreen, .Interaction = AutoRunScreenInteraction::ScrollThrough},
                  Step{.StepType = StepType::Wait, .WaitSeconds = 1.5f}, Step{.StepType = StepType::GoHome},
                  Step{.StepType = StepType::PlayBonusGame}},
    };
    EXPECT_EQ(tour.BuildDescriptionFromSteps(),
              "open character shop + scroll -> wait 1.5s -> go home -> play bonus game: (none) (\u00d73)");
    EXPECT_EQ(AutoRunSessionTemplate{}.BuildDescriptionFromSteps(), "");
    // A space goes where a small letter meets a capital: "WorldLeague" has such a place between d
    // and L, "XPRoad" has none and stays one word.
    EXPECT_EQ(Step::NicifyName("WorldLeague"), "world league");
    EXPECT_EQ(Step::NicifyName("XPRoad"), "xproad");
}

TEST_F(QaToolsTest, ASweepScrollsFromEndToEndAndStopsExactlyAtItsEnd) {
    Node& root = Node::Create("Canvas");
    root.Add<Canvas>();
    // Twelve rows of 100 are far taller than the view of 300, which leaves a distance to scroll.
    const auto scroll = Kit::ScrollColumn(root).Size(400.f, 300.f);
    for (int row = 0; row < 12; ++row) {
        Kit::Box(scroll.content, Colors::White).Size(400.f, 100.f);
    }
    // The rows need to be laid out before a normalised position means anything.
    RunFrames(2);
    const Handle<ScrollView> view = &*scroll;
    AutoRunSessionScreenInteractor::SetNormalized(*view, /*vertical=*/true, 1.f);
    // The task is kept rather than awaited, so that the position can be sampled halfway through
    // its 0.5 s. The wide bounds below leave room for frame steps and easing.
    const Task<> sweep = AutoRunSessionScreenInteractor::SweepAsync(view, true, 1.f, 0.f, 0.5f, {});
    RunSeconds(0.25f);
    const float halfway = view->NormalizedPosition().y;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    Await(sweep);
    EXPECT_FLOAT_EQ(view->NormalizedPosition().y, 0.f);

    // Even a sweep of only 0.01 s has to land exactly on its target instead of overshooting it.
    Await(AutoRunSessionScreenInteractor::SweepAsync(view, true, 0.f, 0.6f, 0.01f, {}));
    EXPECT_FLOAT_EQ(view->NormalizedPosition().y, 0.6f);
}

TEST_F(QaToolsTest, ASessionIsFoundByNameThenIndexThenFirstInItsFolderBeforeTheRoot) {
    // Templates sit in optional slots; an empty slot keeps its index but can never be the result.
    const auto named = [](std::string name) { return std::optional(AutoRunSessionTemplate{.Name = std::move(name)}); };
    const AutoRunSessionTemplatesContainer container{
        .Folders = {{.Name = "Tours", .Templates = {named("A"), std::nullopt, named("C")}},
                    {.Name = "Gaps", .Templates = {std::nullopt}}},
        .Templates = {named("Root")},
    };
    struct Case {
        std::string_view Folder;
        std::string_view Name;
        int Index;
        std::string_view Found;
    };
    // An empty or unknown folder name falls back to the first folder. A name beats the index, as
    // "C" with index 0 shows. Index 1 is an empty slot and 9 is out of range, so both give the
    // folder's first template, "A". The root is used only when the folder holds nothing, so
    // "Tours" with "Root" still gives "A".
    const Case cases[] = {
        {"", "", 2, "C"},          {"", "", 1, "A"},        {"", "", 9, "A"},
        {"Tours", "C", 0, "C"},    {"Gaps", "", 0, "Root"}, {"Gaps", "Root", 0, "Root"},
        {"Tours", "Root", 1, "A"}, {"Nowhere", "", 2, "C"},
    };
    for (const Case& test : cases) {
        const auto found = container.Resolve(test.Folder, test.Name, test.Index);
        ASSERT_TRUE(found) << test.Folder << "/" << test.Name;
        EXPECT_EQ(found->Name, test.Found) << test.Folder << "/" << test.Name << "#" << test.Index;
    }
    EXPECT_FALSE(AutoRunSessionTemplatesContainer{}.Resolve("", "", 0));

    // Shipped templates store their description as text, so changing their steps or the wording
    // means updating that text too.
    const auto shipped = AutoRunSessionTemplatesContainer::Shipped();
    for (const auto& folder : shipped.Folders) {
        for (const auto& entry : folder.Templates) {
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->Description, entry->BuildDescriptionFromSteps()) << entry->Name;
        }
    }
}

} // namespace
} // namespace Corvel
