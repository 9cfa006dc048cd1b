/*
 * Lays out the clipper test screen: a stage with its controls canvas, a card of results at the top
 * and a column of four buttons at the bottom. The label handles are stored in the tester while the
 * tree is a draft, and each button is bound to one of the tester's Run methods, which later write
 * to those labels.
 */
#include "qa/benchmarks/Clipper2NativeLibTester.h"

#include "engine/scene/Template.h"
#include "qa/benchmarks/BenchmarkStage.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float StageHalfHeight = 40.f;

// The method pointer is copied into the lambda, while the tester is held by reference and is also
// named as the subscription's owner.
void Loop(Node& column, std::string name, std::string caption, Clipper2NativeLibTester& tester,
          void (Clipper2NativeLibTester::*run)()) {
    TextButton(column, std::move(name), Literal(std::move(caption)), Tones::Neutral, ButtonSize::Small)
        .Wide()
        ->Clicked.Subscribe(&tester, [&tester, run] { (tester.*run)(); });
}

// Answers a handle to the lower line alone, the one that a run overwrites; the title above it
// stays fixed.
Handle<Label> ResultLine(Node& column, std::string title) {
    Kit::Text(column, Literal(std::move(title))).Align(Anchor::Left).Wide();
    return Handle<Label>(Paragraph(column, Literal("Not run yet"), Theme::SmallText).Align(Anchor::Left).Wide());
}

} // namespace

Ref<Clipper2NativeLibTester> Clipper2NativeLibTester::Build(Node& parent) {
    Draft root(parent, "Clipper2NativeLibTester");
    auto& tester = root->Add<Clipper2NativeLibTester>();
    const Ref<BenchmarkStage> stage = BenchmarkStage::Build(root, "Stage", StageHalfHeight);
    Node& controls = stage->BuildControls("Clipping benchmark");

    const auto results = Card(controls).Named("Results").Dock(Anchor::Top, 420.f, 190.f, Theme::Margin);
    AsColumn(results, Theme::Gap, Insets::All(Theme::Margin));
    tester._versionText = Note(results).Align(Anchor::Left).Wide();
    tester._nativeTestResultText = ResultLine(results, "Flat arrays");
    tester._managedTestResultText = ResultLine(results, "Integer paths");

    const auto buttons = Column(controls).Dock(Anchor::Bottom, 640.f, Theme::Margin, Theme::Margin);
    Loop(buttons, "Clip", "Clip x100", tester, &Clipper2NativeLibTester::RunClipLoopTest);
    Loop(buttons, "ClipNonAlloc", "Clip into a buffer x100", tester, &Clipper2NativeLibTester::RunClipNonAllocLoopTest);
    Loop(buttons, "ClipAll", "Clip all pieces x100", tester, &Clipper2NativeLibTester::RunClipAllLoopTest);
    Loop(buttons, "ClipAllNonAlloc", "Clip all into buffers x100", tester,
         &Clipper2NativeLibTester::RunClipAllNonAllocLoopTest);
    // Waking comes last because OnWake writes the version only if `_versionText` is already set.
    return root.Wake(tester);
}

} // namespace Corvel
