/*
 * Holds the arithmetic shared by chargers that count time. The caller owns the elapsed seconds and
 * passes them in by reference; each frame it asks CanChargeByTime first and calls ChargeByTime
 * only on a yes, then uses ResetChargeByTime once the powers have gone off.
 */
#include "powers/core/ChargeRequirement.h"

#include "characters/CharacterController.h"
#include "core/logging/VandorLogger.h"
#include "engine/math/Scalar.h"
#include "engine/runtime/Time.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/IPlayer.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/PowersController.h"

#include <fmt/format.h>

namespace Corvel {

float ChargeRequirementSeconds(const CharacterController& character, std::string_view chargerName) {
    const float own = character.Config().ChargeRequirement;
    if (!FeatureManager::Exists()) {
        VandorLogger::LogWarning(
            fmt::format("CharacterPowersConfig is null, overrides will be skipped for {}.", chargerName),
            LogCategory::Powers);
        return own;
    }
    const float override = FeatureManager::Configuration().CharacterPowers.Config().RequiredTimeOverride;
    return override > 0.f ? override : own;
}

bool CanChargeByTime(const CharacterController& character, float& elapsed) {
    const Handle<IPlayer>& player = character.Player();
    const Ref<PowersController>& powers = character.PowerController();
    // A player who is dead or has not started gains nothing but keeps the elapsed time, unlike the
    // case below, which clears it.
    if (!player || !powers || !player->IsStarted() || player->IsDead()) {
        return false;
    }
    if (powers->IsActive() || powers->IsCharged()) {
        elapsed = 0.f;
        return false;
    }
    return true;
}

void ChargeByTime(const CharacterController& character, float& elapsed, float requirement, float multiplier) {
    constexpr float LeastRequirement = 0.0001f;
    elapsed += Time::Delta() * multiplier;
    // Dereferences the controller without a test, relying on CanChargeByTime. With 6 seconds
    // elapsed of 30 the charge is 0.2; the least requirement avoids a division by zero, so a
    // requirement of 0 fills the charge almost at once.
    character.PowerController()->SetPowersCharge(Math::Clamp01(elapsed / std::max(requirement, LeastRequirement)));
}

void ResetChargeByTime(const CharacterController& character, float& elapsed) {
    elapsed = 0.f;
    if (character.PowerController()) {
        character.PowerController()->SetPowersCharge(0.f);
    }
}

} // namespace Corvel
