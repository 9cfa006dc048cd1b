/*
 * Builds the analyser's scene in one pass: a benchmark stage with two round pieces of ground, and
 * controls holding a selection label, scrolling metrics and three rows of buttons. Build stores
 * each part that the analyser needs later in one of its handles, through which its other methods
 * reach it. The suites are set before anything is built, and waking the analyser is the last step.
 */
#include "qa/benchmarks/vfx/VfxPerformanceAnalyzer.h"

#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "gameplay/territory/arena/IslandView.h"
#include "qa/benchmarks/BenchmarkStage.h"
#include "ui/kit/Kit.h"

#include <cmath>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StageHalfHeight = 9.f;
constexpr float PlaygroundRadius = 7.f;
constexpr float ZoneRadius = 5.5f;
constexpr int OutlinePoints = 48;

// Gives the points counter-clockwise from (radius, 0), 7.5 degrees apart, without repeating the
// first at the end: index 12 lies at 90 degrees, or (0, radius), and index 47 at 352.5.
std::vector<Vector2> Circle(float radius) {
    std::vector<Vector2> outline;
    for (int index = 0; index < OutlinePoints; ++index) {
        const float angle = static_cast<float>(index) / OutlinePoints * 6.2831855f;
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

// Colours both surfaces, but the handle it answers is that of the land alone.
Handle<Renderer> BuildGround(Node& world, float radius, Color land, Color cliff) {
    const Ref<IslandView> island = IslandView::Build(world);
    island->Show(Circle(radius));
    island->SetLandColor(land);
    island->SetCliffColor(cliff);
    island->Owner().SetLayerRecursively(BenchmarkStage::StageLayer);
    return Handle<Renderer>(island->Land());
}

Handle<Button> ToolButton(Node& row, std::string name, std::string caption, const Tone& tone = Tones::Neutral) {
    return Handle<Button>(
        TextButton(row, std::move(name), Literal(std::move(caption)), tone, ButtonSize::Small).Grow());
}

} // namespace

Ref<VfxPerformanceAnalyzer> VfxPerformanceAnalyzer::Build(Node& parent,
                                                          std::vector<VfxPerformanceAnalyzerSettings> suites) {
    // Settings() indexes the suites without a check, so at least one must exist. The one added
    // here has default durations and no entries.
    if (suites.empty()) {
        suites.push_back({.Id = "Empty"});
    }
    Draft root(parent, "VfxPerformanceAnalyzer");
    auto& analyzer = root->Add<VfxPerformanceAnalyzer>();
    analyzer._settingsOptions = std::move(suites);
    const Ref<BenchmarkStage> stage = BenchmarkStage::Build(root, "Stage", StageHalfHeight);
    analyzer._stage = stage;
    analyzer._playgroundRenderer = BuildGround(stage->World(), PlaygroundRadius, Tones::Land.face, Tones::Land.shade);
    analyzer._zoneRenderer = BuildGround(stage->World(), ZoneRadius, Tones::Danger.face, Tones::Danger.shade);

    Node& controls = stage->BuildControls("Effect performance");
    // Selection, metrics and buttons all hang under this node, so hiding the canvas hides them
    // together.
    analyzer._canvas = controls;
    const auto selection = Card(controls).Named("Selection").Dock(Anchor::Top, 170.f, 190.f, Theme::Margin);
    analyzer._label = Kit::Text(selection, {}, Theme::SmallText).Fill(Theme::Gap);

    const auto metrics = Card(controls).Named("Metrics").Fill(
        {.left = Theme::Margin, .bottom = 560.f, .right = Theme::Margin, .top = 390.f});
    const auto scroll = ScrollColumn(metrics, Theme::Gap, Insets::All(Theme::Gap));
    analyzer._metricsLabel = Paragraph(scroll.content, Literal("Measure an effect, or run the whole suite."), 30.f)
                                 .Align(Anchor::TopLeft)
                                 .Wide();
    // The reporter's text for this label carries bold, colour and fixed-width tags, which need
    // rich text to take effect.
    analyzer._metricsLabel->SetRichText(true);

    const auto buttons = Column(controls).Dock(Anchor::Bottom, 500.f, Theme::Margin, Theme::Margin);
    const auto entries = Row(buttons).Wide().Height(140.f);
    analyzer._previousButton = ToolButton(entries, "Previous", "Previous");
    analyzer._startButton = ToolButton(entries, "Measure", "Measure", Tones::Go);
    analyzer._nextButton = ToolButton(entries, "Next", "Next");
    const auto suitesRow = Row(buttons).Wide().Height(140.f);
    analyzer._previousSettingsButton = ToolButton(suitesRow, "PreviousSuite", "Prev. suite", Tones::Special);
    analyzer._runSequentialButton = ToolButton(suitesRow, "RunAll", "Run all", Tones::Go);
    analyzer._nextSettingsButton = ToolButton(suitesRow, "NextSuite", "Next suite", Tones::Special);
    const auto prewarm = Row(buttons).Wide().Height(140.f);
    analyzer._prewarmButton = ToolButton(prewarm, "Prewarm", "Prewarm all", Tones::Reward);
    // Comes last, once the suites and all the handles above are in place.
    return root.Wake(analyzer);
}

} // namespace Corvel
