/*
 * Builds the overlay's panel and lays it out again for each report. BuildPanel, run from OnWake,
 * creates the objects and keeps handles to them; ShowReport applies the current settings and text,
 * then sizes the panel to fit, so it relies on those handles being set.
 */
#include "online/views/profiler/RuntimeProfilerHUD.h"

#include "engine/canvas/Canvas.h"
#include "ui/kit/Kit.h"

namespace Corvel {
namespace {

constexpr int AboveEverything = 32000;
constexpr float Padding = 10.f;
constexpr float Corner = 6.f;
constexpr float ButtonWidth = 110.f;
constexpr float ButtonHeight = 26.f;
constexpr Color ButtonFace{1.f, 1.f, 1.f, 0.85f};

Color ReadableTextColor(const ProfilerHudSettings& settings) {
    const Color& panel = settings.PanelBackground;
    const Color& text = settings.TextColor;
    // The weights give the panel's brightness as the eye sees it; a nearly transparent panel does
    // not count as dark, since the scene shows through. The default black panel at alpha 0.55 is
    // dark, so grey text of 0.3 per channel (sum 0.9) turns white, while 0.5 (sum 1.5) stays.
    const bool isPanelDark = 0.2126f * panel.r + 0.7152f * panel.g + 0.0722f * panel.b < 0.25f && panel.a > 0.3f;
    const bool isTextDark = text.r + text.g + text.b < 1.2f;
    return settings.AutoContrast && isPanelDark && isTextDark ? Colors::White : text;
}

} // namespace

void RuntimeProfilerHUD::BuildPanel() {
    Node& screen = Owner().CreateChild("ProfilerHUD");
    screen.Add<Canvas>().SetSortingOrder(AboveEverything);
    const auto panel = Kit::Box(screen, _settings.PanelBackground, Corner).Named("ProfilerHUD_BG");
    const auto report = Kit::Paragraph(panel).Fill(Insets::All(Padding));
    report->SetAlignment(TextAlign::TopLeft);
    report->SetRichText(true);
    report->SetAutoSize(0.f, _settings.FontSize);

    const auto clear = Kit::Box(panel, ButtonFace, Corner)
                           .Named("ClearMetrics")
                           .Width(ButtonWidth)
                           .Height(ButtonHeight)
                           .At(Anchor::BottomLeft, Padding, Padding);
    Kit::Text(clear, Kit::Literal("Clear Metrics"), _settings.FontSize);
    Kit::AsButton(clear)->Clicked.Subscribe(&RuntimeProfilerHUD::ClearCustomMetrics);

    _panel = panel;
    _report = report;
    _clearButton = clear->Owner();
}

void RuntimeProfilerHUD::OnDisable() {
    // The panel is on a child node and is switched off here; the next OnUpdate sets it from the
    // settings again.
    ShowPanel(false);
}

void RuntimeProfilerHUD::ShowPanel(bool isShown) {
    if (_panel) {
        _panel->Owner().SetActive(isShown);
    }
}

void RuntimeProfilerHUD::ShowReport(std::string_view text, bool hasMetrics) {
    _panel->SetColor(_settings.PanelBackground);
    _panel->SetRaycastTarget(_settings.BlockPointer);
    _report->SetColor(ReadableTextColor(_settings));
    _report->SetFontSize(_settings.FontSize);
    _report->SetText(text);
    _clearButton->SetActive(hasMetrics);

    // Measured after the text and font size are set, as both decide the result. Rounding up keeps
    // the label from being narrower than its text.
    const float width = _settings.AutoSizeWidth
                            ? std::min(std::ceil(_report->PreferredSize().x), _settings.MaxAutoWidth)
                            : _settings.PanelWidth;
    // The height depends on the width, because text wraps at it. With metrics, 36 pixels are added
    // for the button and its gap.
    const float height = _report->PreferredSize(width).y + (hasMetrics ? Padding + ButtonHeight : 0.f);
    // Turns the offset towards the screen's middle: an anchor coordinate of 0 gives 1, 1 gives -1,
    // and a centred 0.5 gives 0, which ignores the offset on that axis.
    const Vector2 inward = Vector2{1.f} - 2.f * AnchorPoint(_settings.Anchor);
    RectTransform& rect = _panel->GetRectTransform();
    rect.Pin(_settings.Anchor, inward * _settings.AnchorOffset);
    // Padding goes on both sides, so a text width of 420 makes a panel 440 wide.
    rect.SetSize(Vector2{width, height} + 2.f * Padding);
}

} // namespace Corvel
