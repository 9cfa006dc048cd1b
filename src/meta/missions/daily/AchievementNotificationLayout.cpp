/*
 * Plays the banner of an achievement that has just reached a tier. SetVisible first puts
 * everything back to the look of the previous tier, then starts the gauge, and the end of that
 * fill calls PlayUpgrade, which turns the badge, card and checkmark to the new tier. The reset
 * matters because one layout serves banner after banner, and PlayUpgrade leaves its elements in
 * their final state.
 */
#include "meta/missions/daily/AchievementNotificationLayout.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/missions/MissionsV2Manager.h"
#include "social/notifications/NotificationRequest.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"

#include <algorithm>

namespace Corvel {

namespace {

// Counted from the moment the banner shows. The gauge takes 0.5 seconds, so the sound comes about
// 0.1 seconds after the upgrade starts.
constexpr float SoundDelay = 0.6f;
constexpr float StartFill = 0.6f;
constexpr float UpgradeSeconds = 0.15f;
constexpr float CheckSeconds = 0.3f;
constexpr float FlareSeconds = 0.45f;
constexpr float FlareDelay = 0.25f;

} // namespace

float AchievementNotificationLayout::WidthForFill(float fill) const {
    return std::clamp(fill, 0.f, 1.f) * GaugeFullWidth;
}

void AchievementNotificationLayout::SetVisible(const NotificationRequest& data, Action tapAction, bool visible) {
    Owner().SetActive(visible);
    if (!visible) {
        return;
    }
    // An empty name is never looked up, and the image is switched off so that no blank sprite is
    // drawn.
    _icon->SetSprite(data.Icon.empty() ? nullptr : Art::Get(data.Icon));
    _icon->SetEnabled(!data.Icon.empty());
    _description->SetText(data.Message);
    // One tap action at a time: a second banner replaces the first one's.
    _backgroundButton->Click.Clear();
    _backgroundButton->Click.Subscribe(std::move(tapAction));

    // The request carries the tier just reached, and the badge opens one below it: for tier 3 it
    // shows 2 until the gauge is full.
    const int tier = data.SecondaryData;
    _shownTier = tier - 1;
    _tierLabel->SetText(std::to_string(tier - 1));
    _rankBackground->SetColor(MissionsV2Manager::TierColor(tier - 1, false));
    _rankInner->SetColor(MissionsV2Manager::TierColor(tier - 1, true));

    // The gauge tween below is targeted at this component, so a banner that arrives in mid-fill
    // stops the old fill here, before its completion can show the old tier.
    Tween::KillAll(*this);
    _checkmark->SetColor(Colors::White.WithAlpha(0.f));
    _checkmark->Owner().SetLocalScale(Vector3{0.5f, 0.5f, 1.f});
    _background->SetColor(Colors::White);
    _backgroundPattern->SetColor(Colors::White);
    _neutralInline->SetColor(Colors::White);
    _flare->SetAnchoredPosition({FlareAnchor, 0.f});

    Tween::DelayedCall(
        this, SoundDelay, [] { AudioManager::TryPlay("MissionNotification"); },
        /*ignoreTimeScale=*/false);
    _gaugeFill->SetSizeDelta({WidthForFill(StartFill), GaugeFullHeight});
    // Linear from 60 percent to full. The upgrade hangs on its completion, so changing
    // TransitionDuration moves the whole second half.
    Tween::SizeDelta(*_gaugeFill, {GaugeFullWidth, GaugeFullHeight}, TransitionDuration)
        .Ease(Ease::Linear)
        .Target(*this)
        .OnComplete(this, [this, tier] { PlayUpgrade(tier); });
}

// The shown tier changes at once, ahead of the tweens, so ShownTier agrees with the label from the
// first frame of the upgrade.
void AchievementNotificationLayout::PlayUpgrade(int tier) {
    _shownTier = tier;
    _tierLabel->SetText(std::to_string(tier));
    Tween::PunchScale(_tierLabel->Owner(), Vector3(0.1f), UpgradeSeconds, 10, 1.f);
    Tween::Tint(*_rankBackground, MissionsV2Manager::TierColor(tier, false), UpgradeSeconds);
    Tween::Tint(*_rankInner, MissionsV2Manager::TierColor(tier, true), UpgradeSeconds);
    Tween::Tint(*_background, BackgroundColor, UpgradeSeconds);
    Tween::Tint(*_backgroundPattern, PatternColor, UpgradeSeconds);
    Tween::Fade(*_neutralInline, 0.f, UpgradeSeconds);
    Tween::Fade(*_checkmark, 1.f, CheckSeconds).Ease(Ease::OutCubic);
    Tween::Scale(_checkmark->Owner(), 1.f, CheckSeconds).Ease(Ease::OutBack);
    Tween::ShakeRotation(_icon->Owner(), Vector3{0.f, 0.f, 15.f}, CheckSeconds,
                         {.vibrato = 5, .randomness = 15.f, .fadeOut = true});
    // Sweeps from -450 to 450, the mirror of where SetVisible parked it, and is done 0.7 seconds
    // after the upgrade starts.
    Tween::AnchoredMove(*_flare, {-FlareAnchor, 0.f}, FlareSeconds).Ease(Ease::Linear).Delay(FlareDelay);
    UIFeedback::Play(HapticGroups::Impact);
}

} // namespace Corvel
