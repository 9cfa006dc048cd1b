#include "powers/core/ChargeRequirement.h"

#include "characters/CharacterController.h"
#include "core/logging/VandorLogger.h"
#include "features/FeatureManager.h"
#include "powers/core/CharacterPowersConfig.h"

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

} // namespace Corvel
