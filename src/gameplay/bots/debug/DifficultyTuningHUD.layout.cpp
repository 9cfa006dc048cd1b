/*
 * Builds the panel as a small scene tree: a screen canvas, a translucent box at its top left, and
 * one paragraph in the box that the HUD keeps as its text display.
 */
#include "gameplay/bots/debug/DifficultyTuningHUD.h"

#include "engine/scene/Template.h"
#include "ui/behaviours/DraggableUI.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

constexpr int SortingOrder = 9999;
constexpr float PanelWidth = 420.f;
constexpr float PanelPadding = 12.f;
constexpr float ScreenMargin = 20.f;
constexpr float FontSize = 36.f;
constexpr Color PanelColor{0.f, 0.f, 0.f, 0.45f};

} // namespace

using namespace Kit;

Ref<DifficultyTuningHUD> DifficultyTuningHUD::Build(Node& parent) {
    Draft root(parent, "DifficultyTuningHUD");
    auto& hud = root->Add<DifficultyTuningHUD>();
    const auto canvas = ScreenCanvas(root, "DTSHUDCanvas");
    canvas->SetSortingOrder(SortingOrder);

    auto panel =
        Box(canvas, PanelColor).Named("DTSPanel").Width(PanelWidth).At(Anchor::TopLeft, ScreenMargin, ScreenMargin);
    AsColumn(panel, 0.f, {PanelPadding, PanelPadding, PanelPadding, PanelPadding});
    // The width is fixed but the number of text lines varies with the level, so the height has to
    // follow the content.
    panel.HugHeight();
    // The box must catch pointer hits for DraggableUI to have something to drag.
    panel->SetRaycastTarget(true);
    panel->Owner().Add<DraggableUI>();

    hud._textDisplay = Paragraph(panel, {}, FontSize).Named("DTSText").Wide().Tint(Colors::White);
    hud._textDisplay->SetAlignment(TextAlign::TopLeft);
    return root.Wake(hud);
}

} // namespace Corvel
