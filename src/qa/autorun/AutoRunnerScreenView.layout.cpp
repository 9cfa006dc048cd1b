/*
 * Builds the overlay in code: a canvas above the HUD, with the audit label, the clock and two
 * buttons in its bottom right corner. The buttons only raise the view's events, and what these do
 * is up to the subscribers.
 */
#include "qa/autorun/AutoRunnerScreenView.h"

#include "engine/scene/Template.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

Ref<AutoRunnerScreenView> AutoRunnerScreenView::Build(Node& parent) {
    constexpr int AboveTheHud = 900;

    Draft root(parent, "AutoRunner");
    auto& view = root->Add<AutoRunnerScreenView>();
    const auto canvas = ScreenCanvas(root, "Canvas");
    canvas->SetSortingOrder(AboveTheHud);

    const auto column = Column(canvas).Width(560.f).At(Anchor::BottomRight, 40.f, 220.f).HugHeight();
    view._auditIndicator = Title(column, Literal("Auditing"), Theme::BodyText).Named("Audit").Wide().Height(60.f);
    view._timer = Title(column).Named("Timer").Wide().Height(90.f);

    const auto buttons = Row(column).Wide();
    // The lambda's reference is to the component itself, not to a local of this function, so it
    // still holds after the return.
    TextButton(buttons, "Return", Literal("Return"), Tones::Neutral, ButtonSize::Small)
        .Grow()
        ->Clicked.Subscribe(&view, [&view] { view.ReturnPressed.Raise(); });
    TextButton(buttons, "Reset", Literal("Reset"), Tones::Go, ButtonSize::Small)
        .Grow()
        ->Clicked.Subscribe(&view, [&view] { view.ResetPressed.Raise(); });

    // The view is woken with its handles already filled in, and hidden only afterwards.
    const Ref<AutoRunnerScreenView> built = root.Wake(view);
    view.Owner().SetActive(false);
    return built;
}

} // namespace Corvel
