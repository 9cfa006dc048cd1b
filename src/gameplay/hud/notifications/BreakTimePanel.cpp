/*
 * Builds the countdown card and slides it in and out across the left edge of the screen. Show and
 * Hide each end the tweens already running on the card before starting their own, so the latest
 * call decides where it goes. The card's node is active from Show until a slide-out completes.
 */
#include "gameplay/hud/notifications/BreakTimePanel.h"

#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "ui/kit/Kit.h"

#include <fmt/format.h>

namespace Corvel {

using namespace Kit;

namespace {

constexpr float Width = 330.f;
// Positions are those of the card's centre: at 165 plus the margin its left side stands one margin
// inside the edge, and at the negative of that its right side is one margin outside.
constexpr float PanelXIn = Width / 2.f + Theme::Margin;
constexpr float PanelXOut = -PanelXIn;
constexpr float SlideSeconds = 0.2f;

} // namespace

std::string BreakTimePanel::FormatClock(int missingTime) {
    // The unit is set at 46, smaller than the digits, which take the label's 64.
    return fmt::format("{}<size=46>{}</size>", missingTime, Localization::Translate("Abbreviation_seconds"));
}

void BreakTimePanel::Build(Node& parent, const Color& color) {
    const auto card = Card(parent, Tone::From(color)).Named("BreakTime").Size(Width, 140.f).On(Anchor::Center).Hidden();
    card->SetRaycastTarget(false);
    _content = card;
    Icon(card, "video", 88.f).On(Anchor::Left, 68.f, 4.f);
    Title(card, "Hud/BreakTime", 36.f).Fill({124.f, 84.f, 18.f, 12.f});
    _clockText = Title(card, {}, 64.f).Fill({124.f, 16.f, 18.f, 50.f});
}

bool BreakTimePanel::IsShown() const {
    return _content->Owner().ActiveSelf();
}

void BreakTimePanel::SetClock(std::string_view text) const {
    _clockText->SetText(text);
}

void BreakTimePanel::Show() const {
    _content->Owner().SetActive(true);
    // A slide-out still running would deactivate the card when it completed.
    Tween::KillAll(_content->Owner());
    Tween::AnchoredMoveX(*_content, PanelXIn, SlideSeconds).From(PanelXOut);
}

void BreakTimePanel::Hide(bool instantly, Action onHidden) const {
    Node& content = _content->Owner();
    Tween::KillAll(content);
    const Tween slide = Tween::AnchoredMoveX(*_content, PanelXOut, SlideSeconds)
                            .OnComplete(&content, [&content, onHidden = std::move(onHidden)] {
                                // The card is deactivated before the callback, so a callback that
                                // shows it again is not undone.
                                content.SetActive(false);
                                if (onHidden) {
                                    onHidden();
                                }
                            });
    if (instantly) {
        slide.Complete();
    }
}

} // namespace Corvel
