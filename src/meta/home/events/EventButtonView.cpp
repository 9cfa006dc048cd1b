/*
 * Runs one home-screen event button. Initialize stops what an earlier run left, shows the button,
 * draws its ring and, given a date, starts a countdown that ends by hiding the button or by
 * showing it again without a timer. Whether it is seen depends on its own flag and, for buttons
 * hidden in chapters, on the progression mode as well. Icon, badge, ring and colours are set from
 * outside, after Initialize has reset the badge and the ring.
 */
#include "meta/home/events/EventButtonView.h"

#include "core/services/ServiceController.h"
#include "core/time/ITimeController.h"
#include "engine/assets/AssetReference.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/missions/FirstWeekController.h"
#include "ui/sprites/AsyncSpriteLoader.h"
#include "utils/formatting/TimeUpdateHelper.h"

namespace Corvel {

namespace {

constexpr float FillGlowStartAngle = 90.f;
/// The leading line shows this far to either side of the ring's end.
constexpr float LineReach = 0.015f;
constexpr Vector3 ShakeDegrees{0.f, 0.f, 14.f};
constexpr float ShakeSeconds = 0.6f;

DateTime LocalNow() {
    return ServiceController::Get<ITimeController>()->LocalNow();
}

} // namespace

bool EventButtonView::IsOffer(EventId eventId) {
    return eventId == EventId::DynamicSpecialOffer || eventId == EventId::CharacterOutfits;
}

bool EventButtonView::IsFillButton() const {
    return _eventId == EventId::CollectToWinSummer || _eventId == EventId::CollectToWinFall ||
           _eventId == EventId::CollectToWinWinter || _eventId == EventId::KillToWin;
}

void EventButtonView::Initialize(DateTime date, bool hasDate) {
    // Comes first, so that a repeated call does not leave two countdowns or two first-week
    // subscriptions running.
    StopUpdates();
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    _hasDate = hasDate;
    // Without a date the earlier end date is kept, and GetEndDate goes on returning it.
    if (hasDate) {
        _endDate = date;
    }
    // Nothing is shown or hidden on this path. The date and the flag stored above let
    // OnChangeCleared repeat the call once the change clears.
    if (FirstWeekController::IsChangeActive(FtueChange::HideHomeEvents)) {
        ServiceController::Get<FirstWeekController>()->ChangeCleared.Subscribe(this, &EventButtonView::OnChangeCleared);
        return;
    }

    _isVisible = true;
    Owner().SetActive(true);
    _timerPanel->SetActive(hasDate);
    _badge->SetActive(false);
    const float fill = IsFillButton() ? 0.f : 1.f;
    ShowRing(fill, /*line=*/0.f, fill);
    FollowProgressionMode();
    if (hasDate) {
        CountDown(token).Forget();
    }
    OnButtonInitialized.Raise(this);
}

void EventButtonView::Disable() {
    StopUpdates();
    _isVisible = false;
    Owner().SetActive(false);
}

void EventButtonView::StopUpdates() {
    ClearMainTokenSource();
    if (const auto firstWeek = ServiceController::TryGet<FirstWeekController>()) {
        firstWeek->ChangeCleared.UnsubscribeAll(this);
    }
}

void EventButtonView::OnChangeCleared(FtueChange change) {
    if (change == FtueChange::HideHomeEvents) {
        Initialize(_endDate, _hasDate);
    }
}

Task<> EventButtonView::CountDown(CancellationToken token) {
    co_await TimeUpdateHelper::UpdateTimer(
        _timerText, [this] { return GetTimeLeft(); }, token, /*segments=*/2, /*monospaced=*/false,
        /*shortFormat=*/true);
    // A cancelled countdown must not go on to hide or restart the button, whose state a later
    // Initialize or Disable may have decided.
    token.ThrowIfCancelled();
    if (_reInitOnTimerEnd) {
        Initialize(LocalNow(), /*hasDate=*/false);
    } else {
        Disable();
    }
}

DateTime EventButtonView::GetEndDate() const {
    // Logs an active button that should have a date but still holds the default. The value is
    // returned all the same, and being the maximum it sorts last.
    if (_hasDate && _endDate == DateTime::MaxValue() && Owner().ActiveSelf()) {
        Log::Error("End date is not set");
    }
    return _endDate;
}

TimeSpan EventButtonView::GetTimeLeft() const {
    return _endDate - LocalNow();
}

void EventButtonView::FollowProgressionMode() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>();
        chapters && ChaptersController::Enabled()) {
        // StopUpdates leaves this subscription in place, so it is dropped here first; otherwise
        // each Initialize would add another.
        chapters->MainMenuSwapped.UnsubscribeAll(this);
        chapters->MainMenuSwapped.Subscribe(this, &EventButtonView::ApplyProgressionMode);
        ApplyProgressionMode(chapters->GetProgressionMode());
    }
}

void EventButtonView::ApplyProgressionMode(ProgressionMode mode) const {
    if (IsHiddenInChapters) {
        // The flag keeps a swap to the world from bringing back a button that Disable has hidden.
        Owner().SetActive(_isVisible && mode == ProgressionMode::World);
    }
}

void EventButtonView::SetBadgeText(std::string_view text, bool activeBadge) const {
    _badgeText->SetText(text);
    _badge->SetActive(activeBadge);
}

void EventButtonView::SetFill(float fill) const {
    // A fill of 0.5 ends the ring at 0.485 and the line at 0.515, while the glow sits at 0.5
    // between them.
    ShowRing(fill - LineReach, fill + LineReach, fill);
}

void EventButtonView::ShowRing(float fill, float line, float glow) const {
    _fill->SetFillAmount(fill);
    _fillLine->SetFillAmount(line);
    // The angle falls as the ring fills: 0 gives 90 degrees, 0.25 gives 0 and 1 gives -270, the
    // same direction as at the start. The clamp is needed because a fill may lie outside 0 to 1.
    _fillGlow->SetLocalEulerAngles({0.f, 0.f, FillGlowStartAngle - 360.f * Math::Clamp01(glow)});
}

void EventButtonView::SetIcon(const Ref<Sprite>& icon, bool isCharacter) const {
    // Both images are written, so that a change of kind leaves no old sprite behind. The colour
    // returns to white, so a tint has to be set after the icon.
    _icon->SetSprite(isCharacter ? nullptr : icon);
    _characterIcon->SetSprite(isCharacter ? icon : nullptr);
    SetIconColor(Colors::White);
}

void EventButtonView::LoadIcon(const AssetReference& icon, bool isCharacter) {
    const auto setSprite = WhileAlive(this, [=, this](const Ref<Sprite>& sprite) { SetIcon(sprite, isCharacter); });
    const auto setColor = WhileAlive(this, [this](const Color& color) { SetIconColor(color); });
    ServiceController::Get<AsyncSpriteLoader>()
        ->LoadSprite(icon, "ctw_event_icon", MainToken(), setSprite, setColor)
        .Forget();
}

void EventButtonView::SetIconColor(const Color& color) const {
    _icon->SetColor(color);
    _characterIcon->SetColor(color);
}

void EventButtonView::SetBackgroundColor(const Color& startColor, const Color& endColor) const {
    _backgroundFillGradient->SetFirstColor(startColor);
    _backgroundFillGradient->SetSecondColor(endColor);
}

void EventButtonView::Animate() const {
    if (IsClaimable) {
        Tween::PunchRotation(*_face, ShakeDegrees, ShakeSeconds).Unscaled();
    }
}

} // namespace Corvel
