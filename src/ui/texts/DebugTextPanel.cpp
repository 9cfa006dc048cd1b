/*
 * Builds a see-through panel in a corner of the screen and fills it by asking the subclass for its
 * Text(). BuildPanel has to run before the component is enabled, because enabling and updating
 * both write to the label it stores.
 */
#include "ui/texts/DebugTextPanel.h"

#include "engine/runtime/Time.h"
#include "ui/behaviours/DraggableUI.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

constexpr int RefreshFrames = 60;
constexpr int SortingOrder = 9999;
constexpr float ScreenMargin = 20.f;

} // namespace

using namespace Kit;

void DebugTextPanel::BuildPanel(const std::string& prefix, Corner corner, const Look& look) {
    const auto canvas = ScreenCanvas(Owner(), prefix + "HUDCanvas");
    canvas->SetSortingOrder(SortingOrder);

    const Anchor anchor = corner == Corner::TopLeft ? Anchor::TopLeft : Anchor::TopRight;
    // The opacity goes into the box's own colour, so the white text on it stays opaque.
    auto panel = Box(canvas, {0.f, 0.f, 0.f, look.Opacity})
                     .Named(prefix + "Panel")
                     .Width(look.Width)
                     .At(anchor, ScreenMargin, look.Top);
    AsColumn(panel, 0.f, Insets::All(look.Padding));
    panel.HugHeight();
    panel->SetRaycastTarget(true);
    panel->Owner().Add<DraggableUI>();

    _textDisplay = Paragraph(panel, {}, look.FontSize).Named(prefix + "Text").Wide().Tint(Colors::White);
    _textDisplay->SetAlignment(TextAlign::TopLeft);
}

void DebugTextPanel::BuildPanel(const std::string& prefix, Corner corner) {
    BuildPanel(prefix, corner, Look());
}

void DebugTextPanel::OnUpdate() {
    // Frames are counted, not seconds: 60 of them last one second at 60 frames per second, but two
    // at 30.
    if (Time::FrameCount() % RefreshFrames == 0) {
        RefreshText();
    }
}

void DebugTextPanel::RefreshText() const {
    _textDisplay->SetText(Text());
}

} // namespace Corvel
