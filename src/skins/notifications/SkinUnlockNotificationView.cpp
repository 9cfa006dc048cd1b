/*
 * Fills the card of an unlocked skin, slides the achievement banner in and out, and turns the
 * events of a popup's clips into vibrations. `Show` switches the banner's node on before its
 * tweens start, and `Close` switches it off, after the slide out unless it is instant. The
 * listener subscribes to its animator on waking, and `Relay` then finds the operation for each
 * event by name.
 */
#include "skins/notifications/SkinUnlockNotificationView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/services/ServiceController.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "skins/achievements/AchievementManager.h"
#include "skins/achievements/SkinAchievement.h"
#include "utils/extensions/Transforms.h"

#include <string_view>
#include <utility>

namespace Corvel {

namespace {

constexpr float SlideSeconds = 0.2f;
constexpr float CheckSeconds = 0.3f;
// Counted from the start of the slide: the banner arrives at 0.2 s, the check begins at 0.6 s and
// has settled at 0.9 s.
constexpr float CheckDelay = 0.6f;
constexpr float CheckStartScale = 3.f;

} // namespace

std::string SkinUnlockNotificationView::DescriptionFor(std::string_view skinId) {
    // The fallback text serves both when there is no achievement service and when no achievement
    // belongs to the skin.
    const auto achievements = ServiceController::TryGet<AchievementManager>();
    const SkinAchievement* achievement = achievements ? achievements->GetAchievementForSkin(skinId) : nullptr;
    return achievement ? achievement->GetDescription() : std::string(FallbackDescription);
}

void SkinUnlockNotificationView::Set(const std::string& id, const Ref<Sprite>& icon) {
    AudioManager::TryPlay("Skin_Pickup");
    AbstractHapticController::TryPlay(HapticGroups::Unlock);
    IconRenderer->SetSprite(icon);
    DescriptionUIv2->SetText(DescriptionFor(id));
}

void SkinUnlockPopupAchivementView::Show(const std::string& achivement, bool isClassic) {
    Owner().SetActive(true);
    // The slide starts from wherever the banner stands, which is `HiddenX` after `Build` or a
    // finished `Close`.
    RectTransform& banner = RectTransform::Of(_achivementRect->Owner());
    Tween::AnchoredMoveX(banner, 0.f, SlideSeconds).Ease(Ease::OutSine);
    // Labels order right-to-left text themselves, so it is never reversed here.
    _achivementText->SetText(achivement);
    Node& check = _checkmarkRect->Owner();
    // The check waits out its delay at three times its size and fully transparent, so it is not
    // seen until both tweens begin. `OutBack` carries the scale a little past 1 before it settles.
    check.SetLocalScale(Vector3(CheckStartScale));
    _checkmarkRect->SetColor(Colors::White.WithAlpha(0.f));
    Tween::Scale(check, 1.f, CheckSeconds).Ease(Ease::OutBack).Delay(CheckDelay);
    Tween::Fade(*_checkmarkRect, 1.f, CheckSeconds).Ease(Ease::OutSine).Delay(CheckDelay);
    if (isClassic) {
        _achivementRect->SetColor(_classicBackgroundColor);
        _checkmarkRect->SetSprite(Art::Get(_classicCheckmark));
        _achivementText->SetTextMaterial(_classicTextStyle);
    }
}

void SkinUnlockPopupAchivementView::Close(bool instant) {
    RectTransform& banner = RectTransform::Of(_achivementRect->Owner());
    if (instant) {
        // Running tweens end before the position is set, or a slide still under way would move the
        // banner again.
        Tween::KillAll(*_achivementRect);
        Tween::KillAll(banner.Owner());
        Transforms::SetAnchoredX(banner, HiddenX);
        Owner().SetActive(false);
        return;
    }
    // A banner that is already off has nothing to slide out.
    if (!Owner().ActiveSelf()) {
        return;
    }
    // The node goes off only at the end of the slide; any sooner and the banner would vanish in
    // place.
    Tween::AnchoredMoveX(banner, HiddenX, SlideSeconds).Ease(Ease::InSine).OnComplete(this, [this] {
        Owner().SetActive(false);
    });
}

namespace SkinPopup {

void SkinAnimationListener::OnWake() {
    // Without an animator beside it the listener hears no events, though `Relay` can still be
    // called directly.
    if (const auto animator = Owner().Get<Animator>()) {
        animator->EventReached.Subscribe(this, &SkinAnimationListener::Relay);
    }
}

void SkinAnimationListener::Relay(const AnimationEvent& event) {
    using Operation = void (SkinAnimationListener::*)();
    // A clip's event carries only a name, so each operation needs a row here whose text equals
    // that name exactly. Names without a row are passed over.
    static constexpr std::pair<std::string_view, Operation> Operations[] = {
        {"DoImpact", &SkinAnimationListener::DoImpact},
        {"DoImpactLegacy", &SkinAnimationListener::DoImpactLegacy},
        {"DoImpactNew", &SkinAnimationListener::DoImpactNew},
        {"OnAppearSkin", &SkinAnimationListener::OnAppearSkin},
        {"PlayConfetti", &SkinAnimationListener::PlayConfetti},
        {"DoSmallImpact", &SkinAnimationListener::DoSmallImpact},
    };
    for (const auto& [name, operation] : Operations) {
        if (event.name == name) {
            (this->*operation)();
            return;
        }
    }
}

void SkinAnimationListener::DoImpactLegacy() {
    // The service is looked up at the moment of use, and the vibration is skipped if there is
    // none.
    if (_haptics.TryGet()) {
        _haptics->Play(HapticGroups::None, LegacyHapticGroups::Light);
    }
}

void SkinAnimationListener::DoImpactNew() {
    if (_haptics.TryGet()) {
        _haptics->Play(HapticGroups::Impact);
    }
}

void SkinAnimationListener::DoSmallImpact() {
    if (_haptics.TryGet()) {
        _haptics->Play(HapticGroups::UiSmallImpact);
    }
}

} // namespace SkinPopup

} // namespace Corvel
