/*
 * Draws a bar whose fill, value text and white glow follow one number. SetValue jumps to a value
 * and SetValueAsync tweens to it; both go through ApplyValue, which sizes the fill and then
 * updates and places the text. SetPrizes puts the season's prizes along the track and remembers
 * their views, so that a caller can later find the one to reveal. Build must assign the parts
 * before it wakes the bar, because OnWake reads the text's starting position.
 */
#include "meta/chapters/levelend/ChaptersLevelEndProgressBar.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Template.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/milestones/GameplayMilestonesPrize.h"
#include "gameplay/hud/milestones/bar/GameplayMilestonesPrizeView.h"
#include "ui/kit/Kit.h"
#include "utils/extensions/Transforms.h"

namespace Corvel {

using namespace Kit;

namespace {

constexpr float BarHeight = 56.f;
constexpr float RiseFade = 1.f;
constexpr float SettleFade = 0.25f;
// Rises of a hundredth of the bar or less do not light the glow.
constexpr float FadeThreshold = 0.01f;
// From the bar's left: past the widest caption ("Knockouts" at 44 px), plus half the value's box.
constexpr float CaptionClearance = 300.f;

} // namespace

Ref<ChaptersLevelEndProgressBar> ChaptersLevelEndProgressBar::Build(Node& parent, std::string_view icon,
                                                                    const Color& color, ValueTextMode mode) {
    Draft root(parent, mode == ValueTextMode::Count ? "KillsBar" : "PaintBar");
    auto& bar = root->Add<ChaptersLevelEndProgressBar>();
    bar._valueTextMode = mode;
    // Room at the right end for the last prize, which stands on the bar's end.
    bar._inlayWidth = 780.f;
    RectTransform::Of(*root).SetSizeDelta({bar._inlayWidth, 150.f});

    const auto track =
        Box(*root, Theme::Glass, BarHeight / 2.f).Size(bar._inlayWidth, BarHeight).At(Anchor::Bottom, 0.f, 20.f);
    const auto fill = Box(track, color, BarHeight / 2.f).Size(0.f, BarHeight).At(Anchor::Left);
    // With the pivot at the left edge, a change of width moves the right end alone, so the fill
    // grows rightwards.
    fill.GetRect().SetPivot({0.f, 0.5f});
    bar._fillImage = fill;
    bar._colorFills = {Handle<Graphic>(*fill)};
    // A child that fills the fill, so the glow covers the filled part and grows with it.
    const auto fade = Box(fill, Colors::White.WithAlpha(0.f), BarHeight / 2.f).Fill();
    bar._fadeImage = fade;
    Icon(track, icon, 96.f).On(Anchor::Left, -20.f, 0.f);

    const auto prizes = Group(track, "Prizes").Fill();
    bar._prizesContainer = prizes.GetRect();

    // The value rides the fill's end, but never over the bar's caption, which stands at its top left.
    const auto bounds = Group(*root, "TextBounds").Fill({.left = CaptionClearance, .right = 90.f});
    bar._minTextRect = Group(bounds, "Min").Size(10.f, 10.f).At(Anchor::Left).GetRect();
    bar._maxTextRect = Group(bounds, "Max").Size(10.f, 10.f).At(Anchor::Right).GetRect();
    const auto value =
        Text(*root, Literal("0"), 52.f).Size(200.f, 64.f).At(Anchor::BottomLeft, -100.f, 84.f).Align(Anchor::Center);
    bar._valueText = value;
    // Percentage bars have no such label, which is why SetCountScale tests the handle.
    if (mode == ValueTextMode::Count) {
        bar._maxCountText = Text(*root, {}, 40.f).Size(140.f, 56.f).At(Anchor::TopRight, 0.f, 8.f).Align(Anchor::Right);
    }
    return root.Wake(bar);
}

void ChaptersLevelEndProgressBar::OnWake() {
    _valueTextRect = RectTransform::Of(_valueText->Owner());
    // Read before any value is applied; later placements start from this point, so offsets do not
    // add up from call to call.
    _valueTextStartAnchoredPos = _valueTextRect->AnchoredPosition();
    FadeImage(0.f, 0.f);
}

void ChaptersLevelEndProgressBar::OnDispose() {
    _fillTween.Kill();
    FadeImage(0.f, 0.f);
}

void ChaptersLevelEndProgressBar::FadeImage(float alpha, float duration) {
    if (!_fadeImage) {
        return;
    }
    // The old fade is stopped even for an immediate change, or it would go on and overwrite the
    // new alpha.
    Tween::KillAll(*_fadeImage);
    if (duration <= 0.f) {
        _fadeImage->SetAlpha(alpha);
        return;
    }
    Tween::Fade(*_fadeImage, alpha, duration).Unscaled();
}

void ChaptersLevelEndProgressBar::SetValue(float value) {
    // A fill still running would otherwise write its own value over this one on its next step.
    _fillTween.Kill();
    FadeImage(0.f, 0.f);
    ApplyValue(value);
}

// Keeps the value twice: uncapped for the count and limited to 1 for the fill. With the 780 wide
// inlay, 0.5 gives a fill of 390, and 1.25 gives the full 780.
void ChaptersLevelEndProgressBar::ApplyValue(float value) {
    _rawValue = std::max(0.f, value);
    _value = std::min(1.f, _rawValue);
    RectTransform& fill = RectTransform::Of(_fillImage->Owner());
    Transforms::SetSizeDeltaX(fill, _value * _inlayWidth);
    UpdateValueText();
    UpdateTextClamping();
}

void ChaptersLevelEndProgressBar::UpdateValueText() {
    if (!_valueText) {
        return;
    }
    // A percentage stops at 100, while a count goes on past a full bar: a raw value of 1.25 at a
    // scale of 20 shows 25.
    const int shown = _valueTextMode == ValueTextMode::Percentage ? Math::RoundToInt(_value * 100.f)
                                                                  : Math::RoundToInt(_rawValue * _countScale);
    // Called on every tween step, so the label is rewritten only when the rounded number changes.
    if (shown == _displayedValue) {
        return;
    }
    _displayedValue = shown;
    _valueText->SetText(_valueTextMode == ValueTextMode::Percentage ? Locale::FormatPercent(shown)
                                                                    : std::to_string(shown));
}

void ChaptersLevelEndProgressBar::UpdateTextClamping() {
    if (!_valueTextRect) {
        return;
    }
    // The value rides on the end of the fill, kept between the two bounds.
    _valueTextRect->SetAnchoredPosition(_valueTextStartAnchoredPos + Vector2(_value * _inlayWidth, 0.f));
    // The bounds hang under another parent, so the comparison uses world positions. The left bound
    // is applied last and wins if the two should cross.
    float x = _valueTextRect->Owner().Position().x;
    if (_maxTextRect) {
        x = std::min(x, _maxTextRect->Owner().Position().x);
    }
    if (_minTextRect) {
        x = std::max(x, _minTextRect->Owner().Position().x);
    }
    Transforms::SetX(_valueTextRect->Owner(), x);
}

Task<> ChaptersLevelEndProgressBar::SetValueAsync(float value, float duration, std::optional<Ease> ease,
                                                  CancellationToken token) {
    _fillTween.Kill();
    // With no time to spend, the value is applied at once, without waiting and without looking at
    // the token.
    if (duration <= 0.f) {
        FadeImage(0.f, 0.f);
        ApplyValue(value);
        co_return;
    }
    if (value - _rawValue > FadeThreshold) {
        FadeImage(1.f, RiseFade);
    }
    // Starts from the uncapped value, so a bar already past full goes on counting from where it
    // stood.
    _fillTween = Tween::Value(this, _rawValue, value, duration, [this](float now) { ApplyValue(now); })
                     .Ease(ease.value_or(_defaultEase))
                     .Unscaled();
    co_await _fillTween.Await(token);
    // Ends on the exact target, whatever the last tween step delivered.
    ApplyValue(value);
    FadeImage(0.f, SettleFade);
}

void ChaptersLevelEndProgressBar::SetColor(const Color& color) {
    for (const Handle<Graphic>& graphic : _colorFills) {
        if (graphic) {
            graphic->SetColor(color);
        }
    }
}

void ChaptersLevelEndProgressBar::SetCountScale(float scale) {
    // No shown number is negative, so -1 forces the text to be written again under the new scale.
    _displayedValue = -1;
    _countScale = std::max(1.f, scale);
    if (_maxCountText) {
        _maxCountText->SetText(NumberText::AtLeast(Math::RoundToInt(_countScale)));
    }
    UpdateValueText();
}

void ChaptersLevelEndProgressBar::SetPrizes(const std::vector<Ref<GameplayMilestonesPrize>>& prizes) {
    if (!_prizesContainer) {
        return;
    }
    // The views and the map are cleared together, so that no entry points to a destroyed view.
    Transforms::DestroyChildren(_prizesContainer->Owner());
    _prizeViews.clear();
    for (const Ref<GameplayMilestonesPrize>& prize : prizes) {
        // Null, hidden and non-season prizes get no view, so FindPrizeView returns null for them.
        if (!prize || prize->Hidden() || !prize->IsSeasonPrize) {
            continue;
        }
        const Ref<GameplayMilestonesPrizeView> view =
            GameplayMilestonesPrizeView::Build(_prizesContainer->Owner(), {.Size = 84.f, .HasLine = true});
        view->SetData(prize, _inlayWidth);
        view->SetLevelEnd(true);
        RectTransform& rect = RectTransform::Of(view->Owner());
        rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2(_prizeOriginOffsetX, 0.f));
        // Keyed by address: a lookup needs the very same prize object, not an equal copy.
        _prizeViews[prize.Get()] = view;
    }
}

Handle<GameplayMilestonesPrizeView>
ChaptersLevelEndProgressBar::FindPrizeView(const GameplayMilestonesPrize& prize) const {
    const auto found = _prizeViews.find(&prize);
    return found == _prizeViews.end() ? nullptr : found->second;
}

} // namespace Corvel
