/*
 * Decides where texts and toasts go, from feature settings, the game mode and a running bonus
 * game. The answers are worked out afresh on each call, so they can change in the middle of a
 * match. Ordinary play gates both toast features, and those outrank the older position settings.
 * Plain texts and zone toasts have separate tests and may end up in different places.
 */
#include "gameplay/hud/texts/FlyingTextController.h"

#include "characters/CharactersUtils.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Anchor.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/ClosedLoopsMessagesConfig.h"
#include "gameplay/hud/config/UnifiedGameplayToastsConfig.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/vfx/player/GameplayVfxConfig.h"
#include "meta/bonus/BonusGameController.h"

namespace Corvel {

namespace {

constexpr float TopPositionYOffset = -60.f;
constexpr float AboveCharacterPowersYOffset = 120.f;
constexpr float AboveCharacterPowersCtaYOffset = 100.f;

} // namespace

// A missing bonus service counts as no bonus game.
bool FlyingTextController::IsOrdinaryPlay() const {
    const auto bonusGame = ServiceController::TryGet<BonusGameController>();
    return IsDefaultGameMode() && !(bonusGame && bonusGame->IsBonusGameOngoing());
}

bool FlyingTextController::IsUnifiedToastsActive() const {
    return FeatureManager::Configuration().UnifiedGameplayToasts.IsEnabled() && IsOrdinaryPlay();
}

bool FlyingTextController::IsToastsReductionActive() const {
    return FeatureManager::Configuration().GameplayToastsReduction.IsEnabled() && IsOrdinaryPlay() &&
           _gameManager->IsInGame();
}

// The order is the precedence. Reduction forces the top; unified toasts then decide by their own
// setting, even when it says no; only with both inactive do the effects setting and the player's
// powers count.
bool FlyingTextController::IsFlyingTextTopPosition() const {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    if (IsToastsReductionActive()) {
        return true;
    }
    if (IsUnifiedToastsActive()) {
        return features.UnifiedGameplayToasts.Config().UseTopPosition;
    }
    return features.GameplayVfx.Config().IsToastsRepositioning || CharactersUtils::IsLocalPlayerUsingPowers();
}

// During a bonus game in the default mode, repositioning is off whatever the top test says, so the
// centre origin is used.
Node& FlyingTextController::Origin() const {
    if (IsToastsRepositioning()) {
        return *_originTopMiddle;
    }
    // The party's modes show the local player's name over its head, where a toast rising from the head would cover it.
    return *(IsDefaultGameMode() ? _originCenter : _originAboveName);
}

bool FlyingTextController::IsZoneToastTopPosition() const {
    const FeatureConfiguration& features = FeatureManager::Configuration();
    return IsUnifiedToastsActive() ? features.UnifiedGameplayToasts.Config().UseTopPosition
                                   : features.ClosedLoopsMessages.Config().UseTopPosition;
}

void FlyingTextController::AnchorZoneToast(RectTransform& rect) const {
    const Vector2 anchor = AnchorPoint(IsZoneToastTopPosition() ? Anchor::Top : Anchor::Center);
    rect.SetAnchors(anchor, anchor);
}

// With unified toasts away from the top, a power skin lifts the text by 120, or by 120 + 100 = 220
// while the call to action shows.
float FlyingTextController::GetFlyingTextYOffset(bool isPowerSkin, bool isPowersCtaVisible) const {
    if (!IsUnifiedToastsActive()) {
        return 0.f;
    }
    if (IsFlyingTextTopPosition()) {
        return TopPositionYOffset;
    }
    return isPowerSkin ? AboveCharacterPowersYOffset + (isPowersCtaVisible ? AboveCharacterPowersCtaYOffset : 0.f)
                       : 0.f;
}

} // namespace Corvel
