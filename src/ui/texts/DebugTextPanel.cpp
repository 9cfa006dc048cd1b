#include "ui/texts/DebugTextPanel.h"

#include "engine/runtime/Time.h"
#include "ui/behaviours/DraggableUI.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

constexpr int RefreshFrames = 60;
constexpr int SortingOrder = 9999;
constexpr float PanelWidth = 420.f;
constexpr float PanelPadding = 12.f;
constexpr float ScreenMargin = 20.f;
constexpr float FontSize = 36.f;
constexpr Color PanelColor{0.f, 0.f, 0.f, 0.45f};

} // namespace

using namespace Kit;

void DebugTextPanel::BuildPanel(const std::string& prefix, Corner corner) {
    const auto canvas = ScreenCanvas(Owner(), prefix + "HUDCanvas");
    canvas->SetSortingOrder(SortingOrder);

    const Anchor anchor = corner == Corner::TopLeft ? Anchor::TopLeft : Anchor::TopRight;
    auto panel =
        Box(canvas, PanelColor).Named(prefix + "Panel").Width(PanelWidth).At(anchor, ScreenMargin, ScreenMargin);
    AsColumn(panel, 0.f, {PanelPadding, PanelPadding, PanelPadding, PanelPadding});
    panel.HugHeight();
    panel->SetRaycastTarget(true);
    panel->Owner().Add<DraggableUI>();

    _textDisplay = Paragraph(panel, {}, FontSize).Named(prefix + "Text").Wide().Tint(Colors::White);
    _textDisplay->SetAlignment(TextAlign::TopLeft);
}

void DebugTextPanel::OnUpdate() {
    if (Time::FrameCount() % RefreshFrames == 0) {
        RefreshText();
    }
}

void DebugTextPanel::RefreshText() const {
    _textDisplay->SetText(Text());
}

} // namespace Corvel
