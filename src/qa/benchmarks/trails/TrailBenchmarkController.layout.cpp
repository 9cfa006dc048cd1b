/*
 * Builds the benchmark's scene: a stage with a node for the trails, three trail materials, a setup
 * card and a report card. Each piece is stored in the controller as it is made, and the controller
 * is woken last. That order is needed because OnWake subscribes to the buttons, fills the inputs
 * and hands the trail node and materials to the spawner.
 */
#include "qa/benchmarks/trails/TrailBenchmarkController.h"

#include "engine/render/Material.h"
#include "engine/scene/Template.h"
#include "qa/benchmarks/BenchmarkStage.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StageHalfHeight = 15.f;
constexpr float FieldWidth = 300.f;

Ref<Material> TrailMaterial(std::string_view shader, Color color) {
    const Ref<Material> material = Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

// The caption grows to take the spare width, which pushes the fixed-width field to the end of the
// row.
Handle<TextInput> LabelledField(Node& column, std::string_view name, std::string_view caption) {
    const auto row = Row(column).Wide().Height(110.f);
    Kit::Text(row, Literal(std::string(caption))).Align(Anchor::Left).Grow();
    return TextField(row, std::string(name)).Width(FieldWidth);
}

} // namespace

Ref<TrailBenchmarkController> TrailBenchmarkController::Build(Node& parent) {
    Draft root(parent, "TrailBenchmark");
    auto& controller = root->Add<TrailBenchmarkController>();
    const Ref<BenchmarkStage> stage = BenchmarkStage::Build(root, "Stage", StageHalfHeight);
    controller._stage = stage;
    Node& trails = stage->World().CreateChild("Trails");
    trails.SetLayer(BenchmarkStage::StageLayer);
    controller._trails = trails;
    // The main trail and the overlay are translucent, at 0.7 and 0.15 alpha; the cut uses the
    // darker shade of the same tone.
    controller._mainMaterial = TrailMaterial("trail", Tones::Danger.face.WithAlpha(0.7f));
    controller._cutMaterial = TrailMaterial("unlit", Tones::Danger.shade);
    controller._overlayMaterial = TrailMaterial("additive", Colors::White.WithAlpha(0.15f));

    Node& controls = stage->BuildControls("Trail benchmark");
    const auto setup = Card(controls).Named("Setup").Dock(Anchor::Bottom, 640.f, Theme::Margin, Theme::Margin);
    AsColumn(setup, Theme::Gap, Insets::All(Theme::Margin));
    controller._setupPanel = setup->Owner();
    controller._trailCountInput = LabelledField(setup, "Trails", "Trails");
    controller._durationInput = LabelledField(setup, "Seconds", "Seconds per phase");
    const auto order = Row(setup).Wide().Height(110.f);
    controller._proceduralFirstToggle = Checkbox(order, "ProceduralFirst");
    Kit::Text(order, Literal("Procedural trails first")).Align(Anchor::Left).Grow();
    controller._startButton = TextButton(setup, "Start", Literal("Start")).Wide();

    // Both cards hang under the same controls node, and the controller's SwitchState decides which
    // one is seen.
    const auto report = Card(controls).Named("Report").Fill(
        {.left = Theme::Margin, .bottom = Theme::Margin, .right = Theme::Margin, .top = 200.f});
    AsColumn(report, Theme::Gap, Insets::All(Theme::Margin));
    controller._reportPanel = report->Owner();
    // The report can be longer than the card, so its text sits in a scrolling column.
    const auto scroll = ScrollColumn(report).Grow();
    controller._reportText = Paragraph(scroll.content, {}, 30.f).Align(Anchor::TopLeft).Wide();
    // ShowReport wraps the report in an mspace tag, which would appear as plain text without rich
    // text.
    controller._reportText->SetRichText(true);
    controller._restartButton = TextButton(report, "Restart", Literal("Run again"), Tones::Neutral).Wide();
    return root.Wake(controller);
}

} // namespace Corvel
