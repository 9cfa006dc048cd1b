/*
 * Builds the counter's overlay in code: a canvas, a draggable panel in the top right corner, the
 * label and a reset button. It stores the canvas and the label in the members that `Destroy` and
 * `UpdateDisplay` use later.
 */
#include "qa/overlays/VandorFPSCounter.h"

#include "ui/behaviours/DraggableUI.h"
#include "ui/kit/Kit.h"

namespace Corvel {

using namespace Kit;

void VandorFPSCounter::BuildOverlay() {
    constexpr int AboveEverything = 9998;
    constexpr float Inset = 20.f;
    // Below the match's leaderboard, which the top corner would hide.
    constexpr float Top = 620.f;
    constexpr Vector2 PanelSize{410.f, 220.f};
    constexpr float TextMargin = 10.f;
    constexpr float TextSize = 36.f;
    constexpr Vector2 ResetSize{200.f, 80.f};
    // Added to the panel's height to place the button: 220 + 40 = 260 from the panel's top.
    constexpr float ButtonGap = 40.f;
    constexpr Color Backing{0.f, 0.f, 0.f, 0.75f};

    const auto overlay = ScreenCanvas(Owner(), "FPSCounterCanvas");
    overlay->SetSortingOrder(AboveEverything);
    canvas = &overlay.GetNode();

    const auto panel = Box(overlay, Backing).Named("FPSBackground");
    panel.Add<DraggableUI>();
    RectTransform& rect = panel.GetRect();
    rect.SetAnchors({1.f, 1.f}, {1.f, 1.f});
    // With anchors and pivot all in the top right corner, the negative offsets move the panel
    // inwards, 20 left and 620 down.
    rect.SetPivot({1.f, 1.f});
    rect.SetAnchoredPosition({-Inset, -Top});
    rect.SetSize(PanelSize);

    const auto text = Title(panel, Literal(""), TextSize).Named("FPSText").Fill(TextMargin);
    text->SetAlignment(TextAlign::TopRight);
    // Equal minimum and maximum pin the text at 36.
    text->SetAutoSize(TextSize, TextSize);
    textDisplay = &*text;

    // Under the panel, so that it moves with it.
    TextButton(panel, "ResetButton", Literal("Reset"), Tones::Night, ButtonSize::Small)
        .At(Anchor::TopRight, Inset, PanelSize.y + ButtonGap)
        .Size(ResetSize.x, ResetSize.y)
        ->Clicked.Subscribe(this, &VandorFPSCounter::ResetAverageFPS);
}

} // namespace Corvel
